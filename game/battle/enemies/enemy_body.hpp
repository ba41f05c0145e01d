#pragma once
// EnemyBody: the judge on an enemy's body collider ("BodyCol"). It decides what a hit on the body
// deals and hands it to the unit's intakes: the bow's and the pet's arrows (element, critical,
// explosion splash, knockback, freeze), the fire skill and the allies' shots.
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/battle/enemies/enemy_judgement.hpp"

class EnemyCharacter;

class EnemyBody : public enemy_judgement::Judge {
 public:
  EnemyBody() : Judge(true) {}

  void JudgeArrow(const enemy_judgement::ArrowHit& hit) override;
  void JudgePetArrow(const enemy_judgement::ArrowHit& hit) override;
};
