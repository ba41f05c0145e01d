#pragma once
// EnemyCharacter: the combat unit of every enemy (wave walkers, stage bosses, boss-mode bosses).
//
// Its stats come from the enemy tables; it builds its HP bar from the "Canvas_Bar" template when the
// enemy carries none, and takes damage through five intakes, each with its own floating text, that
// end in FSM_Enemy::Death on the same object once the HP is gone. The judges on its colliders
// (EnemyBody on "BodyCol", EnemyHeadshot on "HeadCol") decide what a hit deals.
//
// The enemy's children by index: 0 the animated model (AniObj), 1 the anchor of the HP bar and the
// floating texts, 2 the freeze effect (FSM_Enemy).
//
// One judgement per projectile and enemy life: a serial (the bow's arrows count up from 1, the
// pet's down from -1, ally shots by their own numbers) is judged by the first of the enemy's
// colliders it touches, and never again in this life, however its contacts arrive.
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/archer/character.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;
class EnemyCenterManager;
class FSM_Enemy;

class EnemyCharacter : public Character {
 public:
  // What the last-serial fields hold after each enable: numbers no projectile is expected to carry.
  static constexpr int kNoHeadSerial = 10000;
  static constexpr int kNoBodySerial = -10000;
  // Walking speed of a wave enemy by stage: x0.7 up to stage 2, x0.8 to 7, x0.9 to 14, then x1.
  static constexpr float kWalkFactorStage2 = 0.7f, kWalkFactorStage7 = 0.8f, kWalkFactorStage14 = 0.9f;
  // A stage boss walks at 2.0 up to stage 14, 2.1 to 28, 2.2 beyond.
  static constexpr float kBossWalk14 = 2.0f, kBossWalk28 = 2.1f, kBossWalkLater = 2.2f;
  static constexpr int kBossCoinFactor = 10;
  static constexpr engine::Color kCriticalColor{1, 0.92f, 0.016f, 1};

  DataBaseManager* theDatabase = nullptr;
  EnemyCenterManager* theEnemyCenterManager = nullptr;
  int HeadArrowNumber = kNoHeadSerial;  // the last serial the head judged
  int BodyArrowNumber = kNoBodySerial;  // the last serial the body judged

  // ---- stat settings (the spawner calls one of them, then FSM_Enemy::StatSetting_FSM)
  // Each starts from a blank stat block. When the tables lack a row the setting needs (the kind's
  // Enemy row, the stage and wave's EnemyInfo row, the boss's row) it logs, switches the enemy off
  // (back to its pool) and returns false: the spawner then has no enemy to place.
  bool EnemyStatSetting(int _EnemyNumber, int _StageNumber, int _WaveNumber, ElementType _elementType);
  // The stage boss: the kind's percentages times PowerFactor, a fixed walk by stage, ten times the coins.
  bool BossStatSetting(int _EnemyNumber, int _StageNumber, int _WaveNumber, ElementType _elementType, int PowerFactor);
  // A boss of boss mode (element None, no coins).
  bool BossMonsterStatSetting(int _BossNumber);
  // The walking speed of a wave enemy of table speed `walkSpeed` on `stage`.
  static float WaveWalkSpeed(float walkSpeed, int stage);
  static float BossWalkSpeed(int stage);

  // ---- damage intakes (each subtracts the amount once and shows it; death when the HP is gone)
  void SkillShot(int64_t dmg);         // HP bar on; red number
  void BodyShot(int64_t Dmg);          // white number
  void BodyCriticalShot(int64_t Dmg);  // "CRITICAL\n" + number, yellow on red
  void KillShot(int64_t Dmg);          // "KILLSHOT\n" + number, black on red; a killshot counted
  void KillShot_Stack(int64_t Dmg);    // "KILLSHOT +" + streak + "\n" + number; a killshot counted
  void KnockbackState(float power);
  void IceState(float time);

  // ---- what the judges keep per life
  // True the first time `serial` (an arrow's or a pet arrow's) is offered in this life.
  bool FirstJudgement(int serial);
  // The same for ally shots, by their ShotNumber: a shot touches the head and the body in one step, and
  // flies on when no burst picture is free, yet it deals once to an enemy.
  bool FirstAllyShotJudgement(int shotNumber);
  void ShowHpBar();
  // A figure that carries a "BarTop" mark on its model (the bosses, whose models the spawner scales
  // by their row) gets its HP bar and floating texts moved onto that mark, over its head.
  static constexpr const char* kBarTop = "BarTop";
  void FitBarToModel();
  // How far right of its position the figure reaches: its pictures and its HP bar (world units).
  float FigureRight() const;
  FSM_Enemy* fsm() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Fill(int _EnemyNumber, int _StageNumber, int _WaveNumber, ElementType _elementType, bool boss, int PowerFactor);
  bool Fail(const std::string& missing);
  void DeathIfGone();
  std::vector<int> judgedSerials_;
  std::vector<int> judgedAllyShots_;
};
