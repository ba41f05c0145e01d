#pragma once
// BossManager: the director of a boss battle. The wave director switches it on when the battle is
// a boss battle; it spawns the set of bosses of DataBaseManager::BossNumber from the boss pool,
// drops warned shots on the archer's spot from two independent clocks, and wins the battle once
// every boss is dead (the list of live enemies is empty).
//
// A boss number without a set (or a boss pool that gives none of its bosses) is an error, not a
// victory: it is logged, the player is told, nothing is paid and the game goes back to the lobby.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/battle/enemies/wave_schedule.hpp"

class BattleManager;
class DataBaseManager;
class EnemyCenterManager;
class EnemyCharacter;
class FSM_Enemy;
class GameOverManager;

class BossManager : public engine::Behaviour {
 public:
  // Bosses stand on the same line as the wave enemies; the drops fall from above the view.
  static constexpr float kBossY = -5;
  // The drops are the waves' (wave_schedule.hpp) on the boss battle's own clocks.
  static constexpr double kFirstDropWait = 5, kSecondDropWait = 13, kDropWarning = wave_schedule::kDropWarning;
  static constexpr double kVictoryDelay = 1;
  static constexpr float kDropDamageFactor = 0.1f;
  static constexpr int kDropShotKey = 999;
  // The notice of a boss that cannot be fought.
  static constexpr int32_t kText_NoBoss = 16701;

  // One boss of a set: its boss pool number and its offset from the manager.
  struct Spawn {
    int pool;
    float x;
    bool operator==(const Spawn&) const = default;
  };
  // The set of a boss number (empty for a number without one).
  static std::vector<Spawn> BossSet(int bossNumber);
  // The spacing of the trolls: wider than a troll's figure with its HP bar.
  static constexpr float kGroupSpacing = 4.5f;
  // The rabbits, 22.2 units ahead of the archer and a little less than a figure's width apart: each
  // HP bar on its own, and each rabbit in its reach, between 19.45 and 24.95 units from him.
  static constexpr float kRabbitSpacing = 2.75f, kRabbitsMiddle = -1.8f;
  static constexpr int kBossSets = 7;

  DataBaseManager* theDatabase = nullptr;
  EnemyCenterManager* CenterMng = nullptr;
  GameOverManager* theGameover = nullptr;
  BattleManager* theBattleMng = nullptr;

  engine::Handle<engine::GameObject> SpawnTransform;
  int32_t BossNumber = 0;
  std::vector<engine::Handle<engine::GameObject>> BossList;
  int64_t warningshotDmg = 0;
  bool warningAttack = false;
  engine::Handle<EnemyCharacter> enemyCharacter;
  engine::Routine attackCoroutine, attackCoroutine_Two;
  engine::Handle<engine::GameObject> WarningObj[2];
  engine::Handle<engine::GameObject> FirstEnemyShot, SecondEnemyShot;

  void BossSetting_Case(int bossNumber);
  // Spawns one boss; its state machine, or nothing when none could be spawned.
  FSM_Enemy* MakeBoss(int poolNumber, float x);
  void Attack_Player();
  void Attack_Player2();
  void StopAndGoIE_Attack(engine::Routine r);
  void StopAndGoIE_Attack_Two(engine::Routine r);
  // True when this battle's set could not be spawned (the battle is then abandoned, not won).
  bool abandoned() const { return abandoned_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine AttackCoroutine(int marker);
  engine::Routine WaitDeath();
  engine::Routine Abandon();
  void Drop(int marker);
  void FindLinks();
  bool abandoned_ = false;
};
