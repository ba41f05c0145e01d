// Pictures in both languages (under the build tree's screenshots folder): the
// lobby's top bar, the missions panel with claimable rows, a fly-in on its way, a stage reward's
// pop-up and the battle's top bar.
#include <cstdlib>

#include "engine/render/window.hpp"
#include "scenarios/missions/missions_fixture.hpp"
#include "support/screen_check.hpp"

namespace missions_test {
namespace {

class MissionShots : public MissionsTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(MissionShots, Screenshot) {
  Data d = Record();
  d.language = GetParam();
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
  game_test::Shots shots(g->world(), game_test::ShotName("missions", GetParam()));
  ASSERT_TRUE(shots.ok());
  g->harness().seconds(1.2);  // the lobby's fade-in
  shots.Take("lobby", {"MainUI/LobbyCanvas/MissionButton", "MainUI/TopBarCanvas"});
  OpenMissions();
  g->step(2);
  shots.Take("missions", {std::string(kPanel) + "/Window/Close", RowPath(MissionSlot::MonsterKills) + "/ClaimButton",
                          RowPath(MissionSlot::Merges)});
  TapClaim(MissionSlot::MonsterKills);
  g->step(8);
  shots.Take("flyin");
  g->step(80);
  shots.Take("claimed", {std::string(kPanel) + "/Window"});
  CloseMissions();
  ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/StageButton"));
  // The map opens behind the loading cover; its stage buttons show their locks and claims from
  // their first frame on (before it, every cover is still up and takes the tap).
  ASSERT_TRUE(g->StepUntil([this] { return g->Shows("MainUI/StageMapCanvas/MapObj"); }, 30));
  g->step(2);
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StageList/Content/Stage1/RewardAcceptBtn"));
  g->step(10);
  shots.Take("reward", {"MainUI/RewardPopupCanvas/RewardUI/Window", "MainUI/RewardPopupCanvas/RewardUI/Window/Close"});
  ASSERT_TRUE(g->Tap("MainUI/RewardPopupCanvas/RewardUI/Window/Close"));
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  g->step(150);
  shots.Take("battle", {"GameWindow/Battlefield/BattleUI/PauseButton"});
}

INSTANTIATE_TEST_SUITE_P(Languages, MissionShots, game_test::kLanguages, game_test::LanguageName);

}  // namespace
}  // namespace missions_test
