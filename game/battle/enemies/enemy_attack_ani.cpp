/*
 * Registers "Attack" by name and forwards it to the FSM_Enemy found through the model's parents.
 */
#include "game/battle/enemies/enemy_attack_ani.hpp"

#include "game/battle/enemies/fsm_enemy.hpp"

EnemyAttack_Ani::EnemyAttack_Ani() {
  DefineMethod("Attack", [this] { Attack(); });
}

void EnemyAttack_Ani::Attack() {
  if (auto* fsm = gameObject()->GetComponentInParent<FSM_Enemy>()) fsm->Fight_Attack();
}
