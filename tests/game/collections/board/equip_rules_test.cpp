// Equip slots and capacity, played with the pointer: filling, swapping and exchanging slots, taking an
// arrow back to the board, automatic equipping, and the capacity notices.
#include "board_fixture.hpp"
#include "engine/ui/text.hpp"

using namespace board_test;

namespace {

// Somewhere on the lobby that is neither the board nor a slot.
constexpr Vec2 kNowhere{500, 600};

}  // namespace

// One drag has to change everything together: the slot's item, the arrow's own flag and rotation,
// the board list, the equip list and the saved record, which is checked here without a reload.
TEST_F(BoardTest, BoardArrowDroppedOnAnEmptySlotIsEquipped) {
  Boot({.levels = {4, 6}});
  // Taken before the drag, since the arrow leaves the board list and index 1 no longer exists
  // afterwards.
  GameObject* arrow = OnBoard(1)->gameObject();
  DragTo(arrow, ScreenOf(board.slots[2]));
  EXPECT_EQ(SlotLevels(), (std::vector<int>{0, 0, 6, 0, 0}));
  EXPECT_TRUE(InSlot(2)->Equip);
  EXPECT_EQ(InSlot(2)->transform()->localRotation(), ArrowManager::kEquipRotation);
  // Compares addresses: the slot points to the shared record of level 6, not to a copy of it.
  EXPECT_EQ(Slot(2)->theArrow, &RecordOf(6));
  EXPECT_EQ(BoardLevels(), std::vector<int>{4});
  EXPECT_EQ(EquipListLevels(), std::vector<int>{6});
  EXPECT_EQ(record().EquipArrowNumber, std::vector<int>{6});
  EXPECT_EQ(record().MainArrowNumber, std::vector<int>{4});
}

TEST_F(BoardTest, SlotToSlotSwapsAndKeepsTheLists) {
  Boot({.equipped = {3, 7}});
  DragTo(InSlot(0)->gameObject(), ScreenOf(board.slots[1]));
  EXPECT_EQ(SlotLevels(), (std::vector<int>{7, 3, 0, 0, 0}));
  EXPECT_EQ(Slot(0)->theArrow, &RecordOf(7));
  EXPECT_EQ(Slot(1)->theArrow, &RecordOf(3));
  // The equip list is not in slot order: after the swap slot 0 holds 7, yet the list still starts
  // with 3.
  EXPECT_EQ(EquipListLevels(), (std::vector<int>{3, 7}));

  // An equipped arrow moved to an empty slot just changes slot; the one it left keeps its record.
  DragTo(InSlot(1)->gameObject(), ScreenOf(board.slots[4]));
  EXPECT_EQ(SlotLevels(), (std::vector<int>{7, 0, 0, 0, 3}));
  // A slot's theArrow therefore doesn't tell whether the slot is filled; SlotLevels asks for the
  // slot's item instead.
  EXPECT_EQ(Slot(1)->theArrow, &RecordOf(3));
  EXPECT_EQ(EquipListLevels(), (std::vector<int>{3, 7}));
}

TEST_F(BoardTest, BoardArrowOnAnOccupiedSlotTakesThePlaceOfTheOccupant) {
  Boot({.levels = {9}, .equipped = {2}});
  GameObject* newcomer = OnBoard(0)->gameObject();
  // Copied before the drag moves the newcomer, because the occupant is expected to land on the
  // spot where the newcomer lay.
  const Vec3 start = newcomer->transform()->position();
  GameObject* occupant = InSlot(0)->gameObject();
  DragTo(newcomer, ScreenOf(board.slots[0]));

  EXPECT_EQ(SlotLevels(), (std::vector<int>{9, 0, 0, 0, 0}));
  EXPECT_EQ(BoardLevels(), std::vector<int>{2});
  EXPECT_EQ(EquipListLevels(), std::vector<int>{9});
  EXPECT_FALSE(occupant->GetComponent<ArrowInfo>()->Equip);
  // The arrow sent back becomes a full board arrow: unequipped, a child of the board's transform
  // and turned to the board's rotation.
  EXPECT_EQ(occupant->transform()->parent(), mng().tf);
  EXPECT_EQ(occupant->transform()->localRotation(), ArrowManager::kBoardRotation);
  EXPECT_NEAR(occupant->transform()->position().x, start.x, 1e-4);
  EXPECT_NEAR(occupant->transform()->position().y, start.y, 1e-4);
  EXPECT_EQ(Slot(0)->theArrow, &RecordOf(9));
}

TEST_F(BoardTest, EquippedArrowDroppedNowhereReturnsToItsSlot) {
  Boot({.levels = {5}, .equipped = {5}});
  GameObject* arrow = InSlot(0)->gameObject();
  const Vec3 home = arrow->transform()->position();
  DragTo(arrow, kNowhere);
  // The way back takes time: right after the release the arrow is still away from its slot, and
  // 0.12 s later it must be exactly home, hence the comparison without a tolerance.
  EXPECT_NE(arrow->transform()->position().x, home.x) << "released where the drag area ends";
  h.seconds(0.12);
  EXPECT_EQ(arrow->transform()->position(), home);
  EXPECT_TRUE(arrow->GetComponent<ArrowInfo>()->Equip);
  EXPECT_EQ(SlotLevels(), (std::vector<int>{5, 0, 0, 0, 0}));
  EXPECT_EQ(BoardLevels(), std::vector<int>{5}) << "it never met the board arrow of its level";

  // Dropped on its own slot, nothing moves either.
  DragTo(arrow, ScreenOf(board.slots[0]) + Vec2{0, 30});
  h.seconds(0.12);
  EXPECT_EQ(arrow->transform()->position(), home);
  EXPECT_EQ(SlotLevels(), (std::vector<int>{5, 0, 0, 0, 0}));
}

TEST_F(BoardTest, EquippedArrowDroppedOnTheBoardBecomesABoardArrowAndMayMergeAtOnce) {
  Boot({.levels = {5, 1}, .equipped = {5, 3}});
  // Slot 1's arrow to an empty spot of the board: it lies there.
  DragTo(InSlot(1)->gameObject(), ScreenOf(board.board) + Vec2{0, -60});
  EXPECT_EQ(SlotLevels(), (std::vector<int>{5, 0, 0, 0, 0}));
  // An arrow taken off its slot joins the end of the board list, after 5 and 1.
  EXPECT_EQ(BoardLevels(), (std::vector<int>{5, 1, 3}));
  EXPECT_EQ(Slot(1)->theArrow, &RecordOf(3)) << "the slot it left keeps its record";
  h.seconds(0.2);

  // Slot 0's arrow onto the board arrow of its level: they merge into the one on the board.
  GameObject* still = OnBoard(0)->gameObject();
  DragTo(InSlot(0)->gameObject(), ScreenOf(still));
  h.step(3);
  EXPECT_EQ(SlotLevels(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(BoardLevels(), (std::vector<int>{6, 1, 3}));
  EXPECT_EQ(OnBoard(0)->gameObject(), still);
  // Empty because the 3 went to the board earlier and the 5 has just been merged away.
  EXPECT_TRUE(mng().EquipArrowList.empty());
}

// Board and slots are pooled before choosing: 1, 8, 2, 5 and 1, 3, 8 sort to 8, 8, 5, 3, 2, 1, 1.
// The first five fill slots 0 to 4 and the two 1s stay on the board.
TEST_F(BoardTest, AutoEquipPutsTheFiveHighestInSlotOrder) {
  Boot({.levels = {1, 8, 2, 5}, .equipped = {1, 3, 8}});
  mng().AutoEquip();
  EXPECT_EQ(SlotLevels(), (std::vector<int>{8, 8, 5, 3, 2}));
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 1}));
  EXPECT_EQ(EquipListLevels(), (std::vector<int>{8, 8, 5, 3, 2}));
  for (int i = 0; i < ArrowManager::kSlotCount; ++i) {
    EXPECT_EQ(Slot(i)->theArrow, InSlot(i)->_Arrow);
    EXPECT_TRUE(InSlot(i)->Equip);
  }
  // One of the two 1s sat in slot 0 before, so this also checks that an arrow pushed out of its
  // slot is unequipped and put back under the board.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(OnBoard(i)->transform()->parent(), mng().tf);
    EXPECT_FALSE(OnBoard(i)->Equip);
  }
  EXPECT_EQ(record().EquipArrowNumber, (std::vector<int>{8, 8, 5, 3, 2}));
}

// Two on the board and two equipped make four, one short: the player gets the notice and no arrow
// moves.
TEST_F(BoardTest, AutoEquipNeedsFiveArrows) {
  Boot({.levels = {1, 2}, .equipped = {4, 5}});
  mng().AutoEquip();
  EXPECT_EQ(Notices::LastPopup(), db().TranslateFunc(ArrowManager::kText_NeedFiveArrows));
  EXPECT_EQ(SlotLevels(), (std::vector<int>{4, 5, 0, 0, 0}));
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 2}));
}

TEST_F(BoardTest, BoardKeepsItsOrderAmongEqualLevelsWhenSorted) {
  Boot({.levels = {2, 5, 2, 5, 1}});
  std::vector<GameObject*> before;
  for (auto& a : mng().MainArrowList) before.push_back(a.get());
  mng().ArrowNumberArray_Down();
  EXPECT_EQ(BoardLevels(), (std::vector<int>{5, 5, 2, 2, 1}));
  EXPECT_EQ(mng().MainArrowList[0].get(), before[1]);
  EXPECT_EQ(mng().MainArrowList[1].get(), before[3]);
  EXPECT_EQ(mng().MainArrowList[2].get(), before[0]);
  // Sorts the descending list, not the original one. Simply reversing it would put before[2] at
  // index 1; keeping equal levels in order puts before[0] there.
  mng().ArrowNumberArray_UP();
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 2, 2, 5, 5}));
  EXPECT_EQ(mng().MainArrowList[1].get(), before[0]);
  EXPECT_EQ(mng().MainArrowList[3].get(), before[1]);
}

struct CapacityCase {
  const char* name;
  int capacity;
  int32_t text;
  bool blinks;
};

// GoogleTest finds this function by its name and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class CapacityTest : public BoardTest, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(CapacityTest, FullBoardTellsThePlayer) {
  const CapacityCase& c = GetParam();
  // Equipped arrows count towards the capacity: for 18 there are 16 on the board and 2 in slots,
  // and the counter reads "18 / 18".
  Boot({.levels = std::vector<int>(static_cast<size_t>(c.capacity - 2), 1), .equipped = {1, 1}, .capacity = c.capacity});
  engine::Text& counter = *mng().ArrowHaveCountText;
  EXPECT_EQ(counter.text, std::to_string(c.capacity) + " / " + std::to_string(c.capacity));
  EXPECT_TRUE(mng().Check_notMax_noAlarm() == false);
  EXPECT_FALSE(mng().Check_notMax());
  EXPECT_EQ(Notices::LastPopup(), db().TranslateFunc(c.text));

  int reds = 0;
  bool wasRed = false;
  for (int frame = 0; frame < 60; ++frame) {
    const bool red = counter.color == engine::Color::red();
    // Counts changes to red, not red frames, so a blink that lasts several frames counts once. The
    // colour is read before the step, so a red set by the check itself is seen in the first frame.
    if (red && !wasRed) ++reds;
    wasRed = red;
    h.step();
  }
  EXPECT_EQ(reds, c.blinks ? ArrowManager::kExcessBlinks : 0);
  EXPECT_EQ(counter.color, engine::Color::white());

  // One arrow fewer and the board has room again.
  mng().ArrowNumberArray_UP();
  // Has to come before the erase, after which index 0 is another arrow.
  OnBoard(0)->gameObject()->SetActive(false);
  mng().MainArrowList.erase(mng().MainArrowList.begin());
  EXPECT_TRUE(mng().Check_notMax());
}

// The text and the missing blink go with the top capacity itself: the case above it gets the same
// notice and blinks as the one below. The last argument names the tests after their cases, so the
// names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Capacities, CapacityTest,
                         ::testing::Values(CapacityCase{"AtTheTopCapacity", ArrowManager::kCapacityAtMax,
                                                        ArrowManager::kText_BoardFullAtMax, false},
                                           CapacityCase{"BelowIt", 18, ArrowManager::kText_BoardFull, true},
                                           CapacityCase{"AboveIt", 35, ArrowManager::kText_BoardFull, true}),
                         [](const auto& info) { return std::string(info.param.name); });
