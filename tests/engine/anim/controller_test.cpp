/*
 * Checks how controller files are read and what the game's own controllers do once they play. The
 * first two tests feed the reader made-up text and files and compare the log and the parsed
 * result. The other two load the controllers from the game's directory, run them on an animator in
 * a fresh world, and check the states reached and the number of event calls. The controller
 * directory is shared by the whole program, so a test that changes it has to put it back for those
 * that follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

TEST(ControllerFile, BadLinesAreLoggedWithTheirNumberAndSkipped) {
  const std::string text =
      "# a walker\n"                                      // 1
      "controller Walker\n"                               // 2
      "param state int 1\n"                               // 3
      "param speed float\n"                               // 4
      "param x double\n"                                  // 5
      "state Idle length=1 loop default\n"                // 6
      "state Run length=0.5 loop speedParam=speed\n"      // 7
      "state Fly\n"                                       // 8
      "stat Jump length=1\n"                              // 9
      "event Run 0.25 Step int=1\n"                       // 10
      "event Run 0.75 Step\n"                             // 11
      "transition Any -> Run when state == 2\n"           // 12
      "transition Idle -> Nowhere when state == 1\n"      // 13
      "transition Idle -> Run when speed == 1\n"          // 14
      "transition Idle -> Run\n"                          // 15
      "transition Run -> Idle when nosuch\n"              // 16
      "transition Run -> Idle when state < 2 and !speed\n"  // 17
      "transition Run -> Idle when state < 2\n";          // 18
  // Has to exist before Parse runs, or the messages would not be captured.
  LogCapture cap;
  auto c = AnimatorController::Parse(text, "Walker.controller");
  // Bad lines cost only themselves; the controller is still made from the rest.
  ASSERT_NE(c, nullptr);

  const std::vector<std::pair<int, std::string>> expected = {
      {5, "unknown parameter type 'double'"},
      {8, "state 'Fly' has no length"},
      {9, "unknown statement 'stat'"},
      {11, "event time '0.75' is not within the clip"},
      {13, "unknown state 'Nowhere'"},
      {14, "condition 'speed == 1' does not fit the parameter's type"},
      {15, "a transition needs a condition or an exit time"},
      {16, "unknown parameter 'nosuch' in condition"},
      {17, "condition '! speed' needs a comparison for a float parameter"},
  };
  for (const auto& [line, why] : expected) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(cap.Contains("Walker.controller line " + std::to_string(line) + ": " + why));
  }
  // The total catches a good line being skipped as well, which the search for each expected
  // message would miss.
  EXPECT_EQ(cap.Count("line skipped"), expected.size());

  EXPECT_EQ(c->name(), "Walker");
  // Idle and Run; Fly was dropped for want of a length.
  ASSERT_EQ(c->states().size(), 2u);
  EXPECT_EQ(c->states()[c->defaultState()].name, "Idle");
  const AnimatorState& run = c->states()[c->FindState("Run")];
  EXPECT_TRUE(run.loop);
  // The state refers to its speed parameter by index, not by name.
  EXPECT_EQ(run.speedParameter, c->FindParameter("speed"));
  ASSERT_EQ(run.events.size(), 1u);
  EXPECT_EQ(run.events[0].intParameter, 1);
  ASSERT_EQ(c->transitions().size(), 2u);
  EXPECT_EQ(c->transitions()[0].from, AnimatorController::kAnyState);
  EXPECT_EQ(c->transitions()[1].line, 18);
}

TEST(ControllerFile, MissingOrEmptyControllersAreNullWithALogLine) {
  testkit::TempDir dir;
  const auto saved = AnimatorController::Directory();
  AnimatorController::SetDirectory(dir.path());
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before Load reads it.
  std::ofstream(dir.path() / "Empty.controller") << "# nothing here\nparam state int\n";
  LogCapture cap;
  EXPECT_EQ(AnimatorController::Load("Empty"), nullptr);
  EXPECT_TRUE(cap.Contains("Empty.controller has no state"));
  EXPECT_EQ(AnimatorController::Load("Gone"), nullptr);
  // Asked for twice on purpose: the second call must give null again without a second log line.
  EXPECT_EQ(AnimatorController::Load("Gone"), nullptr);
  EXPECT_EQ(cap.Count("no controller 'Gone'"), 1u) << "reported once";
  // Left on the temporary folder, the setting would make the later tests look there for the game's
  // controllers.
  AnimatorController::SetDirectory(saved);
}

// The controllers the game ships: every file reads cleanly, and the "state" values that the
// fighters write reach the states their names promise.
TEST(ControllerFile, GameControllersReadCleanlyAndMapTheirStates) {
  AnimatorController::ClearCache();  // read every file afresh, under this capture
  LogCapture cap;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(AnimatorController::Directory())) {
    if (entry.path().extension() != ".controller") continue;
    ++files;
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    auto c = AnimatorController::Load(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), name);
  }
  // Without a lower bound, an empty or wrong directory would pass the loop with nothing checked.
  EXPECT_GE(files, 5);
  // Any line logged while loading is a failure, shown with its own text.
  for (const LogLine& l : cap.lines()) ADD_FAILURE() << l.text;

  struct Case {
    const char* controller;
    int state;
    // Sets the "move" parameter when true; when false the parameter is not touched at all.
    bool move;
    const char* expected;
  };
  // Archer with state 1 appears twice: it draws when standing and walks when move is set, while
  // state 13 leads to Dead even with move set.
  const std::vector<Case> cases = {
      {"Enemy", 0, false, "Stop"},     {"Enemy", 2, false, "Move"},      {"Enemy", 3, false, "Attack"},
      {"Enemy", 5, false, "KnockBack"}, {"Enemy", 6, false, "Dead"},     {"Enemy", 7, false, "Stuned"},
      {"Boss", 3, false, "Attack"},    {"Ally", 3, false, "Attack"},     {"Ally", 6, false, "Dead"},
      {"Archer", 1, false, "Draw"},    {"Archer", 2, false, "Release"},  {"Archer", 4, false, "Walk"},
      {"Archer", 1, true, "Walk"},     {"Archer", 13, true, "Dead"},     {"Archer", 11, false, "Victory"},
      {"MenuArcher", 6, false, "Spin"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.controller) + " state " + std::to_string(tc.state));
    testkit::Harness h;
    auto* ani = GameObject::Create("model")->AddComponent<Animator>(tc.controller);
    ani->SetInteger("state", tc.state);
    if (tc.move) ani->SetBool("move", true);
    // Parameters are read at an update, so the state is checked after a few frames rather than
    // right after setting them.
    h.step(3);
    EXPECT_EQ(ani->GetCurrentStateName(), tc.expected);
  }
}

// Each fighter's attack clip lands its blow through the method its model's relay defines.
TEST(ControllerFile, AttackClipsCallTheBlowOncePerLoop) {
  struct Case {
    const char* controller;
    const char* state;
    // The method name the clip's event calls, which need not match the state's name.
    const char* method;
    int perFiveSeconds;
  };
  // The counts follow from clip length and event time: Enemy strikes five times in five seconds,
  // Ally and Boss four times, and the floating text calls its method once.
  const std::vector<Case> cases = {
      {"Enemy", "Attack", "Attack", 5},
      {"Ally", "Attack", "Attack", 4},
      {"Boss", "Attack", "Attack", 4},
      {"FloatingText", "Float", "Active_False", 1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.controller);
    testkit::Harness h;
    GameObject* go = GameObject::Create("model");
    auto* relay = go->AddComponent<Behaviour>();
    int calls = 0;
    // A plain behaviour stands in for the model's relay; defining a method under the event's name
    // is enough to receive it.
    relay->DefineMethod(tc.method, [&] { ++calls; });
    auto* ani = go->AddComponent<Animator>(tc.controller);
    // Value 3 leads the three fighters to Attack. A controller without that parameter is put into
    // the named state directly.
    if (ani->HasParameter("state"))
      ani->SetInteger("state", 3);
    else
      ani->Play(tc.state);
    h.seconds(5.0);
    // An exact count, so a missed blow and a doubled one both fail.
    EXPECT_EQ(calls, tc.perFiveSeconds);
  }
}
