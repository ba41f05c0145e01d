/*
 * Exercises coroutines, delayed calls by name, random ranges and input edges by stepping a harness
 * frame by frame and reading back what was left behind. Host supplies routines and keeps the
 * trace, tick count and resume frame that the tests compare. A routine runs inside StartCoroutine
 * up to its first wait, and the harness steps carry it on from there, so the expected frame counts
 * come from wait lengths divided into frames of 1/60 s. The last two tests destroy the harness
 * while routines are still suspended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {
class Host : public Behaviour {
 public:
  int ticks = 0;
  std::vector<std::string> trace;
  long long resumedAt = -1;

  Routine WaitOnce(double s) {
    co_await WaitForSeconds(s);
    resumedAt = Time::frameCount();
  }
  Routine Steps() {
    trace.push_back("a");
    co_await WaitForSeconds(0.1);
    trace.push_back("b");
    co_await WaitForSeconds(0.1);
    trace.push_back("c");
  }
  // Never ends by itself. The first tick comes at the start, before any frame, so three steps
  // leave ticks at 4.
  Routine Counter() {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Child() {
    trace.push_back("child-start");
    co_await WaitForSeconds(0.05);
    trace.push_back("child-end");
  }
  Routine Parent() {
    trace.push_back("parent-start");
    co_await Child();
    trace.push_back("parent-end");
  }
};

// Members initialise in order, so the world exists before host is created in it.
struct RoutineTest : ::testing::Test {
  testkit::Harness h;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};
}  // namespace

TEST_F(RoutineTest, SecondsWaitsLastWholeFramesAtSixtyFps) {
  // A wait resumes on the first frame at which the elapsed scaled time reaches its length.
  struct Case { double seconds; long long frames; };
  // At 1/60 s a frame, 0.02 s is not reached after one frame (0.0167) but is after two (0.0333).
  for (Case c : {Case{0.005, 1}, Case{0.02, 2}, Case{0.1, 6}, Case{1.0, 60}}) {
    host->resumedAt = -1;
    long long startFrame = Time::frameCount();
    host->StartCoroutine(host->WaitOnce(c.seconds));
    // Two spare frames let a late resume be recorded and show up as a wrong count.
    h.step(static_cast<int>(c.frames) + 2);
    EXPECT_EQ(host->resumedAt - startFrame, c.frames) << c.seconds << " s";
  }
}

TEST_F(RoutineTest, RunsAtOnceToFirstWait) {
  host->StartCoroutine(host->Steps());
  EXPECT_EQ(host->trace, (std::vector<std::string>{"a"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotConditionsOrRealTime) {
  bool flag = false;
  int realDone = 0, condDone = 0, scaledDone = 0;
  // The routines read their captures through the closure, so each lambda is named to outlive its
  // suspended routine.
  auto scaled = [&]() -> Routine { co_await WaitForSeconds(0.1); ++scaledDone; };
  auto real = [&]() -> Routine { co_await WaitForSecondsRealtime(0.1); ++realDone; };
  auto cond = [&]() -> Routine { co_await WaitUntil([&] { return flag; }); ++condDone; };
  host->StartCoroutine(scaled());
  host->StartCoroutine(real());
  host->StartCoroutine(cond());
  Time::SetTimeScale(0);
  // Thirty frames are half a second of real time, well past the 0.1 s wait, while scaled time
  // stands still.
  h.step(30);
  flag = true;
  h.step();
  EXPECT_EQ(scaledDone, 0);
  EXPECT_EQ(realDone, 1);
  EXPECT_EQ(condDone, 1);
  Time::SetTimeScale(1);
  h.step(6);
  EXPECT_EQ(scaledDone, 1);
}

TEST_F(RoutineTest, StoppedRoutineResumesAfterItsWaitWhenStartedAgain) {
  Routine r = host->StartCoroutine(host->Steps());
  // Two frames are 0.033 s, so the stop lands inside the first 0.1 s wait.
  h.step(2);
  host->StopCoroutine(r);
  h.step(20);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"a"}));
  host->StartCoroutine(r);  // the interrupted wait counts as over
  EXPECT_EQ(host->trace, (std::vector<std::string>{"a", "b"}));
  h.step(6);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(r.finished());
  host->StartCoroutine(r);  // a finished routine stays finished
  h.step(10);
  EXPECT_EQ(host->trace.size(), 3u);
}

TEST_F(RoutineTest, DeactivatingAParentStopsChildRoutinesAndTheyDoNotRestartByThemselves) {
  GameObject* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform())->AddComponent<Host>();
  Routine r = child->StartCoroutine(child->Counter());
  h.step(3);
  int seen = child->ticks;
  parent->SetActive(false);
  h.step(5);
  EXPECT_EQ(child->ticks, seen);
  parent->SetActive(true);
  h.step(5);
  EXPECT_EQ(child->ticks, seen);
  EXPECT_FALSE(r.running());
  // Starting on an inactive object does nothing and says so.
  parent->SetActive(false);
  child->StartCoroutine(child->Counter());
  EXPECT_TRUE(h.log().Contains("inactive"));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStops) {
  int after = 0;
  auto self = [&]() -> Routine {
    co_await NextFrame();
    // The routine is stopped while its own body is running; it gets as far as the next wait and is
    // not resumed.
    host->gameObject()->SetActive(false);
    co_await NextFrame();
    ++after;
  };
  host->StartCoroutine(self());
  h.step(5);
  EXPECT_FALSE(host->gameObject()->activeInHierarchy());
  EXPECT_EQ(after, 0);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  host->StartCoroutine(host->Parent());
  EXPECT_EQ(host->trace, (std::vector<std::string>{"parent-start", "child-start"}));
  // Three frames cover the child's 0.05 s, and the parent goes on in the same frame the child
  // ends.
  h.step(3);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
  Routine started = host->StartCoroutine(host->Child());
  bool done = false;
  auto waiter = [&]() -> Routine { co_await WaitForRoutine(started); done = true; };
  host->StartCoroutine(waiter());
  h.step(4);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
  std::vector<int> order;
  auto make = [&](int id) -> Routine {
    for (int i = 0; i < 2; ++i) {
      co_await NextFrame();
      order.push_back(id);
    }
  };
  // Ids out of numeric order tell start order apart from sorting by id.
  for (int id : {3, 1, 2}) host->StartCoroutine(make(id));
  h.step(2);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 3, 1, 2}));
}

TEST_F(RoutineTest, DelayedCallsByName) {
  int calls = 0;
  host->DefineMethod("Ping", [&] { ++calls; });
  host->Invoke("Ping", 0.5f);
  EXPECT_TRUE(host->IsInvoking("Ping"));
  // 0.5 s is 30 frames, so 29 must not fire the call and one more must.
  h.step(29);
  EXPECT_EQ(calls, 0);
  h.step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host->IsInvoking("Ping"));

  host->Invoke("Ping", 0.1f);
  host->CancelInvoke("Ping");
  h.step(10);
  EXPECT_EQ(calls, 1);

  // A pending call survives deactivation.
  host->Invoke("Ping", 0.1f);
  host->gameObject()->SetActive(false);
  h.step(7);
  EXPECT_EQ(calls, 2);

  host->gameObject()->SetActive(true);
  host->InvokeRepeating("Ping", 0.f, 0.25f);
  // The count stood at 2 and three calls are due by 0.5 s (frame 30), the next not before 0.75 s
  // (frame 45).
  h.step(31);  // 0, 0.25, 0.5
  EXPECT_EQ(calls, 5);
  host->CancelInvoke();
  h.step(30);
  EXPECT_EQ(calls, 5);

  host->Invoke("Nothing", 0);
  h.step();
  EXPECT_TRUE(h.log().Contains("Nothing"));
}

TEST(RandomTest, RangeRules) {
  Random::InitState(7);
  EXPECT_EQ(Random::Range(5, 5), 5);
  bool sawTop = false, sawBottom = false;
  for (int i = 0; i < 2000; ++i) {
    // Whole-number ranges leave out the top, so 2 is the largest value here; the float form may
    // return its top.
    int v = Random::Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    float f = Random::Range(0.f, 1.f);
    EXPECT_GE(f, 0.f);
    EXPECT_LE(f, 1.f);
    sawTop |= v == 2;
    sawBottom |= v == 0;
  }
  EXPECT_TRUE(sawTop && sawBottom);
  Random::InitState(42);
  int a = Random::Range(0, 1000000);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  Random::SetIntSource([](int lo, int) { return lo; });
  EXPECT_EQ(Random::Range(10, 20), 10);
  // The source is shared by everything that uses Random, so it is put back for later tests.
  Random::SetIntSource(nullptr);
}

TEST(InputTest, EdgesLastOneFrame) {
  testkit::Harness h;
  h.Key(KeyCode::Escape, true);
  h.step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape) || h.world().input().GetKeyDown(KeyCode::Escape));
  h.step();
  EXPECT_FALSE(h.world().input().GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(h.world().input().GetKey(KeyCode::Escape));
  h.Key(KeyCode::Escape, false);
  h.step();
  EXPECT_TRUE(h.world().input().GetKeyUp(KeyCode::Escape));
  h.PointerDown({10, 20});
  h.step();
  EXPECT_TRUE(h.world().input().GetMouseButtonDown(0));
  EXPECT_EQ(h.world().input().mousePosition(), (Vec2{10, 20}));
}

namespace {
class HandleWaiter : public Behaviour {
 public:
  Handle<GameObject> target;
  Routine Wait() {
    // The copy lives in the coroutine frame, so tearing the routine down also releases a handle.
    Handle<GameObject> t = target;
    auto gone = [t] { return !t; };  // owns a handle: named, not made in the co_await expression
    co_await WaitUntil(gone);
  }
};
}  // namespace

// A routine still waiting on a condition that holds a handle is torn down cleanly with its world.
TEST(RoutineTeardown, ConditionHoldingAHandleDiesWithTheWorld) {
  auto h = std::make_unique<testkit::Harness>();
  GameObject* a = GameObject::Create("A");
  auto* w = GameObject::Create("W")->AddComponent<HandleWaiter>();
  w->target = a;
  h->step();
  w->StartCoroutine(w->Wait());
  h->step(5);
  // A is never destroyed, so the condition stays false and the routine is still suspended when the
  // world goes.
  h.reset();
  SUCCEED();
}

namespace {
class ChildWaiter : public Behaviour {
 public:
  Handle<GameObject> target;
  Routine Inner() {
    Handle<GameObject> t = target;
    auto gone = [t] { return !t; };
    co_await WaitUntil(gone);
  }
  Routine Outer() { co_await Inner(); }
};
}  // namespace

// The same for a routine waiting on a child routine that waits on a handle.
TEST(RoutineTeardown, WaitingChildDiesWithTheWorld) {
  auto h = std::make_unique<testkit::Harness>();
  auto* w = GameObject::Create("W")->AddComponent<ChildWaiter>();
  w->target = GameObject::Create("A");
  h->step();
  // Kept as a value so it can be asked after the world is gone; w points into that world and must
  // not be used by then.
  Routine outer = w->StartCoroutine(w->Outer());
  h->step(5);
  EXPECT_TRUE(outer.running());
  h.reset();
  EXPECT_FALSE(outer.running());
}
