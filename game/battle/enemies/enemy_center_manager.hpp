#pragma once
// EnemyCenterManager: the wave director of a stage battle.
//
// Each battle it sets up wave 1 (the wave base, the stage label, the progress marker, the stop
// points) and holds the wave's shared lists. When a wave base falls it advances: the whole wave
// area (its own object) moves kWaveSpacing to the right, the battle walks (Move) and the next base
// is switched on kNextWaveDelay later. On every seventh stage the fourth wave is followed by a
// stage boss, kBossPower times its kind's strength, whose death pays stones or a bow card and wins.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class BattleManager;
class Character;
class DataBaseManager;
class GameOverManager;
class PlayerManager;

class EnemyCenterManager : public engine::Behaviour {
 public:
  static constexpr float kWaveSpacing = 50;
  static constexpr double kNextWaveDelay = 0.5;
  static constexpr int kBossPower = 25;
  static constexpr float kBossOffset = 60;
  static constexpr float kBossY = -5;
  static constexpr float kMarkerStart = -90;
  static constexpr int kMarkerFrames = 100;
  static constexpr float kMarkerStep = 0.9f, kMarkerStepBossStage = 0.45f;
  static constexpr double kBossVictoryDelay = 1;
  static constexpr float kBowRollPercent = 40;
  // Text ids of the banner: Normal, Time and Target stages.
  static constexpr int32_t kText_Normal = 10155, kText_Time = 10156, kText_Target = 10157;
  static constexpr int kGrades = 6, kStageParts = 8;
  // Chance (%) of each bow grade, Normal to Mythic, by stage part (21 stages each).
  static constexpr std::array<std::array<float, kStageParts>, kGrades> kGradeChances{{
      {90, 60, 53, 52, 47.5f, 41.2f, 29, 20.8f},
      {10, 30, 30, 25, 25, 25, 30, 30},
      {0, 9, 15, 18, 20, 24, 30, 36},
      {0, 1, 2, 5, 7, 9, 10, 12},
      {0, 0, 0, 0, 0.5f, 0.8f, 0.9f, 1.2f},
      {0, 0, 0, 0, 0, 0, 0.1f, 0.15f},
  }};

  DataBaseManager* theDatabase = nullptr;
  GameOverManager* theGameover = nullptr;
  PlayerManager* thePlayer = nullptr;
  BattleManager* theBattleMng = nullptr;

  engine::Handle<engine::Text> StageWaveText;
  engine::Handle<engine::GameObject> StageWaveObj;
  engine::Handle<engine::GameObject> EnemyCenter, EnemyTarget, BossManager;
  engine::Handle<engine::GameObject> WavePointObj;
  engine::Handle<engine::Image> destinationObj;
  int32_t WaveNumber = 1;
  bool GameClear = false;
  engine::Handle<engine::GameObject> SpawnTransform;
  std::vector<engine::Handle<engine::GameObject>> EnemyList;
  std::vector<engine::Handle<engine::GameObject>> StopPoint;
  int32_t RewardCount = 0;
  ElementType EnemyElementType = ElementType::Fire;
  std::string battle_type1, battle_type2, battle_type3;
  engine::Vec3 startLocalPos{};
  engine::Vec3 moveVelocity{1, 0, 0};

  // The stage boss of this battle.
  engine::Handle<engine::GameObject> theBoss;
  int32_t enemyType = 0;
  int32_t elementType = 0;
  engine::Handle<engine::GameObject> RewardCard;
  engine::Handle<engine::Image> RewardImg;
  int32_t RewardNumber = 0;

  void NextWave();
  void NextWave_Boss(int PowerFactor);
  void MakeBoss(int EnemyNumber, int elementType, int PowerFactor);
  void BossReward();
  // The bow grade (0 Normal .. 5 Mythic) that x in [1, 100] draws in stage part `part`. The last
  // grade with a chance takes what the running total leaves over (x = 100, float rounding).
  static int GradeOf(float x, int part);
  // The bow index drawn for x in `part` (grade g draws uniformly from 6g+1 .. 6g+6).
  int GetItem(float x, int _stagePart);
  // The stage part of a stage (21 stages each), or -1 above stage 168.
  static int StagePart(int32_t stage);
  // The stone band [a, b) of a stage boss's reward, or {0, 0} above stage 168.
  static std::pair<int, int> StoneBand(int32_t stage);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine PointObj_Move();
  engine::Routine DelaySetActive_EnemyCenter();
  engine::Routine DelaySetActive_EnemyTarget();
  engine::Routine WaitDeath();
  void SwitchOffStopPoint();
  // The right edge of the battle camera's view once the archer stands at this wave's stop point.
  float ViewRightAtStand() const;
  BattleState State() const;
  void SetState(BattleState s);
  bool bossMade_ = false;
};
