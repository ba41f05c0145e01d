// The board in the whole game: a later launch reaches the lobby with the saved board, the player
// merges two arrows with the pointer, equips with the button, and enters a stage; the battle reads
// the five slots in order and the board's own list.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "support/game_harness.hpp"

using engine::GameObject;
using engine::Vec2;

namespace {

Vec2 ScreenOf(GameObject* go) {
  Vec2 s;
  engine::RectTransformUtility::WorldToScreenPoint(go->GetComponent<engine::RectTransform>(), go->transform()->position(),
                                                  &s);
  return s;
}

std::vector<int> Levels(const std::vector<engine::Handle<GameObject>>& list) {
  std::vector<int> out;
  for (const auto& h : list) out.push_back(h ? h->GetComponent<ArrowInfo>()->ArrowNumber : 0);
  return out;
}

}  // namespace

TEST(ArrowBoardInTheGame, MergedAndEquippedArrowsGoIntoTheBattle) {
  Data record = game_test::PlayedRecord(4);
  record.MainArrowNumber = {1, 1, 2, 3, 4, 5, 6};
  record.MainArrow_x = {-200, -50, 100, 230, -200, -50, 100};
  record.MainArrow_y = {150, 150, 150, 150, 0, 0, 0};
  record.EquipArrowNumber.clear();
  record.newArrow.assign(record.newArrow.size(), 0);  // every level known: no discovery pop-up
  game_test::GameHarness g({.saveFile = record});
  ASSERT_TRUE(g.StepToLobby());
  g.step(2);
  ArrowManager* mng = ArrowManager::instance;
  ASSERT_NE(mng, nullptr);
  ASSERT_EQ(Levels(mng->MainArrowList), (std::vector<int>{1, 1, 2, 3, 4, 5, 6}));

  GameObject* mover = mng->MainArrowList[1].get();
  g.harness().Drag(ScreenOf(mover), ScreenOf(mng->MainArrowList[0].get()), 6);
  g.step(3);
  EXPECT_EQ(Levels(mng->MainArrowList), (std::vector<int>{2, 2, 3, 4, 5, 6}));

  GameObject* equip = g.Find("MainUI/ArrowBoard/AutoEquipBtn");
  ASSERT_NE(equip, nullptr);
  g.harness().Tap(ScreenOf(equip));  // a camera canvas: its objects stand in the world, not on the screen
  EXPECT_EQ(Levels(mng->EquipArrowList), (std::vector<int>{6, 5, 4, 3, 2}));

  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/StageButton"));
  g.step(2);  // the stage map opens behind the loading cover
  ASSERT_TRUE(g.Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  g.step();
  DataBaseManager* db = DataBaseManager::instance;
  std::vector<int> fired;
  for (const Arrow* a : db->ArrowData) fired.push_back(a ? a->ArrowNumber : 0);
  EXPECT_EQ(fired, (std::vector<int>{6, 5, 4, 3, 2}));
  ASSERT_NE(db->ArrowList_Game, nullptr);
  EXPECT_EQ(db->ArrowList_Game.get(), &mng->MainArrowList) << "the board's own list, not a copy";
  EXPECT_EQ(Levels(*db->ArrowList_Game), std::vector<int>{2});
  EXPECT_FALSE(g.Shows("MainUI"));
}
