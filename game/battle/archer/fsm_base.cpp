/*
 * Drives a unit by running one coroutine per state, chosen from a table that subclasses fill.
 * OnEnable starts FSMMain, which awaits the current state's routine and then looks the state up
 * again; SetState only writes the value and informs the animator. A frame counter lets the loop
 * notice routines that return without waiting.
 */
#include "game/battle/archer/fsm_base.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace {
int Index(CharacterState s) { return static_cast<int>(s); }
bool Named(CharacterState s) { return Index(s) >= 0 && Index(s) < FSM_Base::kStateCount; }
}  // namespace

const char* FSM_Base::StateName(CharacterState s) {
  static const char* const names[kStateCount] = {"Stop", "Idle", "Move", "Attack", "Hit", "KnockBack", "Dead", "Stuned"};
  return Named(s) ? names[Index(s)] : "?";
}

void FSM_Base::SetStateRoutine(CharacterState s, StateRoutine routine) {
  if (Named(s)) routines_[static_cast<size_t>(Index(s))] = std::move(routine);
}

const FSM_Base::StateRoutine* FSM_Base::RoutineFor(CharacterState s) const {
  if (!Named(s)) return nullptr;
  const StateRoutine& r = routines_[static_cast<size_t>(Index(s))];
  // An unnamed state and an empty slot both give null, so the loop treats them alike.
  return r ? &r : nullptr;
}

void FSM_Base::Awake() {
  if (!myAnimator) myAnimator = gameObject()->GetComponentInChildren<engine::Animator>(true);
  if (!myRb) {
    auto* rb = gameObject()->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetDrag(kBodyDrag);
    rb->SetFreezeRotation(true);
    myRb = rb;
  }
}

void FSM_Base::OnEnable() {
  // Two state loops on one unit would run every state routine twice, so the old one goes first.
  StopAllCoroutines();
  StartCoroutine(FSMMain());
}

void FSM_Base::OnDisable() { StopAllCoroutines(); }

void FSM_Base::SetState(CharacterState s) {
  state = s;
  if (myAnimator) myAnimator->SetInteger("state", Index(s));
}

engine::Routine FSM_Base::FSMMain() {
  long long passFrame = -1;
  int passes = 0;
  while (true) {
    const CharacterState s = state;
    const StateRoutine* routine = RoutineFor(s);
    if (!routine) {
      // The extra last slot, index 8, is shared by all values without a name, so they log once
      // between them.
      size_t w = Named(s) ? static_cast<size_t>(Index(s)) : kStateCount;
      if (!warnedMissing_[w]) {
        warnedMissing_[w] = true;
        engine::LogWarn("'{}' has no routine for state {} ({}); waiting for another state", gameObject()->name,
                        StateName(s), Index(s));
      }
      co_await engine::NextFrame();
      continue;
    }
    const long long started = world().frameCount();
    co_await (*routine)();
    // A changed frame count proves that the routine waited, so no guard is needed.
    if (world().frameCount() != started) continue;
    // The routine returned within the frame it began in.
    if (passFrame != started) {
      passFrame = started;
      passes = 0;
    }
    ++passes;
    // An unchanged state waits at once. States that hand over to each other may do so until the
    // eighth pass in one frame; then the loop waits, and the new frame resets the count.
    if (state == s || passes >= kMaxStatePassesPerFrame) {
      if (!warnedSpin_) {
        warnedSpin_ = true;
        engine::LogWarn("'{}': state routine {} returned without waiting; the state loop waits a frame",
                        gameObject()->name, StateName(s));
      }
      co_await engine::NextFrame();
    }
  }
}

void FSM_Base::SetVelocity(engine::Vec2 v) {
  if (myRb) myRb->SetVelocity(v);
}

engine::Routine FSM_Base::WhileState(CharacterState s, bool enter, std::function<void()> everyFrame) {
  if (enter) SetState(s);
  // With `enter` false and another state already set, the body never runs and the routine returns
  // at once.
  while (state == s) {
    everyFrame();
    co_await engine::NextFrame();
  }
}
