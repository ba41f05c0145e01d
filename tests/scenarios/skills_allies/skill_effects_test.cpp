// What the guard push and the Earth and Wind skills do to real enemies of a battle, cast through
// their buttons; and the full soul gauge that waits for a free ally instead of giving up.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/battle/archer/element_skills.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/pooling_number.hpp"
#include "skills_fixture.hpp"

namespace {

using engine::GameObject;

enum class Source { Guard, Earth, Wind };

// One enemy of no element from a quiet base, too tough for any hit of these tests to fell; null
// unless it is the only one on the field.
GameObject* ToughEnemy(EnemyCenter* base, EnemyCenterManager* director) {
  base->MakeEnemy(1, EnumValue(ElementType::None));
  if (director->EnemyList.size() != 1) return nullptr;
  GameObject* enemy = director->EnemyList.back().get();
  auto* unit = enemy->GetComponent<EnemyCharacter>();
  unit->Stat.Hp_max = unit->Stat.Hp_cur = 1000000000;
  return enemy;
}


struct EffectCase {
  const char* name;
  Source by;
  float ahead;      // the enemy's distance to the right of the archer
  bool boss;        // its state machine is a boss's
  bool frozen;      // an Ice hit froze it before the press
  float knockback;  // the push it takes (0: none)
  int hits;         // skill hits in the first 0.45 s after the press
  bool held;        // its walking speed drops to 0
  bool dragged;     // it follows the gust
  bool undead;      // the archer is invulnerable after the press
};

std::string CaseName(const ::testing::TestParamInfo<EffectCase>& info) { return info.param.name; }
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

const EffectCase kCases[] = {
    {"GuardPushesANearEnemy", Source::Guard, 4, false, false, 5.5f, 0, false, false, false},
    {"GuardLeavesAnEnemyBeyond7", Source::Guard, 12, false, false, 0, 0, false, false, false},
    {"GuardCannotPushAFrozenEnemy", Source::Guard, 4, false, true, 0, 0, false, false, false},
    {"EarthStrikesOnceAndPushesWithin15", Source::Earth, 10, false, false, 2, 1, false, false, true},
    {"EarthLeavesAnEnemyBeyond15", Source::Earth, 22, false, false, 0, 0, false, false, true},
    {"EarthStrikesAFrozenEnemyWithoutAPush", Source::Earth, 10, false, true, 0, 1, false, false, true},
    {"WindHoldsDragsAndStrikesEvery02s", Source::Wind, 2, false, false, 0, 3, true, true, false},
    {"WindHoldsAndStrikesABossButDoesNotDragIt", Source::Wind, 2, true, false, 0, 3, true, false, false},
    {"WindLeavesAnEnemyOutsideItsBox", Source::Wind, 25, false, false, 0, 0, false, false, false},
};

class SkillOnEnemy : public SkillsAllies, public ::testing::WithParamInterface<EffectCase> {
 protected:
  // The damage of a skill of this grade factor, worked out from the blackboard: the archer's and
  // the bow's attack plus the best equipped arrow, times the skin bonus, times the factor.
  int64_t SkillDamage(float factor) const {
    float best = 0;
    for (const Arrow* a : db->ArrowData)
      if (a) best = std::max(best, static_cast<float>(a->ArrowAtk));
    const float base = static_cast<float>(db->Atk + db->BowDmg) + best;
    const float boost = static_cast<float>(db->Skin_TotalWraithPower) * 0.01f + 1;
    return static_cast<int64_t>(factor * (base * boost));
  }
};

// One real enemy of the wave stands where the case puts it; the guard button, or the skill button
// of an Earth or a Wind bow, is pressed; what the enemy and the archer show follows the table.
TEST_P(SkillOnEnemy, WhatThePressDoesToTheEnemy) {
  const EffectCase c = GetParam();
  db->PlayerHp = 1000000000;
  db->Atk = 1000;
  if (c.by != Source::Guard) {
    ASSERT_NE(EquipBow(c.by == Source::Earth ? ElementType::Earth : ElementType::Wind), nullptr);
  }
  Enter(1);
  db->AD_inGameAtk = false;
  archer->AllyNumberMax = 0;  // no ally shoots the enemy
  EnemyCenter* base = QuietBase();
  GameObject* enemy = ToughEnemy(base, director);
  ASSERT_NE(enemy, nullptr) << "the base made one enemy";
  auto* unit = enemy->GetComponent<EnemyCharacter>();
  auto* fsm = enemy->GetComponent<FSM_Enemy>();
  if (c.boss) fsm->type = CharacterType::Boss;
  const engine::Vec3 me = archer->transform()->position();
  enemy->transform()->SetPosition({me.x + c.ahead, me.y + 1, enemy->transform()->position().z});
  g.step();
  if (c.frozen) {
    unit->IceState(5);
    g.step();
    ASSERT_TRUE(fsm->IceState);
  }
  ASSERT_NE(fsm->state, CharacterState::KnockBack);
  const float speed = fsm->walkSpeed;
  ASSERT_GT(speed, 0);
  const int64_t hp0 = unit->Stat.Hp_cur;
  const float factor = c.by == Source::Earth ? 0.3f : 0.1f;  // a Normal bow's Earth and Wind factors
  const int64_t dmg = c.by == Source::Guard ? 0 : SkillDamage(factor);

  ASSERT_TRUE(Tap(c.by == Source::Guard ? "DefenceButton" : "SkillButton"));
  const engine::Vec3 at = enemy->transform()->position();
  EXPECT_EQ(archer->Undead, c.undead);
  if (c.by == Source::Earth) {
    EarthSkill* burst = nullptr;
    for (EarthSkill* e : engine::FindObjectsOfType<EarthSkill>(false)) burst = e;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->Dmg, dmg);
  }
  if (c.by == Source::Wind) {
    WindSkill* gust = nullptr;
    for (WindSkill* w : engine::FindObjectsOfType<WindSkill>(false)) gust = w;
    ASSERT_NE(gust, nullptr);
    EXPECT_EQ(gust->Dmg, dmg);
  }
  if (c.knockback > 0) {
    EXPECT_EQ(fsm->state, CharacterState::KnockBack);
    EXPECT_FLOAT_EQ(fsm->Knockbackpower, c.knockback);
  } else {
    EXPECT_NE(fsm->state, CharacterState::KnockBack);
    EXPECT_EQ(fsm->Knockbackpower, 0);
  }
  EXPECT_EQ(hp0 - unit->Stat.Hp_cur, c.hits > 0 ? dmg : 0) << "struck at once";

  g.harness().seconds(0.45);
  const engine::Vec3 later = enemy->transform()->position();
  EXPECT_EQ(hp0 - unit->Stat.Hp_cur, c.hits * dmg) << "in the first 0.45 s";
  if (c.knockback > 0) {
    EXPECT_GT(later.x - at.x, 0.5f) << "thrown back to the right";
  } else {
    EXPECT_NE(fsm->state, CharacterState::KnockBack);
  }
  EXPECT_EQ(fsm->walkSpeed, c.held ? 0 : speed);
  if (c.dragged) {
    EXPECT_GT(later.x - at.x, 0.5f) << "drawn along behind the gust";
  }
  if (c.held && !c.dragged) {
    EXPECT_NEAR(later.x, at.x, 0.05f) << "it stands where it was";
    EXPECT_NEAR(later.y, at.y, 0.05f);
  }

  if (c.by == Source::Wind) {
    g.harness().seconds(3.7);
    EXPECT_EQ(fsm->walkSpeed, unit->Stat.walkSpeed) << "its own speed back when the gust ends";
  }
  if (c.by == Source::Earth) {
    EXPECT_EQ(hp0 - unit->Stat.Hp_cur, c.hits * dmg) << "the burst strikes once";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SkillOnEnemy, ::testing::ValuesIn(kCases), CaseName);

// A full gauge with no ally free in the pool does not give up: it summons the moment one is free,
// and the gauge then charges from 0 again.
TEST_F(SkillsAllies, AFullGaugeSummonsOnceAnAllyIsFree) {
  db->PlayerHp = 1000000;
  Enter(1);
  ClearField();
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  ASSERT_NE(pool, nullptr);
  for (auto& item : pool->itemsToPool)
    if (item.key == PlayerManager::kAllyKey) item.willGrow = false;
  std::vector<GameObject*> taken;
  while (GameObject* a = pool->GetPooledObject(PlayerManager::kAllyKey)) {
    a->SetActive(true);
    taken.push_back(a);
  }
  ASSERT_FALSE(taken.empty());
  ASSERT_TRUE(g.StepUntil([&] { return archer->SoulCur >= archer->SoulMax; }, 60 * 12));
  g.harness().seconds(3);
  EXPECT_EQ(archer->AllyCount(), 0);
  EXPECT_EQ(archer->SoulCur, archer->SoulMax) << "it stays full";

  taken.front()->SetActive(false);
  ASSERT_TRUE(g.StepUntil([&] { return archer->AllyCount() == 1; }, 60));
  EXPECT_EQ(archer->AllyList.front().get(), taken.front());
  EXPECT_LT(archer->SoulCur, 1.0f) << "charging again from 0";
  g.harness().seconds(10);
  EXPECT_EQ(archer->AllyCount(), 1) << "no second ally free";
  EXPECT_EQ(archer->SoulCur, archer->SoulMax) << "full again, and waiting";
}

}  // namespace

namespace {

// A copy the battle pool makes in the middle of a wave, with an enemy standing where the copy is
// built: the copy is only stored, so the enemy keeps its pace, its place, its HP and its hidden bar.
struct PoolGrowthCase {
  const char* name;
  int key;
};

void PrintTo(const PoolGrowthCase& c, std::ostream* os) { *os << c.name; }
std::string GrowthName(const ::testing::TestParamInfo<PoolGrowthCase>& info) { return info.param.name; }

const PoolGrowthCase kGrowthCases[] = {
    {"EarthBurst", PlayerManager::kEarthSkillKey},
    {"IceWall", PlayerManager::kIceWallKey},
    {"WindGust", PlayerManager::kWindKey},
};

class PoolGrowth : public SkillsAllies, public ::testing::WithParamInterface<PoolGrowthCase> {};

TEST_P(PoolGrowth, ACopyMadeDuringAWaveActsOnNobody) {
  const int key = GetParam().key;
  Enter(1);
  archer->AllyNumberMax = 0;
  EnemyCenter* base = QuietBase();
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  ASSERT_NE(pool, nullptr);
  std::vector<GameObject*> copies;
  for (auto& h : pool->pooledObjects)
    if (GameObject* go = h.get(); go && !go->activeInHierarchy())
      if (auto* tag = go->GetComponent<PoolingNumber>(); tag && tag->number == key) copies.push_back(go);
  ASSERT_FALSE(copies.empty());
  // Where a new copy is built: a stored copy's place (the gust reaches over its own box).
  engine::Vec3 reach = copies.front()->transform()->position();
  if (auto* gust = copies.front()->GetComponent<WindSkill>())
    reach = (gust->Tf_1->transform()->position() + gust->Tf_2->transform()->position()) * 0.5f;

  GameObject* enemy = ToughEnemy(base, director);
  ASSERT_NE(enemy, nullptr) << "the base made one enemy";
  auto* unit = enemy->GetComponent<EnemyCharacter>();
  auto* fsm = enemy->GetComponent<FSM_Enemy>();
  enemy->transform()->SetPosition({reach.x, reach.y, enemy->transform()->position().z});
  g.step();

  // Every stored copy in use far off the field, so the next request grows the pool.
  for (GameObject* go : copies) {
    const engine::Vec3 at = go->transform()->position();
    go->transform()->SetPosition({at.x + 1000, at.y, at.z});
    go->SetActive(true);
  }
  fsm->walkSpeed = unit->Stat.walkSpeed * IceWall::kReducePercent;  // slowed by a wall already standing
  const float pace = fsm->walkSpeed;
  const engine::Vec3 at = enemy->transform()->position();
  const int64_t hp = unit->Stat.Hp_cur;
  const size_t made = pool->pooledObjects.size();
  GameObject* grown = pool->GetPooledObject(key);
  ASSERT_NE(grown, nullptr);
  ASSERT_EQ(pool->pooledObjects.size(), made + 1) << "the pool grew";
  EXPECT_FALSE(grown->activeSelf()) << "stored switched off";
  g.step(3);

  EXPECT_EQ(fsm->walkSpeed, pace) << "neither held nor given its speed back";
  EXPECT_NE(fsm->state, CharacterState::KnockBack);
  const float x = enemy->transform()->position().x;
  EXPECT_LE(x, at.x) << "not thrown back";
  EXPECT_GT(x, at.x - 0.2f) << "it walks on at its own pace";
  EXPECT_EQ(unit->Stat.Hp_cur, hp);
  EXPECT_FALSE(unit->HpBar.Bar_object && unit->HpBar.Bar_object->activeInHierarchy()) << "no strike shows its bar";
}

INSTANTIATE_TEST_SUITE_P(Table, PoolGrowth, ::testing::ValuesIn(kGrowthCases), GrowthName);

}  // namespace
