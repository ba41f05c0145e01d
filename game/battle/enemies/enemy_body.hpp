#pragma once
// EnemyBody: the judge on an enemy's body collider ("BodyCol"). It decides what a hit on the body
// deals and hands it to the unit's intakes: the bow's and the pet's arrows (element, critical,
// explosion splash, knockback, freeze), the fire skill and the allies' shots.
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/battle/enemies/enemy_judgement.hpp"

class EnemyCharacter;

class EnemyBody : public engine::Behaviour {
 public:
  engine::Handle<EnemyCharacter> theEnemyMng;

  // The judges' copy of the element rule (a projectile of ArrowElementType against this enemy).
  int ElemeyTypeCheck(int ArrowElementType) const;

  void JudgeArrow(const enemy_judgement::ArrowHit& hit);
  void JudgePetArrow(const enemy_judgement::ArrowHit& hit);

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};
