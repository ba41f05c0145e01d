// The arrow in flight and what its receivers read: the damage arithmetic, the penetration budget,
// the first contact and the streak, stopping and vanishing, and arrows that meet nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/random.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/archer/field_fixture.hpp"
#include "game/scenes/templates/plain_target.hpp"

namespace {

using namespace field_test;
using engine::GameObject;

// One row of the damage arithmetic: sum x (1 + skin / 100) x roll, cut to a whole number, then
// raised by the buff percentage.
struct DamageCase {
  const char* name;
  int64_t sum;
  int32_t skin;
  float roll;
  int32_t buff;  // percent, 0: no advert buff
  int64_t expect;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class ShotDamage : public testing::TestWithParam<DamageCase> {};

// Precision is part of the contract in both directions. 100 x 0.95f rounds to exactly 95 in single
// precision, but the same product formed in double is 94.9999988 and would truncate to 94.
TEST_P(ShotDamage, SinglePrecisionTruncated) {
  const DamageCase& c = GetParam();
  int64_t d = ArrowStat::ShotDamage(c.sum, c.skin, c.roll);
  // The buff works on damage that is already truncated: 200 with skin 10 becomes 220, and 100
  // percent more makes 440.
  if (c.buff) d = ArrowStat::BuffedDamage(d, c.buff);
  EXPECT_EQ(d, c.expect);
}

INSTANTIATE_TEST_SUITE_P(Table, ShotDamage,
                         testing::Values(DamageCase{"skin_10", 200, 10, 1, 0, 220},
                                         DamageCase{"advert_doubles", 200, 10, 1, 100, 440},
                                         // 100 x 1.05f is 104.99999 in single precision
                                         DamageCase{"skin_5_truncates", 100, 5, 1, 0, 104},
                                         DamageCase{"low_roll", 100, 0, 0.95f, 0, 95},
                                         DamageCase{"no_bonus", 37, 0, 1, 0, 37}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SetArrow, TakesTheBlackboardAndRollsPenetration) {
  Field f;
  // Pins the damage roll to 1 so the expected value is exact. The source is shared by the whole
  // program, so it is put back at the end of the test.
  engine::Random::SetFloatSource([](float, float) { return 1.0f; });
  Arrow a;
  a.ArrowAtk = 100;
  f.db->Atk = 50;
  f.db->BowDmg = 50;
  f.db->Skin_TotalWraithPower = 10;
  f.db->AD_inGameAtk = true;
  f.db->AD_AtkUP_Percent = 100;
  auto* stat = f.bow->arrow->GetComponent<ArrowStat>();
  stat->setArrow(a, 7);
  // 100 from the arrow, 50 from Atk and 50 from BowDmg make 200; the skin bonus of 10 percent
  // gives 220 and the advert doubles it.
  EXPECT_EQ(stat->ArrowDamage, 440);
  EXPECT_EQ(stat->ArrowNumber, 7);
  EXPECT_EQ(stat->myElementType, f.db->BowData->elementType);
  EXPECT_FALSE(stat->TriggerShot);

  a.specialPower = SpecialPower::Penetrate;
  a.SpecialDegree = 2.7f;
  a.ActivePercent = 100;
  stat->setArrow(a, 8);
  EXPECT_TRUE(stat->TriggerShot);
  // The degree 2.7 is truncated to a budget of 2. Both counters start equal, and tmpCount is the
  // one spent on enemies in flight.
  EXPECT_EQ(stat->count, 2);
  EXPECT_EQ(stat->tmpCount, 2);
  // Setting the same arrow again with no chance to trigger must clear the earlier budget, because
  // pooled arrows are reused.
  a.ActivePercent = 0;
  stat->setArrow(a, 9);
  EXPECT_FALSE(stat->TriggerShot);
  EXPECT_EQ(stat->count, 0);
  engine::Random::SetFloatSource({});
}

// ---- contacts, delivered by hand to an arrow in flight

GameObject* Collider(const char* name, const char* tag, engine::Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  // The tag decides how the arrow reacts: these tests use Enemy, EnemyShot and Wall.
  go->tag = tag;
  go->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  return go;
}

// An enemy with its two judging colliders.
struct FakeEnemy {
  // Both colliders hang under this root, so touching the head and the body counts as meeting one
  // enemy.
  GameObject* root;
  engine::Collider2D* head;
  engine::Collider2D* body;
};
FakeEnemy MakeEnemy(Vec3 at) {
  GameObject* root = GameObject::Create("Enemy");
  root->transform()->SetPosition(at);
  root->AddComponent<Character>();
  // Head and body are built alike, with the same tag and shape; the child's name is what marks the
  // head.
  return {root, Collider("HeadCol", "Enemy", root->transform())->GetComponent<engine::Collider2D>(),
          Collider("BodyCol", "Enemy", root->transform())->GetComponent<engine::Collider2D>()};
}

// Launches the nocked arrow and returns its ArrowStat, so a test can hand it contacts in the order
// it wants.
ArrowStat* Fly(Field& f, bool penetrating = false, int degree = 0) {
  f.bow->arrowCount = 3;
  // Taken before the shot, because afterwards the bow may already hold the next arrow.
  GameObject* go = f.bow->arrow.get();
  auto* stat = go->GetComponent<ArrowStat>();
  f.Shoot({0, 6});  // straight up, far from everything
  if (penetrating) {
    // The budget is written after the launch, which replaces whatever setArrow rolled for this
    // arrow.
    stat->count = stat->tmpCount = degree;
    stat->TriggerShot = true;
  }
  return stat;
}

engine::Collider2D* Col(GameObject* go) { return go->GetComponent<engine::Collider2D>(); }

TEST(ArrowContacts, AFirstContactOffTheHeadBreaksTheStreakEvenIfAHeadFollows) {
  Field f;
  f.bow->KillshotCountFactor = 3;
  FakeEnemy e = MakeEnemy({120, 0, 0});
  ArrowStat* a = Fly(f);
  a->OnTriggerEnter2D(e.body);
  // The arrow has no budget and stopped in the body, so this second contact is neither recorded
  // nor able to restore the streak.
  a->OnTriggerEnter2D(e.head);
  EXPECT_EQ(f.bow->KillshotCountFactor, 0);
  ASSERT_EQ(a->colliders.size(), 1u);
  EXPECT_EQ(a->colliders.front().get(), e.body);
  EXPECT_TRUE(a->stopped());
}

TEST(ArrowContacts, AHeadFirstKeepsTheStreakAndStops) {
  Field f;
  f.bow->KillshotCountFactor = 3;
  FakeEnemy e = MakeEnemy({120, 0, 0});
  ArrowStat* a = Fly(f);
  a->OnTriggerEnter2D(e.head);
  EXPECT_EQ(f.bow->KillshotCountFactor, 3);
  EXPECT_TRUE(a->stopped());
  // A budget of 0 less one enemy gives -1, the value of an arrow that has stopped.
  EXPECT_EQ(a->tmpCount, -1);
  // With its collider off, a stopped arrow can meet nothing more while it is still visible.
  EXPECT_FALSE(Col(a->gameObject())->enabled());
}

TEST(ArrowContacts, AnEnemyShotFirstBreaksNothingAndTheArrowVanishes) {
  Field f;
  f.bow->KillshotCountFactor = 3;
  ArrowStat* a = Fly(f);
  // An enemy shot is no miss: the streak stays at 3, and the arrow goes back to the pool at once
  // instead of sticking for a while.
  a->OnTriggerEnter2D(Col(Collider("Shot", "EnemyShot")));
  EXPECT_EQ(f.bow->KillshotCountFactor, 3);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->count, 0);
}

TEST(ArrowContacts, AWallStopsTheArrowWhichGoesBackTwoSecondsLater) {
  for (bool volley : {false, true}) {
    Field f;
    f.bow->KillshotCountFactor = 2;
    ArrowStat* a = Fly(f);
    a->ElectronicShot = volley;
    // Read before the contact, since the thunder strike must appear at the x where the arrow hit,
    // but at the fixed height of -4.
    const Vec3 at = a->transform()->position();
    a->OnTriggerEnter2D(Col(Collider("Ground", "Wall")));
    EXPECT_TRUE(a->stopped());
    EXPECT_TRUE(a->GetComponent<engine::Rigidbody2D>()->isKinematic());
    EXPECT_EQ(f.bow->KillshotCountFactor, volley ? 2 : 0) << "volley arrows never break the streak";
    bool strike = false;
    for (const auto& hnd : f.b.pool->pooledObjects) {
      GameObject* go = hnd.get();
      if (go && go->name == "ThunderStrike" && go->activeSelf()) {
        strike = true;
        EXPECT_FLOAT_EQ(go->transform()->position().y, -4);
        EXPECT_FLOAT_EQ(go->transform()->position().x, at.x);
      }
    }
    EXPECT_EQ(strike, volley);
    // 1.9 s and then 0.2 s more bracket the two seconds from both sides.
    f.h.seconds(1.9);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    f.h.seconds(0.2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
  }
}

TEST(ArrowPenetration, TheBudgetIsSpentOncePerEnemyEvenWithTheEffectPoolEmpty) {
  for (bool effects : {true, false}) {
    Field f;
    if (!effects) {
      // Growth has to be switched off before the draining loop below, or the pool would keep
      // making new effects and the loop would not end.
      for (auto& item : f.b.pool->itemsToPool)
        if (item.key == ArrowStat::kHitEffectKey) item.willGrow = false;
      while (GameObject* fx = f.b.pool->GetPooledObject(ArrowStat::kHitEffectKey)) fx->SetActive(true);
    }
    ArrowStat* a = Fly(f, true, 2);
    FakeEnemy enemies[] = {MakeEnemy({110, 0, 0}), MakeEnemy({112, 0, 0}), MakeEnemy({114, 0, 0})};
    for (int i = 0; i < 2; ++i) {
      a->OnTriggerEnter2D(enemies[i].body);
      // The head of an enemy already hit through its body costs nothing: tmpCount goes 2, 1, 0
      // over two enemies and four contacts.
      a->OnTriggerEnter2D(enemies[i].head);
      EXPECT_FALSE(a->stopped()) << "flies on through enemy " << i << (effects ? "" : " (no effects)");
      EXPECT_EQ(a->tmpCount, 1 - i);
    }
    a->OnTriggerEnter2D(enemies[2].head);
    EXPECT_TRUE(a->stopped()) << "stops in the third";
    EXPECT_EQ(a->tmpCount, -1);
  }
}

TEST(ArrowFlight, TurnsAlongItsVelocity) {
  Field f;
  ArrowStat* a = Fly(f);
  f.h.step(2);  // the shot's force has acted
  auto* rb = a->GetComponent<engine::Rigidbody2D>();
  // Without gravity the velocity set below keeps its direction through the step.
  rb->SetGravityScale(0);
  struct Case {
    Vec2 v;
    float angle;
  };
  // The arrow image points 45 degrees up at rotation 0, so the rotation is the velocity's angle
  // minus 45: straight down is -90 - 45 = -135, and left is 180 - 45 = 135.
  for (Case c : {Case{{1, 1}, 0}, Case{{1, 0}, -45}, Case{{0, -1}, -135}, Case{{-1, 0}, 135}}) {
    rb->SetVelocity(c.v);
    f.h.step();
    // The remainder folds whole turns away, so 225 and -135 count as the same rotation.
    EXPECT_NEAR(std::remainder(a->transform()->rotation() - c.angle, 360.0f), 0, 1e-3) << c.v.x << "," << c.v.y;
  }
}

TEST(ArrowFlight, AnArrowThatMeetsNothingGoesBack) {
  {
    Field f;  // hanging in the air: back after its lifetime
    ArrowStat* a = Fly(f);
    f.h.step(2);  // the shot's force has acted
    auto* rb = a->GetComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    f.h.seconds(ArrowStat::kMaxFlightSeconds - 0.1);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    f.h.seconds(0.2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
  }
  {
    Field f;  // no ground: back once it falls out of the field
    f.b.field->transform()->Find("Ground")->gameObject()->SetActive(false);
    ArrowStat* a = Fly(f);
    ASSERT_TRUE(f.h.stepUntil([&] { return !a->gameObject()->activeSelf(); }, 600));
    // The height shows that the fall ended the flight: the arrow went back only near or below the
    // lost line, not somewhere in the air.
    EXPECT_LT(a->transform()->position().y, ArrowStat::kDefaultLostBelowY + 2);
  }
}

// ---- the receivers' side, on a practice target

TEST(TargetJudge, OneJudgementPerSerialAndAKillshotOnlyWhenTheHeadCameFirst) {
  Field f;
  PlainTarget* t = f.b.targets.front();
  engine::Collider2D* head = t->transform()->Find("HeadCol")->gameObject()->GetComponent<engine::Collider2D>();
  engine::Collider2D* body = t->transform()->Find("BodyCol")->gameObject()->GetComponent<engine::Collider2D>();
  engine::Random::SetIntSource([](int, int hi) { return hi - 1; });  // criticals never succeed

  ArrowStat* a = Fly(f);
  a->OnTriggerEnter2D(body);
  t->Judge(a, false, body);
  // The serial was judged with the body, so the head adds no damage and no killshot; only one
  // ArrowDamage is missing from the full health.
  t->Judge(a, true, head);  // the same arrow on the board: not judged again
  EXPECT_EQ(t->Stat.Hp_cur, PlainTarget::kHp - a->ArrowDamage);
  EXPECT_EQ(f.bow->KillshotCountFactor, 0);
  EXPECT_EQ(a->count, -1);

  ArrowStat* b = Fly(f);
  // Read after the first arrow's damage, so the next check measures this arrow alone: a head hit
  // costs three times ArrowDamage.
  const int64_t hp = t->Stat.Hp_cur;
  t->Judge(b, true, head);  // the board first: no contact recorded yet counts as first
  b->OnTriggerEnter2D(head);
  EXPECT_EQ(t->Stat.Hp_cur, hp - 3 * b->ArrowDamage);
  EXPECT_EQ(f.bow->KillshotCountFactor, 1);
  EXPECT_EQ(b->transform()->parent(), head->transform()) << "it sticks in the board";

  ArrowStat* c = Fly(f);  // first touched another enemy's body
  FakeEnemy other = MakeEnemy({90, 0, 0});
  // A budget of 1 lets the arrow fly on through the other enemy, so it can still reach the board.
  c->count = c->tmpCount = 1;
  c->TriggerShot = true;
  c->OnTriggerEnter2D(other.body);
  // It does hit the head, but the first recorded contact is the other enemy's body, so the streak
  // of 1 from the previous arrow ends at 0.
  t->Judge(c, true, head);
  EXPECT_EQ(f.bow->KillshotCountFactor, 0) << "the streak broke at the first contact and the board counts no killshot";
  engine::Random::SetIntSource({});
}

}  // namespace
