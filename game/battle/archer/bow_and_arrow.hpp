#pragma once
// bowAndArrow: the archer's battle bow (one per battle scene; static `instance`).
//
// It turns the player's drag on the aim panel into a body angle and a draw power, keeps the ammo
// gauge that refills every frame, fires the five equipped arrows in turn and hands each new arrow its
// stats (ArrowStat::setArrow). It also keeps the killshot streak, Fever, the Thunder volley and the
// bow's skill-button cooldown.
//
// Aim points are in the aim frame: world units relative to the battle camera (see BowPan). The
// press and finger markers live in that frame too (children of an object kept on the camera), so an
// aim does not drift while the camera follows the archer.
//
// Launch: the nocked arrow gets a rigid body of `arrowMass`, and a force of
// dragPower x kShotForceScale along the body's angle is added for one physics step, so it leaves at
// dragPower x kShotForceScale x step / arrowMass units per second (the battlefield's scene values
// make that dragPower / 2; see game/scenes/battlefield.hpp).
#include <cstdint>

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/gage.hpp"

class BattleManager;
class Character;
class DataBaseManager;

class bowAndArrow : public engine::Behaviour {
 public:
  static bowAndArrow* instance;

  // ---- fixed numbers of the bow
  static constexpr int kArrowPoolKey = 1;
  static constexpr int kEquippedArrows = 5;
  static constexpr float kShotForceScale = 120;     // force per unit of draw power
  static constexpr float kShotCostShare = 0.33f;    // of Arrow_max per shot
  static constexpr float kTapMaxPower = 15;         // a release this weak ...
  static constexpr float kTapMaxSeconds = 0.2f;     // ... this soon after the press is a tap shot
  static constexpr int kTapPowerMin = 45, kTapPowerEnd = 50;          // [45, 50) at aim -20
  static constexpr float kTapAngle = -20;
  static constexpr int kFeverTapPowerMin = 100, kFeverTapPowerEnd = 110;  // [100, 110) at -30
  static constexpr float kFeverTapAngle = -30;
  static constexpr float kAimMin = -85, kAimMax = 45;  // angleZ; the body points 45 degrees above it
  static constexpr float kBodyOffset = 45;
  static constexpr float kShortAimLength = 0.01f;      // an aim vector this short ...
  static constexpr float kShortAimAngle = -40;         // ... aims here
  static constexpr float kTutorialReload = 0.5f;
  static constexpr float kStartGauge = 20;
  static constexpr float kReleaseVolume = 0.6f;
  static constexpr double kReleasePoseSeconds = 0.1;
  static constexpr int kPoseIdle = 0, kPoseDrawing = 1, kPoseRelease = 2;  // animator "state"
  static constexpr float kFeverStart = 100, kFeverStep = 0.78f, kFeverReload = 100;
  static constexpr double kFeverTick = 0.01;
  static constexpr double kVolleyGap = 0.02;
  static constexpr double kSkillTick = 0.1;
  static constexpr double kWarningBlink = 0.1;
  // The nocked arrow on the bow: its tip at the bow, drawn at 45 degrees.
  static constexpr float kNockScale = 0.5f;
  static constexpr float kNockZ = 1;
  static constexpr float kNockRotation = -45;

  // ---- links
  DataBaseManager* theDatabase = nullptr;
  BattleManager* theBattleMng = nullptr;
  engine::Handle<Character> thePlayer;             // the fighter among the bow's parents
  engine::Handle<engine::Animator> PlayerAni;      // "state": 0 idle, 1 drawing, 2 releasing
  engine::Handle<engine::GameObject> gameManager;  // flying arrows are moved under it

  // ---- the nocked arrow
  engine::Handle<engine::GameObject> arrow;  // the pooled arrow on the bow; empty once shot
  int ArrowStat_number = 0;                  // serial of the last arrow made in this battle
  int ArrowNumber = 0;                       // which of the five equipped arrows is nocked
  bool arrowPrepared = false;                // an aim is in progress and may be released
  engine::Handle<engine::SpriteRenderer> BowSkinImg;
  engine::Handle<engine::SpriteRenderer> ArrowSkinImg;
  engine::Handle<engine::Image> ShotArrowImg;
  bool stringReleaseSoundPlayed = false;
  bool arrowSwooshSoundPlayed = false;

  // ---- ammo
  float Arrow_max = 100;
  float Arrow_cur = 0;
  float ArrowShot_max = 100;
  float ArrowShot_cur = 0;
  int arrowCount = 0;  // shots ready
  int arrowMax = 3;
  float ReloadTime = 0;  // gauge units added per frame
  bool ArrowLimitFlag = false;
  Gage ArrowBar;
  Gage ArrowShotCount;

  // ---- aim
  engine::Vec2 mousePos_init;   // where the press began (aim frame)
  engine::Vec3 worldMousePos;   // the finger now (aim frame)
  engine::Vec2 mousePos;        // the aim vector
  float angleZ = 0;
  float dragPower = 0;
  float dragPowerMax = 90;
  float dragPower_Scaler = 1;
  float dragPower_Sensitivity = 1;
  float dragTime = 0;
  bool firstMouse_ing = false;
  engine::Handle<engine::GameObject> BodyRotation;
  engine::Handle<engine::GameObject> GuideArrow;
  float GuideArrowScaler = 0.001f;
  bool GuideOff = false;
  engine::Handle<engine::LineRenderer> targetingLine;
  engine::Handle<engine::GameObject> Joystick_R;      // the press marker (carries the line)
  engine::Handle<engine::GameObject> Joystick_R_end;  // the finger marker
  engine::Vec3 Joystick_R_initPos;                    // the markers' rest place (aim frame)
  engine::Handle<engine::SpriteRenderer> spr_Joystick_R;
  engine::Handle<engine::SpriteRenderer> spr_Joystick_R_end;
  engine::Color joyR = engine::Color::white();
  engine::Color joyR_end = engine::Color::white();
  // The body of a launched arrow.
  float arrowMass = 0.5f;

  // ---- empty-gauge warning
  engine::Handle<engine::Text> WarningText;
  engine::Handle<engine::Image> WarningFilter;
  engine::Routine DefitionTextCoroutine;
  engine::Routine DefitionFilterCoroutine;

  // ---- killshot streak and Fever
  int KillshotCountFactor = 0;
  int KillShotMax = 5;
  Gage KillShotCountBar;
  engine::Handle<engine::Text> KillshotCountText;
  bool FeverTime = false;
  float FeverCur = 0;
  float FeverMax = 100;
  Gage FeverGageBar;
  engine::Handle<engine::GameObject> FeverbarObj;
  engine::Handle<engine::GameObject> BuffObj;
  engine::Handle<engine::GameObject> FeverTwinkleObj;
  float killshotcur = 0;
  float killshotmax = 100;
  engine::Routine FeverCoroutineIE;
  engine::Routine FeverEndCoroutineIE;

  // ---- Thunder volley and the bow's skill button
  bool skillOn = false;
  bool thunder_skillShoot = false;
  engine::Handle<engine::Button> skillBtn;
  engine::Handle<engine::Image> fillImage;
  engine::Handle<engine::Text> coolTimeText;
  float skillCooltime = 10;
  float skillTime = 0;
  engine::Routine IE_SkillCoolTime;

  ~bowAndArrow() override;

  // ---- aim and shot
  void WhenMouseDown(engine::Vec2 point);
  void WhenMouse(engine::Vec2 point);
  void WhenMouseUp();
  void prepareArrow(engine::Vec2 point);
  void DragPower();
  void GuideArrowOnOff(bool on);
  // Nocks a new arrow from the pool (nothing when the pool has none, or one is nocked already).
  void createArrow();
  // Fires the nocked arrow, or blinks the warning when no shot is ready.
  void shootArrow();
  // Clamps the gauge and redraws both ammo bars.
  void ArrowBarUpdate();
  void Arrow_Limit();
  // The best and worst ArrowAtk of the equipped arrows.
  float ArrowDmgInfo() const { return ArrowBestDmg(); }
  float ArrowBestDmg() const;
  float ArrowWorstDmg() const;
  int EnoughBodyPower() const;
  // Stops the routine in the bow's one slot (the drag timer or the volley) and starts `r` there.
  void StopAndGoIE(engine::Routine r);
  void MakingArrow();
  void DefitionOfArrowUp();
  void DefitionOfArrowUp_Filter();

  // ---- a finger read directly, for scene code that aims by touch (bow_and_arrow_touch.cpp)
  engine::Touch storedTouch;  // the finger GetTouch kept last
  bool TouchDown_Bool() const { return true; }
  bool Touching_Bool() const { return true; }
  // The kept finger has been lifted or cancelled (as of the last GetTouch).
  bool TouchUp_Bool() const;
  // Keeps touch n of this frame; a number outside the touches is logged and keeps the old one.
  void GetTouch(int n);
  // The kept finger in world space, through the main camera (z 0); (0, 0, 0) without a camera.
  engine::Vec3 DragTouchInputPos() const;
  // The arrow record slot `slot` fires (the first table arrow in the tutorial).
  const Arrow* ArrowRecord(int slot) const;
  bool nocked() const { return static_cast<bool>(arrow); }
  // Pull (the arrow flies away from the drag) or push, from the run-time flags; without their
  // manager the bow pulls, like a slingshot.
  static bool AimPull();

  // ---- killshot streak, Fever
  void Killshot_Success();
  void Killshot_Fail();
  void KillshotBarUpdate();
  void KillshotBarTextUpdate();
  void KillshotCountLimt();
  void FeverInitialize();
  void FeverGageBarUpdate();
  void FeverGageBarLimt();
  engine::Routine FeverCoroutine();
  engine::Routine KillshotBarDrain();

  // ---- Thunder volley and the skill button
  void SkillInit();
  void Skill_ContinueArrow();
  engine::Routine SKILL_CONTINUE_ARROW();
  void Unlimited_ArrowShot(float angle, float power);
  void unlimitShoot();
  engine::Routine SkillCoolTimeStart();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine DragTimer();
  engine::Routine DefitionOfArrowCoroutine();
  engine::Routine DefitionOfArrowCoroutine_Filter();
  engine::Routine ResetBodyAngle();
  BattleState battleState() const;
  bool tutorial() const;
  // Places a pooled arrow on the bow and gives it the next serial and the current slot's record.
  void Nock(engine::GameObject* go);
  // The launch common to the shot and the volley; returns the launched arrow or null.
  engine::GameObject* Launch();
  void SetAnimatorState(int s);
  // The end of the release pose: back to idle only while the release pose still shows.
  void ReleasePoseEnd();
  void SetBodyAngle(float degrees);
  void ShowArrowImages();
  void RestMarkers();
  void PlayReleaseSounds(bool swoosh);

  engine::Routine slot_;  // the one routine slot (drag timer, volley)
};
