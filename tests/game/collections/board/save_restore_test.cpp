// The board in the save record: what is written after a change, what a reload of "Main" rebuilds,
// and how a saved board that does not fit is repaired.
#include <cmath>
#include <limits>

#include "board_fixture.hpp"

using namespace board_test;

TEST_F(BoardTest, ReloadRebuildsTheBoardAndTheSlotsFromTheRecord) {
  Boot({.levels = {3, 1, 7}, .positions = {{-200, 150}, {10.5f, -20}, {240, 190}}, .equipped = {4, 2}});
  ASSERT_EQ(BoardLevels(), (std::vector<int>{3, 1, 7}));
  EXPECT_EQ(OnBoard(1)->transform()->localPosition(), (Vec3{10.5f, -20, 0}));
  EXPECT_EQ(OnBoard(1)->transform()->localRotation(), ArrowManager::kBoardRotation);
  EXPECT_EQ(OnBoard(1)->transform()->localScale(), UsefulManager::arrowSpawnScale);
  EXPECT_EQ(SlotLevels(), (std::vector<int>{4, 2, 0, 0, 0}));
  EXPECT_EQ(Slot(0)->theArrow, &RecordOf(4));
  EXPECT_EQ(mng().ArrowHaveCountText->text, "5 / 15");

  // Move one arrow on the board and equip another; the record follows, and a reload shows it.
  DragTo(OnBoard(0)->gameObject(), ScreenOf(board.board) + Vec2{-40, 20});
  DragTo(OnBoard(1)->gameObject(), ScreenOf(board.slots[3]));
  h.seconds(0.2);
  const Vec3 moved = OnBoard(0)->transform()->localPosition();
  EXPECT_EQ(record().MainArrowNumber, (std::vector<int>{3, 7}));
  EXPECT_EQ(record().MainArrow_x.front(), moved.x);
  EXPECT_EQ(record().EquipArrowNumber, (std::vector<int>{4, 2, 1}));

  Reload();
  EXPECT_EQ(BoardLevels(), (std::vector<int>{3, 7}));
  EXPECT_NEAR(OnBoard(0)->transform()->localPosition().x, moved.x, 1e-3);
  EXPECT_NEAR(OnBoard(0)->transform()->localPosition().y, moved.y, 1e-3);
  EXPECT_EQ(SlotLevels(), (std::vector<int>{4, 2, 1, 0, 0}));
  EXPECT_EQ(ActiveArrowObjects(), 5) << "the old scene's arrows are gone";
}

// Equipped arrows are stored in the order they were equipped and come back into slots 0, 1, 2...
TEST_F(BoardTest, EquippedArrowsComeBackInTheOrderTheyWereEquipped) {
  Boot({.levels = {3, 5, 7}});
  DragTo(OnBoard(0)->gameObject(), ScreenOf(board.slots[4]));  // 3 into slot 4
  DragTo(OnBoard(0)->gameObject(), ScreenOf(board.slots[2]));  // 5 into slot 2
  DragTo(OnBoard(0)->gameObject(), ScreenOf(board.slots[0]));  // 7 into slot 0
  ASSERT_EQ(SlotLevels(), (std::vector<int>{7, 0, 5, 0, 3}));
  Reload();
  EXPECT_EQ(SlotLevels(), (std::vector<int>{3, 5, 7, 0, 0}));
}

TEST_F(BoardTest, DiscoveriesLocksAndTheMergerSwitchComeBack) {
  Boot({.levels = {1}});
  RecordOf(6).newArrow = 0;
  RecordOf(6).MergeLocked = 1;
  mng().SaveArrow();
  mng().AutoMergeOnOff_Btn();
  EXPECT_EQ(record().AutoMergeOn, 1);
  EXPECT_EQ(mng().AutoOnOff_Text->text, "ON");

  RecordOf(6).newArrow = 1;  // the records hold whatever the record says after a reload
  RecordOf(6).MergeLocked = 0;
  Reload();
  EXPECT_EQ(RecordOf(6).newArrow, 0);
  EXPECT_EQ(RecordOf(6).MergeLocked, 1);
  EXPECT_TRUE(mng().AutoMergeOnOff);
  EXPECT_EQ(mng().AutoOnOff_Text->text, "ON");
  EXPECT_EQ(db().BestArrowLevel_UserInfo, 6);
  EXPECT_EQ(db().BestArrowName, db().TranslateFunc(RecordOf(6).translateName));
}

struct RepairCase {
  const char* name;
  std::function<void(Data&)> edit;
  std::vector<int> board;     // levels after the load
  std::vector<int> slots;     // levels in the slots after the load
  const char* logged;         // part of the log line
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class BoardRepairTest : public BoardTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(BoardRepairTest, SavedBoardThatDoesNotFitIsRepairedOnLoad) {
  const RepairCase& c = GetParam();
  Boot({.levels = {1, 2, 3}, .edit = c.edit});
  EXPECT_EQ(BoardLevels(), c.board);
  EXPECT_EQ(SlotLevels(), c.slots);
  EXPECT_TRUE(h.log().Contains(c.logged)) << c.logged;
  // The record holds the repaired board, of matching lengths.
  EXPECT_EQ(record().MainArrowNumber, c.board);
  EXPECT_EQ(record().MainArrow_x.size(), c.board.size());
  EXPECT_EQ(record().MainArrow_y.size(), c.board.size());
  EXPECT_LE(record().EquipArrowNumber.size(), 5u);
  EXPECT_EQ(record().newArrow.size(), mng().inventoryArrowList.size());
  for (size_t i = 0; i < c.board.size(); ++i) {
    EXPECT_TRUE(std::isfinite(record().MainArrow_x[i]));
    EXPECT_TRUE(std::isfinite(record().MainArrow_y[i]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Misfits, BoardRepairTest,
    ::testing::Values(
        RepairCase{"LevelsOutOfRange", [](Data& d) { d.MainArrowNumber = {1, 0, 25}; d.EquipArrowNumber = {-3, 4}; },
                   {1}, {4, 0, 0, 0, 0}, "outside 1 to 24"},
        RepairCase{"FewerPositionsThanArrows", [](Data& d) { d.MainArrow_y.pop_back(); }, {1, 2, 3}, {0, 0, 0, 0, 0},
                   "3 arrows but 3 x and 2 y positions"},
        RepairCase{"MorePositionsThanArrows", [](Data& d) { d.MainArrow_x.push_back(7); }, {1, 2, 3}, {0, 0, 0, 0, 0},
                   "3 arrows but 4 x and 3 y positions"},
        RepairCase{"PositionNotANumber",
                   [](Data& d) { d.MainArrow_x[1] = std::numeric_limits<float>::quiet_NaN(); }, {1, 2, 3},
                   {0, 0, 0, 0, 0}, "not a number"},
        RepairCase{"MoreThanFiveEquipped", [](Data& d) { d.EquipArrowNumber = {9, 8, 7, 6, 5, 4, 3}; },
                   {1, 2, 3, 4, 3}, {9, 8, 7, 6, 5}, "more than 5 equipped arrows"},
        RepairCase{"FewerArrowRowsThanTheTable",
                   [](Data& d) {
                     d.newArrow.resize(10);
                     d.MergeLocked.resize(3);
                   },
                   {1, 2, 3}, {0, 0, 0, 0, 0}, "10 discoveries and 3 locks for 24 arrow rows"}),
    [](const auto& info) { return std::string(info.param.name); });

// The arrow table itself falls short: the board keeps to the levels it has records for.
TEST_F(BoardTest, ShortArrowTableLimitsTheBoard) {
  db().ArrowList.resize(10);
  Boot({.levels = {10, 10, 12}});
  EXPECT_TRUE(h.log().Contains("the arrow table has 10 rows instead of 24"));
  EXPECT_EQ(BoardLevels(), (std::vector<int>{10, 10}));
  OnBoard(1)->Cliked = OnBoard(1)->ColliderFlag = true;
  OnBoard(0)->OnTriggerEnter2D(OnBoard(1)->col);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{10, 10})) << "no record of level 11 to merge into";
}
