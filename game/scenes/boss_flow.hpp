#pragma once
// The battle's boss mode and Target stages, added to a battle flow: the boss pool and the boss
// director with its two warning markers, the target wave with its target, walk-on point and
// markers, the battle-pool entries of the bosses' shots, and the backdrop chooser.
//
// Layout (battlefield-local units, the archer at kArcherX = -13):
//   the boss director stands at kBossManagerX: a boss 24 units ahead, the rabbits at their reach;
//   the target wave at (kTargetWaveX, kTargetWaveY): its targets show 8 to 28 units ahead, and the
//   archer, walking right, is within its reach of 10 from x = kTargetWaveX - 10, where the walk-on
//   point stands.
#include "engine/core/object.hpp"

struct Battlefield;
struct BattleFlow;

inline constexpr float kBossManagerX = 11;
inline constexpr float kTargetWaveX = 20, kTargetWaveY = -1;

// Call inside the battle flow's build, after its wave director and wave base exist.
void BuildBossAndTargetFlow(const Battlefield& field, const BattleFlow& flow);
