#pragma once
// What the waves and the archer ask of the enemy units and their shots, in one place: the wave
// base, the wave director and the archer call these instead of the unit classes directly.
//
// An enemy is a pooled object of ObjectPooler_Enemy (keyed by its kind) that carries an
// EnemyCharacter with its FSM_Enemy, whose own stat settings and deaths these call.
#include <cstdint>

#include "engine/core/object.hpp"
#include "game/foundation/enums.hpp"

class Character;

namespace wave_enemies {

// The fighter of an enemy object (on it or below it), or null.
Character* Unit(engine::GameObject* enemy);

// A wave enemy of `kind` for (stage, wave) in `element`; `powerFactor` > 1 makes a stage boss of
// it (EnemyCharacter's stat settings). False when the object is no enemy or the tables lack what
// the enemy needs (the enemy is then not fit to place).
bool Arm(engine::GameObject* enemy, int32_t kind, int32_t stage, int32_t wave, ElementType element,
         int32_t powerFactor = 1);

// The wave's base fell: the enemy dies with it (its coins go to the run's totals).
void Crystallise(engine::GameObject* enemy);

// The defence push: knocks the enemy back with `power`.
void Knockback(engine::GameObject* enemy, float power);

// An enemy shot: its damage, and its burst (it goes back to its pool).
int64_t ShotDamage(engine::GameObject* shot);
void SetShotDamage(engine::GameObject* shot, int64_t dmg);
void BurstShot(engine::GameObject* shot);

// The enemy's head collider object ("HeadCol", wherever it sits below the enemy), or null.
engine::GameObject* HeadOf(engine::GameObject* enemy);

// Arrows stuck in `holder` leave it and go back to their pool, so a fighter that is switched off
// (back to its pool, or its wave over) never carries them into its next life.
void ReleaseStuckArrows(engine::GameObject* holder);

}  // namespace wave_enemies
