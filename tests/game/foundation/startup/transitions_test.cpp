// One move to the loading scene at a time, and a blackboard that outlives the lobby it was given.
#include <gtest/gtest.h>

#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/preloader_script.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "game/collections/arrow_manager.hpp"
#include "support/game_harness.hpp"

using namespace engine;

namespace {

TEST(Transitions, ASecondPressOfTheStartButtonDuringTheMoveIsIgnored) {
  game_test::GameHarness g({.saveFile = game_test::PlayedRecord(4)});
  ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
  g.step();
  ASSERT_TRUE(g.Tap("PreloadScene/PreloaderCanvas/StartButton"));
  g.step(20);
  FindObjectOfType<PreloaderScript>()->StartButton();
  UsefulCanvas::instance->MoveToMain();  // a coupon's reload during the move
  g.step(20);
  ASSERT_TRUE(g.StepUntilScene("Main"));
  g.step(120);
  EXPECT_EQ(g.scenesLoaded(), (std::vector<std::string>{"ReadyScene", "PreloadScene", "LoadingScene", "Main"}));
}

TEST(Transitions, ASecondReloadOfMainDuringTheFirstIsIgnored) {
  game_test::GameHarness g({.saveFile = game_test::PlayedRecord(4)});
  ASSERT_TRUE(g.StepToLobby());
  UsefulCanvas::instance->MoveToMain();
  g.step(30);
  UsefulCanvas::instance->MoveToMain();
  g.step(40);  // the first move is in the loading scene by now
  UsefulCanvas::instance->MoveToMain();
  ASSERT_TRUE(g.StepUntil([&] { return g.TimesLoaded("Main") == 2; }, 600));
  g.step(120);
  EXPECT_EQ(g.TimesLoaded("LoadingScene"), 2);
  EXPECT_EQ(g.TimesLoaded("Main"), 2);
  EXPECT_EQ(g.activeScene(), "Main");
  // Once there, the next move is taken again.
  UsefulCanvas::instance->MoveToMain();
  EXPECT_TRUE(g.StepUntil([&] { return g.TimesLoaded("Main") == 3; }, 600));
}

TEST(Transitions, TheBattleReadsTheBoardsOwnListWhichOutlivesAReloadedMain) {
  game_test::GameHarness g({.saveFile = game_test::PlayedRecord(4)});
  ASSERT_TRUE(g.StepToLobby());
  g.step();
  ArrowManager* board = ArrowManager::instance;
  for (int level : {2, 5}) board->MakeArrow_Load(level, 0, 0);
  const size_t onBoard = board->MainArrowList.size();
  ASSERT_GE(onBoard, 2u);
  SceneMng::instance->StageSelect();
  const auto handed = DataBaseManager::instance->ArrowList_Game;
  ASSERT_EQ(handed.get(), &board->MainArrowList);
  board->MainArrowList.pop_back();  // the board's list changes, and so does the battle's: one list
  EXPECT_EQ(handed->size(), onBoard - 1);

  SceneMng::instance->MainMenu();
  UsefulCanvas::instance->MoveToMain();
  ASSERT_TRUE(g.StepUntil([&] { return g.TimesLoaded("Main") == 2; }, 600));
  g.step();
  // The old board is gone; its list stays readable, with dead objects, until the next entry.
  ASSERT_EQ(DataBaseManager::instance->ArrowList_Game, handed);
  ASSERT_EQ(handed->size(), onBoard - 1);
  for (const auto& arrow : *handed) EXPECT_FALSE(arrow.alive());
  SceneMng::instance->StageSelect();
  EXPECT_EQ(DataBaseManager::instance->ArrowList_Game.get(), &ArrowManager::instance->MainArrowList);
}

}  // namespace
