// One judgement per projectile and enemy life, whichever collider the projectile touches first and
// however its contacts arrive.
#include "enemy_fixture.hpp"

namespace {

using namespace enemy_test;

constexpr int64_t kToughHp = 100000;

class Serials : public ::testing::Test {
 protected:
  FSM_Enemy* Tough(float x) {
    FSM_Enemy* f = b.Spawn(kSlime, x, ElementType::Earth);
    Battle::Unit(f)->Stat.Hp_max = Battle::Unit(f)->Stat.Hp_cur = kToughHp;
    return f;
  }
  static int64_t Lost(FSM_Enemy* f) { return kToughHp - Battle::Unit(f)->Stat.Hp_cur; }
  // An arrow that would fly on through any number of enemies.
  ArrowStat* Piercing(int serial, Vec2 at) {
    ArrowStat* a = b.Arrow(at, serial, 100);
    a->TriggerShot = true;
    a->count = 10;
    return a;
  }
  Battle b;
  Rolls rolls;  // no criticals
};

TEST_F(Serials, BodyThenHeadIsOneBodyHitAndHeadThenBodyOneHeadHit) {
  FSM_Enemy* f = Tough(0);
  ArrowStat* a = Piercing(1, Battle::BodyPoint(f));
  Battle::Body(f)->OnTriggerEnter2D(Battle::Col(a));
  Battle::Head(f)->OnTriggerEnter2D(Battle::Col(a));
  EXPECT_EQ(Lost(f), 100) << "no x3";
  EXPECT_EQ(b.db->KillShotCount, 0);

  ArrowStat* c = Piercing(2, Battle::HeadPoint(f));
  Battle::Head(f)->OnTriggerEnter2D(Battle::Col(c));
  Battle::Body(f)->OnTriggerEnter2D(Battle::Col(c));
  EXPECT_EQ(Lost(f), 100 + 300);
  EXPECT_EQ(c->count, 9) << "one enemy, one share of the budget";
}

TEST_F(Serials, TwoArrowsCrossingOneEnemyAreEachJudgedOnce) {
  FSM_Enemy* f = Tough(0);
  ArrowStat* a = Piercing(1, Battle::HeadPoint(f));
  ArrowStat* c = Piercing(2, Battle::BodyPoint(f));
  Battle::Head(f)->OnTriggerEnter2D(Battle::Col(a));  // A: head
  Battle::Body(f)->OnTriggerEnter2D(Battle::Col(c));  // B: body
  Battle::Body(f)->OnTriggerEnter2D(Battle::Col(a));  // A again, on the body
  Battle::Head(f)->OnTriggerEnter2D(Battle::Col(c));  // B again, on the head
  EXPECT_EQ(Lost(f), 300 + 100);
}

TEST_F(Serials, TheBowsAndThePetsSerialsAreTheirOwnAndANewLifeForgetsThem) {
  FSM_Enemy* f = Tough(0);
  auto* pet = Projectile<PetArrow>("AssistantArrow", Battle::BodyPoint(f));
  pet->ArrowNumber = -1;
  pet->ArrowDamage = 10;
  pet->count = 5;
  pet->TriggerShot = true;
  Battle::Body(f)->OnTriggerEnter2D(Battle::Col(Piercing(1, Battle::BodyPoint(f))));
  Battle::Body(f)->OnTriggerEnter2D(ColOf(pet));
  EXPECT_EQ(Lost(f), 110);

  // Back to the pool and out again: the same serial is a new arrow for the new life.
  GameObject* go = f->gameObject();
  go->SetActive(false);
  FSM_Enemy* again = Tough(0);
  ASSERT_EQ(again->gameObject(), go);
  Battle::Body(again)->OnTriggerEnter2D(Battle::Col(Piercing(1, Battle::BodyPoint(again))));
  EXPECT_EQ(Lost(again), 100);
}

TEST_F(Serials, AnArrowTouchingHeadAndBodyInOneStepIsJudgedOnceByTheBody) {
  FSM_Enemy* f = Tough(0);
  // Where the head's circle meets the body's box.
  const Vec2 seam{Battle::BodyPoint(f).x, f->MyBodyCol->bounds().max().y};
  ArrowStat* a = Piercing(1, seam);
  auto* contacts = a->gameObject()->AddComponent<ContactCounter>();
  Battle::Col(a)->SetEnabled(true);
  b.h.step(2);
  ASSERT_EQ(contacts->enters, 2);
  ASSERT_EQ(contacts->frames[0], contacts->frames[1]) << "both contacts in one step";
  EXPECT_EQ(Lost(f), 100);
  EXPECT_EQ(a->count, 9);
}

TEST_F(Serials, AnAllyShotTouchingHeadAndBodyInOneStepIsJudgedOnceAndARearmedOneAgain) {
  FSM_Enemy* f = Tough(0);
  const Vec2 seam{Battle::BodyPoint(f).x, f->MyBodyCol->bounds().max().y};
  auto* shot = Projectile<AllyShotStub>("AllyShot", seam, true);
  shot->Arm(40, ElementType::Earth);
  auto* contacts = shot->gameObject()->AddComponent<ContactCounter>();
  b.h.step(2);
  ASSERT_EQ(contacts->enters, 2);
  ASSERT_EQ(contacts->frames[0], contacts->frames[1]) << "both contacts in one step";
  EXPECT_EQ(Lost(f), 40);
  EXPECT_EQ(shot->bursts, 1);

  shot->Arm(40, ElementType::Earth);  // the shooter fires the pooled shot again
  ColOf(shot)->SetEnabled(false);
  ColOf(shot)->SetEnabled(true);
  b.h.step(2);
  EXPECT_EQ(Lost(f), 80);
  EXPECT_EQ(shot->bursts, 2);
}

}  // namespace
