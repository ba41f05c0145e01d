#pragma once
// The summoned allies: the fighter AllyManager, its state machine FSM_Character, the relay of the
// attack animation's event CharacterAttack_Ani, and the ally's projectile AllyShot.
//
// An ally is a pooled object of the battle pool (key PlayerManager::kAllyKey) armed by the archer's
// summon: it searches ahead with a box cast on the layer "Enemy", walks towards a distant enemy,
// stands and shoots at a near one (one shot per attack animation), walks to the left edge of the
// screen while the allies retreat, takes enemy shots and blows, and dies at 0 HP.
//
// A dying ally is dead at once: it leaves the archer's list, its colliders go off and nothing hurts
// it again, and a second later it goes back to its pool.
#include <cstdint>
#include <limits>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/archer/fsm_base.hpp"
#include "game/battle/enemies/hit_contract.hpp"

class DataBaseManager;
class EnemyCenter;
class EnemyCenterManager;
class FSM_Enemy;
class PlayerManager;

class AllyManager : public Character {
 public:
  static constexpr engine::Color kHealColor{0, 1, 0, 1};
  static constexpr engine::Color kHealOutline{1, 0.92f, 0.016f, 1};

  DataBaseManager* theDatabase = nullptr;
  PlayerManager* thePlayer = nullptr;

  // The ally's stats from the blackboard: HP and attack from the ally upgrades plus the bow's
  // damage, the ally critical values, the bow's element.
  void AllySetting();
  void GetHeal();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class FSM_Character : public FSM_Base, public AllyBlowTarget {
 public:
  static constexpr float kAttackDistance = 15;
  static constexpr float kWalkSpeed = 4;
  static constexpr engine::Vec2 kSearchBox{1, 20};
  static constexpr float kShotSpeed = 20, kShotRise = 2;
  static constexpr int kShotKey = 899, kSoulKey = 104;
  static constexpr float kSoulDrop = 2;
  static constexpr double kDeadSeconds = 1;
  static constexpr float kViewMin = -0.1f, kViewMax = 1.0f;
  static constexpr double kDistanceAttackSeconds = 4;

  DataBaseManager* theDatabase = nullptr;
  PlayerManager* thePlayer = nullptr;
  EnemyCenterManager* theEnemyCenterManager = nullptr;
  engine::Handle<engine::GameObject> EnemyCenter;
  engine::Handle<AllyManager> myCharacterBase;
  engine::Handle<engine::Collider2D> mycol;
  engine::Handle<engine::GameObject> AniObj;  // the animated body; its scale x is the facing
  engine::Vec2 Dir{1, 0};
  engine::Vec2 targetPos{};
  float AttackDistance = kAttackDistance;
  CharacterType characterType = CharacterType::Ally;
  float distance = std::numeric_limits<float>::infinity();
  int64_t AttackDmg = 0;
  float CriticalPercent = 0, CriticalDmg = 0;
  float walkSpeed = kWalkSpeed;
  float attackRange = 0;
  engine::Vec3 initialVel_normalized{1, 0, 0};
  engine::Handle<engine::GameObject> AttackTarget;
  engine::Routine waitCoroutine;
  float DmgFactor = 1;
  engine::Handle<FSM_Enemy> TargetCharacterBase;
  engine::Handle<::EnemyCenter> TargetCharacter;

  FSM_Character();

  void StatSetting_FSM();
  void Move_Front();
  void MoveBack();
  void FindCharacter();
  void FindEnemy();
  void Fight_Attack();
  void DistanceAttack();
  static engine::Vec3 SetDestinationVector(engine::Vec2 current, engine::Vec2 target);
  void Fight_Hit(int64_t damage) override;
  void Death();
  void Death_Player();
  void SoulEffect();
  int ElemeyTypeCheck(ElementType EnemyElementType) const;
  void KnockbackFunc();
  void StopAndGoIE_waitIdle(engine::Routine r);
  engine::Routine waitIdle(float time);
  engine::Routine DistanceAttackCoroutine();
  static bool CheckDistanceSame_b(engine::Vec2 a, engine::Vec2 b, float d);
  // Whether the ally is dying (no longer hurt, healed or listed).
  bool dead() const { return dead_; }

  engine::Routine Stop();
  engine::Routine Idle();
  engine::Routine Move();
  engine::Routine Attack();
  engine::Routine KnockBack();
  engine::Routine Dead();
  engine::Routine Dead_Player();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The box cast ahead; `decide` sets the state from what it found.
  void Search(bool decide);
  void Colliders(bool on);
  void StartDeath(bool leaveList);
  void HoldOnScreen();
  bool dead_ = false;
};

class CharacterAttack_Ani : public engine::Behaviour {
 public:
  CharacterAttack_Ani();
  void Attack();
};

class AllyShot : public engine::Behaviour, public AllyShotHit {
 public:
  static constexpr float kLifeSeconds = 2;
  static constexpr int kBurstKey = 105;
  static constexpr float kBurstScale = 0.25f;
  static constexpr float kHitVolume = 0.3f;

  engine::Handle<engine::Collider2D> MyCol;
  engine::Handle<engine::GameObject> Explosiontf;
  engine::Handle<engine::Rigidbody2D> myRb;

  AllyShot();
  void Destroy();
  // The burst: a sound, the effect when the pool has one, and the shot is spent either way (its
  // collider off and its object hidden), so it can never be judged twice.
  void ExplosionFuc() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};
