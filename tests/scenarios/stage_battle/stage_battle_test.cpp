// Whole stages from the lobby: victory, defeat, the stage boss, a Time stage's clock, retries and
// returns, each checked in the wallet, the record and the save file.
#include "stage_fixture.hpp"

#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_results.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/menu_in_game.hpp"

using namespace engine;

namespace {

TEST_F(StageBattle, StageOneWonCreditsTheRunSavesTheClearAndReturnsToTheLobby) {
  const int64_t coinsBefore = wallet().TotalCoin;
  Enter(1);
  ASSERT_TRUE(Play()) << "stage 1 did not end";
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  EXPECT_TRUE(director->GameClear);
  EXPECT_GT(over()->TotalCoin, 0);
  EXPECT_EQ(wallet().TotalCoin, coinsBefore + over()->TotalCoin);

  EXPECT_EQ(db->MyLastStage, 2);
  EXPECT_EQ(db->StageList[1]->Lock, 0);
  EXPECT_EQ(db->StageList[0]->ClearCount, 1);
  std::optional<Data> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->MyLastStage, 2);
  EXPECT_EQ(saved->TotalCoin, wallet().TotalCoin);
  ASSERT_GE(saved->StageLock.size(), 2u);
  EXPECT_EQ(saved->StageLock[1], 0);
  EXPECT_EQ(saved->MonsterKillCount, db->MonsterKillCount);

  EXPECT_FALSE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI"));
  g.harness().seconds(1.1);
  ASSERT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI"));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  g.step(2);
  EXPECT_TRUE(g.Shows("MainUI"));
  EXPECT_FALSE(g.Shows("GameWindow"));
  EXPECT_EQ(wallet().TotalCoin, coinsBefore + over()->TotalCoin) << "returning pays nothing more";
}

}  // namespace
