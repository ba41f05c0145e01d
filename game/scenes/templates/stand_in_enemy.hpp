#pragma once
// A plain wave enemy for the battle until the enemy units with their state machine take its place
// in the enemy pool: it walks at the archer, strikes when within its reach, takes arrows on its
// head (three times the damage, a killshot) and body, and dies at 0 HP for its coins.
//
//   StandInEnemy (Character; scale (-1, 1, 1): the pictures face right, the enemy faces left)
//     Model      (sprite "Enemy_<kind>")
//     HeadCol    (trigger circle, tag "Enemy", layer "Enemy")
//     BodyCol    (trigger box, tag "Enemy", layer "Enemy")
//     Canvas_Bar (HP bar and floating texts)
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/battle/archer/character.hpp"

class ArrowStat;

class StandInEnemy : public Character {
 public:
  static constexpr double kAttackEvery = 1.5;
  static constexpr double kFadeSeconds = 0.5;
  static constexpr float kReachMargin = 0.5f;

  int HeadArrowNumber = 0, BodyArrowNumber = 0;
  bool deadCheck = false;

  void Judge(ArrowStat* arrow, bool head, engine::Collider2D* own);
  void Death();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  float attackClock_ = 0;
};

class StandInEnemyPart : public engine::Behaviour {
 public:
  explicit StandInEnemyPart(bool isHead) : head(isHead) {}
  bool head;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

// One enemy of `kind` for the enemy pool.
engine::GameObject* StandInEnemyTemplate(int kind);
