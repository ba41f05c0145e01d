// Pictures for the eye (QUIVER_SCREENSHOT=<prefix>, QUIVER_SCREENSHOT_LANGUAGE=1 for Korean): the
// lobby's top bar, the missions panel with claimable rows, a fly-in on its way, a stage reward's
// pop-up and the battle's top bar.
#include <cstdlib>

#include "engine/render/window.hpp"
#include "scenarios/missions/missions_fixture.hpp"

namespace missions_test {
namespace {

TEST_F(MissionsTest, Screenshot) {
  const char* out = std::getenv("QUIVER_SCREENSHOT");
  if (!out) GTEST_SKIP() << "set QUIVER_SCREENSHOT to a path prefix";
  Data d = Record();
  if (const char* lang = std::getenv("QUIVER_SCREENSHOT_LANGUAGE")) d.language = std::atoi(lang);
  d.TotalCoin = 1234567;
  d.TotalDia = 350;
  d.TotalSoul = 42;
  d.TotalCombiStone = 9;
  d.CurrentAchievementAmount[MissionSlot::Merges] = 23;
  d.CurrentAchievementAmount[MissionSlot::GhostKills] = 31;
  d.CurrentAchievementAmount[MissionSlot::MonsterKills] = 170;
  d.CurrentProgress[MissionSlot::LastStage] = 150;
  d.MonsterKillCount = 170;
  d.ClearCount[0] = 1;
  d.EquipArrowNumber = {1, 1, 1, 1, 1};
  Launch(d);
  engine::OffscreenCanvas canvas(g->world());
  ASSERT_TRUE(canvas.ok());
  const std::string prefix = out;
  g->step(30);
  canvas.SavePng(prefix + "_lobby.png");
  OpenMissions();
  g->step(2);
  canvas.SavePng(prefix + "_missions.png");
  TapClaim(MissionSlot::MonsterKills);
  g->step(8);
  canvas.SavePng(prefix + "_flyin.png");
  g->step(80);
  canvas.SavePng(prefix + "_claimed.png");
  CloseMissions();
  ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/StageButton"));
  g->step();
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StageList/Content/Stage1/RewardAcceptBtn"));
  g->step(10);
  canvas.SavePng(prefix + "_reward.png");
  ASSERT_TRUE(g->Tap("MainUI/RewardPopupCanvas/RewardUI/Window/Close"));
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  g->step(150);
  canvas.SavePng(prefix + "_battle.png");
}

}  // namespace
}  // namespace missions_test
