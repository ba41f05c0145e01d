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
#include <concepts>
#include <coroutine>
#include <type_traits>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
class World;
struct RoutineState;
struct WaitBase;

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
    // Every co_await goes through here. The wait is taken out of its operand into the routine's
    // state at once, so the operand (a temporary in the frame) holds nothing when it is destroyed:
    // the compiler may destroy it more than once when a frame is torn down while suspended.
    struct Suspend {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<promise_type>) const noexcept {}
      void await_resume() const noexcept {}
    };
    // `co_await Child()` starts the child on the same owner and waits for it.
    Suspend await_transform(Routine child);
    template <typename A>
      requires std::derived_from<std::remove_cvref_t<A>, WaitBase>
    Suspend await_transform(A&& a) {
      if (a.await_ready()) return {true};
      BeginWait(std::move(a.spec));
      return {false};
    }
    void BeginWait(WaitSpec&& spec);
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
// A condition written inside the co_await expression must own nothing: capture `this`, pointers or
// references only. GCC 12 destroys the temporaries of a co_await expression twice when a routine
// is torn down while it waits there (a scene change does that), so a temporary that owns a handle,
// a shared pointer or a string would be freed twice. A condition that must own something is
// named first (`auto done = [req] {...}; co_await WaitUntil(done);`).
template <typename F>
constexpr bool kSafeCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitUntil : WaitBase {
  template <typename F>
    requires std::is_invocable_r_v<bool, F&>
  explicit WaitUntil(F&& c) {
    static_assert(kSafeCondition<F>, "a condition made in the co_await expression may capture only this, pointers "
                                     "or references; name it first if it owns anything");
    spec.kind = WaitKind::Until;
    spec.condition = std::forward<F>(c);
  }
};
struct WaitWhile : WaitBase {
  template <typename F>
    requires std::is_invocable_r_v<bool, F&>
  explicit WaitWhile(F&& c) {
    static_assert(kSafeCondition<F>, "a condition made in the co_await expression may capture only this, pointers "
                                     "or references; name it first if it owns anything");
    spec.kind = WaitKind::While;
    spec.condition = std::forward<F>(c);
  }
};
// Waits for a routine that is already started (a handle returned by StartCoroutine).
struct WaitForRoutine : WaitBase {
  explicit WaitForRoutine(const Routine& r) { spec.kind = WaitKind::Routine; spec.other = r.state(); }
  bool await_ready() const noexcept { return !spec.other || spec.other->finished; }
};

}  // namespace engine
