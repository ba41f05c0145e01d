// The lobby tutorial after the battle tutorial of a first launch, played as a player plays it:
// taps on the dimming to read on, taps on the framed controls, the lobby archer's shots at the
// ghosts, drags on the arrow board, the first stage won by drags on the aim panel.
#include <gtest/gtest.h>

#include "game/foundation/useful_canvas.hpp"
#include "lobby_tutorial_play.hpp"

using namespace tutorial_play;
using game_test::GameHarness;

TEST(LobbyTutorial, TheArrowsFromTheFirstLobbyToTheFirstStage) {
  GameHarness g;
  PlayBattleTutorial(g);
  EXPECT_EQ(State(), 1);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->Tutorial_State, 1);
  PlayTheArrows(g);
}

TEST(LobbyTutorial, AFirstLaunchFromTheLanguageToTheEndOfTheLobbyTutorial) {
  GameHarness g;
  PlayBattleTutorial(g);
  PlayTheArrows(g);
  int64_t stones = 0;
  PlayTheFirstStage(g, &stones);
  const int64_t souls = CoinManager::instance->TotalSoul;
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12015); }, 60));
  EXPECT_EQ(CoinManager::instance->TotalCommbiStone, stones + 1) << "a combination stone for the first victory";
  PlayTheBowAndTheShop(g);
  EXPECT_EQ(CoinManager::instance->TotalSoul, souls) << "the soul stone it gave paid for the first box";
  EXPECT_EQ(Saved()->TotalSoul, CoinManager::instance->TotalSoul);
}

// Quitting at a step of each part and starting again: the tutorial starts again at the beginning
// of the saved part, with the lobby's buttons hidden again; the stones of steps 45 and 86 are
// granted again after such a restart.
TEST(LobbyTutorial, QuittingAtAStepOfEachPartStartsThatPartAgain) {
  Data saved;
  auto relaunch = [&](std::unique_ptr<GameHarness>& g) {
    ASSERT_TRUE(Saved().has_value());
    saved = *Saved();
    g.reset();
    g = std::make_unique<GameHarness>(game_test::GameHarnessOptions{.saveFile = saved});
    ASSERT_TRUE(g->StepToLobby());
    g->step();
  };
  auto g = std::make_unique<GameHarness>();
  PlayBattleTutorial(*g);
  ASSERT_TRUE(Read(*g, 12000, 2));
  ASSERT_TRUE(Read(*g, 12001, 2));

  // The arrows, quit at its third text: it starts again at its first.
  relaunch(g);
  EXPECT_EQ(saved.Tutorial_State, 1);
  EXPECT_EQ(State(), 1);
  EXPECT_FALSE(g->Shows("MainUI/LobbyCanvas/StageButton"));
  PlayTheArrows(*g);

  // The first stage, quit during stage 1: the lobby shows its first buttons, no text, and waits for the win.
  ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 60 * 5));
  g->step(60);
  relaunch(g);
  EXPECT_EQ(State(), 2);
  g->step(5);
  EXPECT_EQ(LobbyText(), "");
  EXPECT_TRUE(g->Shows("MainUI/LobbyCanvas/StageButton"));
  EXPECT_TRUE(g->Shows("MainUI/TabCanvas/ArrowBookButton"));
  EXPECT_FALSE(g->Shows("MainUI/TabCanvas/BowButton"));
  ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/StageButton"));
  g->step(2);  // the stage map opens behind the loading cover
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  int64_t stones = 0;
  PlayTheFirstStage(*g, &stones);
  ASSERT_TRUE(Read(*g, 12015, 0));
  EXPECT_EQ(CoinManager::instance->TotalCommbiStone, stones + 1);

  // The bow and the shop before the crafting: the stone comes again with its text.
  relaunch(g);
  EXPECT_EQ(State(), 3);
  stones = CoinManager::instance->TotalCommbiStone;
  ASSERT_TRUE(Read(*g, 12015, 0));
  EXPECT_EQ(CoinManager::instance->TotalCommbiStone, stones + 1) << "granted again after a restart";
  EXPECT_FALSE(g->Shows("MainUI/TabCanvas/BowButton"));
  // "Main" loaded again in the same session (as the language switch does): the part starts
  // again, without a second stone.
  stones = CoinManager::instance->TotalCommbiStone;
  UsefulCanvas::instance->StartButton();
  ASSERT_TRUE(g->StepUntil([&] { return g->TimesLoaded("Main") == 2; }, 60 * 10));
  ASSERT_TRUE(Read(*g, 12015, 0));
  g->step(2);
  EXPECT_EQ(CoinManager::instance->TotalCommbiStone, stones) << "once per session";
  PlayTheBowAndTheShop(*g, false, /*stopAfterCrafting=*/true);

  // The bow and the shop after the crafting: the new bow is equipped, the crafting steps are skipped.
  relaunch(g);
  const int64_t souls = CoinManager::instance->TotalSoul;
  PlayTheBowAndTheShop(*g, /*crafted=*/true, false, /*stopAfterSoul=*/true);
  EXPECT_EQ(CoinManager::instance->TotalSoul, souls);

  // After the soul stone and the box: the stone comes again (PlayTheBowAndTheShop checks it at its text).
  relaunch(g);
  EXPECT_EQ(State(), 3);
  const int64_t soulsAgain = CoinManager::instance->TotalSoul;
  PlayTheBowAndTheShop(*g, /*crafted=*/true);
  EXPECT_EQ(CoinManager::instance->TotalSoul, soulsAgain) << "granted again after a restart (and spent on the box)";
  EXPECT_EQ(State(), 4);

  // Done: nothing is hidden and the script does not run again.
  relaunch(g);
  EXPECT_EQ(State(), 4);
  g->step(30);
  EXPECT_EQ(LobbyText(), "");
  for (const char* b : {"StageButton", "BossButton", "BowButton", "UpgradeButton", "SkinButton", "PetButton"})
    EXPECT_TRUE(g->Shows(game_test::LobbyPath(b))) << b;
  EXPECT_TRUE(g->Shows("MainUI/TabCanvas/PetButtonCover")) << "pets wait for the best arrow level 10";
}

// A board notice that opens while the tutorial dims the screen (a new arrow level from a stage
// reward) lies over the dimming: the player can read it and close it.
TEST(LobbyTutorial, ABoardNoticeOverTheDimmingCanBeClosed) {
  GameHarness g({.saveFile = game_test::PlayedRecord(3)});
  ASSERT_TRUE(g.StepToLobby());
  ASSERT_TRUE(Read(g, 12015, 0));
  const int32_t level = DataBaseManager::instance->BestArrowLevel_UserInfo + 1;
  ArrowManager::instance->Check_NewArrow(level);
  g.step();
  ASSERT_TRUE(g.Shows("MainUI/ArrowBoardPopups/NewArrowUI"));
  ASSERT_TRUE(g.Tap("MainUI/ArrowBoardPopups/NewArrowUI/Close"));
  g.step();
  EXPECT_FALSE(g.Shows("MainUI/ArrowBoardPopups/NewArrowUI")) << "the notice's OK is in reach";
}
