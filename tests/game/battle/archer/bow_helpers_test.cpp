// The bow's operations that its own aim path does not use: reading a finger directly, the
// battle-start ammo values, the gauge clamp without drawing, the weakest arrow and the draw
// strength grade.
#include <gtest/gtest.h>

#include <limits>

#include "engine/input/input.hpp"
#include "game/battle/archer/field_fixture.hpp"

namespace {

using namespace field_test;

TEST(BowTouch, KeepsOneFingerAndPlacesItInTheWorld) {
  Field f;
  bowAndArrow* bow = f.bow;
  EXPECT_TRUE(bow->TouchDown_Bool());
  EXPECT_TRUE(bow->Touching_Bool());

  // The camera looks at (100, 0) with half a height of 10: the screen's centre is (100, 0).
  const engine::Vec3 centreScreen = f.camera->WorldToScreenPoint({100, 0, 0});
  const engine::Vec3 rightScreen = f.camera->WorldToScreenPoint({104, 2, 0});
  f.h.world().input().QueueTouch(7, {centreScreen.x, centreScreen.y}, engine::TouchPhase::Began);
  f.h.world().input().QueueTouch(9, {rightScreen.x, rightScreen.y}, engine::TouchPhase::Began);
  f.h.step();
  bow->GetTouch(1);
  EXPECT_EQ(bow->storedTouch.fingerId, 9);
  EXPECT_FALSE(bow->TouchUp_Bool());
  engine::Vec3 at = bow->DragTouchInputPos();
  EXPECT_NEAR(at.x, 104, 1e-3);
  EXPECT_NEAR(at.y, 2, 1e-3);
  EXPECT_EQ(at.z, 0);

  bow->GetTouch(0);
  EXPECT_EQ(bow->storedTouch.fingerId, 7);
  at = bow->DragTouchInputPos();
  EXPECT_NEAR(at.x, 100, 1e-3);
  EXPECT_NEAR(at.y, 0, 1e-3);

  // A finger number outside this frame's touches keeps the finger held before, and says so.
  bow->GetTouch(5);
  EXPECT_EQ(bow->storedTouch.fingerId, 7);
  EXPECT_TRUE(f.h.log().Contains("no touch 5"));

  // Lifting is seen once the finger is read again in the frame it ends.
  f.h.world().input().QueueTouch(7, {centreScreen.x, centreScreen.y}, engine::TouchPhase::Ended);
  f.h.step();
  EXPECT_FALSE(bow->TouchUp_Bool()) << "the kept copy is as it was read";
  bow->GetTouch(0);
  EXPECT_TRUE(bow->TouchUp_Bool());

  f.h.world().input().QueueTouch(9, {rightScreen.x, rightScreen.y}, engine::TouchPhase::Canceled);
  f.h.step();
  bow->GetTouch(0);
  EXPECT_EQ(bow->storedTouch.fingerId, 9);
  EXPECT_TRUE(bow->TouchUp_Bool()) << "a cancelled finger counts as lifted";
}

TEST(BowHelpers, StartValuesClampWeakestArrowAndDrawStrength) {
  Field f;
  bowAndArrow* bow = f.bow;
  bow->Arrow_cur = 77;
  bow->ArrowShot_cur = 5;
  bow->arrowCount = 3;
  bow->arrowMax = 9;
  bow->MakingArrow();
  EXPECT_FLOAT_EQ(bow->Arrow_cur, 20);
  EXPECT_FLOAT_EQ(bow->ArrowShot_cur, 20);
  EXPECT_EQ(bow->arrowCount, 1);
  EXPECT_EQ(bow->arrowMax, 3);

  // The clamp alone leaves the bars as they were drawn.
  const float drawn = bow->ArrowBar.fillImg->fillAmount();
  bow->Arrow_cur = bow->Arrow_max + 50;
  bow->ArrowShot_cur = -4;
  bow->Arrow_Limit();
  EXPECT_FLOAT_EQ(bow->Arrow_cur, bow->Arrow_max);
  EXPECT_FLOAT_EQ(bow->ArrowShot_cur, 0);
  EXPECT_FLOAT_EQ(bow->ArrowBar.fillImg->fillAmount(), drawn);

  // The five equipped arrows are levels 1 to 5; the weakest is the lowest attack among them.
  float lowest = std::numeric_limits<float>::infinity();
  for (const Arrow* a : f.db->ArrowData)
    if (a) lowest = std::min(lowest, static_cast<float>(a->ArrowAtk));
  EXPECT_FLOAT_EQ(bow->ArrowWorstDmg(), lowest);
  EXPECT_LT(bow->ArrowWorstDmg(), bow->ArrowBestDmg());
  for (auto& slot : f.db->ArrowData) slot = nullptr;
  EXPECT_EQ(bow->ArrowWorstDmg(), std::numeric_limits<float>::infinity()) << "no arrows: nothing is weak";

  struct Case {
    float power;
    int grade;
  };
  for (const Case c : {Case{90, 0}, Case{15.5f, 0}, Case{15, 1}, Case{5.5f, 1}, Case{5, 2}, Case{0, 2}}) {
    bow->dragPower = c.power;
    EXPECT_EQ(bow->EnoughBodyPower(), c.grade) << "power " << c.power;
  }
}

}  // namespace
