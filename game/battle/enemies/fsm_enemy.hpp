#pragma once
// FSM_Enemy: the state machine of every enemy, beside its EnemyCharacter on the same object.
//
// It searches for a target with a ray to the left on the layer "Player" (the archer and the
// allies), walks towards it, stands and attacks when it is in reach, is pushed back or frozen by
// special arrows and skills, and dies with a short blink before it goes back to its pool.
//
// Its blow lands when the attack animation fires its event (EnemyAttack_Ani on the model passes it
// to Fight_Attack): the animator's Attack clip sets the rhythm, one blow per loop. A melee enemy
// strikes the archer or an ally; a ranged one (AttackDistance above kRangedDistance) throws an
// aimed EnemyShot from the battle pool.
//
// Every way of dying (Death, Death_Crystal) counts the kill and pays its coins once per life.
#include <cstdint>
#include <limits>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/battle/archer/fsm_base.hpp"

class CostumeTransform;
class DataBaseManager;
class EnemyCenterManager;
class EnemyCharacter;
class GameOverManager;
class PlayerManager;

class FSM_Enemy : public FSM_Base {
 public:
  // Where the search ray runs: at this height, to the left, as far as it goes.
  static constexpr float kSearchY = -3;
  // Reach above this is a ranged enemy.
  static constexpr float kRangedDistance = 20;
  // Battle pool keys: the aimed shot, the soul of a dead enemy.
  static constexpr int kShotKey = 998, kSoulKey = 104;
  // The aimed shot leaves kShotRise above the enemy towards kAimRise above the target at kShotSpeed.
  static constexpr float kShotRise = 2, kAimRise = 1, kShotSpeed = 10;
  static constexpr float kSoulDrop = 2;
  // A knockback: a force of power x kKnockbackForce to the right, then Idle kKnockbackSeconds later.
  static constexpr float kKnockbackForce = 1000;
  static constexpr double kKnockbackSeconds = 0.7;
  // Death: a push of kDeathForce, kDeathPushSeconds of flight, then five blinks of kBlinkSeconds and
  // a last kLastBlinkSeconds (0.75 s in all); a crystal death hides after kCrystalSeconds.
  static constexpr float kDeathForce = 3000;
  static constexpr double kDeathPushSeconds = 0.4, kBlinkSeconds = 0.05, kLastBlinkSeconds = 0.1;
  static constexpr int kBlinks = 5;
  static constexpr double kCrystalSeconds = 0.3;
  // Iced(): the freeze after kIceDelay, for kIceSeconds.
  static constexpr double kIceSeconds = 4.5, kIceDelay = 0.5;
  static constexpr int kIceStatusChild = 2;
  // Boss pool numbers whose own pattern drives them, and from which no boss shares this logic.
  static constexpr int kFirstPatternBoss = 53, kNoBossLogic = 60;

  DataBaseManager* theDatabase = nullptr;
  PlayerManager* thePlayerManager = nullptr;
  EnemyCenterManager* theEnemyCenter = nullptr;
  GameOverManager* theGameover = nullptr;
  engine::Handle<CostumeTransform> theCostume;
  engine::Handle<engine::GameObject> PlayerObject;
  engine::Handle<EnemyCharacter> myCharacterBase;
  engine::Handle<engine::GameObject> IceStatus;
  engine::Handle<engine::Collider2D> MyBodyCol, MyHeadCol;

  engine::Vec2 targetPos{};
  float AttackDistance = 0;
  float AwakeDistanse = 0;
  float distance = std::numeric_limits<float>::infinity();
  int64_t AttackDmg = 0;
  float walkSpeed = 0;
  float animationWalkSpeed = 1;
  float attackRange = 0;
  float attackCoolTime = 0;
  int64_t RewardCount = 0;
  bool IceState = false;
  engine::Vec3 initialVel_normalized{-1, 0, 0};
  engine::Handle<engine::GameObject> AttackTarget;
  double time = kIceSeconds;
  double shortTime = kIceDelay;
  bool deadCheck = false;
  float DmgFactor = 1;
  engine::Handle<engine::Behaviour> TargetCharacterBase;  // the ally of the last blow
  PlayerManager* TargetCharacter = nullptr;               // the archer of the last blow
  float Knockbackpower = 0;
  engine::Routine IceIE;

  // ---- where a boss stands (set by the boss spawners after the stats, cleared when it leaves)
  // A member of a group of bosses stands `standBack` units behind the group's front place (its
  // place in the set): its reach grows by as much, so each member keeps a place of its own and
  // the group strikes as often as when they all stood on one spot.
  float standBack = 0;
  // How far right of its position a boss's figure reaches (body, HP bar and the texts over it):
  // above 0 it walks on, however long its reach, until all of that is on screen.
  float viewExtent = 0;
  // Kept clear of the screen's right edge.
  static constexpr float kViewMargin = 0.5f;

  // The distance up to which it stands and strikes.
  float Reach() const { return AttackDistance + standBack; }
  // Whether some of its figure is still beyond the right edge of the battle camera's view.
  bool BeyondView() const;
  // Whether it walks on towards a target `distance` away: out of reach, or not yet all on screen.
  bool WalksOn() const { return distance > Reach() || BeyondView(); }

  FSM_Enemy();

  // ---- what the spawners and skills call
  // Copies the battle values from the unit's stats (after its stat setting).
  void StatSetting_FSM();
  void WalkSpeedReset();
  // Pushes the enemy back, unless it is frozen or dying.
  void KnockbackFunc(float power);

  // ---- the blow
  void Fight_Attack();
  void EnemyAttack_Normal();
  void EnemyAttack_Boss();
  void DistanceAttack();
  // The unit vector from current to target (zero when they coincide).
  static engine::Vec3 SetDestinationVector(engine::Vec2 current, engine::Vec2 target);
  static bool CheckDistanceSame_b(engine::Vec2 a, engine::Vec2 b, float d);

  // ---- the search
  void FindCharacter();
  void Find_Normal();
  void FindCharacter_Boss();

  // The enemy (element from its unit) striking an ally of `AllyElementType`: 1, 0 or -1.
  int ElemeyTypeCheck(int AllyElementType) const;

  // ---- an ally's melee blow on this enemy (no ally strikes in melee)
  void Fight_Hit(int64_t damage);
  void Fight_Hit_Critical(int64_t damage);

  // ---- freeze
  void Iced();
  void Ice_Hit(float time);
  // Stops the freeze routine held in IceIE, keeps `routine` there and starts it (not on a dying enemy).
  void StopAndGoIE_Ice(engine::Routine routine);
  engine::Routine Ice();
  engine::Routine IceHit(float _time);

  // ---- death
  void SoulEffect();
  void Death();
  // The wave's base or target fell.
  void Death_Crystal();

  // ---- state routines
  engine::Routine Stop();
  engine::Routine Idle();
  engine::Routine Move();
  engine::Routine Attack();
  engine::Routine Hit();
  engine::Routine KnockBack();
  engine::Routine Dead();
  engine::Routine Dead_Crystal();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindLinks();
  int PoolNumber() const;
  void Colliders(bool on);
  void ShowIceStatus(bool on);
  void HideHpBar();
  // Counts the kill and pays its coins (after the tutorial); `leaveList` keeps the enemy listed.
  void CountKill(bool leaveList);
  void StrikeArcher();
  void StrikeAlly();
};
