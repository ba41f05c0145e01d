// What the wave base and the target wave share through one schedule, at the places where the two
// differ: where their enemies appear, whether the last wave wins outside Battle, and the shots'
// clocks once the battle is lost (the boss director's side of that is in the boss tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "game/battle/bosses/enemy_target_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_fixture.hpp"
#include "game/battle/enemies/wave_schedule.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/scenes/templates/wave_base.hpp"

namespace {

using namespace enemy_test;

// Away from zero, so that an enemy placed at the origin, or by its distance alone, can't pass for
// one placed at the wave.
constexpr float kWaveX = 20;
constexpr int kFlyer = wave_schedule::kFlyerKind;

// The float ranges asked of the random source, in order (each draw gives the range's bottom).
class FloatRanges {
 public:
  // Returning the bottom makes the outcome exact: an enemy's height must equal the lower end of
  // the range that was asked. The source points to this object and is cleared in the destructor.
  FloatRanges() {
    engine::Random::SetFloatSource([this](float lo, float hi) {
      asked.emplace_back(lo, hi);
      return lo;
    });
  }
  ~FloatRanges() { engine::Random::SetFloatSource({}); }
  std::vector<std::pair<float, float>> asked;
};

// A wave of each kind, switched off (so nothing but the test's calls spawns), at kWaveX.
struct Waves {
  // The battle comes first because the constructor below fills its pool and hands its director to
  // both waves.
  Battle b;
  EnemyCenter* base = nullptr;
  EnemyTargetManager* target = nullptr;
  Waves() {
    // The pool gets one enemy of each kind used here. The lambda copies its kind, so it doesn't
    // depend on the loop variable after the loop.
    for (int kind : {kSlime, kFlyer}) b.enemies->AddItem({kind, [kind] { return EnemyTemplate(kind); }, 1, true});
    GameObject* baseObj = GameObject::Create("EnemyCenter");
    baseObj->SetActive(false);
    baseObj->transform()->SetPosition({kWaveX, -1, 0});
    base = baseObj->AddComponent<EnemyCenter>();
    GameObject* targetObj = GameObject::Create("TargetWave");
    targetObj->SetActive(false);
    targetObj->transform()->SetPosition({kWaveX, -1, 0});
    target = targetObj->AddComponent<EnemyTargetManager>();
    // Both waves report to the same director, so the test finds a spawned enemy in one EnemyList
    // whichever wave made it.
    base->CenterMng = target->CenterMng = b.director;
    base->StageNumber = target->StageNumber = 1;
    base->WaveNumber = target->WaveNumber = 1;
  }
};

TEST(WaveSchedule, EachKindOfWavePlacesItsEnemiesByItsOwnTable) {
  struct Case {
    const char* name;
    bool target;
    int kind;
    bool opening;
    float distance;
    float x;
    float yMin, yMax;
  };
  // An opening enemy is shifted by its distance, as 20 - 2 = 18 for a walker. The exception is the
  // target wave's flyer, which stands at 20 - 5 = 15 with or without a distance. The height ranges
  // differ too: a base's opening walkers stop at -4.7, the target wave's at -4.2.
  const Case cases[] = {
      {"base, flyer", false, kFlyer, false, 0, kWaveX, 1, 2},
      {"base, opening flyer", false, kFlyer, true, 2, kWaveX + 2, 1, 2},
      {"base, walker", false, kSlime, false, 0, kWaveX, -5, -4.2f},
      {"base, opening walker", false, kSlime, true, -2, kWaveX - 2, -5, -4.7f},
      {"target, flyer behind", true, kFlyer, false, 0, kWaveX - 5, 2, 3},
      {"target, opening flyer behind, distance ignored", true, kFlyer, true, 2, kWaveX - 5, 2, 3},
      {"target, walker", true, kSlime, false, 0, kWaveX, -5, -4.2f},
      {"target, opening walker", true, kSlime, true, -2, kWaveX - 2, -5, -4.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Waves w;
    // Created after the waves, so draws made while setting them up aren't recorded and the first
    // entry belongs to the spawn.
    FloatRanges ranges;
    if (c.target) {
      c.opening ? w.target->MakeEnemy_Init(c.kind, 0, c.distance) : w.target->MakeEnemy(c.kind, 0);
    } else {
      c.opening ? w.base->MakeEnemy_Init(c.kind, 0, c.distance) : w.base->MakeEnemy(c.kind, 0);
    }
    // The list has to hold exactly one enemy before front() is read; the waves are new in each
    // case, so nothing is left from the case before.
    ASSERT_EQ(w.b.director->EnemyList.size(), 1u);
    GameObject* enemy = w.b.director->EnemyList.front().get();
    ASSERT_TRUE(enemy && enemy->activeSelf());
    EXPECT_FLOAT_EQ(enemy->transform()->position().x, c.x);
    ASSERT_FALSE(ranges.asked.empty());
    EXPECT_FLOAT_EQ(ranges.asked.front().first, c.yMin) << "the height is drawn first";
    EXPECT_FLOAT_EQ(ranges.asked.front().second, c.yMax);
    EXPECT_FLOAT_EQ(enemy->transform()->position().y, c.yMin);
    // Then the size factor, the same for both.
    ASSERT_EQ(ranges.asked.size(), 2u);
    EXPECT_EQ(ranges.asked.back(), std::make_pair(wave_schedule::kSizeMin, wave_schedule::kSizeMax));
  }
}

// Calls WaveOver directly, with the flag standing for the kind of wave: true demands the Battle
// state for the win, false lets the last wave win in Move as well.
TEST(WaveSchedule, TheLastWaveOfANormalStageWinsOutsideBattleOnlyAtATargetWave) {
  struct Case {
    const char* name;
    BattleState state;
    bool onlyInBattle;
    bool wins;
  };
  const Case cases[] = {
      {"a base's last wave in Battle", BattleState::Battle, true, true},
      {"a base's last wave while the archer walks", BattleState::Move, true, false},
      {"a target wave's last wave in Battle", BattleState::Battle, false, true},
      {"a target wave's last wave while the archer walks", BattleState::Move, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Battle b;
    b.db->StageNumber = 8;
    b.director->WaveNumber = wave_rows::kWavesPerStage;
    // Cleared by hand, so that a true value afterwards can only come from WaveOver.
    b.director->GameClear = false;
    b.battle->state = c.state;
    wave_schedule::WaveOver(*b.director, b.over, 8, c.onlyInBattle);
    EXPECT_EQ(b.battle->state == BattleState::Victory, c.wins);
    EXPECT_EQ(b.director->GameClear, c.wins);
    EXPECT_EQ(b.director->WaveNumber, wave_rows::kWavesPerStage) << "no next wave after the last";
  }
}

TEST(WaveSchedule, AWaveThrowsNothingMoreOnceTheBattleIsLostDuringAWait) {
  // The run that is fought on is the control: it shows that the marker and both shots do appear in
  // this time, without which their absence after a defeat would prove nothing.
  for (const bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "lost 3 s in" : "fought on");
    Battle b;
    b.pool->AddItem({wave_schedule::kShotKey, BaseShotTemplate, 4, true});
    b.h.step();
    GameObject* obj = GameObject::Create("TargetWave", b.director->transform());
    // The wave stays off until its target, markers, stage and mode are set, and is switched on
    // last, so its clocks start with everything in place.
    obj->SetActive(false);
    obj->transform()->SetPosition({kWaveX, -1, 0});
    auto* wave = obj->AddComponent<EnemyTargetManager>();
    GameObject* target = GameObject::Create("EnemyTarget", obj->transform());
    target->AddComponent<EnemyTarget>();
    wave->TargetObj = target;
    for (auto& m : wave->WarningObj) {
      m = GameObject::Create("Marker");
      // The markers start hidden, so an active one later is the wave's doing.
      m->SetActive(false);
    }
    b.director->EnemyTarget = obj;
    b.db->StageNumber = 15;
    b.db->stagemode = StageMode::Target;
    b.director->WaveNumber = 1;
    wave->EnemyAttack = true;
    obj->SetActive(true);

    // 3 s in, every clock of the wave is in its first wait (5 s, 17 s and 12 s).
    b.h.seconds(3);
    if (lost) b.battle->state = BattleState::Lose;
    bool marker = false;
    // 1020 steps are 17 s at 60 steps a second. With the 3 s before them they make 20 s, past the
    // longest first wait of 17 s.
    for (int i = 0; i < 60 * 17; ++i) {
      b.h.step();
      // Remembered from frame to frame, because a marker may be hidden again before the loop ends.
      marker = marker || wave->WarningObj[0]->activeSelf() || wave->WarningObj[1]->activeSelf();
    }
    EXPECT_EQ(marker, !lost) << "a drop whose wait ends after the defeat shows no marker";
    // Nothing sets these two beforehand, so they tell whether the wave has thrown: they must be
    // filled in the control run and still empty after the defeat.
    EXPECT_EQ(static_cast<bool>(wave->CenterShot), !lost) << "nor does the lob throw";
    EXPECT_EQ(static_cast<bool>(wave->SecondEnemyShot), !lost);
  }
}

}  // namespace
