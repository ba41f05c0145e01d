#pragma once
// EnemyTargetManager: the wave of a Target stage. In place of a wave base it shows one target three
// times at random places; each arrow of the archer's bow that strikes it counts one hit. After the
// third hit a walk-on point shows, and once the archer has walked within kReach of the wave it ends:
// its enemies die, and switching itself off applies the wave base's rule (next wave, the stage
// boss, or the victory). Meanwhile the wave's enemies spawn on the wave base's schedule and, when
// EnemyAttack is set, the wave throws its shots at the archer.
//
// EnemyTarget: on the target itself (a child of the manager's object), it counts the hits.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/foundation/enums.hpp"

class BattleManager;
class DataBaseManager;
class EnemyCenterManager;
class GameOverManager;
class PlayerManager;

class EnemyTargetManager : public engine::Behaviour {
 public:
  static constexpr int kTargets = 3;
  static constexpr float kReach = 10;
  static constexpr float kTargetXMin = -25, kTargetXMax = -5, kTargetYMin = -2, kTargetYMax = 7;
  static constexpr int kLobStage = 8, kDropStage = 15, kEndlessStage = 21;
  static constexpr int kFlyerKind = 22;
  static constexpr float kFlyerYMin = 2, kFlyerYMax = 3, kFlyerBack = 5;
  static constexpr float kGroundYMin = -5, kGroundYMax = -4.2f;
  static constexpr float kOpeningDistance = 2;
  static constexpr double kLobEvery = 5, kDropEvery1 = 17, kDropEvery2 = 12, kDropWarning = 1.5, kPassPause = 2;
  static constexpr int kShotKey = 999;
  static constexpr float kShotMass = 0.5f, kShotGravity = 0.5f, kShotRise = 2, kDropHeight = 15, kMarkerY = -5;
  // The wave base's lob force per unit of power (see EnemyCenter::kShotForce).
  static constexpr float kShotForce = 15;
  static constexpr float kSizeMin = 0.95f, kSizeMax = 1.35f;
  static constexpr float kHitVolume = 0.45f;

  DataBaseManager* theDatabase = nullptr;
  EnemyCenterManager* CenterMng = nullptr;
  GameOverManager* theGameover = nullptr;
  PlayerManager* thePlayer = nullptr;
  BattleManager* theBattleMng = nullptr;

  int32_t HitCount = 0;
  engine::Handle<engine::GameObject> SpawnTransform;
  engine::Handle<engine::GameObject> TargetObj;
  engine::Handle<engine::GameObject> MovingPoint;
  int32_t StageNumber = 0, WaveNumber = 0;
  std::vector<float> waitTime;
  std::vector<int32_t> elementType;
  std::vector<int32_t> EnemyType;
  int32_t ListCount = 0;
  engine::Routine makeEnemyCoroutine_Stage;
  int32_t RewardCount = 0;
  bool EnemyAttack = false;
  int64_t enemyAtkDmg = 0;
  engine::Routine CeenterAttack, attackCoroutine, attackCoroutine_Two;
  engine::Handle<engine::GameObject> WarningObj[2];
  engine::Handle<engine::GameObject> CenterShot, FirstEnemyShot, SecondEnemyShot;
  float ramdomPower = 0;

  // What a player (or a bot) reads of the wave: whether a target stands to be shot and where, and
  // whether the wave waits for the archer to walk within kReach (hold the Right key, "d").
  bool TargetShown() const { return targetShown_ && TargetObj && TargetObj->activeInHierarchy(); }
  engine::Vec2 TargetPoint() const;
  bool WaitsForTheWalk() const { return MovingPoint && MovingPoint->activeInHierarchy(); }

  // Shows the target at a new random place.
  void MakeTarget();
  // A hit of the archer's arrow on the shown target: counted once per showing.
  void TargetHit();
  void MakeEnemy(int EnemyNumber, int elementType);
  void MakeEnemy_Init(int EnemyNumber, int elementType, float distance);
  void CenterAttack();
  void Attack_Player();
  void Attack_Player2();
  void StopAndGoIE_CenterAttack(engine::Routine r);
  void StopAndGoIE_Attack(engine::Routine r);
  void StopAndGoIE_Attack_Two(engine::Routine r);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine DeathCoroutine();
  engine::Routine MakeEnemyCoroutine_Stage();
  engine::Routine CenterAttackCoroutine();
  engine::Routine AttackCoroutine(int marker);
  void Place(engine::GameObject* enemy, int kind, int element, float x, float y);
  engine::GameObject* Shot();
  void FindLinks();
  BattleState State() const;
  bool targetShown_ = false;
};

class EnemyTarget : public engine::Behaviour {
 public:
  EnemyTargetManager* theEnemyTargetManager = nullptr;
  int32_t HitCount = 0;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};
