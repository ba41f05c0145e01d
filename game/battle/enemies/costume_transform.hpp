#pragma once
// CostumeTransform: on an enemy's model, it hands the enemy's head and body colliders to its state
// machine (FSM_Enemy takes them at creation). CostumeTF names the anchors of the model's parts.
#include <array>

#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

struct CostumeTF {
  engine::Handle<engine::GameObject> L_Weapon, R_Weapon, Hair, Head, Face, Eye, Upper_Body, Lower_Body, L_Sholder,
      L_Arm, R_Sholder, R_Arm, L_Thai, L_Leg, R_Thai, R_Leg, Front_Cloak, Back_Cloak, Back_Weapon;
  const engine::Sprite* testRect = nullptr;

  // The anchors in field order.
  std::array<engine::Handle<engine::GameObject>*, 19> Anchors() {
    return {&L_Weapon, &R_Weapon, &Hair, &Head, &Face, &Eye, &Upper_Body, &Lower_Body, &L_Sholder, &L_Arm,
            &R_Sholder, &R_Arm, &L_Thai, &L_Leg, &R_Thai, &R_Leg, &Front_Cloak, &Back_Cloak, &Back_Weapon};
  }
  // Gives every anchor that exists and draws nothing a placeholder drawing of testRect on the
  // "Character" layer, in field order.
  void MakeSpriteRenderer() {
    for (engine::Handle<engine::GameObject>* a : Anchors()) GetSpriteRenderer(a->get());
  }
  // One anchor: its sprite renderer, added (showing testRect on "Character") when it has none.
  // Null for a missing anchor.
  engine::SpriteRenderer* GetSpriteRenderer(engine::GameObject* anchor) {
    if (!anchor) return nullptr;
    if (auto* have = anchor->GetComponent<engine::SpriteRenderer>()) return have;
    auto* r = anchor->AddComponent<engine::SpriteRenderer>(testRect);
    r->sortingLayerName = "Character";
    return r;
  }
};

class CostumeTransform : public engine::Behaviour {
 public:
  engine::Handle<engine::Collider2D> HeadCol_Tf;
  engine::Handle<engine::Collider2D> BodyCol_Tf;
  CostumeTF thisCostume;
};
