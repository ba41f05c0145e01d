// The missions panel: what each row asks for and pays, claims through the rows' buttons, the notice
// badge, the last levels, a claim with no free fly-in, and the rows fed by the real events: merges
// on the board, ghosts shot by the lobby archer and battles won.
#include <string>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "scenarios/missions/missions_fixture.hpp"

namespace missions_test {
namespace {

using engine::GameObject;
using engine::Vec2;

Vec2 ScreenOf(GameObject* go) {
  engine::EventSystem::Of(engine::World::Current()).LayoutAll();
  Vec2 s;
  engine::RectTransformUtility::WorldToScreenPoint(go->GetComponent<engine::RectTransform>(), go->transform()->position(),
                                                  &s);
  return s;
}

struct RowLook {
  std::string content, count, reward;
  bool claimable;
};

RowLook LookOf(MissionsTest& t, int index) {
  const std::string p = RowPath(index);
  return {t.TextOf(p + "/ContentText"), t.TextOf(p + "/Count"), t.TextOf(p + "/RewardCount"),
          !t.row(index).locked};
}

TEST_F(MissionsTest, ANewGameShowsEachMissionsFirstTargetAndReward) {
  Launch(Record());
  OpenMissions();
  const RowLook want[] = {
      {"Lv.2 Arrow", "0 / 1", "5", false},
      {"Clear Stage 2", "0 / 2", "5", false},
      {"Merge Arrows 10 times", "0 / 10", "1", false},
      {"Shoot Ghosts 50 times", "0 / 50", "1", false},
      {"Defeat 150 monsters", "0 / 150", "5", false},
      {"KILLSHOT 150 times", "0 / 150", "5", false},
      {"Craft Bows 10 times", "0 / 10", "1", false},
  };
  for (int i = 0; i < MissionSlot::kCount; ++i) {
    SCOPED_TRACE(i);
    const RowLook got = LookOf(*this, i);
    EXPECT_EQ(got.content, want[i].content);
    EXPECT_EQ(got.count, want[i].count);
    EXPECT_EQ(got.reward, want[i].reward);
    EXPECT_EQ(got.claimable, want[i].claimable);
    EXPECT_TRUE(g->Shows(RowPath(i) + "/BlackPanel"));
  }
  EXPECT_FALSE(g->Shows("MainUI/LobbyCanvas/MissionButton/Notice"));
  // Diamonds for the first two missions, soul stones for the rest.
  EXPECT_EQ(row(0).RewardIcon->sprite, UsefulManager::instance->RewardImgSprite(RewardType::Dia));
  EXPECT_EQ(row(4).RewardIcon->sprite, UsefulManager::instance->RewardImgSprite(RewardType::Soul));
}

TEST_F(MissionsTest, AClaimPaysOnceAndRaisesTheLevelByOne) {
  struct Case {
    int index;
    int32_t P, A;
    int32_t wantP, wantA;
    int64_t dia, soul;
    bool claimableAfter;
    std::string countAfter;
  };
  const Case cases[] = {
      {MissionSlot::BestArrowLevel, 3, 2, 4, 1, 15, 0, true, "1 / 1"},   // the target is taken off
      {MissionSlot::LastStage, 4, 9, 5, 9, 5, 0, true, "9 / 6"},         // kept: claimable again
      {MissionSlot::Merges, 1, 23, 2, 13, 0, 1, true, "13 / 10"},        // 23 merges leave 13
      {MissionSlot::GhostKills, 1, 120, 2, 120, 0, 1, true, "120 / 100"},
      {MissionSlot::MonsterKills, 2, 300, 3, 300, 0, 5, false, "300 / 450"},
      {MissionSlot::KillShots, 1, 150, 2, 150, 0, 5, false, "150 / 300"},
      {MissionSlot::Crafts, 1, 10, 2, 10, 0, 1, false, "10 / 20"},
  };
  Data d = Record();
  for (const Case& c : cases) {
    d.CurrentProgress[c.index] = c.P;
    d.CurrentAchievementAmount[c.index] = c.A;
  }
  Launch(d);
  OpenMissions();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const int64_t dia = wallet().TotalDia, soul = wallet().TotalSoul;
    ASSERT_FALSE(row(c.index).locked);
    g->step(75);  // each claim's fly-in is back in the pool
    TapClaim(c.index);
    EXPECT_EQ(wallet().TotalDia - dia, c.dia);
    EXPECT_EQ(wallet().TotalSoul - soul, c.soul);
    EXPECT_EQ(db().AchievementList[c.index]->CurrentProgress, c.wantP);
    EXPECT_EQ(db().AchievementList[c.index]->CurrentAchievementAmount, c.wantA);
    // Written into the save record at once.
    EXPECT_EQ(record().CurrentProgress[c.index], c.wantP);
    EXPECT_EQ(record().CurrentAchievementAmount[c.index], c.wantA);
    EXPECT_EQ(record().TotalDia, wallet().TotalDia);
    EXPECT_EQ(record().TotalSoul, wallet().TotalSoul);
    EXPECT_EQ(!row(c.index).locked, c.claimableAfter);
    EXPECT_EQ(TextOf(RowPath(c.index) + "/Count"), c.countAfter);
  }

  // 120 ghost kills: the second claim raises the level to 3 (target 150) and the row locks.
  const int64_t soul = wallet().TotalSoul;
  g->step(80);  // the fly-ins are back in the pool
  TapClaim(MissionSlot::GhostKills);
  EXPECT_EQ(wallet().TotalSoul, soul + 1);
  EXPECT_EQ(db().AchievementList[MissionSlot::GhostKills]->CurrentProgress, 3);
  EXPECT_TRUE(row(MissionSlot::GhostKills).locked);
  EXPECT_EQ(TextOf(RowPath(MissionSlot::GhostKills) + "/ContentText"), "Shoot Ghosts 150 times");
  // A locked row's cover takes the tap: nothing more is paid.
  TapClaim(MissionSlot::GhostKills);
  EXPECT_EQ(wallet().TotalSoul, soul + 1);
}

TEST_F(MissionsTest, TheArrowAndStageMissionsEndAtTheirLastLevel) {
  const int32_t arrowLevels = 24;
  Data d = Record();
  d.CurrentProgress[MissionSlot::BestArrowLevel] = arrowLevels - 1;
  d.CurrentAchievementAmount[MissionSlot::BestArrowLevel] = 1;
  d.CurrentProgress[MissionSlot::LastStage] = 149;
  d.CurrentAchievementAmount[MissionSlot::LastStage] = 150;
  Launch(d);
  ASSERT_EQ(static_cast<int32_t>(db().ArrowList.size()), arrowLevels);
  OpenMissions();
  EXPECT_EQ(TextOf(RowPath(0) + "/ContentText"), "Lv.24 Arrow");
  EXPECT_EQ(TextOf(RowPath(0) + "/RewardCount"), "115");
  EXPECT_EQ(TextOf(RowPath(1) + "/ContentText"), "Clear Stage 150");

  const int64_t dia = wallet().TotalDia;
  TapClaim(MissionSlot::BestArrowLevel);
  TapClaim(MissionSlot::LastStage);
  EXPECT_EQ(wallet().TotalDia, dia + 115 + 5);
  // No arrow level 25 to ask for: the arrow mission is done at level 24, the stage mission at 150.
  for (int i : {MissionSlot::BestArrowLevel, MissionSlot::LastStage}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TextOf(RowPath(i) + "/RewardCount"), "MAX");
    EXPECT_EQ(TextOf(RowPath(i) + "/Count"), "All missions complete");
    EXPECT_FALSE(g->Shows(RowPath(i) + "/RewardIcon"));
    EXPECT_FALSE(g->Shows(RowPath(i) + "/BlackPanel"));
    EXPECT_FALSE(g->Shows(RowPath(i) + "/ClaimButton"));
    EXPECT_TRUE(row(i).locked);
  }
  EXPECT_EQ(TextOf(RowPath(0) + "/ContentText"), "Arrow");
  EXPECT_EQ(TextOf(RowPath(1) + "/ContentText"), "Clear Stage");
  // Tapping where the button was pays nothing.
  g->harness().Tap(ScreenOf(g->Find(RowPath(1))) + Vec2{392, 0});
  g->step();
  EXPECT_EQ(wallet().TotalDia, dia + 120);
  EXPECT_EQ(record().CurrentProgress[MissionSlot::LastStage], 150);
}

TEST_F(MissionsTest, AClaimWithNoFreeFlyInPaysNothingAndChangesNothing) {
  Data d = Record();
  d.CurrentAchievementAmount[MissionSlot::GhostKills] = 100000;  // kept: claimable level after level
  Launch(d);
  OpenMissions();
  const int64_t soul = wallet().TotalSoul;
  for (int i = 0; i < 4; ++i) TapClaim(MissionSlot::GhostKills);  // four fly-ins on their way
  EXPECT_EQ(wallet().TotalSoul, soul + 4);
  EXPECT_EQ(db().AchievementList[MissionSlot::GhostKills]->CurrentProgress, 5);
  TapClaim(MissionSlot::GhostKills);
  EXPECT_EQ(wallet().TotalSoul, soul + 4);
  EXPECT_EQ(db().AchievementList[MissionSlot::GhostKills]->CurrentProgress, 5);
  EXPECT_EQ(record().CurrentProgress[MissionSlot::GhostKills], 5);
  g->step(75);  // back in the pool
  TapClaim(MissionSlot::GhostKills);
  EXPECT_EQ(wallet().TotalSoul, soul + 5);
}

TEST_F(MissionsTest, TheBadgeLightsForAnyClaimableMissionButTheMerges) {
  Data d = Record();
  d.CurrentAchievementAmount[MissionSlot::Merges] = 23;
  d.MainArrowNumber = {1, 1};
  d.MainArrow_x = {-200, 100};
  d.MainArrow_y = {100, 100};
  Launch(d);
  const std::string badge = "MainUI/LobbyCanvas/MissionButton/Notice";
  EXPECT_FALSE(row(MissionSlot::Merges).locked);
  EXPECT_FALSE(g->Shows(badge));

  // A merge on the board reaches a new best level: the arrow mission can be claimed.
  std::vector<GameObject*> arrows;
  for (const auto& h : ArrowManager::instance->MainArrowList)
    if (h) arrows.push_back(h.get());
  ASSERT_EQ(arrows.size(), 2u);
  g->harness().Drag(ScreenOf(arrows[1]), ScreenOf(arrows[0]), 6);
  g->step(3);
  EXPECT_EQ(db().ArrowBestLevel, 2);
  EXPECT_FALSE(row(MissionSlot::BestArrowLevel).locked);
  EXPECT_TRUE(g->Shows(badge));

  OpenMissions();
  TapClaim(MissionSlot::BestArrowLevel);
  EXPECT_FALSE(g->Shows(badge));
  EXPECT_FALSE(row(MissionSlot::Merges).locked);  // still claimable, still no badge
}

TEST_F(MissionsTest, MergesOnTheBoardCountTheMergeAndBestLevelMissions) {
  Data d = Record();
  d.MainArrowNumber = {1, 1, 2};
  d.MainArrow_x = {-200, -50, 100};
  d.MainArrow_y = {100, 100, 100};
  d.MergeCount = 9;
  d.CurrentAchievementAmount[MissionSlot::Merges] = 9;
  Launch(d);
  auto arrowsOf = [](int level) {
    std::vector<GameObject*> out;
    for (const auto& h : ArrowManager::instance->MainArrowList)
      if (h && h->GetComponent<ArrowInfo>()->ArrowNumber == level) out.push_back(h.get());
    return out;
  };
  auto merge = [&](int level) {
    std::vector<GameObject*> pair = arrowsOf(level);
    ASSERT_GE(pair.size(), 2u);
    g->harness().Drag(ScreenOf(pair[1]), ScreenOf(pair[0]), 6);
    g->step(3);
  };
  merge(1);  // 1 + 1 → 2: a merge and a new best level
  merge(2);  // 2 + 2 → 3: another of each
  EXPECT_EQ(db().MergeCount, 11);
  EXPECT_EQ(db().ArrowBestLevel, 3);
  EXPECT_EQ(db().AchievementList[MissionSlot::Merges]->CurrentAchievementAmount, 11);
  EXPECT_EQ(db().AchievementList[MissionSlot::BestArrowLevel]->CurrentAchievementAmount, 2);
  EXPECT_EQ(record().CurrentAchievementAmount[MissionSlot::Merges], 11);
  EXPECT_EQ(record().MergeCount, 11);
  EXPECT_EQ(record().ArrowBestLevel, 3);
  OpenMissions();
  EXPECT_EQ(TextOf(RowPath(MissionSlot::Merges) + "/Count"), "11 / 10");
  EXPECT_EQ(TextOf(RowPath(MissionSlot::BestArrowLevel) + "/Count"), "2 / 1");
}

TEST_F(MissionsTest, GhostsShotByTheLobbyArcherCountTheGhostMission) {
  Launch(Record());
  int frame = 0;
  ASSERT_TRUE(g->StepUntil(
      [&] {
        if (++frame % 30 == 0) g->Tap("MainUI/LobbyCanvas/ShotButton");
        return db().GhostKillCount >= 2;
      },
      60 * 90));
  const int32_t kills = db().GhostKillCount;
  EXPECT_EQ(db().AchievementList[MissionSlot::GhostKills]->CurrentAchievementAmount, kills);
  EXPECT_EQ(record().CurrentAchievementAmount[MissionSlot::GhostKills], kills);
  EXPECT_EQ(record().GhostKillCount, kills);
  OpenMissions();
  EXPECT_EQ(TextOf(RowPath(MissionSlot::GhostKills) + "/Count"), std::to_string(kills) + " / 50");
}

// Plays the stage the lobby's stage panel shows, from the stage button to the victory, with the
// campaign bot's aim; false when the battle was not won.
bool WinTheSelectedStage(game_test::GameHarness& g) {
  if (!g.Tap("MainUI/LobbyCanvas/StageButton")) return false;
  g.step();
  if (!g.Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton")) return false;
  if (!g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 240)) return false;
  campaign::Bot bot;
  g.StepUntil(
      [&] {
        bot.Tick();
        return campaign::Ended();
      },
      60 * 240);
  return campaign::State() == BattleState::Victory;
}

// The stage mission counts the stages won: after stage 1 "Clear Stage 2" stands at 1 of 2 (the
// newest open stage, 2, is not a stage cleared); stage 2 won makes it 2 of 2.
TEST_F(MissionsTest, AWonBattleCountsTheStageMonsterAndKillshotMissions) {
  Data d = Record();
  d.EquipArrowNumber = {6, 6, 6, 6, 6};
  Launch(d);
  campaign::AttachFlow();
  for (int i = 0; i < 5; ++i) ArrowManager::instance->Equip_Load(6, i);
  g->step();
  ASSERT_TRUE(WinTheSelectedStage(*g));
  g->harness().seconds(1.1);
  // The win itself has fed the rows and saved them with the file.
  EXPECT_EQ(db().MyLastStage, 2);
  EXPECT_GT(db().MonsterKillCount, 0);
  std::optional<Data> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentAchievementAmount[MissionSlot::LastStage], 1);
  EXPECT_EQ(saved->MyLastStage, 2) << "the newest open stage is saved as it was";
  EXPECT_EQ(saved->CurrentAchievementAmount[MissionSlot::MonsterKills], db().MonsterKillCount);
  EXPECT_EQ(saved->CurrentAchievementAmount[MissionSlot::KillShots], db().KillShotCount);

  ASSERT_TRUE(g->Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  g->step(2);
  EXPECT_EQ(db().AchievementList[MissionSlot::LastStage]->CurrentAchievementAmount, 1);
  EXPECT_EQ(db().AchievementList[MissionSlot::MonsterKills]->CurrentAchievementAmount, db().MonsterKillCount);
  EXPECT_EQ(db().AchievementList[MissionSlot::KillShots]->CurrentAchievementAmount, db().KillShotCount);
  EXPECT_FALSE(g->Shows("MainUI/LobbyCanvas/MissionButton/Notice"));
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/Close"));
  g->step();
  OpenMissions();
  EXPECT_EQ(TextOf(RowPath(MissionSlot::LastStage) + "/ContentText"), "Clear Stage 2");
  EXPECT_EQ(TextOf(RowPath(MissionSlot::LastStage) + "/Count"), "1 / 2");
  EXPECT_TRUE(row(MissionSlot::LastStage).locked);
  const int64_t dia = wallet().TotalDia;
  TapClaim(MissionSlot::LastStage);
  EXPECT_EQ(wallet().TotalDia, dia) << "one stage cleared pays nothing";
  CloseMissions();

  // Stage 2 (the panel moved on to it): two stages cleared, the mission is done.
  ASSERT_EQ(db().StageNumber, 1);
  ASSERT_TRUE(WinTheSelectedStage(*g));
  ASSERT_EQ(db().StageNumber, 2);
  g->harness().seconds(1.1);
  ASSERT_TRUE(g->Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  g->step(2);
  EXPECT_TRUE(g->Shows("MainUI/LobbyCanvas/MissionButton/Notice"));
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/Close"));
  g->step();
  OpenMissions();
  EXPECT_EQ(TextOf(RowPath(MissionSlot::LastStage) + "/Count"), "2 / 2");
  TapClaim(MissionSlot::LastStage);
  EXPECT_EQ(wallet().TotalDia, dia + 5);
  EXPECT_EQ(TextOf(RowPath(MissionSlot::LastStage) + "/ContentText"), "Clear Stage 3");
  EXPECT_EQ(TextOf(RowPath(MissionSlot::LastStage) + "/Count"), "2 / 3");
  EXPECT_TRUE(row(MissionSlot::LastStage).locked);
}

// At the top of the map the newest open stage stays 150: with 149 stages won, the row left by a
// battle stands at 149 of 150 until stage 150 itself is won. A replay counts no stage twice.
TEST_F(MissionsTest, TheStageMissionCountsEachStageWonOnceUpToTheLast) {
  Data d = Record();
  d.EquipArrowNumber = {6, 6, 6, 6, 6};
  for (size_t i = 0; i < d.StageLock.size(); ++i) d.StageLock[i] = 0;
  ASSERT_GE(d.ClearCount.size(), 150u);
  for (size_t i = 0; i < 149; ++i) d.ClearCount[i] = 1;
  d.MyLastStage = 150;
  d.CurrentProgress[MissionSlot::LastStage] = 149;
  Launch(d);
  campaign::AttachFlow();
  for (int i = 0; i < 5; ++i) ArrowManager::instance->Equip_Load(6, i);
  g->step();
  // Stage 1 again, from the map, won and left.
  ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/StageButton"));
  g->step();
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StageList/Content/Stage1"));
  g->step();
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/Close"));
  g->step();
  ASSERT_TRUE(WinTheSelectedStage(*g));
  ASSERT_EQ(db().StageNumber, 1);
  EXPECT_EQ(db().StageList[0]->ClearCount, 2);
  EXPECT_EQ(db().MyLastStage, 150);
  g->harness().seconds(1.1);
  ASSERT_TRUE(g->Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  g->step(2);
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/Close"));
  g->step();
  OpenMissions();
  EXPECT_EQ(TextOf(RowPath(MissionSlot::LastStage) + "/ContentText"), "Clear Stage 150");
  EXPECT_EQ(TextOf(RowPath(MissionSlot::LastStage) + "/Count"), "149 / 150");
  EXPECT_TRUE(row(MissionSlot::LastStage).locked);
  EXPECT_EQ(record().CurrentAchievementAmount[MissionSlot::LastStage], 149);
  EXPECT_EQ(record().MyLastStage, 150);
}

}  // namespace
}  // namespace missions_test

namespace missions_test {
namespace {

// "Main" loads again (a language switch, a coupon) while the panel is open: the rows go with the old
// scene and the new rows show what the old ones left in the record.
TEST_F(MissionsTest, AReloadOfMainWithThePanelOpenKeepsEveryRow) {
  Data d = Record();
  d.CurrentAchievementAmount[MissionSlot::Merges] = 23;
  Launch(d);
  OpenMissions();
  TapClaim(MissionSlot::Merges);
  ASSERT_EQ(record().CurrentAchievementAmount[MissionSlot::Merges], 13);
  const int before = g->TimesLoaded("Main");
  engine::SceneManager::LoadScene("Main");
  ASSERT_TRUE(g->StepUntil([&] { return g->TimesLoaded("Main") > before; }, 120));
  g->step(3);
  ASSERT_NE(AchievementManager::instance, nullptr);
  EXPECT_EQ(db().AchievementList[MissionSlot::Merges]->CurrentProgress, 2);
  EXPECT_EQ(db().AchievementList[MissionSlot::Merges]->CurrentAchievementAmount, 13);
  OpenMissions();
  EXPECT_EQ(TextOf(RowPath(MissionSlot::Merges) + "/Count"), "13 / 10");
  EXPECT_FALSE(g->Shows("MainUI/LobbyCanvas/MissionButton/Notice"));
}

}  // namespace
}  // namespace missions_test

namespace missions_test {
namespace {

TEST_F(MissionsTest, CraftingBowsCountsTheCraftMission) {
  Data d = Record();
  d.bowCardCount[0] = 40;  // bow 7 takes three of bow 1 a craft
  d.TotalCombiStone = 100;
  d.CombinationCount = 5;
  d.CurrentAchievementAmount[MissionSlot::Crafts] = 5;
  Launch(d);
  ASSERT_TRUE(g->Tap("MainUI/TabCanvas/BowButton"));
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/BowPanel/Grid/Bow7"));
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/BowPanel/SelectUI/Right/PercentObjects/Craft10"));
  g->step();
  EXPECT_EQ(db().CombinationCount, 15);
  EXPECT_EQ(db().AchievementList[MissionSlot::Crafts]->CurrentAchievementAmount, 15);
  EXPECT_EQ(record().CurrentAchievementAmount[MissionSlot::Crafts], 15);
  EXPECT_FALSE(row(MissionSlot::Crafts).locked);
  EXPECT_TRUE(g->Shows("MainUI/LobbyCanvas/MissionButton/Notice"));
  // The craft saved the file, with the mission in it.
  std::optional<Data> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentAchievementAmount[MissionSlot::Crafts], 15);
}

}  // namespace
}  // namespace missions_test
