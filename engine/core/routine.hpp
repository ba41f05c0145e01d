#pragma once
// Routines: C++20 coroutines started on a behaviour and resumed by the frame loop.
//
//   engine::Routine Blink() {
//     while (true) { co_await engine::WaitForSeconds(0.5f); Toggle(); }
//   }
//   fever_ = StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. Waits: scaled seconds, real seconds, the next frame,
// a condition (until / while), or another routine. A stopped routine started again resumes after the
// wait it was stopped in; a finished one stays finished.
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
class World;
struct RoutineState;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, While, Routine };

struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> other;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept;
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // `co_await Child()` starts the child on the same owner and waits for it.
    struct ChildAwaiter {
      std::shared_ptr<RoutineState> child;
      bool await_ready() const noexcept;
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine child);
    template <typename A>
    A&& await_transform(A&& a) noexcept { return std::forward<A>(a); }
  };

  Routine() = default;
  explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}

  bool valid() const { return state_ != nullptr; }
  bool finished() const;
  bool running() const;  // scheduled on the frame loop
  const std::shared_ptr<RoutineState>& state() const { return state_; }
  bool operator==(const Routine& o) const { return state_ == o.state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

struct RoutineState {
  std::coroutine_handle<Routine::promise_type> handle;
  Behaviour* owner = nullptr;
  WaitSpec wait;
  long long waitFrame = 0;   // frame count when the current wait began
  double waitStart = 0;      // scaled or real time when the current wait began
  bool running = false;      // scheduled in the world's list
  bool finished = false;
  bool stopRequested = false;
  ~RoutineState();
  void Resume();
};

// Wait objects, used with co_await inside a Routine.
struct WaitBase {
  WaitSpec spec;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};
struct WaitForSeconds : WaitBase {
  explicit WaitForSeconds(double s) { spec.kind = WaitKind::ScaledSeconds; spec.seconds = s; }
};
struct WaitForSecondsRealtime : WaitBase {
  explicit WaitForSecondsRealtime(double s) { spec.kind = WaitKind::RealSeconds; spec.seconds = s; }
};
struct NextFrame : WaitBase {
  NextFrame() { spec.kind = WaitKind::NextFrame; }
};
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> c) { spec.kind = WaitKind::Until; spec.condition = std::move(c); }
};
struct WaitWhile : WaitBase {
  explicit WaitWhile(std::function<bool()> c) { spec.kind = WaitKind::While; spec.condition = std::move(c); }
};
// Waits for a routine that is already started (a handle returned by StartCoroutine).
struct WaitForRoutine : WaitBase {
  explicit WaitForRoutine(const Routine& r) { spec.kind = WaitKind::Routine; spec.other = r.state(); }
  bool await_ready() const noexcept { return !spec.other || spec.other->finished; }
};

}  // namespace engine
