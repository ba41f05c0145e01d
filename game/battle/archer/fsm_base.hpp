#pragma once
// FSM_Base: the state machine of the units that move and act on their own (allies, enemies).
//
// The current `state` selects a routine from a table that the subclass fills, one routine per
// state it enters; the state loop runs that routine, waits until it returns and then runs the
// routine of whatever the state is by then. So a state change takes effect when the running state
// routine returns: state routines loop while `state` is still their own (waiting between passes)
// and return once SetState has changed it.
//
//   class FSM_Walker : public FSM_Base {
//    public:
//     FSM_Walker() {
//       SetStateRoutine(CharacterState::Idle, [this] { return Idle(); });
//     }
//     engine::Routine Idle() {
//       while (state == CharacterState::Idle) co_await engine::NextFrame();
//     }
//   };
//
// Guards: a state without a routine waits a frame and is tried again (logged once per state), and a
// routine that returns without waiting while its state is unchanged, or states that hand over to
// each other without waiting, cannot hold the frame: the loop then waits a frame (logged once).
#include <array>
#include <functional>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/foundation/enums.hpp"

class FSM_Base : public engine::Behaviour {
 public:
  static constexpr int kStateCount = 8;
  // Routines that return without waiting may follow each other this often in one frame.
  static constexpr int kMaxStatePassesPerFrame = 8;
  // The body a unit is given when it has none: no gravity, drag 5, no turning.
  static constexpr float kBodyDrag = 5;

  engine::Handle<engine::Animator> myAnimator;
  engine::Handle<engine::Rigidbody2D> myRb;
  CharacterState state = CharacterState::Idle;
  CharacterType type = CharacterType::Ally;

  // Creation step: the animator found on the object or below it, and a rigid body when none is set.
  void Awake() override;
  // Stops every routine of this behaviour and starts the state loop.
  void OnEnable() override;
  // Stops every routine of this behaviour.
  void OnDisable() override;

  // Sets the state and the animator integer "state"; starts and stops nothing.
  void SetState(CharacterState s);
  // The state loop.
  engine::Routine FSMMain();

  // "Stop", "Idle", ... ("?" for a value without a name).
  static const char* StateName(CharacterState s);

 protected:
  using StateRoutine = std::function<engine::Routine()>;
  void SetStateRoutine(CharacterState s, StateRoutine routine);
  // The body's velocity (nothing without a body).
  void SetVelocity(engine::Vec2 v);
  // The common shape of a state routine: `enter` sets the state `s` first; then, once a frame for
  // as long as `s` is the state, `everyFrame` runs.
  engine::Routine WhileState(CharacterState s, bool enter, std::function<void()> everyFrame);

 private:
  const StateRoutine* RoutineFor(CharacterState s) const;
  std::array<StateRoutine, kStateCount> routines_{};
  std::array<bool, kStateCount + 1> warnedMissing_{};
  bool warnedSpin_ = false;
};
