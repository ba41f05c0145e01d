// Merging by hand, with the pointer and the real physics: the arrows' sensors meet when a dragged
// arrow is released on a resting one.
#include "game/collections/board/board_fixture.hpp"

using namespace board_test;

TEST_F(BoardTest, ArrowDroppedOnItsLevelMergesIntoTheOneLyingStill) {
  Boot({.levels = {2, 2, 3, 2}});
  ArrowInfo* still = OnBoard(0);
  GameObject* mover = OnBoard(1)->gameObject();
  DragTo(mover, ScreenOf(still->gameObject()) + Vec2{8, -6});
  h.step(3);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{3, 3, 2}));
  EXPECT_EQ(OnBoard(0), still);
  EXPECT_EQ(still->_Arrow, &RecordOf(3));
  EXPECT_FALSE(mover->activeSelf()) << "the moving arrow went back to the pool";
  EXPECT_EQ(record().MainArrowNumber, (std::vector<int>{3, 3, 2}));
  EXPECT_EQ(mng().ArrowHaveCountText->text, "3 / 15");

  // Another level: nothing happens, the arrow lies where it was released.
  h.seconds(0.2);
  GameObject* two = OnBoard(2)->gameObject();
  const Vec2 target = ScreenOf(OnBoard(1)->gameObject());
  DragTo(two, target);
  h.seconds(0.2);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{3, 3, 2}));
  EXPECT_NEAR(ScreenOf(two).x, target.x, 1);
  EXPECT_NEAR(ScreenOf(two).y, target.y, 1);
  EXPECT_TRUE(OnBoard(1)->rb->IsSleeping()) << "both lie still again";
  EXPECT_TRUE(OnBoard(2)->rb->IsSleeping());
}

TEST_F(BoardTest, ArrowThatReachesItsLevelAfterTheWindowDoesNotMerge) {
  Boot({.levels = {4, 4}});
  ArrowInfo* still = OnBoard(0);
  ArrowInfo* mover = OnBoard(1);
  DragTo(mover->gameObject(), ScreenOf(still->gameObject()) + Vec2{90, 0});  // beside it
  h.seconds(0.15);
  mover->transform()->SetPosition(still->transform()->position());  // slides onto it later
  h.seconds(0.2);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{4, 4}));
}

// A quick second grab: the first drop's window and sleep timers run out while the arrow is in the
// hand again; the second drop must still merge.
TEST_F(BoardTest, GrabbingAgainWithinTheLastDropsTimersStillMerges) {
  Boot({.levels = {6, 6}});
  ArrowInfo* still = OnBoard(0);
  ArrowInfo* mover = OnBoard(1);
  const Vec2 target = ScreenOf(still->gameObject());
  DragTo(mover->gameObject(), ScreenOf(mover->gameObject()) + Vec2{0, 60}, 2);  // a drop on nothing
  ASSERT_TRUE(mover->ColliderFlag);
  DragTo(mover->gameObject(), target, 12);  // picked up a frame later, held for 0.2 s
  h.step(3);
  EXPECT_EQ(BoardLevels(), std::vector<int>{7});
  EXPECT_EQ(OnBoard(0), still);
}
