// An enemy's whole life on the real battlefield: out of its pool, walking in, striking the archer on
// its attack clip, shot in the head by a real arrow, dying and back in its pool for the next wave.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/window.hpp"
#include "engine/testing/harness.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/battle_flow.hpp"
#include "game/scenes/battlefield.hpp"
#include "game/scenes/templates/enemy.hpp"
#include "support/screen_check.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int kSlime = 1;

class EnemyLife : public ::testing::Test {
 protected:
  EnemyLife() {
    db = GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
    db->Tutorial_State = 4;
    db->StageNumber = 1;
    for (size_t i = 0; i < 5 && i < db->ArrowList.size(); ++i) db->ArrowData[i] = db->ArrowList[i].get();
    if (!db->BowList.empty()) db->BowData = db->BowList.front().get();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({kFieldOrigin.x, kFieldOrigin.y, -90});
    cam->AddComponent<engine::Camera>()->orthographicSize = 10;
    GameObject* root = GameObject::Create("GameWindow");
    field = BuildBattlefield(root->transform());
    flow = BuildBattleFlow(field, {EnemyTemplate});
    AddEnemyBattlePoolItems(*field.pool);
    // No waves: this test places its enemies itself (the first wave's opening pair goes back).
    flow.director->gameObject()->SetActive(false);
    for (const auto& enemy : flow.enemyPool->pooledObjects)
      if (enemy) enemy->SetActive(false);
    h.step(2);
    field.battle->state = BattleState::Battle;
  }

  FSM_Enemy* Spawn(float localX) {
    GameObject* go = flow.enemyPool->GetPooledObject(kSlime);
    if (!go) return nullptr;
    go->transform()->SetPosition({kFieldOrigin.x + localX, -4.6f, 0});
    go->SetActive(true);
    if (!go->GetComponent<EnemyCharacter>()->EnemyStatSetting(kSlime, 1, 1, ElementType::Fire)) return nullptr;
    auto* fsm = go->GetComponent<FSM_Enemy>();
    fsm->StatSetting_FSM();
    return fsm;
  }

  // A real arrow of the first equipped level, flying flat into `target` from a unit to its left.
  ArrowStat* Shoot(Vec2 target, int serial) {
    GameObject* go = field.pool->GetPooledObject(bowAndArrow::kArrowPoolKey);
    if (!go) return nullptr;
    auto* a = go->GetComponent<ArrowStat>();
    a->setArrow(*db->ArrowData[0], serial);
    go->transform()->SetPosition({target.x - 1, target.y, 0});
    go->SetActive(true);
    a->myRb->SetVelocity({40, 0});
    return a;
  }

  engine::testkit::Harness h;
  DataBaseManager* db = nullptr;
  Battlefield field;
  BattleFlow flow;
};

TEST_F(EnemyLife, SpawnWalkStrikeDieAndReturnToThePool) {
  PlayerManager* archer = flow.archer;
  ASSERT_NE(archer, nullptr);
  FSM_Enemy* e = Spawn(-3);
  ASSERT_NE(e, nullptr);
  EnemyCharacter* unit = e->GetComponent<EnemyCharacter>();
  GameObject* go = e->gameObject();
  const int64_t hpMax = unit->Stat.Hp_max;

  // It walks in towards the archer.
  const float x0 = go->transform()->position().x;
  ASSERT_TRUE(h.stepUntil([&] { return e->state == CharacterState::Move; }, 10));
  h.seconds(1);
  EXPECT_LT(go->transform()->position().x, x0 - 1);

  // It stops in reach and strikes on its attack clip.
  ASSERT_TRUE(h.stepUntil([&] { return e->state == CharacterState::Attack; }, 60 * 15));
  const int64_t archerHp = archer->Stat.Hp_cur;
  ASSERT_TRUE(h.stepUntil([&] { return archer->Stat.Hp_cur < archerHp; }, 90));
  EXPECT_EQ(archerHp - archer->Stat.Hp_cur, e->AttackDmg);

  // Shot in the head: a killshot that kills, counted and paid once.
  const int kills = db->MonsterKillCount;
  const int64_t coins = flow.gameOver->TotalCoin;
  ArrowStat* a = Shoot(Vec2(e->MyHeadCol->transform()->position()), 1);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(h.stepUntil([&] { return e->deadCheck; }, 30)) << "the arrow did not kill";
  EXPECT_EQ(unit->Stat.Hp_cur, 0);
  EXPECT_GT(unit->HeadArrowNumber, 0) << "judged by the head";
  EXPECT_EQ(db->MonsterKillCount, kills + 1);
  EXPECT_EQ(flow.gameOver->TotalCoin, coins + unit->Stat.RewardCount);
  EXPECT_GE(db->KillShotCount, 1);

  // Gone 0.75 s later, and the pool hands it out again, whole.
  ASSERT_TRUE(h.stepUntil([&] { return !go->activeSelf(); }, 60));
  FSM_Enemy* again = Spawn(5);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject(), go);
  EXPECT_EQ(unit->Stat.Hp_cur, hpMax);
  EXPECT_FALSE(again->deadCheck);
  EXPECT_TRUE(again->MyHeadCol->enabled());
  EXPECT_FALSE(unit->HpBar.Bar_object->activeSelf());
  h.step(3);
  EXPECT_EQ(again->state, CharacterState::Move);
  EXPECT_EQ(db->MonsterKillCount, kills + 1);
}

TEST_F(EnemyLife, Screenshot) {
  game_test::Shots shots(h.world(), "enemy_life");
  ASSERT_TRUE(shots.ok());
  FSM_Enemy* hit = Spawn(2);
  Spawn(8);
  Spawn(14);
  h.seconds(1);
  hit->GetComponent<EnemyCharacter>()->BodyShot(10);
  hit->GetComponent<EnemyCharacter>()->ShowHpBar();
  hit->GetComponent<EnemyCharacter>()->IceState(2);
  h.step(5);
  shots.Take("picture");
}

}  // namespace
