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
#include "game/battle/enemies/wave_schedule.hpp"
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
  // Spawning and shots are the wave base's (wave_schedule.hpp), but for where the enemies appear:
  // flyers at y 2 to 3, 5 units behind the wave (the opening spawns too), walkers at -5 to -4.2.
  static constexpr float kFlyerBack = 5;
  static constexpr wave_schedule::SpawnPlaces kSpawnPlaces{2, 3, -5, -4.2f, -4.2f, kFlyerBack};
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
  // The lob's clock, the warned drops' clocks (marker 0 and 1) and the spawn schedule.
  engine::Routine CenterAttackCoroutine();
  engine::Routine AttackCoroutine(int marker);
  engine::Routine MakeEnemyCoroutine_Stage();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine DeathCoroutine();
  void FindLinks();
  bool targetShown_ = false;
};

class EnemyTarget : public engine::Behaviour {
 public:
  EnemyTargetManager* theEnemyTargetManager = nullptr;
  int32_t HitCount = 0;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};
