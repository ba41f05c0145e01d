// Boss battles from the lobby's boss list: the first boss fought and won (its cooldown, the next
// boss opened, the pay, the save), lost (ready again), left and retried; cooldowns across a relaunch
// and across time away; the unlock order.
#include "boss_fixture.hpp"

#include <cstdlib>

#include "engine/render/window.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/save/save_fixture.hpp"
#include "support/screen_check.hpp"

using namespace engine;
using boss_test::kList;
using boss_test::Row;

namespace {

constexpr int kBattleFrames = 60 * 120;

class BossBattle : public boss_test::Lobby {};

TEST_F(BossBattle, TheFirstBossIsFoughtFromTheListWonAndCoolsDownWhileTheSecondOpens) {
  // A new game's list: the first boss is open and ready, the others locked.
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/BossButton"));
  g.step();  // the boss list opens behind the loading cover
  ASSERT_TRUE(g.Shows(kList));
  g.step(2);
  EXPECT_FALSE(g.Shows(Row(0) + "/Locked"));
  EXPECT_TRUE(g.Shows(Row(1) + "/Locked"));
  EXPECT_EQ(ClockOf(0), "Ready");
  const int64_t dia = wallet().TotalDia, stones = wallet().TotalCommbiStone, coins = wallet().TotalCoin;

  PressFight(0);
  EXPECT_EQ(db->BossNumber, 0) << "the first row is boss 0";
  EXPECT_EQ(db->battleMode, BattleMode::Boss);
  EXPECT_TRUE(g.Shows("GameWindow"));
  SoundManager* sound = SoundManager::instance;
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->musicSource->clip, sound->Bgm_Battle00) << "the battle music plays";
  auto* banner = BattleManager::instance->StartText->GetComponentInChildren<Text>(true);
  EXPECT_EQ(banner->text, "FIGHT!");
  EXPECT_TRUE(BattleManager::instance->StartText->activeInHierarchy());

  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  std::vector<EnemyCharacter*> bosses = Bosses();
  ASSERT_EQ(bosses.size(), 1u);
  EXPECT_EQ(bosses[0]->GetComponent<PoolingNumber>()->number, 50);
  EXPECT_EQ(bosses[0]->Stat.Hp_max, 2771);
  EXPECT_EQ(bosses[0]->Stat.RewardCount, 0) << "a boss pays no coins";
  // The bot brings it down with its arrows (level 6 arrows, as after a few merges).
  ASSERT_TRUE(Play(kBattleFrames));
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  EXPECT_TRUE(director->GameClear);

  g.harness().seconds(1.1);
  ASSERT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI_Boss"));
  EXPECT_GE(wallet().TotalDia - dia, 1);
  EXPECT_LE(wallet().TotalDia - dia, 10);
  EXPECT_GE(wallet().TotalCommbiStone - stones, 2);
  EXPECT_LE(wallet().TotalCommbiStone - stones, 4);
  EXPECT_EQ(wallet().TotalCoin, coins) << "the run's coins are not paid in a boss battle";
  // 600 s from the victory; the clock's once-a-second step may have come in the 1.1 s since.
  EXPECT_GE(clock().BossWaitTime[0], 599);
  EXPECT_LE(clock().BossWaitTime[0], 600);
  EXPECT_EQ(db->BossBestLevel, 2);
  EXPECT_EQ(db->BossMonsterList[1]->Lock, 0);
  // Saved at once: a crash now loses nothing.
  std::optional<Data> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->LastStage_7, 2);
  EXPECT_EQ(saved->Dummy_1[0], 600);
  EXPECT_EQ(saved->TotalDia, wallet().TotalDia);

  // Back in the lobby the list shows the cooldown, and the boss cannot be fought again yet.
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI_Boss/Return"));
  g.step(2);
  EXPECT_EQ(sound->musicSource->clip, sound->Bgm_Main);
  ASSERT_TRUE(g.Shows(kList));
  EXPECT_FALSE(g.Shows(Row(1) + "/Locked"));
  g.harness().seconds(1.1);
  EXPECT_EQ(ClockOf(0).rfind("09 : 5", 0), 0u) << ClockOf(0);
  EXPECT_EQ(ClockOf(1), "Ready");
  PressFight(0);
  EXPECT_FALSE(g.Shows("GameWindow")) << "a boss cooling down cannot be fought";
  EXPECT_TRUE(g.Shows(kList));
}

TEST_F(BossBattle, ADefeatPaysTheRunLeavesTheBossReadyAndTheNextLocked) {
  db->PlayerHp = 30;
  PressFight(0);
  ASSERT_TRUE(g.StepUntil([] { return campaign::Ended(); }, kBattleFrames));
  ASSERT_EQ(campaign::State(), BattleState::Lose);
  g.harness().seconds(1.1);
  ASSERT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/GameOverUI_Boss"));
  EXPECT_EQ(clock().BossWaitTime[0], 0);
  EXPECT_EQ(db->BossBestLevel, 1);
  EXPECT_EQ(db->BossMonsterList[1]->Lock, 1);
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/GameOverUI_Boss/Return"));
  g.step(2);
  ASSERT_TRUE(g.Shows(kList));
  g.harness().seconds(1.1);
  EXPECT_EQ(ClockOf(0), "Ready");
  PressFight(0);
  EXPECT_TRUE(g.Shows("GameWindow")) << "a lost boss is ready at once";
}

TEST_F(BossBattle, RetrySpawnsAFreshSetAndLeavingPaysAndCoolsNothing) {
  PressFight(0);
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  Bosses()[0]->GetDamage(1000);
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/BattleUI/PauseButton"));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Retry"));
  g.step(2);
  std::vector<EnemyCharacter*> bosses = Bosses();
  ASSERT_EQ(bosses.size(), 1u);
  EXPECT_EQ(bosses[0]->Stat.Hp_cur, bosses[0]->Stat.Hp_max) << "the retried battle's boss is whole";
  EXPECT_EQ(db->battleMode, BattleMode::Boss);

  const int64_t dia = wallet().TotalDia;
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/BattleUI/PauseButton"));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Leave"));
  g.step(2);
  EXPECT_TRUE(g.Shows("MainUI"));
  EXPECT_TRUE(director->EnemyList.empty());
  for (const auto& b : db->BossMonsterList) EXPECT_EQ(clock().BossWaitTime[b->Index], 0);
  EXPECT_EQ(wallet().TotalDia, dia);
  EXPECT_EQ(db->BossBestLevel, 1);
}

TEST_F(BossBattle, ReplayingAnEarlierBossOnlyStartsItsCooldownAndTheBestLevelFollowsTheUnlocks) {
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/BossButton"));
  g.step();  // the boss list opens behind the loading cover
  g.step();
  BossSlotManager* list = BossSlotManager::instance;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->slots.size(), db->BossMonsterList.size());
  // What a win against each boss does to the list, in the order a player would meet them.
  db->BossNumber = 0;
  list->BossClear();
  EXPECT_EQ(db->BossBestLevel, 2);
  db->BossNumber = 1;
  list->BossClear();
  EXPECT_EQ(db->BossBestLevel, 3);
  EXPECT_EQ(db->BossMonsterList[2]->Lock, 0);
  EXPECT_EQ(db->BossMonsterList[3]->Lock, 1);
  clock().BossWaitTime[0] = 0;
  db->BossNumber = 0;
  list->BossClear();
  EXPECT_EQ(db->BossBestLevel, 3) << "an earlier boss opens nothing new";
  // 600 s from the victory; the clock's once-a-second step may have come in the 1.1 s since.
  EXPECT_GE(clock().BossWaitTime[0], 599);
  EXPECT_LE(clock().BossWaitTime[0], 600);
  EXPECT_EQ(clock().BossWaitTime[1], 900);
  EXPECT_EQ(SaveNLoad::instance->myData.LastStage_7, 3);
  EXPECT_EQ(BossSlotManager::ClockText(3725), "02 : 05");
}

// Every row's fight button starts its own boss when tapped at its centre: the list lies over the
// lobby's buttons and the tab bar, so no tap falls through to them.
TEST_F(BossBattle, EachRowsFightStartsItsBoss) {
  for (const auto& b : db->BossMonsterList) b->Lock = 0;
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/BossButton"));
  g.step();  // the boss list opens behind the loading cover
  ASSERT_TRUE(g.Shows(kList));
  for (auto& s : BossSlotManager::instance->slots) s->LockCheck();
  g.step(2);
  const int rows = static_cast<int>(BossSlotManager::instance->slots.size());
  ASSERT_GE(rows, 7);
  for (int i = 0; i < rows; ++i) {
    SCOPED_TRACE(i);
    PressFight(i);
    EXPECT_EQ(db->BossNumber, i);
    EXPECT_TRUE(g.Shows("GameWindow"));
    EXPECT_FALSE(g.Shows("MainUI/MissionCanvas/MissionPanel"));
    EXPECT_FALSE(g.Shows("MainUI/BowCanvas/BowPanel"));
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
    ASSERT_TRUE(g.Tap("GameWindow/Battlefield/BattleUI/PauseButton"));
    ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Leave"));
    g.step(2);
  }
}

TEST_F(BossBattle, Screenshot) {
  game_test::Shots shots(g.world(), "boss_battle");
  ASSERT_TRUE(shots.ok());
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/BossButton"));
  g.step();  // the boss list opens behind the loading cover
  db->BossMonsterList[1]->Lock = 0;
  clock().BossWaitTime[1] = 725;
  g.harness().seconds(1.1);
  shots.Take("list", {std::string(kList) + "/Window/Close", Row(0) + "/Fight", Row(6)});
  // The archer outlives every boss's first attacks, so each fight can be paused and left.
  db->PlayerHp = 1000000;
  for (int boss : {0, 2, 4, 5, 6}) {
    for (const auto& b : db->BossMonsterList) b->Lock = 0;
    for (auto& s : BossSlotManager::instance->slots) s->LockCheck();
    PressFight(boss);
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
    g.harness().seconds(boss == 2 ? 3.5 : 5.8);
    shots.Take("boss" + std::to_string(boss), {"GameWindow/Battlefield/BattleUI/PauseButton"});
    ASSERT_TRUE(g.Tap("GameWindow/Battlefield/BattleUI/PauseButton"));
    ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Leave"));
    g.step(2);
  }
}

// ---- cooldowns across a relaunch and time away

Data RecordWithCooldown(int32_t wait, const std::string& endDate) {
  Data d = game_test::PlayedRecord(4);
  d.LastStage_7 = 2;
  d.Dummy_1.assign(20, 0);
  d.Dummy_1[0] = wait;
  d.EndDate = endDate;
  return d;
}

TEST(BossCooldown, ACooldownOutlivesARelaunchAndTimeAwayComesOffIt) {
  save_fixture::ManualClock wall;
  struct Case {
    const char* name;
    int away;
    int32_t waitLeft;  // what the 300 s wait is after the time away (the launch itself takes a few seconds)
    bool fightable;
  };
  const Case cases[] = {
      {"away for a while", 100, 200, false},
      {"away past the cooldown", 400, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Launch : boss_test::Lobby {
      explicit Launch(Data d) : Lobby(std::move(d)) {}
      void TestBody() override {}
      using Lobby::ClockOf;
      using Lobby::g;
      using Lobby::PressFight;
      using Lobby::SetUp;
    } game(RecordWithCooldown(300, wall.DateIn(-c.away)));
    game.SetUp();
    ASSERT_TRUE(game.g.Tap("MainUI/LobbyCanvas/BossButton"));
    game.g.step();  // the boss list opens behind the loading cover
    game.g.step(2);
    EXPECT_FALSE(game.g.Shows(Row(1) + "/Locked")) << "the saved best level opens the second boss";
    const int32_t left = PlayTime::instance->BossWaitTime[0];
    EXPECT_LE(left, c.waitLeft);
    EXPECT_GE(left, c.waitLeft > 0 ? c.waitLeft - 5 : 0);
    const std::string shown = game.ClockOf(0);
    if (c.waitLeft == 0) {
      EXPECT_EQ(shown, "Ready");
    } else {
      EXPECT_TRUE(shown == BossSlotManager::ClockText(left) || shown == BossSlotManager::ClockText(left + 1)) << shown;
    }
    game.PressFight(0);
    EXPECT_EQ(game.g.Shows("GameWindow"), c.fightable);
  }
}

TEST(BossList, ARecordWithoutABestLevelStillOpensTheFirstBoss) {
  Data d = game_test::PlayedRecord(4);
  d.LastStage_7 = 0;
  struct Launch : boss_test::Lobby {
    explicit Launch(Data r) : Lobby(std::move(r)) {}
    void TestBody() override {}
    using Lobby::db;
    using Lobby::g;
    using Lobby::SetUp;
  } game(d);
  game.SetUp();
  ASSERT_TRUE(game.g.Tap("MainUI/LobbyCanvas/BossButton"));
  game.g.step();  // the boss list opens behind the loading cover
  game.g.step();
  EXPECT_EQ(game.db->BossBestLevel, 1);
  EXPECT_FALSE(game.g.Shows(Row(0) + "/Locked"));
  EXPECT_TRUE(game.g.Shows(Row(1) + "/Locked"));
  EXPECT_TRUE(game.g.log().Contains("boss best level 0"));
}

}  // namespace
