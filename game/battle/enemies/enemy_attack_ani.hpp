#pragma once
// EnemyAttack_Ani: on the enemy's animated model, beside its animator. The attack clip's event
// "Attack" calls it; it lands the blow of the enemy's state machine (FSM_Enemy::Fight_Attack).
#include "engine/core/object.hpp"

class EnemyAttack_Ani : public engine::Behaviour {
 public:
  EnemyAttack_Ani();
  void Attack();
};
