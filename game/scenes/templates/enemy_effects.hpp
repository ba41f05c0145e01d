#pragma once
// What the enemies put into the battle pool.
//
//   EnemyShot (key 998; tag "EnemyShot"; Rigidbody2D without gravity, CircleCollider2D trigger,
//              EnemyShot)            an enemy's aimed shot, flying straight
//     Explosiontf                    where its burst shows
//     Model (SpriteRenderer "Projectile/EnemyShot")
//   EnemyBurst (key 103)             the burst of a shot or of an explosion arrow
//   EnemySoul (key 104)              the soul that rises from a dead enemy
//   DestroyEffect (key 105)          something destroyed: a wave base's fall, an ally's shot
//                                    bursting, the tutorial's core
#include "engine/core/object.hpp"

engine::GameObject* EnemyShotTemplate();
engine::GameObject* EnemyBurstTemplate();
engine::GameObject* EnemySoulTemplate();
engine::GameObject* DestroyEffectTemplate();
