// The target wave's rules that need no whole stage: where each wave ends (next wave, stage boss,
// victory), its shots by stage and switch, and the backdrop chosen for a battle.
#include "game/battle/enemies/enemy_fixture.hpp"
#include "game/battle/bosses/enemy_target_manager.hpp"
#include "game/battle/bosses/map_manager.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/scenes/templates/wave_base.hpp"

namespace {

using namespace enemy_test;

constexpr float kWaveX = 20;

// One target wave hung under the battle's director and left switched off. A test begins it with
// Start, strikes it with HitThree or watches its shots with ShotsSeen, and must have it inactive
// again before the next Start.
class TargetWave : public ::testing::Test {
 protected:
  TargetWave() {
    // The wave's shots come from the battle pool, so their template is added there under key 999;
    // ShotsSeen later looks through that same pool.
    b.pool->AddItem({999, BaseShotTemplate, 4, true});
    GameObject* obj = GameObject::Create("TargetWave", b.director->transform());
    obj->transform()->SetPosition({kWaveX, -1, 0});
    wave = obj->AddComponent<EnemyTargetManager>();
    GameObject* target = GameObject::Create("EnemyTarget", obj->transform());
    target->tag = "EnemyTarget";
    target->AddComponent<EnemyTarget>();
    target->SetActive(false);
    wave->TargetObj = target;
    wave->MovingPoint = GameObject::Create("MovingPoint", obj->transform());
    for (int i = 0; i < 2; ++i) {
      wave->WarningObj[i] = GameObject::Create(i == 0 ? "W0" : "W1");
      wave->WarningObj[i]->SetActive(false);
    }
    // Switched off only after the target, the moving point and both warnings are wired, so that
    // the activation in Start finds them all in place.
    obj->SetActive(false);
    b.director->EnemyTarget = obj;
  }

  // Stage, mode, wave number and the attack switch are written before the activation, so the wave
  // starts with them. On a wave that is still active, SetActive(true) would not begin it anew.
  void Start(int stage, int waveNumber, bool attack = false) {
    b.db->StageNumber = stage;
    b.db->stagemode = StageMode::Target;
    b.director->WaveNumber = waveNumber;
    wave->EnemyAttack = attack;
    wave->gameObject()->SetActive(true);
  }

  // Three hits, each on a freshly shown target.
  void HitThree() {
    for (int i = 0; i < 3; ++i) {
      // A failed ASSERT leaves only this helper, not the test that called it; the caller's check
      // that HitCount is 3 then reports the missing hits.
      ASSERT_TRUE(b.h.stepUntil([&] { return wave->TargetObj->activeSelf(); }, 10));
      wave->TargetHit();
    }
    b.h.step();
  }

  // Counts appearances, not objects: a pooled shot counts when it is active now but was not after
  // the step before. One that is reused after at least one step out of sight therefore counts
  // again.
  int ShotsSeen(double seconds) {
    int seen = 0;
    std::vector<GameObject*> before;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      b.h.step();
      std::vector<GameObject*> now;
      for (const auto& h : b.pool->pooledObjects)
        if (h && h->activeInHierarchy())
          if (h->GetComponent<EnemyShot>()) now.push_back(h.get());
      for (GameObject* s : now)
        if (std::find(before.begin(), before.end(), s) == before.end()) ++seen;
      before = now;
    }
    return seen;
  }

  Battle b;
  EnemyTargetManager* wave = nullptr;
};

TEST_F(TargetWave, TheWaveEndsOnlyWithTheArcherInReachAndThenAppliesTheWaveRule) {
  struct Case {
    const char* name;
    int stage, wave;
    int waveAfter;
    bool victory;
  };
  const Case cases[] = {
      {"a first wave moves on", 8, 1, 2, false},
      {"the third wave of a normal stage wins", 8, 3, 3, true},
      {"the fourth wave of a seventh stage brings the boss", 14, 4, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one battle, so what an earlier case may have left, such as the Victory state
    // of the second, is cleared before the wave starts.
    b.battle->state = BattleState::Battle;
    b.director->GameClear = false;
    b.director->EnemyList.clear();
    // The enemy pool is filled by kind on demand, and Battle::Spawn is not used here, so the
    // boss's kind has to be added before the wave's end calls for it.
    const auto boss = wave_rows::Rows(*b.db, c.stage, wave_rows::kBossWave);
    if (wave_rows::IsBossStage(c.stage) && !boss.empty()) {
      const int kind = boss.front()->EnemyType;
      b.enemies->AddItem({kind, [kind] { return EnemyTemplate(kind); }, 1, true});
    }
    Start(c.stage, c.wave);
    HitThree();
    EXPECT_EQ(wave->HitCount, 3);
    EXPECT_TRUE(wave->MovingPoint->activeSelf());
    // The archer at -13 is 33 units short: nothing ends.
    b.h.seconds(1);
    EXPECT_TRUE(wave->gameObject()->activeSelf());
    EXPECT_EQ(b.director->WaveNumber, c.wave);
    // This puts the archer at 10.5, which is 9.5 short of the wave at 20. Together with the check
    // from -13, it places the reach between 9.5 and 33 units.
    b.archer->transform()->SetPosition({kWaveX - 9.5f, kArcherY, 0});
    b.h.step(2);
    EXPECT_FALSE(wave->gameObject()->activeSelf());
    EXPECT_EQ(b.director->WaveNumber, c.waveAfter);
    EXPECT_EQ(b.battle->state == BattleState::Victory, c.victory);
    if (c.stage == 14) {
      EXPECT_FALSE(b.director->EnemyList.empty()) << "the stage boss stands";
    }
    b.archer->transform()->SetPosition({kArcherAt, kArcherY, 0});
    // The wave is the director's child, so returning the director to the origin also brings the
    // wave back to kWaveX for the next case.
    b.director->transform()->SetPosition({0, 0, 0});
    b.battle->state = BattleState::Battle;
  }
}

TEST_F(TargetWave, ItsShotsFallOnlyWhenSwitchedOnAndByStage) {
  struct Case {
    const char* name;
    int stage;
    bool attack;
    bool lob, drops;
  };
  const Case cases[] = {
      {"switched off", 15, false, false, false},
      {"stage 10: the lob only", 10, true, true, false},
      {"stage 15: the lob and both drops", 15, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.stage, 1, c.attack);
    // With attacks on, 5.2 seconds (312 steps) must show a shot; switched off, 20 seconds (1200
    // steps) must pass without one.
    const int shots = ShotsSeen(c.attack ? 5.2 : 20);
    EXPECT_EQ(shots > 0, c.lob);
    bool marker = false;
    // The assignment inside the condition keeps the last reading, so marker is true if either
    // warning showed and false if the limit ran out.
    b.h.stepUntil([&] { return marker = wave->WarningObj[1]->activeSelf() || wave->WarningObj[0]->activeSelf(); },
                  60 * 14);
    EXPECT_EQ(marker, c.drops);
    if (c.attack) {
      const EnemyInfo* info = wave_rows::Info(*b.db, c.stage, 1);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(wave->enemyAtkDmg, info->Hp) << "the shots deal the wave's HP value";
    }
    // Leaves the wave inactive, so that the next case's Start activates it afresh.
    wave->gameObject()->SetActive(false);
    b.h.step();
  }
}

TEST(MapManagerTest, EachStageAndBossHasItsBackdrop) {
  struct Stage {
    int stage;
    const char* map;
  };
  // Seven stages share a backdrop and five backdrops repeat: stage 35 ends the fifth, 36 returns
  // to the first, and 150 gives (150 - 1) / 7 = 21, 21 % 5 = 1, the second. MapOfStage counts from
  // 0, hence the + 1.
  for (const Stage& s : {Stage{1, "map01_"}, Stage{7, "map01_"}, Stage{8, "map02_"}, Stage{35, "map05_"},
                         Stage{36, "map01_"}, Stage{150, "map02_"}}) {
    SCOPED_TRACE(s.stage);
    EXPECT_EQ("map0" + std::to_string(MapManager::MapOfStage(s.stage) + 1) + "_", s.map);
  }
  // Indexed by boss number from 0. The first five run in order but the last three do not, so the
  // stages' cycle cannot stand in for this table.
  const char* bosses[] = {"map01_", "map02_", "map03_", "map04_", "map05_", "map03_", "map05_", "map02_"};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(MapManager::MapNameOfBoss(n), bosses[n]) << n;
}

}  // namespace

namespace {

TEST_F(TargetWave, AnObjectWithoutAnEnemyUnitIsNeverArmedAsAnEnemy) {
  // The capture has to exist before Arm is called, as the refusal is checked both by its false
  // result and by its log message.
  engine::LogCapture cap;
  GameObject* plain = GameObject::Create("PlainFighter");
  plain->AddComponent<PlayerManager>();
  EXPECT_FALSE(wave_enemies::Arm(plain, kSlime, 1, 1, ElementType::Fire));
  EXPECT_TRUE(cap.Contains("no EnemyCharacter"));
}

}  // namespace
