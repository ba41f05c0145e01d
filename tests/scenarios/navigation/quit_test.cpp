// Quitting the game with a lobby panel open: the quit and the teardown that follows log no warning
// (a panel's close handler runs as the lobby is taken down, and must not ask a going lobby for more).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "support/game_harness.hpp"

namespace {

TEST(Quit, QuittingWithMissionsOrBowsOpenLogsNoWarning) {
  struct Case {
    const char* name;
    std::string button;
    const char* panel;
  };
  const Case cases[] = {
      {"Missions", "MainUI/LobbyCanvas/MissionButton", "MainUI/MissionCanvas/MissionPanel"},
      {"Bows", game_test::LobbyPath("BowButton"), "MainUI/BowCanvas/BowPanel"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    engine::LogCapture log;
    auto g = std::make_unique<game_test::GameHarness>(game_test::GameHarnessOptions{.saveFile = game_test::PlayedRecord(4)});
    ASSERT_TRUE(g->StepToLobby());
    g->harness().seconds(1.2);
    ASSERT_TRUE(g->Tap(tc.button));
    g->step(5);
    ASSERT_TRUE(g->Shows(tc.panel));
    const size_t before = log.lines().size();
    // The window's close: the quit reaches every behaviour, then the game is taken down.
    g->world().Quit();
    g.reset();
    const auto lines = log.lines();
    ASSERT_GE(lines.size(), before);
    for (size_t i = before; i < lines.size(); ++i)
      EXPECT_LT(lines[i].level, engine::LogLevel::Warn) << "logged at the quit: " << lines[i].text;
  }
}

}  // namespace
