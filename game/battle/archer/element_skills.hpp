#pragma once
// The pooled objects of the element skills (battle pool keys 10001 to 10006) and the archer's
// defence flash. Each does its work when its object is switched on and hides itself when done or
// when it is switched off (with a parent, say), which ends its routines.
//
//   FireSkill    the fire projectile: flies through enemies; their bodies and the wave base read Dmg
//   HealBuff     the heal zone: 15 heals, one every 0.5 s, of the archer and the allies within 9
//   EarthSkill   the earth burst: bursts enemy shots and strikes enemies within 15 once; the
//                archer is invulnerable (Undead) while it lasts
//   IceWall      slows every live enemy by ReducePercent per tick, throws back those that touch it
//   WindSkill    a gust that holds, drags and strikes the enemies in its box for 4 s
//   DefenceSkill the archer's defence flash: DefenceEffect for 0.4 s
//   SkillPrefabDisable, BigbangScript: effects that hide themselves a while after they show
#include <cstdint>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/battle/enemies/hit_contract.hpp"

class AllyManager;
class EnemyCenterManager;
class EnemyCharacter;
class EnemyShot;
class PlayerManager;

class FireSkill : public engine::Behaviour, public FireSkillHit {
 public:
  static constexpr float kLifeSeconds = 1;
  FireSkill();
  void Destroy();
  void OnEnable() override;
  void OnDisable() override;
};

class HealBuff : public engine::Behaviour {
 public:
  static constexpr int kPasses = 15;
  static constexpr double kPassSeconds = 0.5;
  static constexpr float kRadius = 9;

  engine::Routine buffCoroutine;
  std::vector<PlayerManager*> thePlayer;
  std::vector<engine::Collider2D*> colliders;
  std::vector<engine::Handle<AllyManager>> AllyList;

  void Zone_Check();
  engine::Routine BuffCoroutine();
  void OnEnable() override;
  void OnDisable() override;
};

class EarthSkill : public engine::Behaviour {
 public:
  static constexpr float kRadius = 15;
  static constexpr float kKnockback = 2;

  PlayerManager* thePlayer = nullptr;
  engine::Routine buffCoroutine;
  int64_t Dmg = 0;
  float BuffTime = 0;
  std::vector<engine::Collider2D*> colliders;
  std::vector<engine::Handle<EnemyShot>> EnemyShotList;
  std::vector<engine::Handle<EnemyCharacter>> EnemyList;

  void Zone_Check();
  engine::Routine BuffCoroutine();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class IceWall : public engine::Behaviour {
 public:
  static constexpr float kReducePercent = 0.8f;
  static constexpr double kTickSeconds = 0.5, kBreakSeconds = 1;
  static constexpr float kKnockback = 5;

  EnemyCenterManager* theEnemyCenterMng = nullptr;
  engine::Routine iceWallCoroutine;
  engine::Handle<engine::Collider2D> myCol;
  engine::Handle<engine::Animator> myAni;
  float ReducePercent = kReducePercent;
  int32_t IceTime = 0;

  void Reduce_Speed();
  void Reset_Speed();
  engine::Routine ReduceSpeed_Coroutine();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class WindSkill : public engine::Behaviour {
 public:
  static constexpr float kSpeed = 3;
  static constexpr double kLifeSeconds = 4, kHitSeconds = 0.2;
  static constexpr float kPull = 0.025f;

  EnemyCenterManager* theEnemyCenterMng = nullptr;
  engine::Handle<engine::Rigidbody2D> rb;
  engine::Routine windCoroutine, pullEnemy, attackEnemy;
  int64_t Dmg = 0;
  engine::Handle<engine::GameObject> Tf_1, Tf_2;
  std::vector<engine::Collider2D*> colliders;
  std::vector<engine::Handle<EnemyCharacter>> EnemyList;

  void Zone_Check();
  void EnemyGetDmg();
  void Reset_Speed();
  engine::Routine WindMove();
  engine::Routine PullEnemy();
  engine::Routine AttackEnemyCoroutine();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class DefenceSkill : public engine::Behaviour {
 public:
  static constexpr float kBuffTime = 0.4f;
  static constexpr float kVolume = 0.5f;

  PlayerManager* thePlayer = nullptr;
  engine::Routine buffCoroutine;
  float BuffTime = kBuffTime;

  engine::Routine BuffCoroutine();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class SkillPrefabDisable : public engine::Behaviour {
 public:
  float DisableTime = 1;
  SkillPrefabDisable();
  void Destroy();
  void OnEnable() override;
  void OnDisable() override;
};

class BigbangScript : public engine::Behaviour {
 public:
  static constexpr float kSeconds = 1;
  BigbangScript();
  void Destroy();
  void OnEnable() override;
  void OnDisable() override;
};
