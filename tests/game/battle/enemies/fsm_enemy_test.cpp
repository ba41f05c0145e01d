// The enemy's search, walk and blows, knockback and freeze, on the real clock at 60 frames a second
// with the blows landing on the attack clip's event.
#include <cmath>

#include "enemy_fixture.hpp"
#include "game/battle/enemies/enemy_shot.hpp"

namespace {

using namespace enemy_test;

// Runs spawned enemies against the archer or an ally on the harness clock and reads back state,
// velocity and Hp. Most tests step a few frames first, so that the enemy's own search sets its
// target, distance and state, and then call Fight_Attack, KnockbackFunc or the unit's IceState
// directly. The two tests that time blows and shots leave the attack to the animation clip.
// IceState is a method on the unit but a flag on the enemy, and the freeze tests use both.
class Fsm : public ::testing::Test {
 protected:
  // Seconds until `cond` holds, stepping frame by frame (negative: not within `limit`).
  double Until(const std::function<bool()>& cond, double limit = 5) {
    // The limit becomes a number of frames, with one more for the fraction the cast drops: the
    // default 5 s gives 301. The result is a difference of world times, so it is only as fine as
    // one frame, which is why callers allow about two frames of error.
    const double start = b.h.world().time();
    if (!b.h.stepUntil(cond, static_cast<int>(limit * 60) + 1)) return -1;
    return b.h.world().time() - start;
  }
  Battle b;
  Rolls rolls;
};

TEST_F(Fsm, ItWaitsWithNobodyOnTheRayWalksToATargetAndAttacksInReach) {
  // With his collider off the archer still stands there, but the search ray has nothing to meet.
  b.archer->myCol->SetEnabled(false);
  FSM_Enemy* e = b.Spawn(kSlime, 0);
  b.h.step(3);
  EXPECT_EQ(e->state, CharacterState::Idle);
  EXPECT_FALSE(e->AttackTarget);

  b.archer->myCol->SetEnabled(true);
  b.h.step(3);
  EXPECT_EQ(e->state, CharacterState::Move);
  EXPECT_EQ(e->AttackTarget.get(), b.archer->gameObject());
  // 1.8 x 0.7 is 1.26 units a second, negative because the archer is to the left.
  EXPECT_NEAR(e->myRb->velocity().x, -1.8f * 0.7f, 1e-4) << "stage 1 walks at 0.7 of the table speed";

  const double t = Until([&] { return e->state == CharacterState::Attack; }, 20);
  ASSERT_GT(t, 0);
  EXPECT_LE(e->distance, e->AttackDistance);
  // At 1.26 units a second a frame covers about 0.02 units, so 0.1 leaves room for some five
  // frames of walking past the edge of its reach.
  EXPECT_GT(e->distance, e->AttackDistance - 0.1f) << "it stops as soon as it is in reach";
  b.h.step(2);
  EXPECT_EQ(e->myRb->velocity().x, 0);
}

TEST_F(Fsm, AMeleeBlowLandsOnTheClipsEventOnceASecond) {
  FSM_Enemy* e = b.Spawn(kSlime, kArcherAt + 2);
  const int64_t hp = b.archer->Stat.Hp_cur;
  ASSERT_GT(e->AttackDmg, 0);
  std::vector<double> blows;
  int64_t last = hp;
  const double start = b.h.world().time();
  // 190 frames are about 3.17 s: the third blow is due near 2.63 s and a fourth not before 3.63 s,
  // so exactly three fit.
  for (int f = 0; f < 60 * 3 + 10; ++f) {
    b.h.step();
    if (b.archer->Stat.Hp_cur != last) {
      blows.push_back(b.h.world().time() - start);
      // Compares each drop with a single blow, so two blows landing in one frame would fail here.
      EXPECT_EQ(last - b.archer->Stat.Hp_cur, e->AttackDmg);
      last = b.archer->Stat.Hp_cur;
    }
  }
  // Into Attack on the first frame, the clip starts on the animator's next update and its event
  // fires 0.6 s in, then once a loop.
  ASSERT_EQ(blows.size(), 3u);
  // 0.6 s plus two frames is about 0.633 s, and the tolerance is a frame and a half.
  EXPECT_NEAR(blows[0], 0.6 + 2.0 / 60, 1.5 / 60);
  EXPECT_NEAR(blows[1] - blows[0], 1.0, 1.5 / 60);
  EXPECT_NEAR(blows[2] - blows[1], 1.0, 1.5 / 60);
  EXPECT_EQ(e->state, CharacterState::Attack) << "a blow on the archer keeps the enemy attacking";
}

TEST_F(Fsm, ARangedEnemyThrowsOneAimedShotPerLoopAndNeverStrikes) {
  FSM_Enemy* e = b.Spawn(kGoblinArcher, kArcherAt + 20);
  // The premise of the test: this kind's reach has to be above the ranged threshold.
  ASSERT_GT(e->AttackDistance, FSM_Enemy::kRangedDistance);
  std::vector<EnemyShot*> shots;
  for (int f = 0; f < 60 * 2 + 20 && shots.size() < 2; ++f) {
    b.h.step();
    // Shots are found by scanning the whole pool for active ones. Each is recorded once by its
    // address, so a shot seen on many frames still counts as one.
    for (const auto& hnd : b.pool->pooledObjects) {
      GameObject* go = hnd.get();
      auto* s = go ? go->GetComponent<EnemyShot>() : nullptr;
      if (s && go->activeInHierarchy() && std::find(shots.begin(), shots.end(), s) == shots.end()) shots.push_back(s);
    }
    // The flight is checked only while the first shot is the only one recorded, and frames where
    // it is at rest are skipped because a zero velocity has no direction.
    if (shots.size() == 1 && shots[0]->myRb->velocity().magnitude() > 0) {
      const Vec3 from = shots[0]->transform()->position();
      // The direction is taken from where the shot is now, not from where it started; on a
      // straight flight both agree, so the check can repeat every frame. A dot product of unit
      // vectors within 0.01 of 1 allows about 8 degrees.
      const Vec2 dir = (Vec2{kArcherAt, kArcherY + FSM_Enemy::kAimRise} - Vec2(from)).normalized();
      const Vec2 v = shots[0]->myRb->velocity();
      EXPECT_NEAR(v.magnitude(), FSM_Enemy::kShotSpeed, 1e-3);
      EXPECT_NEAR(Vec2::Dot(v.normalized(), dir), 1, 1e-2) << "towards the archer, a unit above his feet";
      EXPECT_EQ(shots[0]->Dmg, e->AttackDmg);
    }
  }
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(e->state, CharacterState::Attack);
}

TEST_F(Fsm, ABlowOutOfReachOrFromADeadEnemyDealsNothing) {
  FSM_Enemy* e = b.Spawn(kSlime, kArcherAt + 2);
  b.h.step(2);
  ASSERT_EQ(e->state, CharacterState::Attack);
  const int64_t hp = b.archer->Stat.Hp_cur;
  // Written by hand with no step before the blow, since the next search would measure the distance
  // again.
  e->distance = 10;  // the archer stepped away since the last search
  e->Fight_Attack();
  EXPECT_EQ(b.archer->Stat.Hp_cur, hp);
  EXPECT_EQ(e->state, CharacterState::Idle);

  // Two frames let the search replace the 10 written above, so that the refusal below comes from
  // the empty Hp and not from the reach.
  b.h.step(2);
  Battle::Unit(e)->Stat.Hp_cur = 0;
  e->Fight_Attack();
  EXPECT_EQ(b.archer->Stat.Hp_cur, hp);
}

TEST_F(Fsm, AProtectedArcherTakesNoBlowAndTheNoticeIsInTheCurrentLanguage) {
  FSM_Enemy* e = b.Spawn(kSlime, kArcherAt + 2);
  b.h.step(2);
  const int64_t hp = b.archer->Stat.Hp_cur;
  b.archer->Undead = true;
  e->Fight_Attack();
  EXPECT_EQ(b.archer->Stat.Hp_cur, hp);
  bool shown = false;
  // The notice is a pooled floating text, so the pool is searched for an active one with the
  // translated string; empty handles and objects without a text are passed over.
  for (const auto& hnd : b.pool->pooledObjects)
    if (GameObject* go = hnd.get(); go && go->activeInHierarchy())
      if (auto* ft = go->GetComponent<FloatingText>(); ft && ft->text && ft->text->text == b.db->TranslateFunc(10134))
        shown = true;
  EXPECT_TRUE(shown);
  EXPECT_EQ(b.db->TranslateFunc(10134), "Invincible");
}

TEST_F(Fsm, TheBlowThatEmptiesTheArchersHpLosesTheBattleAndCountsOneDeath) {
  FSM_Enemy* e = b.Spawn(kSlime, kArcherAt + 2);
  b.h.step(2);
  // Leaves exactly one blow's worth of Hp, so this blow brings it to zero and not below.
  b.archer->Stat.Hp_cur = e->AttackDmg;
  const int deaths = b.db->DeadCount;
  e->Fight_Attack();
  EXPECT_EQ(b.battle->state, BattleState::Lose);
  EXPECT_EQ(b.db->DeadCount, deaths + 1);
  // The battle is already lost here, so a repeated blow must not raise the saved death count
  // again.
  e->Fight_Attack();  // another blow on the fallen archer
  EXPECT_EQ(b.db->DeadCount, deaths + 1);
}

TEST_F(Fsm, AnAllyIsStruckWithTheEnemysElementAndTheEnemyTurnsToIdle) {
  // Notes the damage it is handed before applying it, so the test can check the amount and the
  // number of blows apart from the Hp.
  class Ally : public Character, public AllyBlowTarget {
   public:
    std::vector<int64_t> blows;
    void Fight_Hit(int64_t damage) override {
      blows.push_back(damage);
      GetDamage(damage);
    }
  };
  GameObject* go = GameObject::Create("Ally");
  go->tag = "Ally";
  go->layer = engine::LayerMask::NameToLayer("Player");
  go->transform()->SetPosition({-4, kArcherY, 0});
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  // The box reaches from the feet to 3 units above them, two units to the left of where the enemy
  // spawns.
  box->SetIsTrigger(true);
  box->SetOffset({0, 1.5f});
  box->SetSize({1, 3});
  auto* ally = go->AddComponent<Ally>();
  ally->Stat.Hp_max = ally->Stat.Hp_cur = 1000;
  ally->Stat.elementType = ElementType::None;

  FSM_Enemy* e = b.Spawn(kSlime, -2, ElementType::Wind);
  b.h.step(2);
  ASSERT_EQ(e->AttackTarget.get(), go);
  ASSERT_EQ(e->state, CharacterState::Attack);
  e->Fight_Attack();
  ASSERT_EQ(ally->blows.size(), 1u);
  EXPECT_EQ(ally->blows[0], 2 * e->AttackDmg) << "a Wind enemy strikes a None ally twice as hard";
  EXPECT_EQ(e->state, CharacterState::Idle);
}

TEST_F(Fsm, AKnockbackPushesToTheRightAndGivesWayToIdleAfterItsTime) {
  FSM_Enemy* e = b.Spawn(kSlime, 0);
  b.h.step(2);
  const float x0 = e->transform()->position().x;
  // Power 2 should move it about 4 units; the bounds of 1.5 and 8 check the direction and rough
  // size only.
  e->KnockbackFunc(2);
  EXPECT_EQ(e->state, CharacterState::KnockBack);
  const double t = Until([&] { return e->state != CharacterState::KnockBack; });
  EXPECT_NEAR(t, FSM_Enemy::kKnockbackSeconds, 2.0 / 60);
  EXPECT_GT(e->transform()->position().x - x0, 1.5f) << "pushed back about two units a unit of power";
  EXPECT_LT(e->transform()->position().x - x0, 8.0f);
}

TEST_F(Fsm, AFreezeHoldsTheEnemyRefusesKnockbackAndARepeatRestartsItsTime) {
  FSM_Enemy* e = b.Spawn(kSlime, 0);
  b.h.step(2);
  Battle::Unit(e)->IceState(1.2f);
  EXPECT_EQ(e->state, CharacterState::Stop);
  EXPECT_TRUE(e->IceState);
  ASSERT_TRUE(e->IceStatus);
  EXPECT_TRUE(e->IceStatus->activeSelf());
  // Half of the first freeze has passed. If the second hit did not restart the time, the wait
  // measured below would be about 0.6 s instead of 1.2 s.
  b.h.seconds(0.6);
  e->KnockbackFunc(5);
  EXPECT_EQ(e->state, CharacterState::Stop) << "no knockback while frozen";
  EXPECT_EQ(e->myRb->velocity().x, 0);

  Battle::Unit(e)->IceState(1.2f);  // a second Ice hit
  const double t = Until([&] { return !e->IceState; });
  EXPECT_NEAR(t, 1.2, 2.0 / 60) << "the full time again";
  EXPECT_FALSE(e->IceStatus->activeSelf());
  b.h.step(2);
  e->KnockbackFunc(2);
  EXPECT_EQ(e->state, CharacterState::KnockBack) << "after the freeze a knockback applies";
}

TEST_F(Fsm, AFreezeDuringAKnockbackEndsItWithoutItsIdle) {
  FSM_Enemy* e = b.Spawn(kSlime, 0);
  b.h.step(2);
  e->KnockbackFunc(2);
  b.h.seconds(0.2);
  Battle::Unit(e)->IceState(2);
  // The 2 s freeze still has 1.2 s to run at this point, so any state but Stop would come from the
  // knockback's own ending.
  b.h.seconds(0.8);  // past the knockback's end
  EXPECT_EQ(e->state, CharacterState::Stop);
  EXPECT_EQ(e->myRb->velocity().x, 0);
}

}  // namespace
