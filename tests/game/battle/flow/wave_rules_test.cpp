// The rules of the waves that need no whole battle: the wave rows, the loot of a falling base, the
// stage boss's bow draw and stone bands, the element rule against a base, the interstitial pacing.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/testing/harness.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/foundation/data_base_manager.hpp"

using namespace engine;

namespace {

// Integer draws from a script, in order; the range's bottom once it runs out.
class ScriptedInts {
 public:
  // The lambda keeps a pointer to this object, so a script has to live through every draw made
  // from it, and two scripts can't overlap: the later one replaces the source of the earlier.
  explicit ScriptedInts(std::deque<int> v) : values_(std::move(v)) {
    Random::SetIntSource([this](int lo, int hi) {
      if (values_.empty()) return lo;
      int v = values_.front();
      values_.pop_front();
      EXPECT_GE(v, lo);
      // The range's top is exclusive. An empty range still admits its bottom: for (1, 1) the bound
      // becomes max(1, 2) = 2, so a scripted 1 passes.
      EXPECT_LT(v, std::max(hi, lo + 1));
      return v;
    });
  }
  // The source is global and points into this object, so it has to be cleared before values_ goes
  // away, or the next test's draw would read a dead script.
  ~ScriptedInts() { Random::SetIntSource({}); }

 private:
  std::deque<int> values_;
};

class Tables : public ::testing::Test {
 protected:
  // The tables are loaded once and shared by the tests of this fixture, so a test must not change
  // them; one that needs rows of its own builds a local DataBaseManager.
  static void SetUpTestSuite() {
    db_ = new DataBaseManager();
    db_->InitializeDB();
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static DataBaseManager* db_;
};
DataBaseManager* Tables::db_ = nullptr;

TEST_F(Tables, TheShippedTablesFillEveryWaveOfEveryStage) {
  LogCapture cap;
  EXPECT_EQ(wave_rows::Check(*db_), 0);
  // Stage 7's boss row names kind 7 in Thunder.
  auto boss = wave_rows::Rows(*db_, 7, wave_rows::kBossWave);
  // Stops the test here when the row is missing, since front() on an empty result is undefined.
  ASSERT_FALSE(boss.empty());
  EXPECT_EQ(boss.front()->EnemyType, 7);
}

// Builds one stage by hand with two, three and one spawn rows in waves 1 to 3. Check accepts the
// first two waves and counts the third, which gives the expected 1.
TEST_F(Tables, RowsAreFoundByStageAndWaveWhereverTheyStandAndGapsAreReported) {
  DataBaseManager db;
  db.StageList.push_back(std::make_unique<::Stage>(1, RewardType::Coin, 1, 0, 0, 0, 1, ElementType::Fire, StageMode::Normal));
  auto row = [&](int stage, int wave, float wait, int kind) {
    db.StageInfoList.push_back(std::make_unique<StageInfo>(stage, wave, wait, ElementType::Wood, kind));
  };
  // Wave 2 starts with two rows at wait 0 and its last row stands after wave 3's.
  row(1, 1, 0, 1);
  row(1, 1, 2, 2);
  row(1, 2, 0, 3);
  row(1, 2, 0, 4);
  row(1, 3, 0, 5);
  // This row stands apart from the rest of wave 2, so a look-up that stopped at the first row of
  // another wave would return two rows instead of three.
  row(1, 2, 3, 6);
  for (int w = 1; w <= 3; ++w) db.EnemyInfoList.push_back(std::make_unique<EnemyInfo>(1, w, 1, 10, 1));

  auto wave2 = wave_rows::Rows(db, 1, 2);
  ASSERT_EQ(wave2.size(), 3u);
  EXPECT_EQ(wave2[0]->EnemyType, 3);
  EXPECT_EQ(wave2[1]->EnemyType, 4);
  EXPECT_EQ(wave2[2]->EnemyType, 6);

  LogCapture cap;
  EXPECT_EQ(wave_rows::Check(db), 1);
  EXPECT_TRUE(cap.Contains("Stage 1 wave 3 has 1 spawn rows"));
}

// ---- the loot of a falling base

struct Base {
  // Members are built in declaration order, so the harness has to come first: the objects below
  // are created in its world.
  testkit::Harness h;
  GameOverManager* over = GameObject::Create("Over")->AddComponent<GameOverManager>();
  EnemyCenter* base = nullptr;
  Base() {
    GameObject* go = GameObject::Create("Base");
    // Switched off before the component is added, so that the base does nothing by itself and the
    // loot comes from the test's own calls to GetReward.
    go->SetActive(false);
    base = go->AddComponent<EnemyCenter>();
    base->theGameover = over;
  }
};

// The three draws in the order GetReward asks for them: the chance, the kind of loot, the amount.
// Then the base's drop size and the totals expected afterwards.
struct LootCase {
  int roll, k, n, rewardCount;
  int64_t stones, soul, dia;
};

TEST(BaseLoot, TheKillingBlowRollsOnceByTheTable) {
  const LootCase cases[] = {
      {11, 0, 1, 3, 0, 0, 0},   // the 10 % roll fails
      {10, 29, 3, 3, 3, 0, 0},  // combination stones below 30
      {1, 30, 1, 3, 0, 1, 0},   // soul stones from 30 ...
      {5, 59, 2, 3, 0, 2, 0},   // ... to 59
      {5, 60, 3, 3, 0, 0, 3},   // diamonds from 60
      {5, 99, 1, 3, 0, 0, 1},
      {5, 99, 1, 0, 0, 0, 1},   // a stage without a drop size still drops one
  };
  for (const LootCase& c : cases) {
    // A new base and a new GameOverManager for each case, because the totals add up from blow to
    // blow.
    Base b;
    b.base->RewardCount = c.rewardCount;
    {
      // With {10, 29, 3} the 10 still passes the chance, 29 is the last value that means
      // combination stones, and 3 is the amount. After an 11 the other two values go unused and
      // vanish with the script.
      ScriptedInts draws({c.roll, c.k, c.n});
      b.base->GetReward();
    }
    EXPECT_EQ(b.over->TotalCommbiStone, c.stones) << "roll " << c.roll << " k " << c.k;
    EXPECT_EQ(b.over->TotalSoul, c.soul) << "roll " << c.roll << " k " << c.k;
    EXPECT_EQ(b.over->TotalDia, c.dia) << "roll " << c.roll << " k " << c.k;
  }
}

// The same loot with the real generator: the fixed seed makes the run repeatable, and 20000 blows
// give about 2020 drops, enough to compare the shares.
TEST(BaseLoot, SeededRollsDropOneBlowInTenSplitThirtyThirtyForty) {
  Base b;
  b.base->RewardCount = 4;
  Random::InitState(12345);
  constexpr int kBlows = 20000;
  int drops = 0, stones = 0, soul = 0, dia = 0;
  for (int i = 0; i < kBlows; ++i) {
    const int64_t s0 = b.over->TotalCommbiStone, so0 = b.over->TotalSoul, d0 = b.over->TotalDia;
    b.base->GetReward();
    // The totals only tell what a blow gave as a difference from before it; a difference of zero
    // in all three means that the blow dropped nothing.
    const int64_t ds = b.over->TotalCommbiStone - s0, dso = b.over->TotalSoul - so0, dd = b.over->TotalDia - d0;
    const int64_t got = ds + dso + dd;
    if (got == 0) continue;
    ++drops;
    EXPECT_GE(got, 1);
    EXPECT_LE(got, 4);
    stones += ds > 0;
    soul += dso > 0;
    dia += dd > 0;
  }
  // Probability(10) is an integer in [1, 100) at most 10: 10 chances in 99.
  EXPECT_NEAR(drops / static_cast<double>(kBlows), 10.0 / 99, 0.01);
  // Kinds 0 to 29, 30 to 59 and 60 to 99 make 30, 30 and 40 of 100. These shares are taken from
  // the drops, not from the blows, so their tolerance is wider than that of the drop rate.
  EXPECT_NEAR(stones / static_cast<double>(drops), 0.3, 0.03);
  EXPECT_NEAR(soul / static_cast<double>(drops), 0.3, 0.03);
  EXPECT_NEAR(dia / static_cast<double>(drops), 0.4, 0.03);
}

// ---- the element rule against a base

TEST(BaseElements, StrongAndWeakFollowTheCycle) {
  using E = ElementType;
  struct Case {
    E arrow, base;
    bool strong, weak;
  };
  // The pairs are ordered, arrow first: Fire is strong against Wood but weak against Wind. An
  // arrow without an element is weak against a Wind base, while a base without one makes the arrow
  // neither strong nor weak.
  const Case cases[] = {
      {E::Fire, E::Wood, true, false},   {E::Fire, E::Wind, false, true},  {E::Wind, E::Fire, true, false},
      {E::Wind, E::Ice, false, true},    {E::Ice, E::Wind, true, false},   {E::Earth, E::Wood, false, true},
      {E::Fire, E::Earth, false, false}, {E::None, E::Wind, false, true},  {E::Fire, E::None, false, false},
      {E::None, E::None, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnemyCenter::Strong(c.arrow, c.base), c.strong) << int(c.arrow) << " vs " << int(c.base);
    EXPECT_EQ(EnemyCenter::Weak(c.arrow, c.base), c.weak) << int(c.arrow) << " vs " << int(c.base);
  }
}

// ---- the stage boss's reward

TEST(BossReward, TheGradeFollowsTheRunningTotalAndTheLastGradeTakesTheRest) {
  struct Case {
    float x;
    int part, grade;
  };
  // A value equal to a running total already belongs to the next grade: in part 1, 59.9 gives
  // grade 0 and 60 gives grade 1. At 100 the last grade has to catch the value, or it would run
  // off the table.
  const Case cases[] = {
      {1, 0, 0},    {89.99f, 0, 0}, {90, 0, 1},   {100, 0, 1},  {59.9f, 1, 0}, {60, 1, 1},
      {90, 1, 2},   {99, 1, 3},     {100, 1, 3},  {99.95f, 6, 5}, {100, 6, 5}, {99.85f, 6, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(EnemyCenterManager::GradeOf(c.x, c.part), c.grade) << c.x << " in " << c.part;
}

TEST(BossReward, StonesAndPartsByStage) {
  struct Case {
    int stage, part, a, b;
  };
  // The cases fit parts of 21 stages, (stage - 1) / 21: stage 21 gives 0, stage 22 gives 1 and
  // stage 168 gives 7. Stage 169 is past the last part and gets -1 with an empty band.
  const Case cases[] = {{7, 0, 1, 6},       {21, 0, 1, 6},     {22, 1, 2, 16},   {28, 1, 2, 16},
                        {63, 2, 5, 31},     {147, 6, 80, 201}, {168, 7, 100, 301}, {169, -1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(EnemyCenterManager::StagePart(c.stage), c.part) << c.stage;
    EXPECT_EQ(EnemyCenterManager::StoneBand(c.stage), std::make_pair(c.a, c.b)) << c.stage;
  }
}

TEST(BossReward, EachGradeDrawsFromItsSixBows) {
  testkit::Harness h;
  auto* dir = GameObject::Create("Director")->AddComponent<EnemyCenterManager>();
  Random::InitState(7);
  std::map<int, int> seen;
  for (int i = 0; i < 600; ++i) ++seen[dir->GetItem(95, 0)];  // part 0 at 95: Rare
  // The map is sorted by bow number, so six different keys with 7 as the lowest and 12 as the
  // highest prove that each number from 7 to 12 was drawn.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, 7);
  EXPECT_EQ(seen.rbegin()->first, 12);
}

// ---- interstitial pacing

TEST(Interstitials, NoneUpToTenMinutesThenEveryThirdThenEach) {
  struct Case {
    int played, period;
  };
  // Both limits belong to the lower step: 600 s still shows none and 601 s starts every third,
  // 1200 s is still every third and 1201 s starts each one.
  const Case cases[] = {{0, 0}, {600, 0}, {601, 3}, {1200, 3}, {1201, 1}, {5000, 1}};
  for (const Case& c : cases) EXPECT_EQ(AdManager::InterstitialPeriod(c.played), c.period) << c.played << " s";
}

}  // namespace
