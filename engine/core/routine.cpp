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
    state->wait = {};
  }
  return {};
}

void Routine::promise_type::unhandled_exception() noexcept {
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

void WaitBase::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
  RoutineState* s = h.promise().state;
  s->wait = spec;
  if (s->owner) {
    World& w = s->owner->world();
    s->waitFrame = w.frameCount();
    s->waitStart = spec.kind == WaitKind::RealSeconds ? w.unscaledTime() : w.time();
  }
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
  ChildAwaiter a{child.state()};
  if (a.child && state && state->owner && !a.child->finished && !a.child->running) {
    state->owner->StartCoroutine(child);
  }
  return a;
}

bool Routine::promise_type::ChildAwaiter::await_ready() const noexcept { return !child || child->finished; }

void Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  RoutineState* s = h.promise().state;
  s->wait = {};
  s->wait.kind = WaitKind::Routine;
  s->wait.other = child;
  if (s->owner) s->waitFrame = s->owner->world().frameCount();
}

}  // namespace engine
