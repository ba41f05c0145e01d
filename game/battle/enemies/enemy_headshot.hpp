#pragma once
// EnemyHeadshot: the judge on an enemy's head collider ("HeadCol"). The bow's arrows deal three
// times their damage here as a killshot, and advance the bow's streak when this head was the
// arrow's first contact; the pet's arrows and the allies' shots deal body damage. The fire skill
// does not touch the head.
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/battle/enemies/enemy_judgement.hpp"

class EnemyCharacter;

class EnemyHeadshot : public enemy_judgement::Judge {
 public:
  engine::Handle<engine::GameObject> MyParent;
  engine::Handle<engine::Collider2D> myHeadCol;

  EnemyHeadshot() : Judge(false) {}

  void JudgeArrow(const enemy_judgement::ArrowHit& hit) override;
  void JudgePetArrow(const enemy_judgement::ArrowHit& hit) override;

  void Awake() override;
};
