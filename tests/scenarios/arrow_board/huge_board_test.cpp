// A save file with thousands of board arrows (a crafted file: no play gives them) is a damaged record;
// with no backup it is taken as it is (a copy kept aside): the board takes as many as the game can ever
// give it, with a warning, and the lobby opens at once.
#include <gtest/gtest.h>

#include "game/collections/arrow_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

namespace {

TEST(HugeBoard, ASavedBoardIsCappedAtWhatTheBoardCanHold) {
  struct Case {
    const char* name;
    size_t board, equipped;
  };
  const Case cases[] = {
      {"thousands on the board", 5000, 5},
      {"thousands equipped", 0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Data d = game_test::PlayedRecord(4);
    d.newArrow.assign(d.newArrow.size(), 0);
    d.MainArrowNumber.assign(c.board, 3);
    d.MainArrow_x.assign(c.board, 10);
    d.MainArrow_y.assign(c.board, 20);
    d.EquipArrowNumber.assign(c.equipped, 4);
    game_test::GameHarness g({.saveFile = d});
    // More arrows than the game can give is a damaged record: without a backup it is taken as it is,
    // and the player is told before the start button.
    ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
    g.step();
    ASSERT_TRUE(g.Shows("AlarmManager/AlarmCanvas/PopupAlarm"));
    ASSERT_TRUE(g.Tap("AlarmManager/AlarmCanvas/PopupAlarm/Window/Close"));
    g.step(2);
    ASSERT_TRUE(g.StepToLobby());
    g.step(2);
    ArrowManager* board = ArrowManager::instance;
    ASSERT_NE(board, nullptr);
    const size_t cap = BoardLoadCapacity(*DataBaseManager::instance);
    EXPECT_GE(cap, static_cast<size_t>(DataBaseManager::instance->ArrowHavingMaxCount));
    EXPECT_LT(cap, 200u);
    EXPECT_EQ(board->MainArrowList.size() + board->EquipArrowList.size(), cap);
    EXPECT_EQ(board->EquipArrowList.size(), 5u);
    EXPECT_TRUE(g.log().Contains("more than the " + std::to_string(cap) + " the board can hold"));
    // The record says what the board holds.
    EXPECT_EQ(SaveNLoad::instance->myData.MainArrowNumber.size() + SaveNLoad::instance->myData.EquipArrowNumber.size(),
              cap);
  }
}

}  // namespace
