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

  // ---- element skills (player_manager_skills.cpp)
  static constexpr double kSkillTick = 0.1;
  static constexpr double kFireCharge = 1.1, kFireAfter = 1;
  static constexpr float kFireScale = 3, kFireSpeed = 60;
  static constexpr int kFireFactorTimes = 4;
  static constexpr int64_t kTutorialFireDmg = 100;
  static constexpr float kHealOffsetX = 4, kIceOffsetX = 8, kWindOffsetX = 5, kWindZ = 90;
  static constexpr int kFireSkillKey = 10001, kHealBuffKey = 10002, kEarthSkillKey = 10003, kIceWallKey = 10005,
                       kWindKey = 10006;
  static constexpr double kImpossibleBlink = 0.1;
  float skillCooltime = 0;
  float skillTime = 0;
  engine::Handle<engine::Button> skillBtn;
  engine::Handle<engine::Image> fillImage, baseImage, SkillFullImg;
  engine::Handle<engine::GameObject> SkillTwinkleObj;
  engine::Handle<engine::Text> coolTimeText;
  engine::Handle<engine::GameObject> FireAniObj;
  engine::Handle<engine::GameObject> IceWall, Wind;
  engine::Routine IE_SkillCoolTime;
  engine::Handle<engine::Text> Skill_ImpoosibleText;
  engine::Routine Skill_ImpossbleCoroutine;

  void SkillImgSetting();
  void SkillCoolTimeSetting();
  void SkillInit();
  void SkillShot();
  // Whether a press of the skill button would cast now (ready, a battle on, the archer standing and
  // a bow with a skill), for players and bots alike.
  bool SkillReady() const;
  engine::Routine SkillCoolTimeStart();
  engine::Routine FireCoroutine();
  engine::Routine FireCoroutine_Tutorial();
  void FireShot();
  void Fireshot_Tutorial();
  void TutorialFireSkill();
  void FireSkill();
  int64_t FireDmgSetting() const;
  void MakeHealBuff();
  void MakeUndead();
  float EarthSkillSetting_time() const;
  int64_t EarthSkillSetting_dmg() const;
  void MakeIce();
  int IceTimeSetting() const;
  void MakeWind();
  int64_t WindDmgSetting() const;
  void Skill_Impossible();
  void StopAndGoIE_Skill_ImpossbleCoroutine(engine::Routine r);

  // ---- soul gauge and allies (player_manager_allies.cpp)
  static constexpr int kAllyKey = 100;
  static constexpr float kSoulStep = 0.2f;
  static constexpr double kSoulTick = 0.01, kSummonRetry = 0.5;
  static constexpr float kAllySweepSeconds = 0.5f;
  static constexpr float kAllyScale = 0.5f;
  engine::Handle<engine::Image> WraithImg;
  int32_t AllyNumberMax = 7;
  Gage SoulBar;
  float SoulCur = 0, SoulMax = 100;
  engine::Handle<engine::Text> SoulText;
  engine::Routine soulChargeIE;
  bool Ally_Front = true;
  bool AllyCooltimecause = true;
  engine::Handle<engine::Image> Allycooltime_filter;

  void SoulInitialize();
  void StopAndGoIE_SoulCharge(engine::Routine r);
  engine::Routine SoulChargeCoroutine();
  void SoulBarUpdate();
  void CostSoul();
  // Summons one ally; false when the pool has none to give.
  bool CreatAlly();
  engine::Routine AllyMakeCoolTime(float time);
  void WraithImgSetting();
  void BringAlly();
  void AllyControll_Btn();
  void AllyBack();
  void Ally_Advance();
  void SoulUpdate();
  void LimitSoul();
  // The live allies (entries whose object still exists).
  int AllyCount() const;
  // Whether the soul gauge is full and an ally may join (for players and bots alike).
  bool SoulFull() const { return SoulCur >= SoulMax; }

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
