/*
 * Ties coroutine frames to the shared state that schedules them. A co_await that is not ready
 * stores its wait there and suspends; Resume continues the frame and, once it finishes, has the
 * world wake a waiting parent. The state owns the frame, while the promise only points back.
 */
#include "engine/core/routine.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace engine {

Routine Routine::promise_type::get_return_object() {
  auto s = std::make_shared<RoutineState>();
  s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
  state = s.get();
  return Routine(std::move(s));
}

std::suspend_always Routine::promise_type::final_suspend() noexcept {
  if (state) {
    state->finished = true;
    // Releases the condition or awaited routine now, as Routine handles may keep the state alive
    // much longer.
    state->wait = {};
  }
  return {};
}

void Routine::promise_type::unhandled_exception() noexcept {
  // Control then reaches final_suspend, so a routine that threw still counts as finished.
  LogError("A routine ended with an exception");
}

bool Routine::finished() const { return state_ && state_->finished; }
bool Routine::running() const { return state_ && state_->running && !state_->finished; }

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

void RoutineState::Resume() {
  if (finished || !handle || handle.done()) return;
  handle.resume();
  if (finished && owner) {
    // Wake a parent that waits for this routine, in the same frame.
    owner->world().ResumeWaiter(this);
  }
}

void Routine::promise_type::BeginWait(WaitSpec&& spec) {
  if (!state) return;
  state->wait = std::move(spec);
  if (state->owner) {
    World& w = state->owner->world();
    state->waitFrame = w.frameCount();
    state->waitStart = state->wait.kind == WaitKind::RealSeconds ? w.unscaledTime() : w.time();
  }
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine child) {
  std::shared_ptr<RoutineState> c = std::move(child.state_);
  // A child that never waits finishes inside this call, and the next check lets the parent
  // continue without suspending.
  if (c && state && state->owner && !c->finished && !c->running) state->owner->StartCoroutine(Routine(c));
  if (!c || c->finished) return {true};
  WaitSpec w;
  w.kind = WaitKind::Routine;
  w.other = std::move(c);
  BeginWait(std::move(w));
  return {false};
}

}  // namespace engine
