/*
 * Gives the engine's start step an empty body, so starting it changes nothing.
 */
#include "game/battle/enemies/enemy_spawn.hpp"

void EnemySpawn::Start() {}
