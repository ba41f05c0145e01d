/*
 * Implements the scene tree. A GameObject holds its Transform and owns its behaviours; transforms
 * link to each other as parent and children, and objects without a parent sit in the World's root
 * list. Only local position, rotation and scale are stored, so world values are worked out by
 * walking up the parents on each read. Changes of parent, active state and enabled state are
 * reported to the World, which is also handed coroutines and delayed calls. The static lookups
 * work on World::Current().
 */
#include "engine/core/object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

// ---------------------------------------------------------------- Transform

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

// Takes one name per '/' part: "a/b" finds child a, then b under it. The first child with the name
// is taken and there is no going back, so a second "a" is not tried if the first has no b.
// Inactive children match, destroyed ones do not, and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject_->name == part && !c->gameObject_->destroyed_) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots = gameObject_->world().roots().copy();
    auto it = std::find(roots.begin(), roots.end(), gameObject_);
    // A root's index is its place in the world's root list, or 0 if it is not there.
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto& v = parent_->children_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  // Clamped after the erase, so the size counts only the other siblings: among three children,
  // index 9 becomes 2, the last place. SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
  parent_->MarkTreeChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself, so SetParent also refuses to make one its own parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

namespace {
// Positive angles turn x toward y: (1, 0) by 90 degrees gives (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  // Each level scales, then rotates, then moves, and passes the result to its parent. With scale
  // 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and then (5, 2).
  for (const Transform* t = this; t; t = t->parent_) {
    Vec2 scaled{p.x * t->localScale_.x, p.y * t->localScale_.y};
    Vec2 r = Rotate(scaled, t->localRotation_);
    p = Vec3{r.x + t->localPosition_.x, r.y + t->localPosition_.y, p.z * t->localScale_.z + t->localPosition_.z};
  }
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undo the chain from the root down to this transform.
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  Vec3 p = world;
  // Each level undoes TransformPoint's steps in reverse: (5, 2) less the position (5, 0) is (0,
  // 2), turned back by 90 is (2, 0), divided by scale 2 is (1, 0).
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    Vec2 d{p.x - t->localPosition_.x, p.y - t->localPosition_.y};
    Vec2 r = Rotate(d, -t->localRotation_);
    // A zero scale cannot be undone; the tiny divisor avoids dividing by zero, at the price of
    // very large coordinates.
    auto safe = [](float s) { return std::fabs(s) < 1e-12f ? 1e-12f : s; };
    p = Vec3{r.x / safe(t->localScale_.x), r.y / safe(t->localScale_.y), (p.z - t->localPosition_.z) / safe(t->localScale_.z)};
  }
  return p;
}

// Turns only: scale and position have no effect, so the length is kept.
Vec2 Transform::TransformDirection(Vec2 local) const { return Rotate(local, rotation()); }

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 p) {
  // localPosition_ is measured in the parent's space, so the world point is first converted to it.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

float Transform::rotation() const {
  float r = 0;
  // A plain sum, not wrapped to a full turn: 350 under 20 gives 370. Mirroring by a negative scale
  // is not taken into account.
  for (const Transform* t = this; t; t = t->parent_) r += t->localRotation_;
  return r;
}

void Transform::SetRotation(float degrees) {
  localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.f);
  Touch();
}

Vec3 Transform::lossyScale() const {
  Vec3 s{1, 1, 1};
  // Multiplies axis by axis and ignores rotation, so it is only approximate for a turned child
  // under an unevenly scaled parent.
  for (const Transform* t = this; t; t = t->parent_) s = Vec3{s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
  return s;
}

Vec2 Transform::right() const { return Rotate({1, 0}, rotation()); }
Vec2 Transform::up() const { return Rotate({0, 1}, rotation()); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    LogError("SetParent: '{}' cannot become a child of its own descendant '{}'", gameObject_->name,
             newParent->gameObject_->name);
    return;
  }
  // Read before the links change, because all three are worked out through the old parent.
  Vec3 wp = position();
  float wr = rotation();
  Vec3 ws = lossyScale();
  World& w = gameObject_->world();
  ++hierarchyCount_;
  if (parent_) {
    parent_->MarkTreeChanged();
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  } else {
    // An object is either in a parent's child list or in the root list, so leaving one goes with
    // joining the other below.
    w.RemoveRoot(gameObject_);
  }
  parent_ = newParent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    w.AddRoot(gameObject_);
  // Without this the local values stay, and the object moves, turns and scales with its new
  // parent. With it they are recomputed: a world scale of 4 under a parent of scale 2 gives a
  // local scale of 2.
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // Here a zero divisor becomes 1, so under a flattened parent the world scale is taken over as
    // the local one.
    auto safe = [](float s) { return std::fabs(s) < 1e-12f ? 1.f : s; };
    localScale_ = {ws.x / safe(ps.x), ws.y / safe(ps.y), ws.z / safe(ps.z)};
  }
  Touch();
  // The new ancestors may be active where the old ones were not, or the reverse.
  w.OnActiveChanged(gameObject_);
}

// ---------------------------------------------------------------- Behaviour

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

Transform* Behaviour::transform() const { return gameObject_->transform(); }
World& Behaviour::world() const { return gameObject_->world(); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (gameObject_) gameObject_->transform()->MarkTreeChanged();
  // A behaviour that is unattached, destroyed or still marked pendingBuild_ only keeps the flag;
  // no callback runs.
  if (!gameObject_ || destroyed_ || pendingBuild_) return;
  World& w = world();
  if (value) {
    // Enabling takes the same way into the world as a newly attached behaviour. On an inactive
    // object the world is not told here.
    if (gameObject_->activeInHierarchy()) w.OnComponentAdded(this);
  } else {
    if (enableDelivered_) {
      // Cleared before the call, so that code run from OnDisable cannot cause a second OnDisable
      // for the same enable.
      enableDelivered_ = false;
      OnDisable();
    }
    w.OnEnabledChanged(this);
  }
}

Routine Behaviour::StartCoroutine(Routine r) {
  if (!r.valid()) return r;
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    LogWarn("Coroutine couldn't be started because the game object '{}' is inactive",
            gameObject_ ? gameObject_->name : std::string("?"));
    // The routine is handed back unstarted, so the warning is the only sign of it.
    return r;
  }
  world().StartRoutine(this, r.state());
  return r;
}

void Behaviour::StopCoroutine(const Routine& r) {
  if (r.valid() && gameObject_) world().StopRoutine(r.state());
}

void Behaviour::StopAllCoroutines() {
  if (gameObject_) world().StopRoutines(this);
}

// Defining a name again replaces its function.
void Behaviour::DefineMethod(const std::string& name, std::function<void()> fn) { methods_[name] = std::move(fn); }
bool Behaviour::HasMethod(const std::string& name) const { return methods_.count(name) > 0; }

bool Behaviour::CallMethod(const std::string& name) {
  auto it = methods_.find(name);
  if (it == methods_.end()) {
    LogError("No method '{}' on '{}'", name, gameObject_ ? gameObject_->name : std::string("?"));
    return false;
  }
  auto fn = it->second;  // the call may redefine methods
  fn();
  return true;
}

void Behaviour::Invoke(const std::string& name, float delay) { world().AddInvoke(this, name, delay, 0, nullptr); }
void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  world().AddInvoke(this, name, delay, 0, std::move(fn));
}
void Behaviour::InvokeRepeating(const std::string& name, float delay, float repeatRate) {
  // Invoke passes 0 for a call that does not repeat, so a rate of zero or less becomes a tiny
  // positive one to stay a repeating call.
  world().AddInvoke(this, name, delay, repeatRate > 0 ? repeatRate : 1e-6, nullptr);
}
void Behaviour::CancelInvoke(const std::string& name) { world().CancelInvokes(this, &name); }
// A null name stands for every name.
void Behaviour::CancelInvoke() { world().CancelInvokes(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return world().HasInvoke(this, &name); }
bool Behaviour::IsInvoking() const { return world().HasInvoke(this, nullptr); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}
GameObject::~GameObject() = default;

bool GameObject::persistent() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  // Only the root's flag counts; one set on a child has no effect while it has a parent.
  return t->gameObject()->persistent_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Changes just the object's own flag; activeInHierarchy_ is not touched here.
  activeSelf_ = value;
  world_->OnActiveChanged(this);
}

void GameObject::Attach(std::unique_ptr<Behaviour> b) {
  // The back pointer is set and the behaviour stored before the world hears of it, because
  // Behaviour::world() and transform() go through gameObject_.
  b->gameObject_ = this;
  Behaviour* raw = b.get();
  components_.push_back(std::move(b));
  ++Behaviour::hearingChanges_;
  transform_.MarkTreeChanged();
  world_->OnComponentAdded(raw);
}

// Visits a parent before its children. A destroyed object, or an inactive one unless asked for,
// hides its whole subtree but returns true, so the walk goes on with its siblings; false from
// `visit` ends the entire walk.
bool GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject*)>& visit) const {
  if (destroyed_) return true;
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(this)) return false;
  for (Transform* c : transform_.children())
    if (!c->gameObject()->VisitTree(includeInactive, visit)) return false;
  return true;
}

GameObject* GameObject::Create(std::string n, Transform* parent) { return World::Current().CreateObject(std::move(n), parent); }

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& w = World::Current();
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    // "/A/B" and "A/B" mean the same: root A, then "B" through Transform::Find.
    if (path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : w.roots()) {
      // Roots may share a name, so each match is tried until one leads to an active object.
      if (r->name != first) continue;
      Transform* t = slash == std::string_view::npos ? r->transform() : r->transform()->Find(path.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* r : w.roots()) {
    r->VisitTree(false, [&](const GameObject* g) {
      if (g->name == nameOrPath) found = const_cast<GameObject*>(g);
      // Returns false at the first match, which stops the walk before a later object can replace
      // it.
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  auto all = FindGameObjectsWithTag(t);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (GameObject* r : World::Current().roots())
    r->VisitTree(false, [&](const GameObject* g) {
      if (g->tag == t) out.push_back(const_cast<GameObject*>(g));
      return true;
    });
  return out;
}

// ---------------------------------------------------------------- free functions

void Destroy(GameObject* go, float delay) {
  if (go) go->world().Destroy(go, delay);
}
void Destroy(Behaviour* b) {
  // An unattached behaviour is skipped, as its world is reached through its object.
  if (b && b->gameObject()) b->world().Destroy(b);
}
void DontDestroyOnLoad(GameObject* go) {
  if (go) go->world().DontDestroyOnLoad(go);
}
GameObject* Instantiate(const std::function<GameObject*()>& templ, Transform* parent) {
  return World::Current().Instantiate(templ, parent);
}
LiveRange<Behaviour> AllBehaviours() { return World::Current().behaviours(); }

namespace detail {
size_t NewTypeSlot() {
  // Each call gives the next number from 0, so a caller must keep its slot rather than ask again.
  static size_t next = 0;
  return next++;
}
const TypeList& BehavioursOfType(size_t slot, TypeCast cast) { return World::Current().BehavioursOfType(slot, cast); }
}  // namespace detail

}  // namespace engine
