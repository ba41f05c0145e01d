#pragma once
// PlayerManager: the archer on the battlefield (static `instance`, the archer of the current scene).
//
// Each battle (each enable) it resets: dressed from the worn skins, HP from the upgrade stats, the
// defence button ready, standing at kStartX. While the battle state is Move it walks to the next
// stop point (kWalkStep a frame, the two backdrops slower) and sets Battle when one is within
// kStopDistance; the camera follows it. Enemy shots hurt it unless it is protected; at 0 HP it dies
// and the battle is lost. Once the battle is won it can no longer die.
//
// CostumeTransform_Player: the archer's skin renderers.
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/archer/character.hpp"
#include "game/foundation/enums.hpp"

class BattleManager;
class DataBaseManager;
class EnemyCenterManager;
class GameOverManager;
class bowAndArrow;

class CostumeTransform_Player : public engine::Behaviour {
 public:
  engine::Handle<engine::SpriteRenderer> Hair, Face;
  std::vector<engine::Handle<engine::SpriteRenderer>> Body;
  engine::Handle<engine::GameObject> Front_Cloak, Back_Cloak, Back_Weapon;
};

class PlayerManager : public Character {
 public:
  static PlayerManager* instance;

  static constexpr float kStartX = -13;
  static constexpr float kWalkStep = 0.5f, kBG1Step = 0.25f, kBG2Step = 0.4f;
  static constexpr float kStopDistance = 27.5f;
  static constexpr float kRayY = -3;
  static constexpr float kCameraLead = 13, kCameraZ = -90, kCameraLerp = 0.1f;
  static constexpr double kCameraTick = 0.005, kCameraSettle = 0.5;
  static constexpr float kDefenceCooltime = 0.9f;
  static constexpr double kDefenceTick = 0.02;
  static constexpr float kDefenceRadius = 7, kDefencePush = 5.5f;
  static constexpr float kWoodHealPercent = 0.2f;
  static constexpr int32_t kText_Invincible = 10134;
  // Animator "state": standing, walking, dead.
  static constexpr int kPoseReady = 1, kPoseWalk = 4, kPoseDead = 13;

  DataBaseManager* theDatabase = nullptr;
  EnemyCenterManager* theEnemyCeneterMng = nullptr;
  BattleManager* theBattleMng = nullptr;
  GameOverManager* theGameover = nullptr;
  bowAndArrow* theBowAndArrow = nullptr;
  engine::Handle<CostumeTransform_Player> theCostume;
  engine::Handle<engine::Collider2D> myCol;
  engine::Handle<engine::Animator> Ani;

  bool Undead = false;
  bool DefenceEffect = false;

  engine::Vec3 moveVelocity{1, 0, 0};
  bool MoveFlag = false;
  engine::Handle<engine::GameObject> AttackTarget;
  engine::Vec3 targetPos{};
  float distance = 0;
  engine::Handle<engine::GameObject> BG1, BG2;
  engine::Vec3 MapStartPos{};

  bool lerpingCam = false;
  engine::Vec3 destinationPos{};

  engine::Handle<engine::GameObject> DefenceObj;
  float Defence_skillCooltime = kDefenceCooltime;
  float Defence_skillTime = 0;
  engine::Handle<engine::Image> Defence_fillImage;
  engine::Handle<engine::Text> Defence_coolTimeText;
  engine::Handle<engine::Button> Defence_skillBtn;
  engine::Routine IE_Defence_SkillCoolTime;
  std::vector<engine::Handle<engine::GameObject>> EnemyList;

  engine::Handle<engine::GameObject> InferiorWarningObject;
  std::string string_invincible;
  float HealPercent = 0;

  std::vector<engine::Handle<engine::GameObject>> AllyList;
  engine::Handle<engine::GameObject> AllyTransform;

  ~PlayerManager() override;

  void DefenceSkill_Btn();
  void GetHeal();
  void ElementTypeCheck_Bow();
  // 1 when `a` beats `e`, -1 when it is weak against it (a None bow is weak against Wind), else 0.
  static int ElemeyTypeCheck(ElementType a, ElementType e);
  // One enemy shot of `dmg` (a protected archer takes none).
  void TakeShot(int64_t dmg);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine CameraMove();
  engine::Routine LerpCam();
  engine::Routine LerpingFalse();
  engine::Routine DefenceCoolTime();
  // The element check of a battle's start, once the first wave has handed its element over.
  engine::Routine ElementCheckAtStart();
  void ResetDefenceButton();
  void Walk();
  BattleState State() const;
  engine::Camera* MainCamera();
  bool dead_ = false;
  engine::Handle<engine::Camera> camera_;
  float bg2Depth_ = 0;  // the nearer backdrop keeps its own depth
};
