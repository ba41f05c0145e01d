#pragma once
// What the enemies read of the projectiles and fighters of the archer's side, other than the bow's
// arrows (ArrowStat) and the archer (PlayerManager), which they read directly.
//
// Each piece is a small base that the owning behaviour derives from, beside engine::Behaviour, so
// that an enemy's judges and blows can find it on an object with GetComponent:
//
//   class AssistantArrowStat : public engine::Behaviour, public PetArrowHit { ... };   tag "AssistantArrow"
//   class AllyShot : public engine::Behaviour, public AllyShotHit { ... };             tag "AllyShot"
//   class FireSkill : public engine::Behaviour, public FireSkillHit { ... };           tag "FireSkill"
//   class FSM_Character : public FSM_Base, public AllyBlowTarget { ... };              an ally
//   class Boss_Rabit : public engine::Behaviour, public BossDistanceShot { ... };      a shooting boss
#include <cstdint>

#include "game/foundation/enums.hpp"

// The pet's arrow: the same hit contract as the bow's arrow (see ArrowStat), with the pet's serials
// counting down from -1. It deals body damage wherever it hits and never counts a killshot.
class PetArrowHit {
 public:
  virtual ~PetArrowHit() = default;
  int ArrowNumber = 0;
  int count = 0;  // the receivers' budget: a hit applies while count >= 0 and spends 1
  bool TriggerShot = false;
  int64_t ArrowDamage = 0;
  ElementType myElementType = ElementType::None;
  SpecialPower specialPower = SpecialPower::Default;
  float SpecialDegree = 0;
  float ActivePercent = 0;
  float CriticalPercent = 0;
  float CriticalDmg = 0;
};

// An ally's shot. The shooter arms each shot it fires with Arm, which also gives the shot a new
// ShotNumber: an enemy judges each number once, whichever of its colliders the shot touches first.
class AllyShotHit {
 public:
  virtual ~AllyShotHit() = default;
  int64_t Dmg = 0;
  ElementType elementType = ElementType::None;
  int ShotNumber = 0;

  void Arm(int64_t dmg, ElementType element);
  // The shot's burst once an enemy has judged it.
  virtual void ExplosionFuc() = 0;

 private:
  static int lastShotNumber_;
};

// The fire skill's flame: its damage, judged by an enemy's body only.
class FireSkillHit {
 public:
  virtual ~FireSkillHit() = default;
  int64_t Dmg = 0;
};

// An ally as the target of an enemy's melee blow. Its fighter (a Character, whose Stat gives the
// ally's HP and element) sits on the same object.
class AllyBlowTarget {
 public:
  virtual ~AllyBlowTarget() = default;
  // The blow's damage, after the enemy's element factor: the ally's bar shows, it loses `damage`
  // once, shows it, and dies at 0 HP.
  virtual void Fight_Hit(int64_t damage) = 0;
};

// A boss whose attack animation throws its own shot (boss pool numbers 53 to 55, 57 and 58).
class BossDistanceShot {
 public:
  virtual ~BossDistanceShot() = default;
  virtual void DistanceShot() = 0;
};
