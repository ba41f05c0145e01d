/*
 * Plays the states of a shared controller on one game object: each Advance takes at most one
 * transition, moves the clip time on, calls the receivers of the events passed and shows the
 * matching sprite frame. The controller is only read; parameter values, state index, clip time and
 * frame belong to the object. Every way into a state goes through Enter, which raises entries_,
 * and that count is how Advance and FireEvents notice that a receiver jumped elsewhere. values_
 * runs parallel to the controller's parameters, so SetController must replace both together.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

namespace {
// Times closer than this count as equal, so that frame times summed in floats (15 x 1/60)
// meet an event placed at 0.25 s on the frame where they should.
constexpr double kTimeEpsilon = 1e-6;
// A single frame delivers at most this many event passes (a frame jumping over many loops).
constexpr size_t kMaxEventsPerFrame = 256;

// The event being delivered right now, shared by all animators; null outside a delivery.
// FireEvents sets it around each call.
const AnimationEvent* g_firing = nullptr;

using T = AnimatorControllerParameterType;

const char* TypeName(T t) {
  switch (t) {
    case T::Float: return "float";
    case T::Int: return "int";
    case T::Bool: return "bool";
    case T::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

const AnimationEvent* AnimationEvent::current() { return g_firing; }

bool AnimatorStateInfo::IsName(std::string_view n) const {
  // Without a state there is no match, not even for "Base Layer." alone, which would shrink to an
  // empty text and compare equal.
  if (name.empty()) return false;
  constexpr std::string_view layer = "Base Layer.";
  if (n.substr(0, layer.size()) == layer) n.remove_prefix(layer.size());
  return n == name;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

Animator::Animator(const std::string& controllerName) { SetController(AnimatorController::Load(controllerName)); }

// The defaults must be in place before Restart. Emptying warned_ lets the new controller's
// problems be logged afresh. A null controller leaves values_ empty and state_ at -1, and Advance
// then does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  warned_.clear();
  if (controller_) {
    for (const auto& p : controller_->parameters()) {
      Value v;
      v.f = p.defaultFloat;
      v.i = p.defaultInt;
      v.b = p.defaultBool;
      values_.push_back(v);
    }
  }
  Restart();
}

void Animator::Restart() {
  // Cleared first, so that a null or stateless controller leaves the animator idle rather than
  // with an index into the previous one.
  state_ = -1;
  if (controller_ && !controller_->states().empty()) Enter(controller_->defaultState(), 0);
}

void Animator::OnEnable() {
  // Triggers set while the animator was off are dropped, as they would be on a fresh object.
  if (controller_)
    for (size_t i = 0; i < values_.size(); ++i)
      if (controller_->parameters()[i].type == T::Trigger) values_[i].b = false;
  Restart();
}

void Animator::Update() { Advance(world().deltaTime()); }

// atEntry_ makes the next event pass include an event lying exactly at clipTime. A frame_ of -1
// differs from every real frame, so UpdateFrame shows the new state's sprite at once, even when
// its number equals the old one's.
void Animator::Enter(int state, double clipTime) {
  state_ = state;
  clipTime_ = clipTime;
  atEntry_ = true;
  frame_ = -1;
  ++entries_;
  UpdateFrame();
}

void Animator::Advance(float dt) {
  if (!controller_ || state_ < 0) return;
  // Comes before the state is read, so this frame's dt already counts for a state just entered.
  TryTransition();
  const AnimatorState& s = controller_->states()[state_];
  // The factors multiply: speed 1, state speed 2 and a speed parameter of 0.5 give rate 1, so a dt
  // of 0.1 adds 0.1 s.
  double rate = static_cast<double>(speed) * s.speed;
  if (s.speedParameter >= 0) rate *= values_[s.speedParameter].f;
  if (!(rate > 0)) rate = 0;  // no playing backwards; NaN stops too
  double from = clipTime_;
  clipTime_ += static_cast<double>(std::max(dt, 0.0f)) * rate;
  // Taken after TryTransition, so that only entries made by event receivers show up as a
  // difference below.
  unsigned long long entry = entries_;
  bool includeFrom = atEntry_;
  FireEvents(from, clipTime_, includeFrom);
  // After a jump, Enter has already set the new state's time and frame; clearing atEntry_ then
  // would lose the events at its entry time.
  if (entry == entries_) {
    atEntry_ = false;
    UpdateFrame();
  }
}

// ControllerParser gives Equals and NotEqual to int parameters only, so those two modes read the
// integer without looking at the type. Triggers share the bool field and are tested with If.
bool Animator::Holds(const AnimatorCondition& c) const {
  const Value& v = values_[c.parameter];
  const T type = controller_->parameters()[c.parameter].type;
  using M = AnimatorConditionMode;
  switch (c.mode) {
    case M::If: return v.b;
    case M::IfNot: return !v.b;
    case M::Greater: return type == T::Int ? v.i > static_cast<int>(c.threshold) : v.f > c.threshold;
    case M::Less: return type == T::Int ? v.i < static_cast<int>(c.threshold) : v.f < c.threshold;
    case M::Equals: return v.i == static_cast<int>(c.threshold);
    case M::NotEqual: return v.i != static_cast<int>(c.threshold);
  }
  return false;
}

bool Animator::TryTransition() {
  const AnimatorState& cur = controller_->states()[state_];
  // Not wrapped per loop: in a looping 1 s clip an exit time of 0.9 stays met from 0.9 s on,
  // through the later loops as well.
  const double normalized = clipTime_ / cur.length;
  for (const AnimatorTransition& t : controller_->transitions()) {
    if (t.from != AnimatorController::kAnyState && t.from != state_) continue;
    // Without this, an any-state transition whose condition stays true would restart its own
    // target on every Advance.
    if (t.from == AnimatorController::kAnyState && t.to == state_ && !t.canTransitionToSelf) continue;
    if (t.hasExitTime && normalized + kTimeEpsilon < t.exitTime) continue;
    bool all = true;
    for (const AnimatorCondition& c : t.conditions)
      if (!Holds(c)) {
        all = false;
        break;
      }
    if (!all) continue;
    // Triggers are used up only once the whole transition is chosen; one whose other conditions
    // fail leaves its trigger pending.
    for (const AnimatorCondition& c : t.conditions)
      if (controller_->parameters()[c.parameter].type == T::Trigger) values_[c.parameter].b = false;
    Enter(t.to, 0);
    return true;
  }
  return false;
}

// The range is open at `from` and closed at `to`, both shifted by the epsilon. A frame ending at
// 0.2499999 delivers an event at 0.25, and the next frame, starting there, does not repeat it.
// Only the first pass after an entry includes `from` itself.
void Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimatorState& s = controller_->states()[state_];
  if (s.events.empty() || to < from) return;
  struct Due {
    double at;
    size_t index;
  };
  std::vector<Due> due;
  auto passes = [&](double at) {
    return (includeFrom ? at + kTimeEpsilon >= from : at > from + kTimeEpsilon) && at <= to + kTimeEpsilon;
  };
  for (size_t i = 0; i < s.events.size(); ++i) {
    const double e = s.events[i].time;
    if (!s.loop) {
      if (passes(e)) due.push_back({e, i});
      continue;
    }
    // Passes at e, e + L, e + 2L ... that fall in the range.
    const double L = s.length;
    // Skips the loops already done. With L = 1, e = 0.25 and a frame from 2.2 to 3.3, k starts at
    // floor(1.95) = 1: 1.25 is rejected, 2.25 and 3.25 are due, 4.25 ends the loop.
    double k = std::max(0.0, std::floor((from - e) / L));
    for (; due.size() < kMaxEventsPerFrame; k += 1) {
      double at = e + k * L;
      if (at > to + kTimeEpsilon) break;
      if (passes(at)) due.push_back({at, i});
    }
  }
  // Passes were gathered event by event; sorting puts them in time order across loops. Being
  // stable, it keeps the state's event order at equal times.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  if (due.size() > kMaxEventsPerFrame) due.resize(kMaxEventsPerFrame);

  const unsigned long long entry = entries_;
  auto keep = controller_;  // a receiver may replace the controller
  for (const Due& d : due) {
    const AnimationEvent& ev = keep->states()[state_].events[d.index];
    // Gathered before the first call, because a receiver may change the component list being
    // walked. The handles are then tested again before each call.
    std::vector<Behaviour*> receivers;
    for (const auto& b : gameObject()->components())
      if (b->HasMethod(ev.functionName)) receivers.push_back(b.get());
    if (receivers.empty()) {
      if (warned_.insert("event:" + ev.functionName).second)
        LogWarn("anim: event '{}' of state '{}' on '{}' has no receiver", ev.functionName,
                keep->states()[state_].name, gameObject()->name);
      continue;
    }
    std::vector<Handle<Behaviour>> handles(receivers.begin(), receivers.end());
    for (auto& h : handles) {
      if (!h) continue;
      // Calls can nest when a receiver makes another animator deliver events; putting back the
      // previous pointer, not null, returns the outer receiver's event to it.
      const AnimationEvent* saved = g_firing;
      g_firing = &ev;
      h->CallMethod(ev.functionName);
      g_firing = saved;
      // A receiver that jumps to another state, or switches the animator off, ends this pass.
      if (entry != entries_ || !isActiveAndEnabled() || controller_ != keep) return;
    }
  }
}

// Turns clip time into a frame number. With 4 frames at 10 fps, 0.5 s gives 5: a looping state
// shows 5 % 4 = 1, a non-looping one holds the last frame, 3.
void Animator::UpdateFrame() {
  if (!controller_ || state_ < 0) return;
  const AnimatorState& s = controller_->states()[state_];
  if (s.frames.empty()) return;
  const int n = static_cast<int>(s.frames.names.size());
  double t = clipTime_;
  if (!s.loop) t = std::min(t, static_cast<double>(s.length));
  int f = static_cast<int>(std::floor(t * s.frames.fps + kTimeEpsilon));
  f = s.loop ? f % n : std::min(f, n - 1);
  // Ends here while the frame stays the same, so the sprite lookup and onSpriteFrame run only on a
  // change.
  if (f == frame_) return;
  frame_ = f;
  const std::string& name = s.frames.names[f];
  if (GameObject* go = gameObject())
    if (auto* renderer = go->GetComponent<SpriteRenderer>()) {
      const Sprite* sprite = Sprites() ? Sprites()->Load(s.frames.folder, name) : nullptr;
      // A sprite that is not found leaves the renderer's previous one showing, and onSpriteFrame
      // is still called.
      if (sprite) {
        renderer->sprite = sprite;
      } else if (warned_.insert("sprite:" + s.frames.folder + "/" + name).second) {
        LogWarn("anim: state '{}' of '{}' shows sprite '{}/{}', which does not exist", s.name, go->name,
                s.frames.folder, name);
      }
    }
  if (onSpriteFrame) onSpriteFrame(s.frames.folder, name);
}

const std::string& Animator::currentSpriteFolder() const {
  static const std::string none;
  if (!controller_ || state_ < 0 || frame_ < 0) return none;
  return controller_->states()[state_].frames.folder;
}

const std::string& Animator::currentSpriteName() const {
  static const std::string none;
  if (!controller_ || state_ < 0 || frame_ < 0) return none;
  return controller_->states()[state_].frames.names[frame_];
}

const Sprite* Animator::currentSprite() const {
  if (frame_ < 0 || !Sprites()) return nullptr;
  return Sprites()->Load(currentSpriteFolder(), currentSpriteName());
}

// ---------------------------------------------------------------- parameters

int Animator::ParamAny(const std::string& name) const {
  if (!controller_) {
    if (warned_.insert("nocontroller").second)
      LogWarn("anim: animator on '{}' has no controller", gameObject() ? gameObject()->name : std::string("?"));
    return -1;
  }
  int p = controller_->FindParameter(name);
  if (p < 0 && warned_.insert("param:" + name).second)
    LogWarn("anim: controller '{}' has no parameter '{}'", controller_->name(), name);
  return p;
}

int Animator::Param(const std::string& name, T type) const {
  int p = ParamAny(name);
  if (p < 0) return -1;
  T actual = controller_->parameters()[p].type;
  // A trigger passes as a bool, so SetBool and GetBool work on it; a bool does not pass as a
  // trigger.
  bool fits = actual == type || (type == T::Bool && actual == T::Trigger);
  if (!fits) {
    if (warned_.insert("type:" + name).second)
      LogWarn("anim: parameter '{}' of controller '{}' is {}, not {}", name, controller_->name(),
              TypeName(actual), TypeName(type));
    return -1;
  }
  return p;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (int p = Param(name, T::Int); p >= 0) values_[p].i = value;
}
int Animator::GetInteger(const std::string& name) const {
  int p = Param(name, T::Int);
  return p >= 0 ? values_[p].i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int p = Param(name, T::Float); p >= 0) values_[p].f = value;
}
float Animator::GetFloat(const std::string& name) const {
  int p = Param(name, T::Float);
  return p >= 0 ? values_[p].f : 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int p = Param(name, T::Bool); p >= 0) values_[p].b = value;
}
bool Animator::GetBool(const std::string& name) const {
  int p = Param(name, T::Bool);
  return p >= 0 && values_[p].b;
}
void Animator::SetTrigger(const std::string& name) {
  if (int p = Param(name, T::Trigger); p >= 0) values_[p].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int p = Param(name, T::Trigger); p >= 0) values_[p].b = false;
}
bool Animator::HasParameter(const std::string& name) const {
  // Asks the controller directly instead of through ParamAny, so that probing for a name logs
  // nothing.
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- states

void Animator::Play(const std::string& stateName, float normalizedTime) {
  if (!controller_) {
    ParamAny(stateName);  // logs the missing controller once
    return;
  }
  std::string_view n = stateName;
  constexpr std::string_view layer = "Base Layer.";
  if (n.substr(0, layer.size()) == layer) n.remove_prefix(layer.size());
  int s = controller_->FindState(n);
  if (s < 0) {
    LogWarn("anim: controller '{}' has no state '{}'", controller_->name(), stateName);
    return;
  }
  // Negative, NaN and infinite times start at 0. In a 2 s clip 0.5 enters at 1 s: an event at
  // exactly 1 s is still delivered, earlier ones are not. Playing the current state restarts it.
  double t = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
  Enter(s, t * controller_->states()[s].length);
}

std::string Animator::GetCurrentStateName() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->states()[state_].name;
}

bool Animator::IsInState(std::string_view name) const { return GetCurrentAnimatorStateInfo().IsName(name); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  if (!controller_ || state_ < 0) return info;
  const AnimatorState& s = controller_->states()[state_];
  info.name = s.name;
  info.length = s.length;
  info.loop = s.loop;
  info.speed = s.speed;
  info.normalizedTime = static_cast<float>(clipTime_ / s.length);
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int /*layer*/) const {
  if (!controller_ || state_ < 0) return {};
  const AnimatorState& s = controller_->states()[state_];
  return {AnimatorClipInfo{s.clip, s.length, 1}};
}

// Behaviour methods are called without arguments, so the wrapper fetches the firing event at call
// time. Called outside a delivery, `fn` gets a default event.
void DefineAnimationEvent(Behaviour* b, const std::string& name, std::function<void(const AnimationEvent&)> fn) {
  b->DefineMethod(name, [fn = std::move(fn)] {
    if (const AnimationEvent* e = AnimationEvent::current()) {
      fn(*e);
    } else {
      fn(AnimationEvent{});
    }
  });
}

}  // namespace engine
