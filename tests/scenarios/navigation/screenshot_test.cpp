// Pictures of the lobby's navigation for the eye (QUIVER_SCREENSHOT=<prefix>; 
// QUIVER_SCREENSHOT_LANGUAGE=1 for Korean): the lobby, a tab open, the settings panel.
#include <cstdlib>

#include "engine/render/window.hpp"
#include "scenarios/navigation/nav_fixture.hpp"

using namespace nav_test;

TEST_F(NavTest, Screenshot) {
  const char* out = std::getenv("QUIVER_SCREENSHOT");
  if (!out) GTEST_SKIP() << "set QUIVER_SCREENSHOT to a path prefix";
  Data d = game_test::PlayedRecord(4);
  d.MyLastStage = 12;  // the event button shows
  for (size_t i = 0; i < 12 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;  // stages 1 to 12 open
  if (const char* lang = std::getenv("QUIVER_SCREENSHOT_LANGUAGE")) d.language = std::atoi(lang);
  Launch(d);
  engine::OffscreenCanvas canvas(g->world());
  ASSERT_TRUE(canvas.ok());
  const std::string prefix = out;
  g->step(240);
  canvas.SavePng(prefix + "_nav_lobby.png");
  TapLobby("UpgradeButton");
  g->step(60);
  canvas.SavePng(prefix + "_nav_upgrades.png");
  Back();
  g->step(20);
  canvas.SavePng(prefix + "_nav_exit.png");
  Back();
  g->step(20);
  TapLobby("TopBar/SettingButton");
  g->step(10);
  canvas.SavePng(prefix + "_nav_settings.png");
}
