#pragma once
// CostumeTransform: on an enemy's model, it hands the enemy's head and body colliders to its state
// machine (FSM_Enemy takes them at creation). CostumeTF names the anchors of the model's parts.
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite.hpp"

struct CostumeTF {
  engine::Handle<engine::GameObject> L_Weapon, R_Weapon, Hair, Head, Face, Eye, Upper_Body, Lower_Body, L_Sholder,
      L_Arm, R_Sholder, R_Arm, L_Thai, L_Leg, R_Thai, R_Leg, Front_Cloak, Back_Cloak, Back_Weapon;
  const engine::Sprite* testRect = nullptr;
};

class CostumeTransform : public engine::Behaviour {
 public:
  engine::Handle<engine::Collider2D> HeadCol_Tf;
  engine::Handle<engine::Collider2D> BodyCol_Tf;
  CostumeTF thisCostume;
};
