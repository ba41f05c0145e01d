// Pictures of the lobby's navigation in both languages (under the build tree's screenshots folder):
// the lobby, a tab open, the exit notice, the settings panel.
#include <cstdlib>

#include "engine/render/window.hpp"
#include "scenarios/navigation/nav_fixture.hpp"
#include "support/screen_check.hpp"

using namespace nav_test;

class NavShots : public NavTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(NavShots, Screenshot) {
  Data d = game_test::PlayedRecord(4);
  d.MyLastStage = 12;  // the event button shows
  for (size_t i = 0; i < 12 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;  // stages 1 to 12 open
  d.language = GetParam();
  Launch(d);
  game_test::Shots shots(g->world(), game_test::ShotName("navigation", GetParam()));
  ASSERT_TRUE(shots.ok());
  g->step(240);
  shots.Take("nav_lobby", {"MainUI/TabCanvas", "MainUI/LobbyCanvas/StageButton", "MainUI/LobbyCanvas/BossButton",
                          "MainUI/LobbyCanvas/TopBar/SettingButton", "MainUI/TabCanvas/ArrowBookButton"});
  TapLobby("UpgradeButton");
  g->step(60);
  shots.Take("nav_upgrades", {"MainUI/CollectionCanvas/UpgradePanel", "MainUI/CollectionCanvas/UpgradePanel/Close"});
  Back();
  g->step(20);
  shots.Take("nav_exit", {"AlarmManager/AlarmCanvas/ExitAlarm/Window", "AlarmManager/AlarmCanvas/ExitAlarm/Window/Yes"});
  Back();
  g->step(20);
  TapLobby("TopBar/SettingButton");
  g->step(10);
  shots.Take("nav_settings", {"MainUI/SettingCanvas/SettingPanel/Window", "MainUI/SettingCanvas/SettingPanel/Window/KoreanButton"});
}

INSTANTIATE_TEST_SUITE_P(Languages, NavShots, game_test::kLanguages, game_test::LanguageName);
