#pragma once
// EnemyCenter: the wave base of a Normal or Time stage, a stationary fighter around which one wave
// is fought.
//
// Switched on by the wave director, it reads the wave's spawn rows, spawns the wave's enemies on
// their schedule, throws shots at the archer from stage kLobStage on and takes the archer's arrows
// (three times their damage, with the element rule) once the battle is on. When it falls, its
// enemies die with it, the blow may drop loot into the run's totals, and a second later it switches
// itself off, which advances the wave or wins the stage.
//
// EnemyCenterGuard: an optional shield in front of the base that stops kGuardArrows arrows. The
// battle's first wave raises it; once broken it stays down until the next battle.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/enemies/wave_schedule.hpp"
#include "game/foundation/enums.hpp"

class AllyShotHit;
class ArrowStat;
class FireSkillHit;
class PetArrowHit;
class BattleManager;
class DataBaseManager;
class EnemyCenterManager;
class GameOverManager;

class EnemyCenter : public Character {
 public:
  // The schedule, the shots and their clocks are the waves' own (wave_schedule.hpp).
  static constexpr int kLobStage = wave_schedule::kLobStage, kDropStage = wave_schedule::kDropStage,
                       kEndlessStage = wave_schedule::kEndlessStage;
  static constexpr int kFlyerKind = wave_schedule::kFlyerKind;
  static constexpr int kHpFactor = 3;
  static constexpr double kFallSeconds = 1;
  static constexpr int kShotKey = wave_schedule::kShotKey, kBreakEffectKey = 105;
  static constexpr int kRewardCardKey = 106;  // in the lobby's pool
  static constexpr float kZoneRadius = 30;
  static constexpr float kLootPercent = 10;
  static constexpr float kShotForce = wave_schedule::kShotForce;
  static constexpr float kBreakEffectScale = 0.5f;
  // Where the base's enemies appear: flyers at y 1 to 2, walkers at -5 to -4.2 (the two opening
  // spawns to -4.7), all at the base's x (the opening spawns 2 units either side).
  static constexpr wave_schedule::SpawnPlaces kSpawnPlaces{1, 2, -5, -4.2f, -4.7f, std::nullopt};

  DataBaseManager* theDatabase = nullptr;
  EnemyCenterManager* CenterMng = nullptr;
  GameOverManager* theGameover = nullptr;
  BattleManager* theBattleMng = nullptr;

  bool death = false;
  engine::Handle<engine::GameObject> SpawnTransform;
  engine::Handle<engine::Collider2D> CenterCol;
  ElementType CenterElementType = ElementType::Fire;
  engine::Handle<engine::Image> ElementImg;
  engine::Handle<engine::GameObject> GuardParent;
  std::vector<engine::Handle<engine::GameObject>> GuardObj;
  int32_t StageNumber = 0, WaveNumber = 0;
  std::vector<float> waitTime;
  std::vector<int32_t> elementType;
  std::vector<int32_t> EnemyType;
  int32_t ListCount = 0;
  engine::Routine makeEnemyCoroutine_Stage;
  int32_t RewardCount = 0;
  engine::Routine CeenterAttack, attackCoroutine, attackCoroutine_Two;
  engine::Handle<engine::GameObject> WarningObj[2];
  engine::Handle<engine::GameObject> CenterShot, FirstEnemyShot, SecondEnemyShot;
  float ramdomPower = 0;
  RewardType rewardType = RewardType::None;

  void MakeEnemy(int EnemyNumber, int elementType);
  void MakeEnemy_Init(int EnemyNumber, int elementType, float distance);
  void CenterAttack();
  void Attack_Player();
  void Attack_Player2();
  void Zone_Check();
  void DestroyEffect();
  void GetReward();
  // The reward card of the lobby's pool, switched on; for a drop of soul stones, diamonds or
  // combination stones its picture (the renderer of its first child's first child) shows the drop.
  void CardAppear();
  // The hit of an arrow of the archer's bow.
  void ArrowHit(ArrowStat* arrow);
  // The hits of the pet's arrows, the fire skill and the allies' shots (enemy_center_hits.cpp).
  void AssistantArrowHit(PetArrowHit* arrow, engine::Transform* arrowTf);
  void FireSkillHit_(FireSkillHit* fire);
  void AllyShotHit_(AllyShotHit* shot);
  // The element factor on `d` for a projectile of element `a` (strong doubles, weak the weak factor).
  int64_t WithElement(int64_t d, ElementType a) const;
  // Shows the shield (GuardParent and every GuardObj) or hides it.
  void ActiveGaurd();
  void ActiveFlaseGaurd();
  // The element factor of a projectile of element `a` against the base: 2 strong, the weak factor,
  // or 1.
  static bool Strong(ElementType a, ElementType e);
  static bool Weak(ElementType a, ElementType e);

  void StopAndGoIE_CenterAttack(engine::Routine r);
  void StopAndGoIE_Attack(engine::Routine r);
  void StopAndGoIE_Attack_Two(engine::Routine r);
  // The lob's clock, the warned drops' clocks (marker 0 and 1) and the spawn schedule.
  engine::Routine CenterAttackCoroutine();
  engine::Routine AttackCoroutine(int marker);
  engine::Routine MakeEnemyCoroutine_Stage();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  int lastAllyShot_ = 0;  // the last ally shot judged in this life
  engine::Routine DeathCoroutine();
  void DeathTest();
  // Every enemy of the wave dies with the base; the wave's list is emptied.
  void CrystalliseAll();
};

class EnemyCenterGuard : public Character {
 public:
  static constexpr int kGuardArrows = 2;
  engine::Handle<engine::Collider2D> mycol;
  int32_t HpCount = kGuardArrows;

  void Awake() override {}
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void GuardPetArrow(engine::GameObject* arrow);
};
