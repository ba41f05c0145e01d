#pragma once
// A practice target on the battlefield: a fighter with an HP bar whose round board counts as its
// head and whose post as its body. It judges the archer's arrows by the same contract as the enemies
// will (see ArrowStat): one judgement per serial, the budget in `count`, a head hit is worth three
// times the damage and, when the board was the arrow's first contact, a killshot. A target whose HP
// runs out is mended a moment later.
//
//   PlainTarget (PlainTarget)            its origin stands on the ground
//     Stand   (SpriteRenderer)           the pole under the board, when the stand is raised
//     Model   (SpriteRenderer)           the target picture
//     HeadCol (tag "Enemy", layer "Enemy"; CircleCollider2D trigger, PlainTargetPart head)
//     BodyCol (tag "Enemy", layer "Enemy"; BoxCollider2D trigger, PlainTargetPart body)
//     Canvas_Bar                         the HP bar and the anchor of floating texts
#include <climits>
#include <cstdint>

#include "engine/physics/collider_2d.hpp"
#include "game/battle/archer/character.hpp"

class ArrowStat;

class PlainTarget : public Character {
 public:
  static constexpr int64_t kHp = 500;
  static constexpr float kMendSeconds = 1.5f;
  // Serials no arrow carries: neither judge has seen an arrow yet.
  static constexpr int kNoHeadSerial = INT_MAX;
  static constexpr int kNoBodySerial = INT_MIN;

  int HeadArrowNumber = kNoHeadSerial;
  int BodyArrowNumber = kNoBodySerial;
  engine::Handle<engine::Collider2D> headCol;

  // One arrow's contact with the board (head) or the post.
  void Judge(ArrowStat* arrow, bool head, engine::Collider2D* own);

  void Awake() override;
  void OnEnable() override;

 private:
  void Mend();
};

// A target whose board stands `standHeight` units above the ground.
engine::GameObject* PlainTargetTemplate(float standHeight);
