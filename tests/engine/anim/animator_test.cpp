/*
 * Plays small controllers written as text through a real world and checks what the animator does
 * frame by frame: which frames its events land on, when it changes state, and which sprite it
 * shows. A test builds a harness, makes an object, adds a receiver or renderer and then the
 * animator with its parsed controller. It then steps the world and reads back the receiver's
 * records, the animator's state or the captured log. The first group covers events, the second
 * transitions and parameters, the last sprite sequences.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records the frame of every "Hit" event it receives.
class Receiver : public Behaviour {
 public:
  Receiver() {
    // The frame number is read when the event is delivered, so two events delivered in one frame
    // leave the same number twice.
    DefineMethod("Hit", [this] { hits.push_back(world().frameCount()); });
  }
  std::vector<long long> hits;
};

std::shared_ptr<const AnimatorController> Controller(const std::string& text) {
  // These texts have no controller statement, so the name "test" in logged messages comes from
  // this file name.
  auto c = AnimatorController::Parse(text, "test.controller");
  EXPECT_NE(c, nullptr);
  return c;
}

struct TimingCase {
  const char* name;
  const char* controller;
  // The animator's own speed; a state's speed or speed parameter is written in the controller
  // text.
  float speed;
  std::vector<double> frames;  // frame times, in order
  // World frame numbers, the first Step being 1; a number stands twice when two events fall in
  // that frame.
  std::vector<long long> hitFrames;
};

std::vector<double> Frames(int n, double dt = kFrame) { return std::vector<double>(n, dt); }

}  // namespace

TEST(AnimatorEvents, FireOncePerPassAtSixtyFramesPerSecond) {
  // At 60 frames a second an event at 0.25 s is reached in frame 15, and half a second later,
  // after the loop, in frame 45. In the last case the clip goes from about 0.017 s to 1.117 s in a
  // single step, passing 0.25 s and 0.75 s of play, hence two hits in frame 2.
  const std::vector<TimingCase> cases = {
      {"looping clip: every pass", "state A length=0.5 loop\nevent A 0.25 Hit", 1, Frames(60),
       {15, 45}},
      {"time 0: on entry and on each loop", "state A length=0.5 loop\nevent A 0 Hit", 1, Frames(60), {1, 30, 60}},
      {"end of a one-shot clip: once", "state A length=0.5\nevent A 0.5 Hit", 1, Frames(90), {30}},
      {"animator speed 2 halves the time", "state A length=0.5\nevent A 0.5 Hit", 2, Frames(90), {15}},
      {"state speed 2 halves the time", "state A length=0.5 speed=2\nevent A 0.5 Hit", 1, Frames(90), {15}},
      {"speed parameter at 0.5 doubles it", "param k float 0.5\nstate A length=0.5 speedParam=k\nevent A 0.5 Hit", 1,
       Frames(90), {60}},
      {"speed 0 freezes", "state A length=0.5 loop\nevent A 0.25 Hit", 0, Frames(90), {}},
      {"a long frame jumping over the event", "state A length=1.0\nevent A 0.25 Hit", 1, {0.6, 0.6, 0.6}, {1}},
      {"a long frame over two loops", "state A length=0.5 loop\nevent A 0.25 Hit", 1, {kFrame, 1.1}, {2, 2}},
  };
  for (const TimingCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    // A new world for each case starts the frame count over, which the expected numbers rely on.
    testkit::Harness h;
    GameObject* go = GameObject::Create("model");
    auto* rec = go->AddComponent<Receiver>();
    auto* ani = go->AddComponent<Animator>(Controller(tc.controller));
    ani->speed = tc.speed;
    for (double dt : tc.frames) h.world().Step(dt);
    EXPECT_EQ(rec->hits, tc.hitFrames);
  }
}

TEST(AnimatorEvents, ReceiversGetArgumentsAndAMissingReceiverIsLoggedOnce) {
  testkit::Harness h;
  GameObject* go = GameObject::Create("model");
  auto* rec = go->AddComponent<Receiver>();
  AnimationEvent got;
  // The event is copied out because the test looks at it after the delivery is over.
  DefineAnimationEvent(rec, "Say", [&](const AnimationEvent& e) { got = e; });
  go->AddComponent<Animator>(Controller(
      "state A length=0.2 loop\n"
      "event A 0.05 Say int=7 float=2.5 string=\"hello there\"\n"
      "event A 0.1 Nobody\n"));
  h.seconds(1.0);
  EXPECT_EQ(got.functionName, "Say");
  EXPECT_EQ(got.intParameter, 7);
  EXPECT_FLOAT_EQ(got.floatParameter, 2.5f);
  EXPECT_EQ(got.stringParameter, "hello there");
  // The current event is set during a delivery at most; outside one it must be null again.
  EXPECT_EQ(AnimationEvent::current(), nullptr);
  // The 0.2 s loop passes the event at 0.1 s five times in the second played, yet one line is
  // logged.
  EXPECT_EQ(h.log().Count("event 'Nobody' of state 'A' on 'model' has no receiver"), 1u);
}

TEST(AnimatorEvents, AReceiverThatSwitchesTheObjectOffEndsTheFrameEvents) {
  testkit::Harness h;
  GameObject* go = GameObject::Create("model");
  auto* rec = go->AddComponent<Receiver>();
  rec->DefineMethod("Off", [go] { go->SetActive(false); });
  // The order of the two times matters: Off at 0.2 s has to run before Hit at 0.3 s for the test
  // to show that the rest of the frame's events are dropped.
  go->AddComponent<Animator>(Controller("state A length=1.0\nevent A 0.2 Off\nevent A 0.3 Hit"));
  h.world().Step(0.5);  // both times pass in one frame; the first switches the object off
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_TRUE(rec->hits.empty());
}

namespace {
// Shared by the transition tests. state starts at 1, which agrees with the default Idle, and the
// event at time 0 of Shoot makes the number of hits a count of entries into Shoot.
const char* kFighter = R"(
param state int 1
param Fire trigger
state Idle   length=1.0 loop default
state Attack length=1.0 loop
state Shoot  length=0.1
event Shoot 0 Hit
transition Any -> Idle   when state == 1
transition Any -> Attack when state == 3
transition Idle -> Shoot when Fire
transition Shoot -> Idle exit=1.0
)";
}

TEST(AnimatorTransitions, IntConditionsTriggersAndExitTime) {
  testkit::Harness h;
  GameObject* go = GameObject::Create("fighter");
  auto* rec = go->AddComponent<Receiver>();
  auto* ani = go->AddComponent<Animator>(Controller(kFighter));
  EXPECT_EQ(ani->GetCurrentStateName(), "Idle");

  ani->SetInteger("state", 3);
  EXPECT_EQ(ani->GetCurrentStateName(), "Idle") << "parameters are read at the animator's next update";
  h.step();
  EXPECT_TRUE(ani->IsInState("Attack"));
  EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Attack"));
  h.seconds(1.5);  // an Any transition into the state it is in does not restart it
  // normalizedTime keeps counting over loops instead of wrapping at 1. The clip is 1 s long and
  // the step that entered Attack already played one frame, so about 1.517 is expected; a restart
  // on each update would leave it near 0.
  EXPECT_NEAR(ani->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5 + kFrame, 1e-3);

  ani->SetInteger("state", 1);
  h.step();
  ASSERT_EQ(ani->GetCurrentStateName(), "Idle");

  ani->SetTrigger("Fire");
  // Long enough to show a second shot: a trigger still set would take Idle to Shoot again and add
  // a hit.
  h.seconds(2.0);
  EXPECT_EQ(rec->hits.size(), 1u) << "the trigger is consumed by the one transition it fired";
  EXPECT_EQ(ani->GetCurrentStateName(), "Idle") << "the one-shot clip leaves at its exit time";

  ani->SetTrigger("Fire");
  // Set and reset with no step between, so no update sees the trigger and the count stays at 1.
  ani->ResetTrigger("Fire");
  h.seconds(0.5);
  EXPECT_EQ(rec->hits.size(), 1u);
}

TEST(AnimatorTransitions, ReEnablingRestartsInTheDefaultStateKeepingParameters) {
  testkit::Harness h;
  GameObject* go = GameObject::Create("pooled");
  auto* ani = go->AddComponent<Animator>(Controller(kFighter));
  ani->SetInteger("state", 3);
  h.seconds(0.5);
  ASSERT_EQ(ani->GetCurrentStateName(), "Attack");

  go->SetActive(false);
  ani->SetTrigger("Fire");  // set while off: dropped when it comes back
  go->SetActive(true);
  // The return to the default state happens on switching on, before any step.
  EXPECT_EQ(ani->GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(ani->GetCurrentAnimatorStateInfo().normalizedTime, 0);
  EXPECT_EQ(ani->GetInteger("state"), 3);
  // state is still 3, so the Any transition leads from Idle back to Attack at the first update.
  h.step();
  EXPECT_EQ(ani->GetCurrentStateName(), "Attack");

  ani->SetInteger("state", 1);
  h.step();
  // The first step goes back to Idle; the second gives a leftover Fire the chance to take Idle to
  // Shoot.
  h.step();
  EXPECT_EQ(ani->GetCurrentStateName(), "Idle") << "no stale trigger";
}

TEST(AnimatorTransitions, PlayJumpsAtOnceAndUnknownNamesAreLogged) {
  testkit::Harness h;
  GameObject* go = GameObject::Create("fighter");
  auto* ani = go->AddComponent<Animator>(Controller(kFighter));
  // Play takes effect without a step, and its second argument is a fraction of the clip, not
  // seconds.
  ani->Play("Attack", 0.25f);
  EXPECT_EQ(ani->GetCurrentStateName(), "Attack");
  EXPECT_FLOAT_EQ(ani->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
  ani->Play("Nowhere");
  ani->SetInteger("stat", 2);
  // The repeat checks that an unknown parameter is reported once, however often it is set.
  ani->SetInteger("stat", 2);
  // A setter of the wrong type is logged and leaves the value alone: state keeps its initial 1.
  ani->SetFloat("state", 1.0f);
  EXPECT_EQ(ani->GetCurrentStateName(), "Attack");
  EXPECT_TRUE(h.log().Contains("has no state 'Nowhere'"));
  EXPECT_EQ(h.log().Count("has no parameter 'stat'"), 1u);
  EXPECT_TRUE(h.log().Contains("parameter 'state' of controller 'test' is int, not float"));
  EXPECT_EQ(ani->GetInteger("state"), 1);
}

namespace {
// Resolves any name but "missing".
class FakeSprites : public SpriteLibrary {
 public:
  std::vector<const Sprite*> LoadAll(const std::string&) override { return {}; }
  const Sprite* Load(const std::string& folder, const std::string& name) override {
    if (name == "missing") return nullptr;
    // A map keeps its elements in place as it grows, so sprites handed out earlier stay valid, and
    // asking again for a name gives the same object.
    Sprite& s = made[folder + "/" + name];
    s.folder = folder;
    s.name = name;
    return &s;
  }
  std::map<std::string, Sprite> made;
};
}  // namespace

TEST(AnimatorSprites, SequenceFramesFollowTheClipOnTheSpriteRenderer) {
  testkit::Harness h;
  FakeSprites sprites;
  // Must come before the animator is added, since the clip's first sprite is looked up right then.
  // The library is a local object, so the pointer is cleared again at the end of the test.
  SetSprites(&sprites);
  GameObject* go = GameObject::Create("walker");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  auto* ani = go->AddComponent<Animator>(Controller("state Walk length=0.5 loop\nframes Walk Enemy fps=10 a b c d missing"));
  std::vector<std::string> shown;
  // Hooked up after the animator has shown "a", so the record begins with "b". It gets the name
  // the clip asks for, even if no such sprite exists.
  ani->onSpriteFrame = [&](const std::string& folder, const std::string& name) { shown.push_back(folder + "/" + name); };
  ASSERT_NE(renderer->sprite, nullptr);
  EXPECT_EQ(renderer->sprite->name, "a");
  for (double dt : {0.1, 0.15, 0.2, 0.1, 0.1}) {
    h.world().Step(dt);
    ASSERT_NE(renderer->sprite, nullptr);
    // Each step moves to another frame of the clip, so the last entry belongs to this step; the
    // name the renderer really holds is added to it.
    shown.back() += "=" + renderer->sprite->name;
  }
  // 0.1 s, 0.25 s, 0.45 s (d skipped; the missing frame keeps c), 0.55 s (wrapped into the second loop), 0.65 s
  EXPECT_EQ(shown, (std::vector<std::string>{"Enemy/b=b", "Enemy/c=c", "Enemy/missing=c", "Enemy/a=a", "Enemy/b=b"}));
  EXPECT_EQ(ani->currentSpriteFolder(), "Enemy");
  EXPECT_EQ(h.log().Count("shows sprite 'Enemy/missing', which does not exist"), 1u);
  SetSprites(nullptr);
}
