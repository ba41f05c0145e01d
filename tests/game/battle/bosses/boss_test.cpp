// Boss battles on the real clock: the boss sets, the two warned drops, the victory once every boss
// is dead, an empty set, and each boss kind's pattern (the Ent and the orc, the rabbit, the harpy).
#include <algorithm>
#include <cmath>
#include <deque>

#include "game/battle/enemies/enemy_fixture.hpp"
#include "game/battle/bosses/boss_manager.hpp"
#include "game/battle/bosses/boss_patterns.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/object_pooler_boss.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/scenes/templates/boss.hpp"
#include "game/scenes/templates/wave_base.hpp"

namespace {

using namespace enemy_test;
using engine::Vec2;

// Where the manager stands. A boss spawns at this x plus the offset in its set, so the expected
// positions below are sums of the two.
constexpr float kManagerX = 12;

// Integer draws from a script, in order; the range's bottom once it runs out.
class ScriptedInts {
 public:
  // The source captures this, so the object must not be copied or moved while installed. It
  // answers integer draws from anywhere, not just a boss's choice of pattern, so build it right
  // before the call under test or another draw will use up the script.
  explicit ScriptedInts(std::deque<int> v = {}) : values_(std::move(v)) {
    engine::Random::SetIntSource([this](int lo, int hi) {
      if (values_.empty()) return lo;
      const int v = values_.front();
      values_.pop_front();
      // The range excludes hi. A scripted value outside it is used up all the same and gives the
      // bottom: a 5 in a range of 0 to 4 returns 0.
      return v < lo || v >= hi ? lo : v;
    });
  }
  // Clears the static source, which would otherwise call into a destroyed object.
  ~ScriptedInts() { engine::Random::SetIntSource({}); }
  void Push(int v) { values_.push_back(v); }

 private:
  std::deque<int> values_;
};

// A battle in boss mode with its pools, two warning markers and a manager that stays switched off
// until Start. The tests run it on the world's clock and read the results from active objects and
// states.
class Bosses : public ::testing::Test {
 protected:
  Bosses() {
    b.db->battleMode = BattleMode::Boss;
    b.archer->Undead = true;  // the tests watch the bosses, not the archer's health
    // Key 999 is the shot that the warned drops and the Ent use; the tests count drops by that
    // key.
    b.pool->AddItem({999, BaseShotTemplate, 6, true});
    AddBossBattlePoolItems(*b.pool);
    auto& world = b.h.world();
    world.BeginBuild();
    GameObject* poolObj = GameObject::Create("BossPool");
    bossPool = poolObj->AddComponent<ObjectPooler_Boss>();
    bossPool->pooledTrnasform = poolObj;
    AddBossPoolItems(*bossPool);
    world.EndBuild();
    GameObject* obj = GameObject::Create("BossManager", b.director->transform());
    obj->transform()->SetPosition({kManagerX, BossManager::kBossY, 0});
    mng = obj->AddComponent<BossManager>();
    for (int i = 0; i < 2; ++i) {
      // Bare objects are enough as markers: the tests read only their active flag and their
      // position.
      mng->WarningObj[i] = GameObject::Create(i == 0 ? "W0" : "W1");
      mng->WarningObj[i]->SetActive(false);
    }
    // Switched off so that no drop timer runs before a test has picked its boss.
    obj->SetActive(false);
  }

  // The number goes in first, because activating the manager spawns the set at once; the tests
  // read BossList straight after this call without a step.
  void Start(int bossNumber) {
    b.db->BossNumber = bossNumber;
    mng->gameObject()->SetActive(true);
  }

  // Seconds until `cond` holds (negative: not within `limit`).
  double Until(const std::function<bool()>& cond, double limit = 20) {
    const double start = b.h.world().time();
    // Since 0 is a valid answer when the condition already holds, callers compare with -1 to ask
    // whether it happened at all, and expect less than 0 when it must not happen. The limit is
    // turned into steps at 60 a second.
    if (!b.h.stepUntil(cond, static_cast<int>(limit * 60) + 1)) return -1;
    return b.h.world().time() - start;
  }

  static FSM_Enemy* Fsm(GameObject* boss) { return boss->GetComponent<FSM_Enemy>(); }
  // Gives the shown pool objects with this key in the pool's order, which need not be the order
  // they were fired in. Tests that compare positions sort them first.
  std::vector<GameObject*> Active(int key) {
    std::vector<GameObject*> out;
    for (const auto& h : b.pool->pooledObjects)
      if (h && h->activeInHierarchy())
        if (auto* n = h->GetComponent<PoolingNumber>(); n && n->number == key) out.push_back(h.get());
    return out;
  }

  Battle b;
  ObjectPooler_Boss* bossPool = nullptr;
  BossManager* mng = nullptr;
};

TEST_F(Bosses, EachBossNumberSpawnsItsSetWithTheStatsOfItsOwnRow) {
  using S = BossManager::Spawn;
  EXPECT_EQ(BossManager::BossSet(0), (std::vector<S>{{50, 0}}));
  constexpr float kApart = BossManager::kGroupSpacing;
  EXPECT_EQ(BossManager::BossSet(1), (std::vector<S>{{51, 0}, {52, kApart}}));
  constexpr float kMid = BossManager::kRabbitsMiddle, kRabbits = BossManager::kRabbitSpacing;
  EXPECT_EQ(BossManager::BossSet(2), (std::vector<S>{{53, kMid - kRabbits}, {54, kMid}, {55, kMid + kRabbits}}));
  // Single bosses follow the three rabbits, so their keys skip ahead: number 3 gives key 56 and
  // number 6 gives 59.
  for (int n = 3; n <= 6; ++n) EXPECT_EQ(BossManager::BossSet(n), (std::vector<S>{{50 + n + 3, 0}}));
  EXPECT_TRUE(BossManager::BossSet(7).empty());
  EXPECT_TRUE(BossManager::BossSet(-1).empty());

  Start(2);
  // An ASSERT, because the loop below indexes three entries.
  ASSERT_EQ(mng->BossList.size(), 3u);
  const float xs[] = {kManagerX + kMid - kRabbits, kManagerX + kMid, kManagerX + kMid + kRabbits};
  for (int i = 0; i < 3; ++i) {
    GameObject* boss = mng->BossList[i].get();
    EXPECT_EQ(boss->GetComponent<PoolingNumber>()->number, 53 + i);
    EXPECT_NEAR(boss->transform()->position().x, xs[i], 0.05f);
    auto* unit = boss->GetComponent<EnemyCharacter>();
    EXPECT_EQ(unit->Stat.Hp_max, 740) << "every rabbit has boss row 2's HP";
    EXPECT_EQ(unit->Stat.AttackDmg, 30);
    EXPECT_EQ(unit->Stat.elementType, ElementType::None);
    EXPECT_EQ(Fsm(boss)->type, CharacterType::Boss);
    EXPECT_NE(boss->GetComponent<Boss_Rabit>(), nullptr);
  }
  EXPECT_TRUE(mng->warningAttack);
  EXPECT_EQ(mng->warningshotDmg, 3) << "a tenth of the row's attack, truncated";
  EXPECT_EQ(b.director->EnemyList.size(), 3u);
}

TEST_F(Bosses, TheWarnedDropsFallWhereTheArcherStoodWhenTheirMarkerShowed) {
  Start(0);
  GameObject* m0 = mng->WarningObj[0].get();
  GameObject* m1 = mng->WarningObj[1].get();
  const double shown = Until([&] { return m0->activeSelf(); });
  EXPECT_NEAR(shown, BossManager::kFirstDropWait, 0.05);
  EXPECT_NEAR(m0->transform()->position().x, kArcherAt, 1e-4);
  // The step aside comes while the marker is showing. A drop that aimed when it fell would land 6
  // units further on.
  b.archer->transform()->SetPosition({kArcherAt + 6, kArcherY, 0});  // he steps away
  const double fell = Until([&] { return !m0->activeSelf(); });
  EXPECT_NEAR(fell, BossManager::kDropWarning, 0.05);
  ASSERT_TRUE(mng->FirstEnemyShot);
  EXPECT_NEAR(mng->FirstEnemyShot->transform()->position().x, kArcherAt, 1e-4) << "where he stood";
  EXPECT_GT(mng->FirstEnemyShot->transform()->position().y, 14);
  EXPECT_EQ(mng->FirstEnemyShot->GetComponent<EnemyShot>()->Dmg, 11) << "a tenth of boss 0's attack of 111";
  // A wait of 5 seconds and a warning of 1.5 make the 6.5 second cycle. This second marker
  // therefore shows 11.5 seconds after the start, now at the place he moved to.
  EXPECT_NEAR(Until([&] { return m0->activeSelf(); }), BossManager::kFirstDropWait, 0.05) << "every 6.5 s";
  EXPECT_NEAR(m0->transform()->position().x, kArcherAt + 6, 1e-4);
  EXPECT_FALSE(m1->activeSelf());
  // The second marker: 13 s after the start (11.5 s have gone).
  EXPECT_NEAR(Until([&] { return m1->activeSelf(); }), 13 - 11.5, 0.05);
}

TEST_F(Bosses, AfterADefeatEachDropEndsAtItsNextCycle) {
  Start(0);
  GameObject* m0 = mng->WarningObj[0].get();
  GameObject* m1 = mng->WarningObj[1].get();
  ASSERT_GT(Until([&] { return m0->activeSelf(); }), 0);
  // The defeat comes while the first marker is up, so both cases are covered: one drop in its
  // warning and the other still in its wait.
  b.battle->state = BattleState::Lose;
  ASSERT_GT(Until([&] { return !m0->activeSelf(); }), 0);
  EXPECT_TRUE(mng->FirstEnemyShot && mng->FirstEnemyShot->activeSelf()) << "the shown marker's shot falls";
  // The second drop was already waiting out its 13 s when the battle was lost: that one cycle ends
  // in its marker and shot, and then no marker shows again.
  EXPECT_NEAR(Until([&] { return m1->activeSelf(); }), 13 - 6.5, 0.05);
  ASSERT_GT(Until([&] { return !m1->activeSelf(); }), 0);
  // Negative means that neither marker came back within 20 seconds, longer than one full cycle of
  // either drop.
  EXPECT_LT(Until([&] { return m0->activeSelf() || m1->activeSelf(); }, 20), 0);
}

TEST_F(Bosses, TheBattleIsWonOneSecondAfterTheLastBossOfTheSetDies) {
  Start(2);
  ASSERT_EQ(mng->BossList.size(), 3u);
  // Far more than the 740 HP of a rabbit, so one hit kills.
  auto kill = [&](int i) { Fsm(mng->BossList[i].get())->Fight_Hit(1000000); };
  kill(0);
  // The middle rabbit is left for last, so the victory cannot hang on the last entry of the list
  // dying.
  kill(2);
  b.h.seconds(3);
  EXPECT_EQ(b.battle->state, BattleState::Battle) << "one rabbit still stands";
  EXPECT_FALSE(b.director->GameClear);
  kill(1);
  b.h.step();
  // The clear is fixed before the battle state changes, and the state follows only after the
  // delay.
  EXPECT_TRUE(b.director->GameClear) << "the last death fixes the victory at once";
  EXPECT_NEAR(Until([&] { return b.battle->state == BattleState::Victory; }), BossManager::kVictoryDelay, 0.05);
  EXPECT_FALSE(mng->WarningObj[0]->activeSelf());
}

TEST_F(Bosses, ABossNumberWithoutASetIsAbandonedNotWon) {
  // The message is logged inside Start, so the capture has to be in place before it.
  engine::LogCapture cap;
  Start(7);
  EXPECT_TRUE(mng->abandoned());
  EXPECT_TRUE(cap.Contains("no boss could be spawned"));
  b.h.seconds(3);
  // With no bosses, "every boss is dead" would hold at once. Three seconds is well past the
  // victory delay, so a battle won that way would show here.
  EXPECT_NE(b.battle->state, BattleState::Victory);
  EXPECT_FALSE(b.director->GameClear);
  EXPECT_EQ(Notices::LastToast(), "This boss cannot be fought. Back to the lobby.");
}

// ---- the Ent and the orc

TEST_F(Bosses, TheEntAttacksEveryFourSecondsAndNeverMoves) {
  Start(5);
  GameObject* ent = mng->BossList.at(0).get();
  FSM_Enemy* f = Fsm(ent);
  const Vec3 at = ent->transform()->position();
  ASSERT_GT(Until([&] { return f->state == CharacterState::Attack; }, 1), -1);
  std::vector<double> starts;
  CharacterState last = f->state;
  const double t0 = b.h.world().time();
  b.h.stepUntil([&] {
    // Counts changes into Attack and not frames spent in it. Because last begins with the current
    // state, the attack already under way is left out and the first entry is a fresh start.
    if (f->state == CharacterState::Attack && last != CharacterState::Attack) starts.push_back(b.h.world().time() - t0);
    last = f->state;
    return starts.size() >= 2;
  }, 60 * 12);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[1] - starts[0], BossCaster::kCycleSeconds, 0.1);
  EXPECT_NEAR(ent->transform()->position().x, at.x, 1e-3) << "its body is frozen";
  EXPECT_GE(ent->GetComponent<Boss_Ent>()->lastPattern, 0) << "the attack's blow picked a pattern";
}

TEST_F(Bosses, TheEntsStraightAttackWalksSixWarnedDropsTowardsTheArcher) {
  Start(5);
  auto* ent = mng->BossList.at(0)->GetComponent<Boss_Ent>();
  b.h.step();
  // Installed after the first step so that setup draws cannot take the value; 1 picks the straight
  // attack.
  ScriptedInts ints({1});
  const float bx = ent->transform()->position().x;
  ent->DistanceShot();
  EXPECT_EQ(ent->lastPattern, 1);
  std::vector<float> markerX;
  for (int i = 1; i <= 6; ++i) {
    b.h.seconds(BossCaster::kStraightStep);
    auto markers = Active(BossCaster::kMarkerKey);
    // Each step adds one marker and none has gone yet, so all six show together by the end of the
    // loop.
    ASSERT_EQ(markers.size(), static_cast<size_t>(i));
  }
  for (GameObject* m : Active(BossCaster::kMarkerKey)) markerX.push_back(m->transform()->position().x);
  std::sort(markerX.begin(), markerX.end());
  // The markers stand 4 apart, from 24 to 4 units left of the boss.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(markerX[i], bx - 24 + 4 * i, 1e-3);
  EXPECT_TRUE(Active(999).empty() || Active(999).size() <= 2) << "no drop before its marker's 1.5 s";
  b.h.seconds(BossCaster::kDropWarning);
  EXPECT_TRUE(Active(BossCaster::kMarkerKey).empty());
  EXPECT_GE(Active(999).size(), 6u - 2) << "the drops fall (the first have burst on the ground)";
}

TEST_F(Bosses, TheComboDropsFiveShotsAtOnceWithoutMarkersAndTheOrcUsesItsOwnShot) {
  struct Case {
    int boss;
    int dropKey;
  };
  for (const Case& c : {Case{5, 999}, Case{4, 570}}) {
    SCOPED_TRACE(c.boss);
    // Start works by activating the manager, so it has to be switched off before the second case
    // can spawn its boss.
    mng->gameObject()->SetActive(false);
    b.h.step();
    Start(c.boss);
    b.h.step();
    auto* caster = mng->BossList.at(0)->GetComponent<BossCaster>();
    ASSERT_NE(caster, nullptr);
    // Clears shots still flying from before, so that the count below holds the combo's five alone.
    for (GameObject* s : Active(c.dropKey)) s->SetActive(false);
    ScriptedInts ints({2, 5});
    const float bx = caster->transform()->position().x;
    caster->DistanceShot();
    std::vector<float> xs;
    // Read without a step after the call, which proves that the five appear together. They stand
    // at 35, 30, 25, 20 and 15 units left of the boss.
    for (GameObject* s : Active(c.dropKey)) xs.push_back(s->transform()->position().x);
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(xs[k], bx - 35 + 5 * k, 1e-3);
    EXPECT_TRUE(Active(BossCaster::kMarkerKey).empty());
    // These shots carry the boss's full attack, unlike the manager's warned drops with their
    // tenth.
    EXPECT_EQ(Active(c.dropKey)[0]->GetComponent<EnemyShot>()->Dmg, Fsm(caster->gameObject())->AttackDmg);
  }
}

TEST_F(Bosses, TheBurstShootsFourAimedShotsForTheEntAndThreeForTheOrc) {
  struct Case {
    int boss;
    int shots;
    float aimRise;
  };
  for (const Case& c : {Case{5, 4, 1}, Case{4, 3, 0}}) {
    SCOPED_TRACE(c.boss);
    mng->gameObject()->SetActive(false);
    b.h.step();
    Start(c.boss);
    b.h.step(2);  // the search has found the archer
    auto* caster = mng->BossList.at(0)->GetComponent<BossCaster>();
    FSM_Enemy* f = Fsm(caster->gameObject());
    ASSERT_TRUE(f->AttackTarget);
    // Its own cycle stands still, so that only the patterns asked for here shoot.
    caster->StopCoroutine(caster->DistanceAttack);
    f->SetState(CharacterState::Idle);
    b.h.step();
    for (GameObject* s : Active(998)) s->SetActive(false);
    // Pattern 0, one aimed shot at 20 units/s towards the target (raised by 1 for the Ent).
    ScriptedInts ints({0});
    caster->DistanceShot();
    ASSERT_EQ(Active(998).size(), 1u);
    GameObject* shot = Active(998)[0];
    const Vec2 from(caster->shotposition->transform()->position());
    const Vec2 aim = Vec2(f->AttackTarget->transform()->position()) + Vec2{0, c.aimRise};
    // The velocity is the unit vector to the aim point times the shot speed, so distance changes
    // the direction only and not the pace.
    const Vec2 want = (aim - from).normalized() * BossCaster::kAimedShotSpeed;
    const Vec2 v = shot->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, want.x, 1e-3);
    EXPECT_NEAR(v.y, want.y, 1e-3);
    // Removed before the burst, or the loop below would count it as a newly fired shot.
    shot->SetActive(false);

    ints.Push(3);
    caster->DistanceShot();
    // Counted as they leave the muzzle (the first may have burst on the archer by the last).
    int fired = 0;
    std::vector<GameObject*> before;
    std::vector<double> times;
    for (int i = 0; i < 120; ++i) {
      b.h.step();
      std::vector<GameObject*> now = Active(998);
      // A shot counts in the first frame it is seen active. One that burst and was fired again
      // from the pool counts again, provided it was inactive for at least one frame.
      for (GameObject* s : now)
        if (std::find(before.begin(), before.end(), s) == before.end()) {
          ++fired;
          times.push_back(b.h.world().time());
        }
      before = now;
    }
    EXPECT_EQ(fired, c.shots);
    // The tolerance of 0.02 is a little over one frame, as a shot can only leave on a frame.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], BossCaster::kBurstStep, 0.02);
  }
}

TEST_F(Bosses, AFrozenBossNeitherMovesNorAttacksAndADeadOneShootsNothing) {
  Start(5);
  b.h.step();
  GameObject* ent = mng->BossList.at(0).get();
  FSM_Enemy* f = Fsm(ent);
  ASSERT_GT(Until([&] { return f->state == CharacterState::Idle; }, 6), -1);
  f->IceState = true;
  // Nine seconds cover two full attack cycles of four seconds, so an attack that was merely late
  // would have come due.
  b.h.seconds(9);
  EXPECT_NE(f->state, CharacterState::Attack);
  f->IceState = false;

  // A straight attack is under way when the Ent dies: its markers go with it.
  auto* caster = ent->GetComponent<BossCaster>();
  ScriptedInts ints({1});
  caster->DistanceShot();
  // Shorter than a marker's 1.5 second warning, so at least one is on the ground when the Ent
  // dies.
  b.h.seconds(0.5);
  ASSERT_FALSE(Active(BossCaster::kMarkerKey).empty());
  f->Fight_Hit(100000000);
  ASSERT_TRUE(f->deadCheck);
  for (GameObject* s : Active(998)) s->SetActive(false);
  // The attack can be triggered from the animation or by a direct call; neither may shoot after
  // the death.
  f->EnemyAttack_Boss();  // a late attack event of the dying boss
  caster->DistanceShot();
  EXPECT_TRUE(Active(998).empty());
  ASSERT_GT(Until([&] { return !ent->activeSelf(); }, 3), -1);
  EXPECT_TRUE(Active(BossCaster::kMarkerKey).empty()) << "no marker is left behind";
}

// ---- the rabbit

TEST_F(Bosses, ARabbitInReachAttacksEverySecondAndLobsItsShotUpAndLeft) {
  Start(2);
  b.h.step();
  GameObject* rabbit = mng->BossList.at(1).get();  // the middle one, 25 units off: in reach
  FSM_Enemy* f = Fsm(rabbit);
  ASSERT_GT(Until([&] { return f->distance <= f->AttackDistance && f->state == CharacterState::Attack; }, 4), -1);
  const double again = Until([&] { return f->state != CharacterState::Attack; }, 2);
  EXPECT_GT(again, 0);
  // The time until it leaves the attack and the time until the next one begins add up to one full
  // period.
  EXPECT_NEAR(Until([&] { return f->state == CharacterState::Attack; }, 2) + again, Boss_Rabit::kStepSeconds, 0.1);

  auto* r = rabbit->GetComponent<Boss_Rabit>();
  r->DistanceShot();
  ASSERT_TRUE(r->CenterShot);
  EXPECT_EQ(r->CenterShot->GetComponent<EnemyShot>()->Dmg, 30 / 3);
  b.h.step();
  const Vec2 v = r->CenterShot->GetComponent<engine::Rigidbody2D>()->velocity();
  // A force applied for one physics step changes the speed by force x time / mass. At 140 degrees
  // the cosine is about -0.77 and the sine 0.64, so the shot goes left and up.
  const float speed = Boss_Rabit::kLobForce * Boss_Rabit::kLobForceScale * kBattlePhysicsStep / Boss_Rabit::kLobMass;
  EXPECT_NEAR(v.x, speed * std::cos(140 * engine::kDeg2Rad), 1);
  // The wider tolerance here leaves room for gravity, which acts on the vertical speed in the same
  // step.
  EXPECT_NEAR(v.y, speed * std::sin(140 * engine::kDeg2Rad), 1.5);
}

TEST_F(Bosses, ARabbitOutOfReachWalksASecondThenAttacksWhereItStands) {
  Start(2);
  GameObject* rabbit = mng->BossList.at(2).get();
  const engine::Vec3 at = rabbit->transform()->position();
  // Moved out by hand before the first step, so its first decision is made at 28 units.
  rabbit->transform()->SetPosition({kManagerX + 3, at.y, at.z});  // 28 units off, its reach is 25
  FSM_Enemy* f = Fsm(rabbit);
  ASSERT_GT(Until([&] { return f->state == CharacterState::Move; }, 1), -1);
  const double walked = Until([&] { return f->state == CharacterState::Attack; }, 3);
  EXPECT_NEAR(walked, Boss_Rabit::kStepSeconds, 0.1);
  // The walk ends by time and not by distance, so the rabbit attacks even though the archer is
  // still out of reach.
  EXPECT_GT(f->distance, f->AttackDistance) << "it attacks from where it stands";
}

// ---- the harpy

TEST_F(Bosses, TheHarpySwingsBetweenItsBoundsStartingUpwards) {
  Start(6);
  GameObject* harpy = mng->BossList.at(0).get();
  EXPECT_EQ(harpy->GetComponent<Boss_Harpy>()->dir, 1);
  const float y0 = harpy->transform()->position().y;
  b.h.step();
  EXPECT_NEAR(harpy->transform()->position().y - y0, Boss_Harpy::kStep, 1e-4);
  // Seeds outside the harpy's range, so the first sample replaces both.
  float lo = 100, hi = -100;
  // 300 steps are 5 seconds, enough for the swing to reach both bounds. It turns on a step, so the
  // extremes may miss the bounds slightly.
  for (int i = 0; i < 300; ++i) {
    b.h.step();
    const float y = harpy->transform()->position().y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  EXPECT_NEAR(hi, Boss_Harpy::kHigh, 0.1f);
  EXPECT_NEAR(lo, Boss_Harpy::kLow, 0.1f);
  EXPECT_EQ(harpy->transform()->position().z, 0);
}

}  // namespace
