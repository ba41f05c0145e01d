// The ammo gauge frame by frame, the order of the five equipped arrows and their serials, and the
// nocked arrow across battles and an exhausted pool.
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "game/battle/archer/field_fixture.hpp"

namespace {

using namespace field_test;

TEST(BowAmmo, RefillsPerFrameAndEachShotCostsAThird) {
  Field f;
  f.db->PlayerReloadTime = 0.5f;
  f.Restart();
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, 20);
  EXPECT_EQ(f.bow->arrowCount, 1);
  f.h.step();
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, 20.5f);
  EXPECT_EQ(f.bow->arrowCount, 0) << "from the first frame the count follows the gauge";
  f.h.step(25);  // 33 after 26 frames
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, 33);
  EXPECT_EQ(f.bow->arrowCount, 1);
  EXPECT_FLOAT_EQ(f.bow->ArrowShotCount.fillImg->fillAmount(), 0.33f);
  f.h.step(66);  // 66 after 92
  EXPECT_EQ(f.bow->arrowCount, 2);
  f.h.step(68);  // 100 after 160
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, 100);
  EXPECT_EQ(f.bow->arrowCount, 3);
  f.h.step(10);
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, 100) << "no refill with three shots ready";

  f.Shoot({3, 3});
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, 67);
  EXPECT_EQ(f.bow->arrowCount, 2);
  EXPECT_FLOAT_EQ(f.bow->ArrowBar.fillImg->fillAmount(), 0.67f);
  f.h.step();
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, 67.5f);
  EXPECT_EQ(f.bow->arrowCount, 2);
}

// The record and serial of each launched arrow, in launch order.
struct Launch {
  const Arrow* record;
  int serial;
};

std::vector<Launch> ShootTimes(Field& f, int n) {
  std::vector<Launch> out;
  for (int i = 0; i < n; ++i) {
    f.bow->arrowCount = 3;
    engine::GameObject* nocked = f.bow->arrow.get();
    f.Shoot({3, 3});
    auto* stat = nocked ? nocked->GetComponent<ArrowStat>() : nullptr;
    if (stat) out.push_back({stat->theArrow, stat->ArrowNumber});
    f.h.step();
  }
  return out;
}

TEST(BowArrowOrder, TheFiveEquippedArrowsTakeTurnsWithSerialsFromOne) {
  Field f;
  std::vector<Launch> shots = ShootTimes(f, 7);
  ASSERT_EQ(shots.size(), 7u);
  const int slots[] = {0, 1, 2, 3, 4, 0, 1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(shots[static_cast<size_t>(i)].record, f.db->ArrowData[static_cast<size_t>(slots[i])]) << "shot " << i;
    EXPECT_EQ(shots[static_cast<size_t>(i)].serial, i + 1);
  }
}

TEST(BowArrowOrder, TheTutorialShootsTheFirstArrowWithTheFirstBow) {
  Field f;
  f.db->Tutorial_State = 0;
  f.db->PlayerReloadTime = 0.33f;
  f.Restart();
  EXPECT_FLOAT_EQ(f.bow->ReloadTime, 0.5f);
  EXPECT_EQ(f.db->BowData, f.db->BowList.front().get());
  for (const Launch& l : ShootTimes(f, 3)) EXPECT_EQ(l.record, f.db->ArrowList.front().get());
}

int ArrowsOnTheBow(const Field& f) {
  int n = 0;
  for (engine::Transform* c : f.bow->transform()->children())
    if (c->gameObject()->GetComponent<ArrowStat>()) ++n;
  return n;
}

TEST(BowNocking, ABattleStartedAgainNocksExactlyOneArrowWithSerialOne) {
  Field f;
  ShootTimes(f, 3);
  ASSERT_EQ(ArrowsOnTheBow(f), 1);
  for (int battle = 0; battle < 3; ++battle) {
    f.Restart();
    f.h.step(2);
    EXPECT_EQ(ArrowsOnTheBow(f), 1) << "battle " << battle;
    EXPECT_EQ(f.bow->arrow->GetComponent<ArrowStat>()->ArrowNumber, 1);
    EXPECT_EQ(f.bow->ArrowNumber, 0);
  }
}

TEST(BowNocking, WithTheArrowPoolEmptyNothingFliesAndNoArrowIsLaunchedAgain) {
  Field f;
  f.b.pool->itemsToPool.front().willGrow = false;
  // Straight up: every arrow is still in the air when the pool runs dry.
  while (f.bow->nocked()) {
    f.bow->arrowCount = 3;
    f.Shoot({0, 5});
  }
  f.h.step(2);  // every arrow on its way
  std::vector<engine::GameObject*> flying = f.LiveArrows();
  ASSERT_FALSE(flying.empty());
  std::vector<Vec2> before;
  for (auto* a : flying) before.push_back(a->GetComponent<engine::Rigidbody2D>()->velocity());
  const int serial = f.bow->ArrowStat_number;
  const float gauge = f.bow->Arrow_cur;

  f.bow->arrowCount = 3;
  f.Shoot({5, 0});
  EXPECT_EQ(f.bow->ArrowStat_number, serial);
  EXPECT_FLOAT_EQ(f.bow->Arrow_cur, gauge) << "no shot, no cost";
  f.h.step();
  for (size_t i = 0; i < flying.size(); ++i) {
    const Vec2 v = flying[i]->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, before[i].x, 1e-3) << "arrow " << i << " was not pushed again";
    EXPECT_LE(v.y, before[i].y);
  }
  // Once an arrow is back in the pool the bow nocks it again.
  flying.front()->SetActive(false);
  f.h.step();
  EXPECT_TRUE(f.bow->nocked());
}

TEST(BowNocking, APooledArrowStartsEachFlightAtRest) {
  FieldOptions o;
  o.harness.frameTime = 0.02;  // one physics step per frame
  Field f(o);
  engine::GameObject* first = f.bow->arrow.get();
  f.Shoot({5, 5});
  f.h.step(3);
  first->SetActive(false);  // gone in mid-flight, as when it meets an enemy shot
  f.bow->arrowCount = 3;
  f.Shoot({0, 1});  // the arrow nocked after the first
  ASSERT_EQ(f.bow->arrow.get(), first) << "the first free arrow of the pool is nocked again";
  f.bow->arrowCount = 3;
  f.bow->WhenMouseDown({0, 0});
  f.bow->WhenMouse({-6, 0});
  f.bow->WhenMouse({-6, 0});
  f.bow->WhenMouseUp();
  f.h.step();
  const Vec2 v = first->GetComponent<engine::Rigidbody2D>()->velocity();
  EXPECT_NEAR(v.x, 90 * kShotSpeedPerPower, 1e-3);
  EXPECT_NEAR(v.y, kBattleGravity.y * kBattlePhysicsStep, 1e-3);
}

}  // namespace
