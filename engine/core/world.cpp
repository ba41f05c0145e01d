/*
 * Owns the game objects and drives them through frames, from creation and Awake to deferred
 * destruction and scene changes. Step fixes the order that the rest relies on: starts, fixed
 * steps, Update, routines, delayed calls, LateUpdate, drawing, then removal of what was destroyed
 * and any scene load. State changes of a behaviour pass through Sync, which keeps the sorted frame
 * lists in line with its flags, so the passes look only at behaviours that can run. Destruction
 * has two halves: callbacks run and flags are set first, and memory is released later in
 * FlushDestroyed, so plain pointers held during a pass stay valid. User callbacks may create,
 * destroy or disable things at nearly any point, which is why so many loops here go by index, copy
 * their list or hold handles.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace engine {
namespace {
World* g_current = nullptr;
// Slack for sums of binary fractions: ten additions of 0.1 give slightly less than 1.0, and
// without it something due at 1.0 would slip by a whole frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// A new world takes over as current at once and remembers the one before it, so a nested world can
// hand back when it ends.
World::World(WorldOptions options) : options_(options), input_(std::make_unique<InputState>()) {
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  World* saved = g_current;
  // OnDisable and OnDestroy callbacks may use the static look-ups, which must reach the world
  // being torn down even if another one is current.
  g_current = this;
  for (GameObject* r : roots().copy()) DestroyImmediate(r);
  FlushDestroyed();
  routines_.clear();
  invokes_.clear();
  // Objects go before the subsystem lists and the owned subsystems, so a component's destructor
  // can still reach a subsystem.
  objects_.clear();
  subsystems_.clear();
  subsystemCache_.clear();
  owned_.clear();
  // Hands back to the previous world only if this one was current; otherwise whichever world was
  // current on entry stays so.
  g_current = (saved == this) ? previous_ : saved;
}

World* World::current() { return g_current; }

World& World::Current() {
  if (!g_current) {
    LogError("No world is current");
    std::abort();
  }
  return *g_current;
}

void World::MakeCurrent() { g_current = this; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = go.get();
  raw->sceneId_ = sceneId_;
  // Sequence numbers only grow, so appending a new root below keeps roots_ sorted by creation
  // without a search.
  raw->seq_ = nextObjectSeq_++;
  objects_.push_back(std::move(go));
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    parent->MarkTreeChanged();
    raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    raw->activeInHierarchy_ = true;
    roots_.push_back(raw);
  }
  return raw;
}

// Puts an object back at its place in creation order. With roots numbered 2, 5 and 9, adding 5
// again lands the search on 9, finds 5 just before it and returns, so a root is not listed twice.
void World::AddRoot(GameObject* go) {
  auto at = std::upper_bound(roots_.begin(), roots_.end(), go, &Earlier<GameObject>);
  if (at != roots_.begin() && *(at - 1) == go) return;
  roots_.insert(at, go);
}

// The binary search relies on roots_ being sorted by sequence number; an object that is not a root
// is left alone.
void World::RemoveRoot(GameObject* go) {
  auto at = std::lower_bound(roots_.begin(), roots_.end(), go, &Earlier<GameObject>);
  if (at != roots_.end() && *at == go) roots_.erase(at);
}

// Finds the type lists that the behaviour's exact type belongs to, testing only lists made since
// the last call. With checked at 3 and five lists in existence, only indexes 3 and 4 are cast. One
// instance answers for its whole type, and checked stays meaningful because typeListOrder_ is only
// ever appended to.
World::ExactType& World::ExactOf(Behaviour* b) {
  ExactType& e = exactTypes_[std::type_index(typeid(*b))];
  for (; e.checked < typeListOrder_.size(); ++e.checked)
    if (typeListOrder_[e.checked]->cast(b)) e.in.push_back(typeListOrder_[e.checked]);
  return e;
}

// Gives the behaviour its place in creation order and enters it in the type lists that already
// exist. Appending is enough to keep them sorted, as its number is the highest so far.
void World::Register(Behaviour* b) {
  b->registered_ = true;
  b->seq_ = nextBehaviourSeq_++;
  behaviours_.push_back(b);
  for (TypeList* t : ExactOf(b).in) {
    t->items.push_back(b);
    // items and as run in parallel: as[i] is items[i] already cast to the list's type, so both
    // must grow and shrink together.
    t->as.push_back(t->cast(b));
  }
}

const detail::TypeList& World::BehavioursOfType(size_t slot, detail::TypeCast cast) {
  if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
  if (!typeLists_[slot]) {
    // Made on the first look-up of the type: the one walk over every behaviour it ever costs.
    auto t = std::make_unique<TypeList>();
    t->cast = cast;
    for (Behaviour* b : behaviours_)
      if (!b->destroyed_)
        if (void* as = cast(b)) {
          t->items.push_back(b);
          t->as.push_back(as);
        }
    // Joining this order is what makes ExactOf test the new list for later behaviours; those
    // already made were collected by the walk above.
    typeListOrder_.push_back(t.get());
    typeLists_[slot] = std::move(t);
  }
  // The list sits behind a unique_ptr, so the reference survives a later resize of typeLists_.
  return *typeLists_[slot];
}

// ---------------------------------------------------------------- frame lists

void World::ListAdd(ListId id, Behaviour* b) {
  // listed_ says the pass should call the behaviour, slotted_ that its pointer is physically in
  // items. The two differ only while the list is being walked.
  if (b->listed_[id]) return;
  b->listed_[id] = true;
  if (b->slotted_[id]) return;  // its slot is still there: it was given up during this walk
  b->slotted_[id] = true;
  FrameList& l = lists_[id];
  auto at = std::upper_bound(l.items.begin(), l.items.end(), b, &Earlier<Behaviour>);
  const size_t pos = static_cast<size_t>(at - l.items.begin());
  l.items.insert(at, b);
  // Keeps the cursor on the entry being called. With the cursor at 3, an insertion at 1 shifts
  // that entry to 4; without the step, the loop would call it a second time.
  if (l.walking && pos <= l.cursor) ++l.cursor;
}

void World::ListRemove(ListId id, Behaviour* b) {
  if (!b->listed_[id]) return;
  b->listed_[id] = false;
  FrameList& l = lists_[id];
  // Erasing during a walk would shift entries under the cursor, so the slot stays, is skipped
  // through listed_, and is reclaimed by CloseHoles.
  if (l.walking) {
    l.holes = true;
    return;
  }
  auto at = std::lower_bound(l.items.begin(), l.items.end(), b, &Earlier<Behaviour>);
  if (at != l.items.end() && *at == b) l.items.erase(at);
  b->slotted_[id] = false;
}

void World::CloseHoles(FrameList& l, ListId id) {
  if (!l.holes) return;
  l.holes = false;
  l.items.erase(std::remove_if(l.items.begin(), l.items.end(),
                               [id](Behaviour* b) {
                                 // A behaviour that left and came back during the same walk is
                                 // listed again and keeps its old slot.
                                 if (b->listed_[id]) return false;
                                 b->slotted_[id] = false;
                                 return true;
                               }),
                l.items.end());
}

// Derives membership of all four lists from the current flags, so it can be called after any
// change and repeating it does no harm. A destroyed behaviour fails live and so drops out of every
// list.
void World::Sync(Behaviour* b) {
  const bool live = !b->destroyed_ && b->registered_ && b->isActiveAndEnabled();
  const bool running = live && b->started_;
  auto set = [&](ListId id, bool want) {
    if (want)
      ListAdd(id, b);
    else
      ListRemove(id, b);
  };
  set(kFixedList, running && !b->noFixedUpdate_);
  set(kUpdateList, running && !b->noUpdate_);
  set(kLateList, running && !b->noLateUpdate_);
  set(kStartList, live && !b->started_ && b->awoken_);
}

void World::OnComponentAdded(Behaviour* b) {
  // Registration does not wait for the build scope, so type look-ups find the component before its
  // Awake has run.
  if (!b->registered_) Register(b);
  if (buildDepth_ > 0) {
    if (!b->pendingBuild_) {
      b->pendingBuild_ = true;
      pendingBuild_.push_back(b);
    }
    return;
  }
  if (b->gameObject_->activeInHierarchy()) Activate(b);
}

// Brings a behaviour up to date with an active object: Awake once in its life, then OnEnable if it
// is due, then the frame lists.
void World::Activate(Behaviour* b) {
  if (b->destroyed_ || b->pendingBuild_) return;
  GameObject* go = b->gameObject_;
  if (!go->activeInHierarchy()) return;
  if (!b->awoken_) {
    // Set before the call, so that an Awake which leads back here does not run twice.
    b->awoken_ = true;
    ++Behaviour::hearingChanges_;
    b->Awake();
  }
  // Awake may have disabled or destroyed the behaviour or deactivated its object, so everything is
  // checked again before OnEnable.
  if (b->enabled_ && !b->enableDelivered_ && !b->destroyed_ && go->activeInHierarchy()) {
    b->enableDelivered_ = true;
    b->OnEnable();
  }
  Sync(b);
}

void World::Deactivate(Behaviour* b) {
  // enableDelivered_ pairs the callbacks: OnDisable goes only to a behaviour that has had its
  // OnEnable.
  if (b->enableDelivered_) {
    b->enableDelivered_ = false;
    b->OnDisable();
  }
  StopRoutines(b);
  Sync(b);
}

// Only list membership is updated here; OnEnable and OnDisable are not delivered from this method.
void World::OnEnabledChanged(Behaviour* b) { Sync(b); }

// Gathers the subtree, parents before children. With onlyChanged it also rewrites the active flags
// and stops where one stays the same, since the flags below depend on it: turning on a parent
// leaves a child that is itself off unchanged, so its descendants are not visited.
void World::CollectTree(GameObject* go, std::vector<GameObject*>& out, bool onlyChanged) {
  if (onlyChanged) {
    GameObject* parent = go->transform_.parent_ ? go->transform_.parent_->gameObject() : nullptr;
    bool now = (!parent || parent->activeInHierarchy_) && go->activeSelf_ && !go->destroyed_;
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
  }
  out.push_back(go);
  for (Transform* c : go->transform_.children_) CollectTree(c->gameObject(), out, onlyChanged);
}

void World::OnActiveChanged(GameObject* go) {
  // Every flag in the subtree is updated before any callback runs.
  std::vector<GameObject*> changed;
  CollectTree(go, changed, true);
  go->transform_.MarkTreeChangedAll();
  // Handles, because a callback for one object may destroy another that is still waiting in the
  // list.
  std::vector<Handle<GameObject>> handles(changed.begin(), changed.end());
  for (auto& h : handles) {
    GameObject* g = h.get();
    if (!g) continue;
    // Callbacks may add components: index, do not iterate.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Behaviour* b = g->components_[i].get();
      // The flag is read now rather than remembered, so if a callback toggled the object again,
      // its latest state decides.
      if (g->activeInHierarchy_)
        Activate(b);
      else
        Deactivate(b);
    }
  }
}

void World::BeginBuild() { ++buildDepth_; }

// Closes one scope; only the outermost close delivers the waiting callbacks, and a close without
// an open is ignored.
void World::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  std::vector<Behaviour*> pending;
  // Takes the batch out first, so that an Awake opening its own build scope fills a fresh list.
  pending.swap(pendingBuild_);
  // Every flag is cleared before the first Activate, which refuses behaviours still marked
  // pending; an Awake may therefore activate another member of the batch.
  for (Behaviour* b : pending) b->pendingBuild_ = false;
  std::vector<Handle<Behaviour>> handles(pending.begin(), pending.end());
  for (auto& h : handles)
    if (Behaviour* b = h.get()) Activate(b);
}

// Runs the template inside a build scope and attaches the result before closing it, so Awake
// already sees the final parent. An empty template gives null.
GameObject* World::Instantiate(const std::function<GameObject*()>& templ, Transform* parent) {
  World* saved = g_current;
  g_current = this;
  BeginBuild();
  GameObject* go = templ ? templ() : nullptr;
  if (go && parent) go->transform()->SetParent(parent, false);
  EndBuild();
  g_current = saved;
  return go;
}

void World::Destroy(GameObject* go, float delay) {
  if (!go || go->destroyed_) return;
  if (delay > 0) {
    // Due in game time, so a time scale of 0 holds it back. destroyRequested_ stays unset, which
    // lets a later call without delay destroy the object sooner.
    timedDestroy_.push_back({go, time_ + delay});
    return;
  }
  if (go->destroyRequested_) return;
  go->destroyRequested_ = true;
  go->transform_.MarkTreeChanged();
  // Queued only; the object stays usable until FlushDestroyed near the end of the frame.
  pendingDestroy_.push_back(go);
}

void World::Destroy(Behaviour* b) {
  if (!b || b->destroyed_) return;
  if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), b) == pendingComponentDestroy_.end())
    pendingComponentDestroy_.push_back(b);
}

// Runs the destruction callbacks for the whole tree now and detaches it, but leaves the memory to
// FlushDestroyed, so callers further up the stack may still hold pointers into it.
void World::DestroyImmediate(GameObject* go) {
  if (!go || go->destroyed_) return;
  // Disable first (OnDisable to everything that was enabled), then OnDestroy.
  go->destroyed_ = true;
  // With destroyed_ set, the active flag works out as false, so this deactivates the active part
  // of the tree and delivers OnDisable.
  OnActiveChanged(go);
  std::vector<GameObject*> tree;
  // Collected afresh without the filter, because objects that were already inactive must be
  // destroyed too.
  CollectTree(go, tree, false);
  for (GameObject* g : tree) {
    g->destroyed_ = true;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Behaviour* b = g->components_[i].get();
      if (b->destroyed_) continue;
      StopRoutines(b);
      // OnDestroy mirrors Awake: a behaviour that never woke is not told.
      if (b->awoken_) b->OnDestroy();
      b->destroyed_ = true;
      Sync(b);
      CancelInvokes(b, nullptr);
    }
    ForEachSubsystem([&](Subsystem* s) { s->OnObjectDestroyed(g); });
  }
  if (Transform* p = go->transform_.parent_) {
    ++Transform::hierarchyCount_;
    p->MarkTreeChangedAll();
    auto& v = p->children_;
    // Only the top object is unlinked from its parent; links inside the tree stay as they are.
    v.erase(std::remove(v.begin(), v.end(), &go->transform_), v.end());
    go->transform_.parent_ = nullptr;
  }
  anyDestroyed_ = true;
}

void World::DestroyTree(GameObject* go) { DestroyImmediate(go); }

void World::FlushDestroyed() {
  // OnDestroy may ask for more destruction, which fills the swapped-out queues again. Sixteen
  // rounds bound a chain that keeps feeding itself; what remains waits in the queues for the next
  // flush.
  for (int guard = 0; guard < 16 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++guard) {
    std::vector<Handle<GameObject>> objs;
    objs.swap(pendingDestroy_);
    for (auto& h : objs)
      if (GameObject* g = h.get()) DestroyImmediate(g);
    std::vector<Behaviour*> comps;
    comps.swap(pendingComponentDestroy_);
    for (Behaviour* b : comps) {
      if (b->destroyed_) continue;
      if (b->enableDelivered_) {
        b->enableDelivered_ = false;
        b->OnDisable();
      }
      StopRoutines(b);
      if (b->awoken_) b->OnDestroy();
      b->destroyed_ = true;
      if (b->gameObject_) b->gameObject_->transform_.MarkTreeChanged();
      Sync(b);
      CancelInvokes(b, nullptr);
      anyDestroyed_ = true;
    }
  }
  // The sweep below touches every object and behaviour, so frames in which nothing was destroyed
  // skip it.
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // Routines of destroyed owners can never run again.
  for (auto& s : routines_)
    if (s->owner && s->owner->destroyed_) {
      s->running = false;
      s->owner = nullptr;
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->running || s->finished; }),
                  routines_.end());
  // Destroyed behaviours have already left the frame lists; the type lists that hold them are
  // found from their types.
  for (Behaviour* b : behaviours_) {
    if (!b->destroyed_) continue;
    ExactType& e = exactTypes_[std::type_index(typeid(*b))];
    for (TypeList* t : e.in) t->dirty = true;
    // Lists made after this type was last tested are not in e.in yet, so they are cast against
    // here. The cast needs a live object, which holds because nothing has been freed so far.
    for (size_t i = e.checked; i < typeListOrder_.size(); ++i)
      if (typeListOrder_[i]->cast(b)) typeListOrder_[i]->dirty = true;
  }
  auto drop = [](auto& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](auto* x) { return x->destroyed_; }), v.end());
  };
  for (TypeList* t : typeListOrder_)
    if (t->dirty) {
      // Compacts both arrays in step and in order: for A, B, C with B destroyed, C moves to index
      // 1 and both shrink to 2.
      size_t kept = 0;
      for (size_t i = 0; i < t->items.size(); ++i)
        if (!t->items[i]->destroyed_) {
          t->items[kept] = t->items[i];
          t->as[kept] = t->as[i];
          ++kept;
        }
      t->items.resize(kept);
      t->as.resize(kept);
      t->dirty = false;
    }
  // The lists of plain pointers are purged before the owners below release the memory, since the
  // test reads destroyed_ through the pointer.
  drop(behaviours_);
  drop(roots_);
  for (auto& o : objects_) {
    auto& c = o->components_;
    c.erase(std::remove_if(c.begin(), c.end(), [](auto& b) { return b->destroyed_; }), c.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }), objects_.end());
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->transform_.parent_) {
    LogWarn("DontDestroyOnLoad only works for root objects: '{}' keeps its root", go->name);
    go = go->transform_.root()->gameObject();
  }
  // UnloadScene tests this flag on roots, so it has to sit on the root to keep the tree.
  go->persistent_ = true;
}

// Counts by walking, because destroyed objects remain in objects_ until the next flush.
size_t World::objectCount() const {
  size_t n = 0;
  for (auto& o : objects_) n += o->destroyed_ ? 0 : 1;
  return n;
}

// ---------------------------------------------------------------- subsystems

// By index: a hook may add a subsystem (one made on first use) while the list is walked.
void World::ForEachSubsystem(const std::function<void(Subsystem*)>& fn) {
  for (size_t i = 0; i < subsystems_.size(); ++i) fn(subsystems_[i]);
}

void World::AddSubsystem(Subsystem* s) {
  if (std::find(subsystems_.begin(), subsystems_.end(), s) == subsystems_.end()) subsystems_.push_back(s);
  // The cache also remembers that no subsystem of a type was found, so an addition makes it stale
  // just as a removal does.
  subsystemCache_.clear();
}
void World::RemoveSubsystem(Subsystem* s) {
  subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
  subsystemCache_.clear();
}

// ---------------------------------------------------------------- routines and calls

void World::StartRoutine(Behaviour* owner, const std::shared_ptr<RoutineState>& s) {
  if (!s || s->finished) return;
  if (s->running) {
    LogWarn("A routine that is already running was started again on '{}'", owner->gameObject()->name);
    return;
  }
  s->owner = owner;
  s->running = true;
  s->wait = {};
  routines_.push_back(s);
  // An own reference keeps the state alive while it runs, even if the routine's code drops the one
  // the caller passed in.
  auto keep = s;
  keep->Resume();
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& s) {
  // Stopping only clears the flag, which is possible in the middle of RunRoutines; the entry is
  // erased at the end of that walk or by a flush.
  if (s) s->running = false;
}

void World::StopRoutines(Behaviour* owner) {
  for (auto& s : routines_)
    if (s->owner == owner) s->running = false;
}

// Lets routines waiting on the finished one go on at once rather than at the next RunRoutines. The
// wait is cleared before resuming, so the same wait cannot fire again.
void World::ResumeWaiter(RoutineState* finished) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->running && !s->finished && s->wait.kind == WaitKind::Routine && s->wait.other.get() == finished) {
      s->wait = {};
      s->Resume();
    }
  }
}

void World::RunRoutines() {
  // Routines started during the walk lie beyond n and are first polled next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    auto s = routines_[i];  // keeps the frame alive while it runs
    if (!s->running || s->finished) continue;
    const WaitSpec& w = s->wait;
    // Apart from waiting on another routine, a wait cannot end in the frame it began: one with
    // waitFrame 10 is ready from frame 11 at the earliest, even for zero seconds.
    bool later = frameCount_ > s->waitFrame;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = later; break;
      case WaitKind::ScaledSeconds: ready = later && time_ - s->waitStart + kTimeEpsilon >= w.seconds; break;
      case WaitKind::RealSeconds: ready = later && unscaledTime_ - s->waitStart + kTimeEpsilon >= w.seconds; break;
      case WaitKind::Until: ready = later && (!w.condition || w.condition()); break;
      case WaitKind::While: ready = later && (!w.condition || !w.condition()); break;
      case WaitKind::Routine: ready = !w.other || w.other->finished; break;
    }
    // running is tested again because a wait condition is user code and may have stopped this very
    // routine.
    if (ready && s->running) s->Resume();
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->running || s->finished; }),
                  routines_.end());
}

void World::AddInvoke(Behaviour* owner, const std::string& name, double delay, double repeat, std::function<void()> fn) {
  // A negative delay counts as zero, and the due time is in game time, so it stretches with the
  // time scale.
  invokes_.push_back({owner, name, time_ + std::max(0.0, delay), repeat, std::move(fn)});
}

void World::CancelInvokes(Behaviour* owner, const std::string* name) {
  // Entries are only marked, so a delayed call may cancel itself or others while RunInvokes walks
  // the list. A null name matches all of the owner's calls.
  for (auto& e : invokes_)
    if (e.owner.get() == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool World::HasInvoke(const Behaviour* owner, const std::string* name) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.owner.get() == owner && (!name || e.name == *name)) return true;
  return false;
}

void World::RunInvokes() {
  // Calls added by the ones running now wait for the next frame, even with no delay.
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
    if (invokes_[i].cancelled) continue;
    Behaviour* owner = invokes_[i].owner.get();
    if (!owner || owner->destroyed_) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (time_ + kTimeEpsilon < invokes_[i].due) continue;
    // Copies, because the call may add invokes and make the vector move its entries.
    auto fn = invokes_[i].fn;
    std::string name = invokes_[i].name;
    if (invokes_[i].repeat > 0)
      invokes_[i].due += invokes_[i].repeat;
    else
      invokes_[i].cancelled = true;
    if (fn)
      fn();
    else
      owner->CallMethod(name);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e.cancelled; }), invokes_.end());

  for (auto& t : timedDestroy_)
    if (t.go && time_ + kTimeEpsilon >= t.due) {
      // This only queues the object; the flush at the end of the same frame destroys it.
      Destroy(t.go.get());
      t.go.reset();
    }
  timedDestroy_.erase(std::remove_if(timedDestroy_.begin(), timedDestroy_.end(), [](auto& t) { return !t.go; }),
                      timedDestroy_.end());
}

// The lists are walked by a cursor that insertions before it move along, and entries that leave
// during the walk only give up their slot when it ends; so a behaviour that joins later in
// creation order than the one being called is reached in the same walk, an earlier one next time.
// Behaviours made during the scan of starts wait for the next frame's.
void World::RunStarts() {
  FrameList& l = lists_[kStartList];
  if (l.items.empty()) return;
  // Behaviours made from here on get this number or a higher one. As the list is sorted, the first
  // such entry ends the scan.
  const unsigned long long madeBefore = nextBehaviourSeq_;
  l.walking = true;
  for (l.cursor = 0; l.cursor < l.items.size(); ++l.cursor) {
    Behaviour* b = l.items[l.cursor];
    if (b->seq_ >= madeBefore) break;
    if (!b->listed_[kStartList]) continue;
    // Set before Sync, which moves the behaviour from the start list to the step lists, so it can
    // get its fixed step and Update in this same frame.
    b->started_ = true;
    Sync(b);
    b->Start();
  }
  l.walking = false;
  CloseHoles(l, kStartList);
}

void World::RunPass(ListId id, void (Behaviour::*step)(), bool Behaviour::*skip) {
  FrameList& l = lists_[id];
  l.walking = true;
  for (l.cursor = 0; l.cursor < l.items.size(); ++l.cursor) {
    Behaviour* b = l.items[l.cursor];
    if (!b->listed_[id]) continue;
    (b->*step)();
    // The flag is read after the call, so a behaviour is called once before it can drop out; from
    // then on Sync keeps it off this list.
    if (b->*skip) ListRemove(id, b);
  }
  l.walking = false;
  CloseHoles(l, id);
}

// ---------------------------------------------------------------- frame

bool World::AnySubsystemHolds() const {
  for (const Subsystem* s : subsystems_)
    if (s->HoldsGame()) return true;
  return false;
}

void World::StepHeld(double dt) {
  World* saved = g_current;
  g_current = this;
  inFrame_ = true;
  // Counting goes on while held, so a routine waiting for the next frame is ready as soon as the
  // game resumes.
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(dt);
  deltaTime_ = 0;
  input_->BeginFrame();
  ForEachSubsystem([&](Subsystem* s) { s->BeginFrame(); });
  ForEachSubsystem([&](Subsystem* s) { s->AfterUpdate(); });
  ForEachSubsystem([&](Subsystem* s) { s->Render(); });
  // Pointer events still run while held, and what they destroy is removed in the same frame.
  FlushDestroyed();
  ForEachSubsystem([&](Subsystem* s) { s->EndFrame(); });
  inFrame_ = false;
  g_current = saved;
}

void World::Step(double dt) {
  if (paused_ || quitRequested_) return;
  const bool hold = AnySubsystemHolds();
  if (hold != held_) {
    held_ = hold;
    // A press or a key held as the hold begins is let go without completing it: what takes the
    // screen gets no half of it, and the game no release it never saw.
    if (held_) input_->CancelPointers();
  }
  if (held_) {
    StepHeld(dt);
    return;
  }
  World* saved = g_current;
  g_current = this;
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(dt);
  deltaTime_ = static_cast<float>(dt * timeScale_);
  // A running average of the scaled frame time that rides out single slow frames.
  smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * kSmoothing;
  time_ += dt * timeScale_;
  unscaledTime_ += dt;

  input_->BeginFrame();
  ForEachSubsystem([&](Subsystem* s) { s->BeginFrame(); });
  RunStarts();

  // Game time is paid out in whole fixed steps and the rest carries over: with a step of 0.02, a
  // frame of 0.05 runs two and keeps 0.01. A step length of zero or less runs none.
  fixedAccumulator_ += dt * timeScale_;
  int steps = 0;
  while (fixedAccumulator_ + kTimeEpsilon >= options_.fixedDeltaTime && options_.fixedDeltaTime > 0) {
    if (steps++ >= options_.maxFixedStepsPerFrame) {
      // At the cap the backlog is thrown away. A frame of 0.5 would ask for 25 steps of 0.02; with
      // a cap of 8 it runs 8 and forgets the rest, so slow steps cannot pile up ever more work.
      fixedAccumulator_ = 0;
      break;
    }
    fixedAccumulator_ -= options_.fixedDeltaTime;
    RunPass(kFixedList, &Behaviour::FixedUpdate, &Behaviour::noFixedUpdate_);
    ForEachSubsystem([&](Subsystem* s) { s->FixedStep(static_cast<float>(options_.fixedDeltaTime)); });
  }

  RunPass(kUpdateList, &Behaviour::Update, &Behaviour::noUpdate_);
  ForEachSubsystem([&](Subsystem* s) { s->AfterUpdate(); });
  RunRoutines();
  RunInvokes();
  RunPass(kLateList, &Behaviour::LateUpdate, &Behaviour::noLateUpdate_);
  ForEachSubsystem([&](Subsystem* s) { s->Render(); });
  FlushDestroyed();
  // Scenes change here, after the passes, so no frame list is being walked while the old scene is
  // torn down.
  ApplyPendingLoad();
  ForEachSubsystem([&](Subsystem* s) { s->EndFrame(); });
  inFrame_ = false;
  g_current = saved;
}

void World::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  // Cleared before the callbacks when resuming but set after them when pausing, so paused() reads
  // false inside OnApplicationPause both ways.
  if (!paused) paused_ = false;
  for (Behaviour* b : behaviours().copy())
    if (b->awoken_ && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
  paused_ = paused;
}

void World::Quit() {
  if (quitRequested_) return;
  for (Behaviour* b : behaviours().copy())
    if (b->awoken_ && b->isActiveAndEnabled()) b->OnApplicationQuit();
  // Step returns at once from here on, so no further frame runs.
  quitRequested_ = true;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, int buildIndex, std::function<void()> build) {
  scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

// The first match wins, so a second scene registered under the same name cannot be reached by
// name.
const World::SceneDef* World::FindDef(const std::string& name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}
const World::SceneDef* World::FindDef(int index) const {
  for (auto& s : scenes_)
    if (s.buildIndex == index) return &s;
  return nullptr;
}

SceneInfo World::FindScene(const std::string& name) const {
  const SceneDef* d = FindDef(name);
  return d ? SceneInfo{d->name, d->buildIndex} : SceneInfo{};
}
SceneInfo World::FindScene(int index) const {
  const SceneDef* d = FindDef(index);
  return d ? SceneInfo{d->name, d->buildIndex} : SceneInfo{};
}

bool World::LoadScene(const std::string& name) {
  const SceneDef* d = FindDef(name);
  if (!d) {
    LogError("Scene '{}' couldn't be loaded: no scene of that name is registered", name);
    return false;
  }
  // Only noted here; if several loads are asked for in one frame, the last one replaces the
  // others.
  pendingLoad_ = d;
  return true;
}

bool World::LoadScene(int buildIndex) {
  const SceneDef* d = FindDef(buildIndex);
  if (!d) {
    LogError("Scene with build index {} couldn't be loaded: no such scene is registered", buildIndex);
    return false;
  }
  pendingLoad_ = d;
  return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene = name;
  if (!FindDef(name)) {
    LogError("Scene '{}' couldn't be loaded in the background: no scene of that name is registered", name);
    op->failed_ = true;
    // Marked done as well as failed, so code that waits for isDone does not wait forever.
    op->done_ = true;
    return op;
  }
  asyncLoads_.push_back(op);
  return op;
}

void World::UnloadScene() {
  // Subsystems hear of the unload while the scene's objects still exist.
  ForEachSubsystem([&](Subsystem* s) { s->OnSceneUnloaded(); });
  for (GameObject* r : roots().copy())
    if (!r->persistent_) DestroyImmediate(r);
  for (auto& h : pendingDestroy_)
    if (GameObject* g = h.get(); g && !g->persistent()) DestroyImmediate(g);
  // Releases the old scene before the caller builds the new one.
  FlushDestroyed();
}

void World::ApplyPendingLoad() {
  // Background loads advance one frame at a time; the first in line holds at 0.9 until allowed.
  if (!pendingLoad_ && !asyncLoads_.empty()) {
    auto op = asyncLoads_.front();
    ++op->framesLoading;
    float steps = static_cast<float>(std::max(1, options_.asyncLoadFrames));
    // With 12 load frames, the sixth shows about 0.45. Only the front load advances, and only in
    // frames without a direct load pending.
    op->progress_ = std::min(0.9f, 0.9f * static_cast<float>(op->framesLoading) / steps);
    if (op->progress_ >= 0.9f && op->allowSceneActivation) {
      pendingLoad_ = FindDef(op->scene);
      asyncLoads_.erase(asyncLoads_.begin());
      op->progress_ = 1.f;
      op->done_ = true;
    }
  }
  if (!pendingLoad_) return;
  const SceneDef* def = pendingLoad_;
  // Cleared before any callback runs, so a LoadScene called during teardown or from an Awake stays
  // pending for the next frame.
  pendingLoad_ = nullptr;
  // Background loads still queued belong to the scene that goes now: drop them, so that an
  // abandoned one can never hold up the loads that come after it.
  for (auto& op : asyncLoads_) {
    LogWarn("The background load of '{}' was dropped: scene '{}' replaced the scene that asked for it", op->scene,
            def->name);
    op->failed_ = true;
    op->done_ = true;
  }
  asyncLoads_.clear();
  UnloadScene();
  // Raised between unload and build, so objects of the new scene carry the new id while persistent
  // ones keep theirs.
  ++sceneId_;
  active_ = {def->name, def->buildIndex};
  World* saved = g_current;
  g_current = this;
  // The whole scene is built before the first Awake, so an Awake can find objects that the build
  // makes later.
  BeginBuild();
  if (def->build) def->build();
  EndBuild();
  g_current = saved;
  // Walks a copy, because a callback may add to or remove from sceneLoaded.
  auto callbacks = sceneLoaded;
  for (auto& cb : callbacks) cb(active_);
}

}  // namespace engine
