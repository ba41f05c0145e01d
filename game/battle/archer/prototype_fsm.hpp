#pragma once
// Two state machines kept for scene data that attaches them; no battle code uses them.
//
// CharacterFSM: a roaming melee fighter. It takes the children of TargetParent as its possible
// targets, walks along its facing until the nearest is within lookRadius, then towards it, and at
// stoppingDistance "attacks" (the animator's "Fire", no damage) every attackCoolTime seconds. It
// carries a stat canvas ("Canvases/Char_StatCanvas_" + species) as its second child's content.
//
// FSM_Player: a bare player state machine whose hits go to a Character's HP.
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/archer/fsm_base.hpp"

class Character;

class CharacterFSM : public FSM_Base {
 public:
  static constexpr const char* kStatCanvasPath = "Canvases/Char_StatCanvas_";
  static constexpr float kLookRadius = 20;
  static constexpr float kStartDistance = 1000;
  static constexpr float kAttackCoolTime = 2;
  static constexpr float kHitForce = 2000;
  static constexpr double kKnockBackSeconds = 0.5;
  static constexpr double kColorStep = 0.05;
  static constexpr engine::Vec3 kDeadPlace{1000, 0, 0};

  bool isAlly = false;  // faces and walks right when set, left otherwise
  engine::Vec2 targetPos;
  float lookRadius = 0;
  float stoppingDistance = 0;
  float distance = 0;
  float walkSpeed = 0;
  float attackRange = 0;
  float attackCoolTime = 0;
  engine::Vec3 initialVel_normalized;
  int vornsSpecies = 0;  // picks the stat canvas
  engine::Handle<engine::GameObject> myMouthTF;
  engine::Handle<engine::GameObject> myCanvas;
  engine::Handle<engine::GameObject> StatCanvasTrans;
  engine::Handle<engine::GameObject> TargetParent;  // its children are the possible targets
  std::vector<engine::Handle<engine::GameObject>> Targets;
  bool listAgain = false;  // set to have the target list read again
  std::vector<engine::AnimatorClipInfo> clipinfo;
  engine::Handle<engine::Image> content;
  engine::Handle<engine::GameObject> targetTF;
  bool tryAtk_b = false;
  bool IsAttacked = false;
  float colorTimer = 0;
  float scaleGain = 0;
  float currentHP = 0;
  CharacterFSM* targetFSM = nullptr;

  CharacterFSM();

  void Awake() override;
  void OnEnable() override;

  void ListTarget();
  void Init();
  void SetInitCanvas();
  void FindVorn();
  void MoveToEnemy();
  void changeScaleDirection();
  void SetStateAni(CharacterState s);
  void Fight_Attack();
  void Fight_Hit(float damage);
  engine::Routine HitEffect_color();
  void ShootFire() {}
  void Init_Stats() {}
  void FullHP() {}
  void RandomBack() {}
  static engine::Vec2 SetDestinationVector(engine::Vec2 current, engine::Vec2 target);
  static bool CheckDistanceSame_b(engine::Vec2 a, engine::Vec2 b, float d);

 private:
  engine::Routine TargetListIE();
  engine::Routine delayStart();
  engine::Routine StopState();
  engine::Routine IdleState();
  engine::Routine MoveState();
  engine::Routine AttackState();
  engine::Routine HitState();
  engine::Routine KnockBackState();
  engine::Routine DeadState();
  engine::Vec2 Position() const;
  void SetVelocity(engine::Vec2 v);
};

class FSM_Player : public FSM_Base {
 public:
  engine::Handle<Character> myCharacterBase;
  engine::Vec2 targetPos;
  float stoppingDistance = 0;
  CharacterType characterType = CharacterType::Ally;
  bool isAlly = false;
  float distance = 0;
  float walkSpeed = 0;
  float attackRange = 0;
  float attackCoolTime = 0;
  engine::Vec3 initialVel_normalized;
  std::vector<engine::Handle<engine::GameObject>> Targets;
  engine::Handle<engine::GameObject> AttackTarget;
  engine::Handle<engine::GameObject> targetTF;
  float currentHP = 0;

  FSM_Player();

  // Takes `damage` off its own count and the Character's HP, shows it in white and turns to Hit.
  void Fight_Hit(int damage);
  void Init_Stats() { HpSetting(); }
  void HpSetting();
  static engine::Vec2 SetDestinationVector(engine::Vec2 current, engine::Vec2 target) {
    return CharacterFSM::SetDestinationVector(current, target);
  }
  static bool CheckDistanceSame_b(engine::Vec2 a, engine::Vec2 b, float d) {
    return CharacterFSM::CheckDistanceSame_b(a, b, d);
  }

 private:
  engine::Routine KnockBackState();
};
