#pragma once
// How the bot aims: which enemy to shoot (the nearest head of the wave ahead, led by its walk, or
// the standing wave base) and the draw that reaches it under the battlefield's gravity.
#include <optional>

#include "engine/core/math.hpp"

class bowAndArrow;
class EnemyCenterManager;
class EnemyTargetManager;

namespace bot_aim {

// A launch that reaches a point: the world angle in degrees and the speed.
struct Launch {
  float angle = 0;
  float speed = 0;
};

// The lowest launch angle whose speed stays within `maxSpeed` (and above `minSpeed`, so it is no
// tap) to reach (dx, dy) under gravity `g`, with the physics step's own drop made good.
std::optional<Launch> Solve(float dx, float dy, float g, float minSpeed, float maxSpeed, float step);

// The point to shoot at from `from`, or nothing when no enemy or base stands ahead.
// The target wave of a target stage while it runs, else null.
EnemyTargetManager* TargetWave(EnemyCenterManager* dir);
std::optional<engine::Vec2> PickTarget(EnemyCenterManager* director, engine::Vec3 from);

// The pull that launches the bow's arrow at `target`: the drag from the press point in aim units
// (the bow reads pointer moves in world units relative to the camera). Nothing when out of reach.
std::optional<engine::Vec2> PullFor(const bowAndArrow& bow, engine::Vec2 target);

}  // namespace bot_aim
