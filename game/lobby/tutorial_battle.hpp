#pragma once
// The battle tutorial of the "Tutorial" scene, a short scripted battle on the first launch.
//
// TutorialEnemyCenterManager: the walk intro (the archer walks right to x >= kWalkGoalX), then three
// cores one after another, each the same TutorialEnemyCenter moved kCoreSpacing to the right and
// switched on again with its own enemies; hint texts, the pointing hand, the aim panel and the
// skill button come step by step. The last core's fall shows the closing text and moves to "Main".
// The archer's collider is off for the whole scene: the enemies never find or hit him.
//
// TutorialEnemyCenter: the core, a fighter of 10 HP that only arrows hurt (their damage as it
// stands, no element, critical or head factor), showing the killshot text on every hit.
//
// Tutorial_Battle: a flag-driven hint script that waits on eight step flags. ShieldTutorial: two
// hint panels that pause the game. The scene carries neither (nothing sets the flags, and the
// managers' own aim-panel handling would fight them); they are here for scene data that attaches
// them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/archer/character.hpp"
#include "game/foundation/enums.hpp"

class ArrowStat;
class BattleManager;
class PlayerManager;
class TutorialEnemyCenter;

class TutorialEnemyCenterManager : public engine::Behaviour {
 public:
  // The walk goal: the archer's world x.
  static constexpr float kWalkGoalX = 5;
  static constexpr float kCoreSpacing = 50;
  static constexpr engine::Vec3 kCoreStart{14, 3, 0}, kCoreRest{0, 3, 0};
  // Text ids of the hints.
  static constexpr int32_t kText_Walk1 = 12047, kText_Walk2 = 12048, kText_Core1 = 12049, kText_Core1b = 12056,
                           kText_Core2 = 12050, kText_Core2b = 12051, kText_Core3 = 12052, kText_Core3b = 12053,
                           kText_Skill = 12054, kText_End = 12055;

  PlayerManager* thePlayer = nullptr;
  BattleManager* theBattleMng = nullptr;
  engine::Handle<engine::GameObject> EnemyCenter;
  engine::Handle<engine::Animator> FingerAni;
  int32_t WaveNumber = 1;
  bool death = false;
  std::vector<engine::Handle<engine::GameObject>> EnemyList;
  std::vector<engine::Handle<engine::GameObject>> StopPoint;
  engine::Handle<engine::GameObject> BowPan;
  engine::Handle<engine::Text> TutorialText;
  engine::Routine x;
  engine::Handle<engine::GameObject> movingPoint;
  float waitTime = 4, delayTime = 0.1f;
  // The walk goal in this scene's world (the battlefield may stand away from the origin).
  float walkGoalX = kWalkGoalX;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void NextWave();
  void TextLoad(int waveNum);
  void TutorialEnd();
  void ActivTutorialText();
  std::string Transl(int number) const;
  // The hint texts after the end of wave `waveNum`.
  engine::Routine delayTexts(int waveNum);

 private:
  engine::Routine WalkWatingCoroutine();
  engine::Routine DelaySetActive_EnemyCenter();
  engine::Routine EndTutorial();
  // Shows the text box with a new text (its object off and on: its show animation restarts).
  void Say(int number);
  void Hand(int state);
  void HideHand();
  BattleState State() const;
};

class TutorialEnemyCenter : public Character {
 public:
  static constexpr int32_t kHp = 10;
  static constexpr int kEnemyKind = 1;
  static constexpr int kBreakEffectKey = 105;
  static constexpr float kEnemyY = -5;
  static constexpr float kRandomYMin = -5, kRandomYMax = -4.2f;
  static constexpr double kFallSeconds = 1;

  TutorialEnemyCenterManager* CenterMng = nullptr;
  BattleManager* theBattleMng = nullptr;
  bool death = false;
  engine::Handle<engine::GameObject> SpawnTransform;
  engine::Handle<engine::Collider2D> CenterCol;
  ElementType CenterElementType = ElementType::Thunder;
  int32_t WaveNumber = 0;

  // An enemy of `EnemyNumber` in `elementType` at the core's x + `distance`, on the ground.
  void MakeEnemy_Init(int EnemyNumber, int elementType, float distance);
  // The same at the core's x, at a random height on the ground.
  void MakeEnemy(int EnemyNumber, int elementType);
  void DestroyEffect();
  void ArrowHit(ArrowStat* arrow);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine DeathCoroutine();
  engine::Routine WaitForBattleThenNextWave();
  void Place(engine::GameObject* enemy, int kind, int element, float x, float y);
  bool pendingNext_ = false;
};

class Tutorial_Battle : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> overlayCanv, camOverCanv, TutTargeting;
  bool tutorialDone = false;
  bool tut_moveStart = false, tut_moveEnd = false, tut_shootStart = false, tut_shootEnd = false,
       tut_tapShootStart = false, tut_tapShootEnd = false, tut_skillStart = false, tut_skillEnd = false;
  engine::Handle<engine::GameObject> leftJoystickAni, rightJoystickAni_shoot, rightJoystickAni_tapShoot, skillBtn_ani,
      bowPan, skillBtn;
  int32_t tutNumber = 0;
  bool itIsSentence = false;
  int32_t pStyle = 0;
  engine::Vec3 V_BlackScene{-1000, 0, 0};
  bool tut_end_check = false, b_check = false;
  engine::Handle<engine::Text> Tut_Text;
  engine::Vec3 movePos{};
  std::string TutStr;

  void OnEnable() override;
  engine::Routine TutorialTimings();
  void ActiveFalse_Deactives();
  void DisplayText(const std::string& s);
  void tutTargetingPos(bool shown, engine::Vec3 position, engine::GameObject* obj, float scale);
  void zzActiveTrue_tf(engine::GameObject* obj);
  void TUTBTN_FOLLOWER() {}
  void ButtonChecker() {}
  void ConditionChecker();
};

class ShieldTutorial : public engine::Behaviour {
 public:
  static constexpr double kDelay = 5;
  engine::Handle<engine::GameObject> ShieldTut, KillshotTut;

  void OnEnable() override;
  // Closes the first panel: the game stays paused (the second panel follows).
  void ShieldTut_ActiveFalse(engine::GameObject* obj);
  // Closes `obj` (the last panel) and lets the game run again.
  void KillshotTut_ActiveFalse(engine::GameObject* obj);

 private:
  engine::Routine Delay();
};
