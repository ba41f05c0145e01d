// The automatic merger with the real physics: the bar fills, the lowest mergeable pair moves
// together with its sensors off, the sensors come back on near the meeting point, and the pair
// fuses into its second arrow. Locked levels and level 24 are passed over.
#include "engine/ui/button.hpp"
#include "game/collections/board/board_fixture.hpp"

using namespace board_test;

namespace {

// The fastest merger the item upgrades give: one attempt every 51 frames.
constexpr float kFastestMerger = 1.0f;

class AutoMergeTest : public BoardTest {
 public:
  void SwitchOn() {
    db().AutoMergeTime = kFastestMerger;
    Gesture({ScreenOf(board.autoMergeButton->gameObject())});
    ASSERT_TRUE(mng().AutoMergeOnOff);
  }
  // Steps until the merger starts its next pair (the bar starts again), at most two cycles.
  bool UntilNextAttempt() {
    float last = mng().AutoMerge_cur;
    return h.stepUntil(
        [&] {
          const bool restarted = mng().AutoMerge_cur < last;
          last = mng().AutoMerge_cur;
          return restarted;
        },
        110);
  }
};

}  // namespace

TEST_F(AutoMergeTest, MergesTheLowestFreePairAndSkipsLockedLevelsAndLevel24) {
  Boot({.levels = {24, 2, 1, 5, 2, 1, 24}});
  RecordOf(1).MergeLocked = 1;
  SwitchOn();
  EXPECT_EQ(record().AutoMergeOn, 1);

  ASSERT_TRUE(UntilNextAttempt());
  ASSERT_TRUE(mng().A && mng().B);
  ArrowInfo* a = mng().A->GetComponent<ArrowInfo>();
  ArrowInfo* b = mng().B->GetComponent<ArrowInfo>();
  EXPECT_EQ(a->ArrowNumber, 2);
  EXPECT_EQ(b->ArrowNumber, 2);
  EXPECT_TRUE(a->AutoMerge && b->AutoMerge);
  EXPECT_FALSE(a->col->enabled());
  EXPECT_FALSE(b->ArrowImage->raycastTarget) << "the pair cannot be grabbed while it moves";
  const Vec3 meet = mng().MergePos;

  h.seconds(0.7);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(b->ArrowNumber, 3) << "the pair fused into its second arrow";
  EXPECT_NEAR(b->transform()->position().x, meet.x, 0.5f);
  EXPECT_NEAR(b->transform()->position().y, meet.y, 0.5f);
  EXPECT_TRUE(b->ArrowImage->raycastTarget);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 1, 3, 5, 24, 24}));

  // Unlocked, level 1 is taken up at the next attempt.
  RecordOf(1).MergeLocked = 0;
  ASSERT_TRUE(UntilNextAttempt());
  h.seconds(0.7);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{2, 3, 5, 24, 24}));

  // Nothing left that may merge: the bar keeps cycling and the board stays.
  ASSERT_TRUE(UntilNextAttempt());
  ASSERT_TRUE(UntilNextAttempt());
  h.seconds(0.7);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{2, 3, 5, 24, 24}));

  // Switched off, the bar stops.
  Gesture({ScreenOf(board.autoMergeButton->gameObject())});
  const float bar = mng().AutoMerge_cur;
  h.seconds(1);
  EXPECT_EQ(mng().AutoMerge_cur, bar);
  EXPECT_EQ(record().AutoMergeOn, 0);
}

TEST_F(AutoMergeTest, PairStartingDuringADragCancelsThatDrop) {
  Boot({.levels = {5, 1, 1}});
  SwitchOn();
  GameObject* held = OnBoard(0)->gameObject();
  const Vec2 from = ScreenOf(held);
  h.PointerDown(from);
  h.step();
  h.PointerMove(from + Vec2{0, -30});
  h.step();
  ASSERT_EQ(ArrowInfo::ArrowDragged.get(), held);
  ASSERT_TRUE(UntilNextAttempt());
  EXPECT_FALSE(ArrowInfo::ArrowDragged);
  EXPECT_TRUE(h.log().Contains("hk"));

  h.PointerMove(ScreenOf(board.slots[0]));
  h.step();
  h.PointerUp(ScreenOf(board.slots[0]));
  h.step();
  EXPECT_EQ(SlotLevels(), (std::vector<int>{0, 0, 0, 0, 0})) << "the drop landed nowhere";
  h.seconds(0.7);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{2, 5}));
}

// The survivor of a pair is picked up at once: the pair's give-up timer, due while it is in the
// hand, must not reset it, so its drop still merges.
TEST_F(AutoMergeTest, SurvivorGrabbedRightAfterThePairMergesOnItsDrop) {
  Boot({.levels = {1, 1, 2}, .edit = [](Data& d) { d.newArrow[1] = 0; }});  // no discovery pop-up over the board
  SwitchOn();
  ASSERT_TRUE(UntilNextAttempt());
  mng().AutoMergeOnOff_Btn();  // no further attempts; the pair goes on
  ArrowInfo* a = mng().A->GetComponent<ArrowInfo>();
  ArrowInfo* b = mng().B->GetComponent<ArrowInfo>();
  ASSERT_TRUE(h.stepUntil([&] { return !a->gameObject()->activeSelf(); }, 50));
  ASSERT_EQ(b->ArrowNumber, 2);
  ArrowInfo* other = OnBoard(0) == b ? OnBoard(1) : OnBoard(0);
  DragTo(b->gameObject(), ScreenOf(other->gameObject()), 40);  // held across the pair's 1 s mark
  h.step(3);
  EXPECT_EQ(BoardLevels(), std::vector<int>{3});
}
