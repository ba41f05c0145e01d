// The lobby tutorial after the battle tutorial of a first launch, played as a player plays it:
// taps on the dimming to read on, taps on the framed controls, the lobby archer's shots at the
// ghosts, drags on the arrow board, the first stage won by drags on the aim panel.
#include <gtest/gtest.h>

#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "tutorial_play.hpp"

using namespace tutorial_play;
using game_test::GameHarness;

namespace {

// Closes whatever pop-up covers the lobby (a new arrow's card, a notice).
void ClosePopups(GameHarness& g) {
  for (const char* path : {"MainUI/ArrowBoardPopups/NewArrowUI/Close", "MainUI/ArrowBoardPopups/RewardArrowUI/Close"})
    if (g.Shows(path)) g.harness().Tap(OnScreen(g.Find(path)));
  if (engine::GameObject* popup = g.Find("PopupAlarm"); popup && popup->activeInHierarchy())
    g.harness().Tap(ScreenOf(popup->transform()->Find("Window/Close")->gameObject()));
}

// The lobby archer shoots at the ghosts until `done`.
bool ShootGhostsUntil(GameHarness& g, const std::function<bool()>& done, int frames = 60 * 120) {
  int frame = 0;
  return g.StepUntil(
      [&] {
        if (done()) return true;
        if (++frame % 40 == 0) {
          ClosePopups(g);
          g.Tap("MainUI/LobbyCanvas/ShotButton");
        }
        return false;
      },
      frames);
}

std::vector<engine::GameObject*> Board() {
  std::vector<engine::GameObject*> out;
  for (const auto& h : ArrowManager::instance->MainArrowList)
    if (h && h->activeInHierarchy()) out.push_back(h.get());
  return out;
}

// Drags one arrow of the board onto another of its level; false when no two share a level.
bool MergeOnce(GameHarness& g) {
  auto board = Board();
  for (size_t i = 0; i < board.size(); ++i)
    for (size_t j = i + 1; j < board.size(); ++j)
      if (board[i]->GetComponent<ArrowInfo>()->ArrowNumber == board[j]->GetComponent<ArrowInfo>()->ArrowNumber) {
        g.harness().Drag(OnScreen(board[j]), OnScreen(board[i]), 6);
        g.step(3);
        return true;
      }
  return false;
}

int State() { return DataBaseManager::instance->Tutorial_State; }

// Part 1 of the lobby tutorial from its first text to the stage start (state 2).
void PlayPartOne(GameHarness& g) {
  DataBaseManager* db = DataBaseManager::instance;
  ASSERT_TRUE(Read(g, 12000, 2));
  EXPECT_FALSE(g.Shows("MainUI/LobbyCanvas/StageButton")) << "the lobby's buttons are hidden";
  EXPECT_FALSE(g.Shows("MainUI/LobbyCanvas/BowButton"));
  ASSERT_TRUE(Read(g, 12001, 2));
  ASSERT_TRUE(Read(g, 12002, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12003); }, 60));
  ASSERT_TRUE(ShootGhostsUntil(g, [db] { return db->GhostKillCount > 2; })) << "the wisps meet three ghosts";
  ASSERT_TRUE(Read(g, 12004, 4));
  ASSERT_TRUE(Read(g, 12005, 2));
  ASSERT_TRUE(g.StepUntil([] { return LobbyText() == Say(12006); }, 60));
  EXPECT_TRUE(g.Shows("MainUI/LobbyCanvas/ArrowBookButton"));
  ASSERT_TRUE(TapPointed(g, "MainUI/ArrowBoard/ArrowBoxBtn"));
  ASSERT_TRUE(Read(g, 12007, 2));
  // Three merges on the board; more ghosts when no two arrows match.
  const int merges = db->MergeCount;
  ASSERT_TRUE(ShootGhostsUntil(g, [&] {
    if (db->MergeCount - merges >= 3 || db->MergeCount > 2) return true;
    ClosePopups(g);
    MergeOnce(g);
    return db->MergeCount > 2;
  }));
  ASSERT_TRUE(Read(g, 12008, 2));
  ASSERT_TRUE(ShootGhostsUntil(g, [&] {
    if (Board().size() + ArrowManager::instance->EquipArrowList.size() >= 5) {
      ClosePopups(g);
      g.harness().Tap(OnScreen(g.Find("MainUI/ArrowBoard/AutoEquipBtn")));
    }
    return SceneMng::instance->ArrowAllEquiped();
  }));
  ASSERT_TRUE(Read(g, 12009, 2));
  EXPECT_TRUE(g.Shows("MainUI/LobbyCanvas/StageButton"));
  ASSERT_TRUE(TapPointed(g, "MainUI/LobbyCanvas/StageButton"));
  ASSERT_TRUE(g.StepUntil([&] { return g.Shows("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"); }, 60));
  g.step(70);
  g.harness().Tap({640, 650});
  g.step();
  g.harness().Tap({640, 650});
  g.step();
  for (int id : {12010, 12011, 12012, 12013}) ASSERT_TRUE(Read(g, id, 2));
  ASSERT_TRUE(Read(g, 12014, 1));
  EXPECT_EQ(State(), 1);
  ASSERT_TRUE(TapPointed(g, "MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  g.step();
  EXPECT_EQ(State(), 2);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->Tutorial_State, 2) << "saved at the stage start";
}

}  // namespace

TEST(LobbyTutorial, PartOneFromTheFirstLobbyToTheFirstStage) {
  GameHarness g;
  PlayBattleTutorial(g);
  EXPECT_EQ(State(), 1);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->Tutorial_State, 1);
  PlayPartOne(g);
}
