// The stat settings from the enemy tables: speeds by stage, the float products, the stage boss, the
// boss-mode boss, and a missing row.
#include <memory>

#include "enemy_fixture.hpp"

namespace {

using namespace enemy_test;

// Reads back the stats an enemy unit takes from the tables as a wave enemy, a stage boss or a
// boss-mode boss. The constructor adds one kind row and one strength row under the fixture's own
// keys, Unit hands out an active pooled enemy of that kind, and the tests call a setting method on
// it and compare its Stat. Because the unit is pooled, some tests set it twice, to show that a
// different or failed setting keeps nothing of the earlier life.
class Stats : public ::testing::Test {
 protected:
  Stats() {
    // A kind and a strength row of our own, with exact float products.
    b.db->EnemyList.push_back(std::make_unique<Enemy>(kKind, 1, "Test", 2.0f, 1.1f, 3.0f, 1.5f, 0.5f));
    // Attack 7, Hp 45 and reward 4, scaled by the kind's 1.5 and 0.5 to 10.5 and 22.5. The halves
    // are useful: rounding up would give 11 and 23 instead of 10 and 22.
    b.db->EnemyInfoList.push_back(std::make_unique<EnemyInfo>(kStage, 1, 7, 45, 4));
  }
  // The first call finds no pool for this kind and adds one holding a single enemy that may grow.
  // Once that enemy is deactivated, a later call gets the same object back, which the reuse tests
  // rely on.
  EnemyCharacter* Unit() {
    GameObject* go = b.enemies->GetPooledObject(kKind);
    if (!go) {
      b.enemies->AddItem({kKind, [] { return EnemyTemplate(kKind); }, 1, true});
      go = b.enemies->GetPooledObject(kKind);
    }
    go->SetActive(true);
    return go->GetComponent<EnemyCharacter>();
  }
  static constexpr int kKind = 90, kStage = 900;
  Battle b;
};

TEST_F(Stats, AWaveEnemyTakesItsKindAndTheStagesStrength) {
  EnemyCharacter* u = Unit();
  ASSERT_TRUE(u->EnemyStatSetting(kKind, kStage, 1, ElementType::Ice));
  EXPECT_EQ(u->Stat.AttackDmg, 10) << "7 x 1.5, truncated";
  EXPECT_EQ(u->Stat.Hp_max, 22) << "45 x 0.5, truncated";
  EXPECT_EQ(u->Stat.Hp_cur, 22);
  EXPECT_EQ(u->Stat.RewardCount, 4);
  EXPECT_FLOAT_EQ(u->Stat.Scale_Character, 1.1f);
  EXPECT_FLOAT_EQ(u->Stat.AttackDistance, 3);
  EXPECT_EQ(u->Stat.elementType, ElementType::Ice);
  auto* fsm = u->GetComponent<FSM_Enemy>();
  // The FSM keeps its own copies of these stats, and this call brings them over from Stat.
  fsm->StatSetting_FSM();
  EXPECT_EQ(fsm->AttackDmg, 10);
  EXPECT_EQ(fsm->RewardCount, 4);
  EXPECT_FLOAT_EQ(fsm->AttackDistance, 3);
}

TEST_F(Stats, WalkingSpeedsByStage) {
  // The stages sit on both sides of each change: 2 and 3, 7 and 8, 14 and 15 for waves, 14 and 15,
  // 28 and 29 for bosses. The wave figure multiplies the table speed, so 2 at stage 3 gives 1.6,
  // while the boss figure is the speed itself.
  const struct {
    int stage;
    float wave, boss;
  } rows[] = {{1, 0.7f, 2.0f},  {2, 0.7f, 2.0f},  {3, 0.8f, 2.0f},  {7, 0.8f, 2.0f},  {8, 0.9f, 2.0f},
              {14, 0.9f, 2.0f}, {15, 1.0f, 2.1f}, {28, 1.0f, 2.1f}, {29, 1.0f, 2.2f}, {150, 1.0f, 2.2f}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.stage);
    EXPECT_FLOAT_EQ(EnemyCharacter::WaveWalkSpeed(2, r.stage), 2 * r.wave);
    EXPECT_FLOAT_EQ(EnemyCharacter::BossWalkSpeed(r.stage), r.boss);
  }
  EnemyCharacter* u = Unit();
  ASSERT_TRUE(u->EnemyStatSetting(kKind, kStage, 1, ElementType::Fire));
  // Stage 900 lies beyond the last change, so the table speed of 2 is kept whole.
  EXPECT_FLOAT_EQ(u->Stat.walkSpeed, 2);
}

TEST_F(Stats, AStageBossIsPowerFactorTimesStrongerWalksFixedAndPaysTenfold) {
  EnemyCharacter* u = Unit();
  ASSERT_TRUE(u->BossStatSetting(kKind, kStage, 1, ElementType::Wood, 25));
  // The kind's 1.5 times the power factor 25 is 37.5, and 7 x 37.5 = 262.5 is truncated. Hp goes
  // the same way: 562.5 becomes 562.
  EXPECT_EQ(u->Stat.AttackDmg, 262) << "7 x 37.5";
  EXPECT_EQ(u->Stat.Hp_max, 562) << "45 x 12.5";
  EXPECT_EQ(u->Stat.RewardCount, 40);
  EXPECT_FLOAT_EQ(u->Stat.walkSpeed, 2.2f);
}

TEST_F(Stats, HugeStrengthSaturatesInsteadOfOverflowing) {
  // Half the largest value times 37.5 or 12.5 is far out of range, and converting such a float to
  // an integer is undefined in C++, so the limit has to be applied before the conversion.
  b.db->EnemyInfoList.push_back(std::make_unique<EnemyInfo>(kStage, 2, INT64_MAX / 2, INT64_MAX / 2, 1));
  EnemyCharacter* u = Unit();
  ASSERT_TRUE(u->BossStatSetting(kKind, kStage, 2, ElementType::Fire, 25));
  EXPECT_EQ(u->Stat.AttackDmg, INT64_MAX);
  EXPECT_EQ(u->Stat.Hp_max, INT64_MAX);
}

TEST_F(Stats, ABossModeBossHasNoElementAndPaysNoCoins) {
  EnemyCharacter* u = Unit();
  // Gives the unit an element and a reward of 4 first, so there is something for the boss setting
  // to clear.
  ASSERT_TRUE(u->EnemyStatSetting(kKind, kStage, 1, ElementType::Fire));
  ASSERT_FALSE(b.db->BossMonsterList.empty());
  const BossMonster& boss = *b.db->BossMonsterList.front();
  ASSERT_TRUE(u->BossMonsterStatSetting(boss.Index));
  EXPECT_EQ(u->Stat.Hp_max, boss.Hp);
  EXPECT_EQ(u->Stat.AttackDmg, boss.AttackDmg);
  EXPECT_FLOAT_EQ(u->Stat.walkSpeed, boss.WalkSpeed);
  EXPECT_EQ(u->Stat.elementType, ElementType::None);
  EXPECT_EQ(u->Stat.RewardCount, 0) << "nothing left from the pooled enemy's last life";
}

TEST_F(Stats, AMissingRowLogsAndSpawnsNothingRatherThanTheLastLifesStats) {
  EnemyCharacter* u = Unit();
  ASSERT_TRUE(u->EnemyStatSetting(kKind, kStage, 1, ElementType::Fire));
  u->Stat.Hp_cur = 0;  // it died in that life
  u->gameObject()->SetActive(false);

  struct Miss {
    int kind, stage, wave;
    const char* log;
  } misses[] = {{kKind, kStage, 7, "no EnemyInfo row for stage 900 wave 7"},
                {12345, kStage, 1, "no Enemy row for kind 12345"}};
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.log);
    EnemyCharacter* again = Unit();
    // Being the same object, it still held the earlier life's attack of 10 and Hp_max of 22 when
    // it came out of the pool.
    ASSERT_EQ(again, u);
    // A new capture for each case, so a message from the case before cannot satisfy this one.
    engine::LogCapture cap;
    EXPECT_FALSE(again->EnemyStatSetting(m.kind, m.stage, m.wave, ElementType::Fire));
    EXPECT_TRUE(cap.Contains(m.log));
    EXPECT_FALSE(again->gameObject()->activeSelf()) << "back in its pool";
    EXPECT_EQ(again->Stat.Hp_max, 0);
    EXPECT_EQ(again->Stat.AttackDmg, 0);
  }
  EnemyCharacter* boss = Unit();
  engine::LogCapture cap;
  EXPECT_FALSE(boss->BossMonsterStatSetting(999));
  EXPECT_TRUE(cap.Contains("no BossMonster row for boss 999"));
  EXPECT_FALSE(boss->gameObject()->activeSelf());
}

TEST_F(Stats, TheLastMatchingRowWins) {
  // Has the same stage and wave as the fixture's row but comes later: 90 x 0.5 gives 45 Hp, where
  // the first row would give 22 and a reward of 4.
  b.db->EnemyInfoList.push_back(std::make_unique<EnemyInfo>(kStage, 1, 9, 90, 6));
  EnemyCharacter* u = Unit();
  ASSERT_TRUE(u->EnemyStatSetting(kKind, kStage, 1, ElementType::Fire));
  EXPECT_EQ(u->Stat.Hp_max, 45);
  EXPECT_EQ(u->Stat.RewardCount, 6);
}

}  // namespace
