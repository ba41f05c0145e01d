// The enemies' shot: what it bursts on, its life, and a reused shot's fresh start.
#include "game/battle/enemies/enemy_shot.hpp"

#include <cmath>

#include "enemy_fixture.hpp"

namespace {

using namespace enemy_test;

// Drives pooled enemy shots through contact, burst, lifetime and reuse. Fly takes a shot from the
// battle's pool, places and activates it, then sets its velocity, and most tests either call the
// shot's contact or burst method directly or let the harness clock run. The last test goes through
// a spawned enemy's DistanceAttack instead, to check the aim together with the flight.
class Shots : public ::testing::Test {
 protected:
  // Activation comes before the velocity, so nothing that runs on activation can overwrite the
  // velocity the caller asked for.
  EnemyShot* Fly(Vec2 at, Vec2 v) {
    GameObject* go = b.pool->GetPooledObject(FSM_Enemy::kShotKey);
    go->transform()->SetPosition({at.x, at.y, 0});
    go->SetActive(true);
    auto* s = go->GetComponent<EnemyShot>();
    s->myRb->SetVelocity(v);
    return s;
  }
  static GameObject* Thing(const char* tag) {
    GameObject* go = GameObject::Create(tag);
    go->tag = tag;
    go->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    return go;
  }
  Battle b;
};

TEST_F(Shots, ItBurstsOnWhatItMayHitAndPassesEverythingElse) {
  const struct {
    const char* tag;
    bool bursts;
  } cases[] = {{"Player", true},   {"Ally", true},   {"Wall", true},       {"Arrow", true},    {"IceWall", true},
               {"AllyShot", true}, {"Enemy", false}, {"EnemyShot", false}, {"Untagged", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EnemyShot* s = Fly({50, 50}, {0, 0});
    GameObject* other = Thing(c.tag);
    s->OnTriggerEnter2D(other->GetComponent<engine::Collider2D>());
    EXPECT_EQ(s->gameObject()->activeSelf(), !c.bursts);
    // Puts a shot that passed through back in the pool; for one that burst this changes nothing.
    s->gameObject()->SetActive(false);
    engine::Destroy(other);
  }
}

TEST_F(Shots, WithNoBurstEffectFreeItStillStopsAndHides) {
  // Empties the pool of burst effects. Growth has to be off first, as the loop ends only when the
  // pool returns null.
  for (auto& item : b.pool->itemsToPool)
    if (item.key == EnemyShot::kBurstKey) item.willGrow = false;
  while (GameObject* fx = b.pool->GetPooledObject(EnemyShot::kBurstKey)) fx->SetActive(true);
  EnemyShot* s = Fly({50, 50}, {-10, 0});
  s->ExplosionFuc();
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_FALSE(s->MyCol->enabled());
}

TEST_F(Shots, ItGoesBackToItsPoolFourSecondsAfterItFlew) {
  EnemyShot* s = Fly({50, 50}, {0, 0});
  // Brackets the end of the life: still active 0.1 s before it, hidden 0.1 s after.
  b.h.seconds(EnemyShot::kLifeSeconds - 0.1);
  EXPECT_TRUE(s->gameObject()->activeSelf());
  b.h.seconds(0.2);
  EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(Shots, AReusedShotStartsAtRestWithItsTemplatesBody) {
  EnemyShot* s = Fly({50, 50}, {-10, 3});
  s->myRb->SetGravityScale(0.5f);  // a lob changes the body
  s->myRb->SetMass(0.5f);
  b.h.step(2);
  s->gameObject()->SetActive(false);
  GameObject* again = b.pool->GetPooledObject(FSM_Enemy::kShotKey);
  // The pool has to hand back the same object, otherwise the checks on s would read a shot that
  // was never reactivated.
  ASSERT_EQ(again, s->gameObject());
  again->SetActive(true);
  EXPECT_EQ(s->myRb->velocity(), Vec2(0, 0));
  EXPECT_EQ(s->myRb->gravityScale(), 0);
  EXPECT_EQ(s->myRb->mass(), 1);
}

TEST_F(Shots, AZeroLengthAimGivesAShotAtRestNotANumberlessOne) {
  const Vec3 d = FSM_Enemy::SetDestinationVector({3, 4}, {3, 4});
  EXPECT_EQ(d, Vec3(0, 0, 0));
  // A 3-4-5 triangle: the length is 5, so the unit vector is 3/5 and 4/5.
  const Vec3 u = FSM_Enemy::SetDestinationVector({0, 0}, {3, 4});
  EXPECT_NEAR(u.x, 0.6f, 1e-6);
  EXPECT_NEAR(u.y, 0.8f, 1e-6);

  // An archer standing just where the shot appears: the aim has no length.
  FSM_Enemy* e = b.Spawn(kGoblinArcher, 0);
  b.h.step(2);
  const Vec3 at = e->transform()->position();
  // Cancels the two rises, so that the point aimed at coincides with the point the shot leaves
  // from.
  b.archer->transform()->SetPosition({at.x, at.y + FSM_Enemy::kShotRise - FSM_Enemy::kAimRise, 0});
  e->AttackTarget = b.archer->gameObject();
  e->DistanceAttack();
  b.h.step(2);
  for (const auto& hnd : b.pool->pooledObjects)
    if (auto* s = hnd.get() ? hnd->GetComponent<EnemyShot>() : nullptr) {
      // Dividing by a zero length would give NaN, which the steps would carry from the velocity
      // into the position.
      EXPECT_TRUE(std::isfinite(s->myRb->velocity().x));
      EXPECT_TRUE(std::isfinite(s->transform()->position().x));
    }
}

}  // namespace
