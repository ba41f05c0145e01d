// Whole stages from the lobby: victory, defeat, the stage boss, a Time stage's clock, retries and
// returns, each checked in the wallet, the record and the save file.
#include "stage_fixture.hpp"

#include <cstdlib>
#include <string>

#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_results.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/menu_in_game.hpp"
#include "engine/render/window.hpp"
#include "engine/services/services.hpp"
#include "support/screen_check.hpp"

using namespace engine;

namespace {

// A snapshot of two currencies, taken before a step that must not pay anything.
struct Wallet {
  int64_t coin, dia;
};

TEST_F(StageBattle, StageOneWonCreditsTheRunSavesTheClearAndReturnsToTheLobby) {
  const int64_t coinsBefore = wallet().TotalCoin;
  Enter(1);
  ASSERT_TRUE(Play()) << "stage 1 did not end";
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  EXPECT_TRUE(director->GameClear);
  EXPECT_GT(over()->TotalCoin, 0);
  // The run is credited at the victory itself, before the panel shows. The same sum is checked
  // again after the return, so a second payment on the way out would be noticed.
  EXPECT_EQ(wallet().TotalCoin, coinsBefore + over()->TotalCoin);

  EXPECT_EQ(db->MyLastStage, 2);
  // StageList counts from 0, so entry 1 is stage 2, which the win unlocks, and entry 0 is the
  // stage just cleared.
  EXPECT_EQ(db->StageList[1]->Lock, 0);
  EXPECT_EQ(db->StageList[0]->ClearCount, 1);
  // Read straight after the victory: the clear must be in the file before the player touches the
  // panel.
  std::optional<Data> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->MyLastStage, 2);
  EXPECT_EQ(saved->TotalCoin, wallet().TotalCoin);
  ASSERT_GE(saved->StageLock.size(), 2u);
  EXPECT_EQ(saved->StageLock[1], 0);
  EXPECT_EQ(saved->MonsterKillCount, db->MonsterKillCount);

  // The panel comes about a second after the end, so it must still be hidden here and visible
  // after 1.1 s.
  EXPECT_FALSE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI"));
  g.harness().seconds(1.1);
  ASSERT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI"));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  g.step(2);
  EXPECT_TRUE(g.Shows("MainUI"));
  EXPECT_FALSE(g.Shows("GameWindow"));
  EXPECT_EQ(wallet().TotalCoin, coinsBefore + over()->TotalCoin) << "returning pays nothing more";
}

TEST_F(StageBattle, StageOneLostCreditsTheRunWritesNoFileAndCountsOnce) {
  db->PlayerHp = 20;  // the first enemies bring him down
  static Pet noPet;   // and no pet shoots them first (a blank record: no pet equipped)
  db->PetData = &noPet;
  // Saved is empty when there is no file. The test therefore compares first whether a file exists
  // and then, if both do, the coins in it.
  const auto savedBefore = Saved();
  const int64_t coinsBefore = wallet().TotalCoin;
  const int32_t deaths = db->DeadCount, defeats = db->DefeatCount;
  Enter(1);
  PlayerManager::instance->AllyNumberMax = 0;  // no ally comes to his help
  // With at least 25 coins in the run, a defeat that credits nothing cannot pass by adding 0.
  over()->TotalCoin += 25;  // loot collected before the fall
  ASSERT_TRUE(g.StepUntil([] { return campaign::Ended(); }, 60 * 120));
  ASSERT_EQ(campaign::State(), BattleState::Lose);
  EXPECT_EQ(wallet().TotalCoin, coinsBefore + over()->TotalCoin);
  EXPECT_EQ(db->DeadCount, deaths + 1);
  EXPECT_EQ(db->DefeatCount, defeats + 1);
  EXPECT_EQ(db->MyLastStage, 1);

  // Later blows and a second end change nothing.
  PlayerManager::instance->TakeShot(1000);
  // Both endings are called again on a battle that is already lost. Neither may count a second
  // defeat, and the late victory may not turn the result around.
  over()->GameOver();
  over()->victory();
  EXPECT_EQ(db->DeadCount, deaths + 1);
  EXPECT_EQ(db->DefeatCount, defeats + 1);
  EXPECT_EQ(campaign::State(), BattleState::Lose);

  g.harness().seconds(1.1);
  ASSERT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/GameOverUI"));
  // The live counters in db and the record are separate copies: a defeat brings the record up to
  // date although it writes no file.
  EXPECT_EQ(record().DefeatCount, defeats + 1) << "the counters are in the record";
  const auto savedAfter = Saved();
  EXPECT_EQ(savedBefore.has_value(), savedAfter.has_value());
  if (savedBefore && savedAfter) {
    EXPECT_EQ(savedAfter->TotalCoin, savedBefore->TotalCoin) << "a defeat writes no file";
  }

  // Leaving through the pause menu after the end pays nothing again.
  engine::FindObjectOfType<Menu_InGame>()->Run_Game();
  g.step(2);
  EXPECT_EQ(wallet().TotalCoin, coinsBefore + over()->TotalCoin);
  EXPECT_TRUE(g.Shows("MainUI"));
}

TEST_F(StageBattle, StageSevenEndsWithItsBossAndItsReward) {
  const int64_t stonesBefore = wallet().TotalCommbiStone;
  int64_t bowCards = 0;
  // Summed over all bows, because the card may belong to whichever bow is drawn.
  for (const auto& b : db->BowList) bowCards += b->bowCardCount;
  // Stage 7 has to be the newest stage, so that winning it moves MyLastStage on to 8.
  db->MyLastStage = 7;
  Enter(7);
  bool bossSeen = false;
  ASSERT_TRUE(g.StepUntil(
      [&] {
        bot.Tick();
        // Remembered while the battle runs, since the boss may be gone by the time it has ended.
        // The null check comes first because there is no boss before its wave.
        if (director->theBoss && director->theBoss->activeInHierarchy()) bossSeen = true;
        return campaign::Ended();
      },
      kBattleFrames));
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  EXPECT_TRUE(bossSeen);
  EXPECT_EQ(director->WaveNumber, 5);
  EXPECT_TRUE(g.Shows("GameWindow/Battlefield/BattleUI/RewardCard"));
  int64_t bowCardsAfter = 0;
  for (const auto& b : db->BowList) bowCardsAfter += b->bowCardCount;
  const int64_t stones = wallet().TotalCommbiStone - stonesBefore;
  // Either 1 to 5 stones or one bow card, never both and never twice.
  if (bowCardsAfter == bowCards) {
    // No new card means that stones were drawn. The amount shown for the run and the amount added
    // to the wallet must agree.
    EXPECT_GE(over()->TotalCommbiStone, 1);
    EXPECT_EQ(stones, over()->TotalCommbiStone);
  } else {
    EXPECT_EQ(bowCardsAfter, bowCards + 1);
  }
  EXPECT_EQ(db->MyLastStage, 8);
  ASSERT_TRUE(Saved());
  EXPECT_EQ(Saved()->MyLastStage, 8);
}

TEST_F(StageBattle, TimeStageRunsOutAfterThirtyOneCountedSeconds) {
  db->MyLastStage = 1;
  static Pet noPet;  // no pet and no ally end the waves before the clock does
  db->PetData = &noPet;
  ASSERT_TRUE(campaign::StartStage(1, StageMode::Time));
  g.step();
  PlayerManager::instance->AllyNumberMax = 0;
  PlayerManager::instance->Stat.Hp_cur = PlayerManager::instance->Stat.Hp_max = 1000000000;  // only the clock can end it
  ASSERT_TRUE(g.Shows("GameWindow/Battlefield/BattleUI/TimeCount"));
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  const int startFrame = static_cast<int>(g.world().frameCount());
  Text* clock = over()->TimeCount.get();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->text, "30");
  // Half a second past the twentieth count, so the look falls between two changes of the text: 30
  // - 20 = 10.
  g.harness().seconds(20.5);
  EXPECT_EQ(clock->text, "10");
  EXPECT_EQ(clock->color, (Color{1, 0.92f, 0.016f, 1}));
  // 25.5 s in all, which gives 30 - 25 = 5. The colour has changed a second time by then.
  g.harness().seconds(5);
  EXPECT_EQ(clock->text, "5");
  EXPECT_EQ(clock->color, (Color{1, 0.32f, 0.3f, 1}));
  // Another ten seconds at most, up to 35.5 s from the start, which covers the expected end before
  // 32 s.
  ASSERT_TRUE(g.StepUntil([] { return campaign::Ended(); }, 60 * 10));
  const double seconds = static_cast<double>(g.world().frameCount() - startFrame) / 60.0;
  // 31 counted seconds; each count also waits a frame for the battle state.
  EXPECT_GE(seconds, 31);
  // One extra frame for each of the 31 counts adds 31 / 60, about 0.52 s, so the clock should end
  // near 31.5 s.
  EXPECT_LT(seconds, 32);
  EXPECT_EQ(campaign::State(), BattleState::Lose);
  EXPECT_EQ(clock->text, "OVER");
  EXPECT_EQ(PlayerManager::instance->Ani->GetInteger("state"), 12);
  g.harness().seconds(1.1);
  EXPECT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/GameOverUI"));
}

TEST_F(StageBattle, RetryLosesTheRunAndLeavingPaysItOnce) {
  const int64_t coinsBefore = wallet().TotalCoin;
  Enter(1);
  auto* menu = engine::FindObjectOfType<Menu_InGame>();
  ASSERT_NE(menu, nullptr);
  // Set by hand, so that it is plain whether the retry drops the coins of the run or pays them.
  over()->TotalCoin = 30;
  menu->SelectMenu();
  // The open menu stops game time. Both ways out, Retry and Leave, must set the scale back to 1,
  // or the next battle would stand still.
  EXPECT_EQ(g.world().timeScale(), 0);
  ASSERT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/MenuBar"));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Retry"));
  g.step();
  EXPECT_EQ(g.world().timeScale(), 1);
  EXPECT_EQ(over()->TotalCoin, 0);
  EXPECT_EQ(wallet().TotalCoin, coinsBefore) << "a retry credits nothing";
  EXPECT_EQ(campaign::State(), BattleState::Ready);
  // The retry starts again in Ready, so the second half waits for the battle before it opens the
  // menu.
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));

  over()->TotalCoin = 40;
  over()->TotalDia = 2;
  menu->SelectMenu();
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Leave"));
  g.step(2);
  // 40 and not 70: the 30 coins of the run given up by the retry must not come back.
  EXPECT_EQ(wallet().TotalCoin, coinsBefore + 40);
  EXPECT_EQ(g.world().timeScale(), 1);
  EXPECT_TRUE(g.Shows("MainUI"));
  EXPECT_EQ(db->MyLastStage, 1) << "leaving is no clear";
}

TEST_F(StageBattle, LeavingInTheSecondBeforeThePanelPaysNothingTwice) {
  Enter(1);
  ASSERT_TRUE(Play());
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  // Taken after the victory has already paid the run, so leaving must add nothing to it.
  const Wallet before{wallet().TotalCoin, wallet().TotalDia};
  // No time is stepped after the victory, so this falls in the second before the panel shows.
  engine::FindObjectOfType<Menu_InGame>()->Run_Game();
  g.step(2);
  EXPECT_EQ(wallet().TotalCoin, before.coin);
  EXPECT_EQ(wallet().TotalDia, before.dia);
}

TEST_F(StageBattle, AFallingBaseSwitchedOffByARetryNeverWins) {
  Enter(1);
  // The third wave's base falls; the player retries within the second of its fall.
  director->WaveNumber = 3;
  EnemyCenter* base = director->EnemyCenter->GetComponent<EnemyCenter>();
  base->Stat.Hp_cur = 0;
  // HP of 0 together with death is how these tests bring a base down. The fall then plays out over
  // the following second.
  base->death = true;
  // Ten frames are about 0.17 s, so the fall has begun but is far from finished when the retry
  // comes.
  g.step(10);
  SceneMng::instance->Start_Stage();
  // Two seconds are longer than the fall. If its sequence had outlived the retry, it would have
  // won the stage or moved the wave on by now.
  g.harness().seconds(2);
  EXPECT_NE(campaign::State(), BattleState::Victory);
  EXPECT_EQ(db->MyLastStage, 1);
  EXPECT_EQ(db->StageList[0]->ClearCount, 0);
  EXPECT_EQ(director->WaveNumber, 1);

  // The same during a return to the lobby.
  director->WaveNumber = 3;
  base->Stat.Hp_cur = 0;
  base->death = true;
  // As above, the base is left in the middle of its fall, this time by going to the lobby.
  g.step(10);
  SceneMng::instance->MainMenu();
  g.harness().seconds(2);
  EXPECT_EQ(db->StageList[0]->ClearCount, 0);
}

TEST_F(StageBattle, TheBossFallFixesTheVictoryOfATimeStage) {
  db->MyLastStage = 7;
  ASSERT_TRUE(campaign::StartStage(7, StageMode::Time));
  g.step();
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  director->WaveNumber = 4;
  // The boss wave is called directly instead of playing the four waves before it.
  director->NextWave_Boss(EnemyCenterManager::kBossPower);
  ASSERT_TRUE(director->theBoss);
  Character* boss = director->theBoss->GetComponent<Character>();
  ASSERT_NE(boss, nullptr);
  EXPECT_GT(boss->Stat.Hp_max, 1000) << "25 times its kind";
  // Stage 7's boss kind is one of the large pictures: drawn at 1.5 rather than 2.
  EXPECT_EQ(director->theBoss->transform()->localScale().x, -1.5f);
  boss->Stat.Hp_cur = 0;
  g.step(2);
  // GameClear is set at the boss's fall, while the state turns to Victory only about a second
  // later. The calls below fall into that gap and must change nothing.
  EXPECT_TRUE(director->GameClear);
  EXPECT_FALSE(over()->TimeCoroutine.running()) << "the clock stops at the boss's fall";
  // A time-out or a late blow in the second before the victory.
  over()->GameOver();
  PlayerManager::instance->TakeShot(100000);
  EXPECT_GT(PlayerManager::instance->Stat.Hp_cur, 0);
  g.harness().seconds(1.1);
  // The GameOver call above did not win: the result was settled when the boss fell.
  EXPECT_EQ(campaign::State(), BattleState::Victory);
}

TEST_F(StageBattle, BattlesStillStartAfterMainIsReloaded) {
  Enter(1);
  SceneMng::instance->MainMenu();
  g.step();
  ASSERT_TRUE(g.world().LoadScene("Main"));
  // The new scene sets its instance again, so the test waits for both the manager and its MainUI
  // before it uses them.
  ASSERT_TRUE(g.StepUntil([] { return SceneMng::instance && SceneMng::instance->MainUI; }, 60));
  g.step(2);
  // Loading Main replaces the scene's objects. The flow is attached again, the five arrow slots
  // are filled again and director is looked up again, because what the fixture set up belonged to
  // the old scene.
  campaign::AttachFlow();
  for (int i = 0; i < 5; ++i) ArrowManager::instance->Equip_Load(kSlotLevels[i], i);
  g.step();
  // The argument true includes inactive objects, which is needed because the battlefield is
  // switched off in the lobby.
  director = engine::FindObjectOfType<EnemyCenterManager>(true);
  Enter(1);
  EXPECT_EQ(BattleManager::instance->gameObject()->activeInHierarchy(), true);
  ASSERT_TRUE(Play());
  EXPECT_EQ(campaign::State(), BattleState::Victory);
}

TEST_F(StageBattle, AFallenBaseAdvancesTheWaveOnItsTimeline) {
  Enter(1);
  EnemyCenter* base = director->EnemyCenter->GetComponent<EnemyCenter>();
  PlayerManager* archer = PlayerManager::instance;
  // These positions are taken before the fall; the later checks measure how far the archer and the
  // wave area have moved from them.
  const float archerX = archer->transform()->position().x;
  const float areaX = director->transform()->localPosition().x;
  Transform* marker = director->WavePointObj->transform();
  base->Stat.Hp_cur = 0;
  base->death = true;
  g.step();
  EXPECT_TRUE(director->EnemyList.empty()) << "the wave's enemies die with the base";

  // One second after the fall the base goes, the wave area moves on and the walk begins.
  g.harness().seconds(0.95);
  EXPECT_TRUE(director->EnemyCenter->activeSelf());
  ASSERT_TRUE(g.StepUntil([&] { return !director->EnemyCenter->activeSelf(); }, 10));
  EXPECT_EQ(director->WaveNumber, 2);
  EXPECT_FLOAT_EQ(director->transform()->localPosition().x, areaX + EnemyCenterManager::kWaveSpacing);
  EXPECT_EQ(campaign::State(), BattleState::Move);
  EXPECT_FALSE(director->StopPoint[0]->activeSelf());

  // Half a second later the next base is on; it takes no hit before the battle is on again.
  g.harness().seconds(0.45);
  // Still off after 0.45 s and on within the next ten frames, which holds this step close to half
  // a second.
  EXPECT_FALSE(director->EnemyCenter->activeSelf());
  ASSERT_TRUE(g.StepUntil([&] { return director->EnemyCenter->activeSelf(); }, 10));
  // The collider stays off while the archer walks, so that arrows shot on the way cannot wear down
  // the new base.
  EXPECT_FALSE(base->CenterCol->enabled());

  // The archer walks half a unit a frame until the next stop point is 27.5 ahead.
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 200));
  // The archer covers the same distance as the wave area did, so he stands before the new base as
  // he stood before the old one.
  EXPECT_NEAR(archer->transform()->position().x, archerX + EnemyCenterManager::kWaveSpacing, 0.01f);
  EXPECT_FALSE(archer->MoveFlag);
  // The collider comes on shortly after the state turns to Battle, not in the same frame, hence
  // the two steps.
  g.step(2);
  EXPECT_TRUE(base->CenterCol->enabled());
  // The marker walked 0.9 a frame for 100 frames once the archer set off.
  EXPECT_NEAR(marker->localPosition().x, EnemyCenterManager::kMarkerStart + 90, 0.01f);
}

TEST_F(StageBattle, TheAdvertBonusPaysTheMultiplierOnceAndNothingWithoutAnAdvert) {
  Enter(1);
  ASSERT_TRUE(Play());
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  g.harness().seconds(1.1);
  // The wallet already contains the run once at this point, which is why the bonus below is the
  // multiplier less one.
  const int64_t coins = wallet().TotalCoin, run = over()->TotalCoin;
  ASSERT_GT(run, 0);
  // No advert loaded (none fills): the button only asks for one and gives nothing.
  AdsProvider& ads = Services::Current().ads();
  ads.SetPolicy(AdPolicy::FailToFill());
  // Drops a video that may have been loaded earlier. With one still at hand the button would play
  // it in spite of the policy.
  ads.rewardedVideo().Destroy();
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI/AdBonus"));
  g.step(5);
  EXPECT_EQ(wallet().TotalCoin, coins);

  ads.SetPolicy(AdPolicy::Reward(2));
  ads.rewardedVideo().Load("battle-bonus");
  // The video must be ready before the tap, since without one the button pays nothing.
  ASSERT_TRUE(g.StepUntil([&] { return ads.rewardedVideo().isLoaded(); }, 10));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI/AdBonus"));
  ASSERT_TRUE(g.StepUntil([&] { return wallet().TotalCoin != coins; }, 30));
  // With a run of 100 and a multiplier of 3, say, the wallet gains another 200 while the panel
  // shows the whole 300.
  EXPECT_EQ(wallet().TotalCoin, coins + run * (over()->reward_Multifly - 1));
  EXPECT_EQ(over()->CoinCountText_Victory->text, std::to_string(run * over()->reward_Multifly));
  EXPECT_FALSE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI/AdBonus"));
  // The button is hidden by now, so the reward handler is called directly to show that the guard
  // against a second bonus is in the payment and not just in the button.
  over()->AD_reward_done_VICTORY();
  EXPECT_EQ(wallet().TotalCoin, coins + run * (over()->reward_Multifly - 1)) << "one bonus per battle";
}

TEST_F(StageBattle, TheDefeatBonusPaysOnlyAWholeAdvertAndTheRetryAsksForAPacedInterstitial) {
  db->PlayerHp = 20;
  static Pet noPet;
  db->PetData = &noPet;
  Enter(1);
  PlayerManager::instance->AllyNumberMax = 0;
  // Keeps the run above 0 even if no enemy falls, because a multiple of 0 would prove nothing.
  over()->TotalCoin += 25;
  ASSERT_TRUE(g.StepUntil([] { return campaign::Ended(); }, 60 * 120));
  ASSERT_EQ(campaign::State(), BattleState::Lose);
  g.harness().seconds(1.1);
  const int64_t coins = wallet().TotalCoin, run = over()->TotalCoin;
  ASSERT_GT(run, 0);
  AdsProvider& ads = Services::Current().ads();
  // Closed before its end: nothing, and the button stays.
  ads.SetPolicy(AdPolicy::Skip(2));
  ads.rewardedVideo().Load("defeat-bonus");
  ASSERT_TRUE(g.StepUntil([&] { return ads.rewardedVideo().isLoaded(); }, 10));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/GameOverUI/AdBonus"));
  ASSERT_TRUE(g.StepUntil([&] { return !ads.showing(); }, 30));
  // Two more frames, so that a reward arriving just after the advert closes would still be caught.
  g.step(2);
  EXPECT_EQ(wallet().TotalCoin, coins);
  EXPECT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/GameOverUI/AdBonus"));
  // Watched: the multiplier once.
  ads.SetPolicy(AdPolicy::Reward(2));
  // The skipped video is used up, so another one is loaded for the second try.
  ads.rewardedVideo().Load("defeat-bonus");
  ASSERT_TRUE(g.StepUntil([&] { return ads.rewardedVideo().isLoaded(); }, 10));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/GameOverUI/AdBonus"));
  // The reward arrives some frames after the tap, so the test waits for the wallet to change and
  // then checks the exact sum.
  ASSERT_TRUE(g.StepUntil([&] { return wallet().TotalCoin != coins; }, 30));
  EXPECT_EQ(wallet().TotalCoin, coins + run * (over()->reward_Multifly - 1));
  EXPECT_FALSE(g.Shows("GameWindow/Battlefield/ResultUI/GameOverUI/AdBonus"));

  // Past 1,200 s of play every retry shows a loaded interstitial.
  record().TimeCount = 1300;
  ads.interstitial().Load("retry");
  ASSERT_TRUE(g.StepUntil([&] { return ads.interstitial().isLoaded(); }, 10));
  // The counter is read before the tap, because adverts shown earlier may already be in it. No
  // frame is stepped afterwards: the retry itself has to open the interstitial.
  const int shown = AdManager::Instance()->InterstitialsShown();
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/GameOverUI/Retry"));
  EXPECT_EQ(AdManager::Instance()->InterstitialsShown(), shown + 1);
  EXPECT_TRUE(ads.interstitial().playing());
}

TEST_F(StageBattle, ABossVictoryPaysItsOwnDrawOnceAndTheWonArcherCannotDie) {
  Enter(1);
  // The battle was entered as a stage and becomes a boss battle only now, so what is tested is the
  // reward at the end, not the boss fight.
  db->battleMode = BattleMode::Boss;
  db->DiaRewardCount_Boss = 5;
  db->CombistoneRewardCount_Boss = 3;
  over()->TotalCoin = 500;  // the run's coins are not a boss's reward
  const int64_t coins = wallet().TotalCoin, dia = wallet().TotalDia, stones = wallet().TotalCommbiStone;
  const int32_t deaths = db->DeadCount;
  over()->victory();
  // A blow in the second between the victory and its panel. It may neither bring the archer down
  // nor count as a death.
  PlayerManager::instance->TakeShot(100000);
  EXPECT_GT(PlayerManager::instance->Stat.Hp_cur, 0);
  EXPECT_EQ(db->DeadCount, deaths);
  g.harness().seconds(1.1);
  EXPECT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI_Boss"));
  const int64_t gotDia = wallet().TotalDia - dia, gotStones = wallet().TotalCommbiStone - stones;
  // The draw is random, so ranges are checked: 1 to 5 dia for a count of 5, and 3 to 6 stones for
  // a count of 3.
  EXPECT_GE(gotDia, 1);
  EXPECT_LE(gotDia, 5);
  EXPECT_GE(gotStones, 3);
  EXPECT_LE(gotStones, 6);
  EXPECT_EQ(wallet().TotalCoin, coins);
  // Leaving after the panel must not draw again. The amounts received are compared exactly, since
  // a second draw would add at least 1 dia and 3 stones.
  engine::FindObjectOfType<Menu_InGame>()->Run_Game();
  g.step(2);
  EXPECT_EQ(wallet().TotalDia - dia, gotDia);
  EXPECT_EQ(wallet().TotalCommbiStone - stones, gotStones);
  EXPECT_EQ(wallet().TotalCoin, coins);
  db->battleMode = BattleMode::Stage;
}

TEST_F(StageBattle, KeysMoveTheArcherAndTheRightButtonPushes) {
  Enter(1);
  PlayerManager* archer = PlayerManager::instance;
  const float x0 = archer->transform()->position().x;
  g.harness().Key(KeyCode::D, true);
  g.step(10);
  g.harness().Key(KeyCode::D, false);
  g.step();
  const float moved = archer->transform()->position().x - x0;
  // The archer moves 0.12 a frame, so ten frames give 1.2. The upper bound allows an eleventh
  // step, 1.32, for the frame in which the key is released.
  EXPECT_GE(moved, 10 * 0.12f - 0.01f);
  EXPECT_LE(moved, 11 * 0.12f + 0.01f);
  g.harness().Key(KeyCode::A, true);
  g.step(5);
  g.harness().Key(KeyCode::A, false);
  g.step();
  EXPECT_LT(archer->transform()->position().x, x0 + moved);

  // The last argument selects the right button. Press and release are given a frame each, so that
  // the game sees both.
  g.harness().PointerDown({640, 360}, 1);
  g.step();
  g.harness().PointerUp({640, 360}, 1);
  g.step();
  EXPECT_TRUE(archer->DefenceObj->activeSelf());
  EXPECT_FALSE(archer->Defence_skillBtn->interactable) << "cooling down";
  // 45 waits of 0.02 s, each two frames long at 60 frames a second.
  g.harness().seconds(1.4);
  EXPECT_FALSE(archer->Defence_skillBtn->interactable);
  // 45 waits of two frames are 90 frames, or 1.5 s, and not the 0.9 s that 45 * 0.02 suggests. The
  // looks at about 1.4 s and 1.6 s lie on either side of it.
  g.harness().seconds(0.2);
  EXPECT_TRUE(archer->Defence_skillBtn->interactable);
}

// Pictures of a stage for the eye: mid-battle and the victory panel (under the build tree's screenshots folder).
TEST_F(StageBattle, Screenshot) {
  game_test::Shots shots(g.world(), "stage_battle");
  ASSERT_TRUE(shots.ok());
  Enter(1);
  // Shoots until four enemies are on the field, or for ten seconds at most. The result is not
  // checked, since the picture is worth taking either way.
  g.StepUntil([this] {
    bot.Tick();
    return director->EnemyList.size() >= 4;
  }, 600);
  g.step(30);
  shots.Take("battle", {"GameWindow/Battlefield/BattleUI/PauseButton"});
  ASSERT_TRUE(Play());
  g.harness().seconds(1.2);
  shots.Take("victory", {"GameWindow/Battlefield/ResultUI/VictoryUI", "GameWindow/Battlefield/ResultUI/VictoryUI/Return"});
}

}  // namespace

namespace {

// On a Time stage every wave has its own 30 seconds: when a base falls with the clock low, the next
// wave's clock shows 30 in white again and counts down from there.
TEST_F(StageBattle, TheTimeStagesClockIsBackToThirtyAtEachWave) {
  db->MyLastStage = 1;
  static Pet noPet;
  db->PetData = &noPet;
  ASSERT_TRUE(campaign::StartStage(1, StageMode::Time));
  g.step();
  PlayerManager::instance->AllyNumberMax = 0;
  // Set after the stage has started, on the archer in play. Over three waves the enemies would
  // otherwise bring him down before the clock matters.
  PlayerManager::instance->Stat.Hp_cur = PlayerManager::instance->Stat.Hp_max = 1000000000;
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  Text* clock = over()->TimeCount.get();
  ASSERT_NE(clock, nullptr);
  // wave is the number of the wave that follows the fall, so the loop goes from wave 1 to 2 and
  // then from 2 to 3.
  for (int wave = 2; wave <= 3; ++wave) {
    SCOPED_TRACE(wave);
    // Reached about 25 s into the wave, within the limit of 30. The clock is red here, so the
    // white checked below must come from a reset.
    ASSERT_TRUE(g.StepUntil([&] { return clock->text == "5"; }, 60 * 30));
    ASSERT_EQ(clock->color, (Color{1, 0.32f, 0.3f, 1}));
    EnemyCenter* base = director->EnemyCenter->GetComponent<EnemyCenter>();
    base->Stat.Hp_cur = 0;
    base->death = true;
    // Both conditions are needed. Right after the fall the state can still be Battle with the old
    // wave number, and once the number has gone up the state is Move until the archer arrives.
    ASSERT_TRUE(g.StepUntil([&] { return director->WaveNumber == wave && campaign::State() == BattleState::Battle; }, 60 * 8));
    EXPECT_EQ(clock->text, "30");
    EXPECT_EQ(clock->color, Color::white());
    g.harness().seconds(10.5);
    // 30 less ten counts, looked at half a second after a change. A clock that had kept running
    // from 5 would have ended the battle by now.
    EXPECT_EQ(clock->text, "20") << "counting down from 30";
    EXPECT_EQ(campaign::State(), BattleState::Battle);
  }
}

}  // namespace
