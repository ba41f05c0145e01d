#pragma once
// The element rule of a blow or a hit: on the cycle Fire > Wood > Earth > Thunder > Ice > Wind > Fire
// an element beats the next one (1: damage x 2) and loses to the one before (-1: damage x
// DataBaseManager::Inferior_Value()); anything else is neutral (0).
//
// None is neutral, except where it meets Wind, and there the copies of the rule differ:
//  - the enemies' hit judges (a projectile against an enemy): a None projectile is weak against a
//    Wind enemy;
//  - the enemies' blows (an enemy against an ally): a Wind enemy is strong against a None ally.
//  - the allies' own copy (an ally against an enemy; no attack of an ally reads it): the bare cycle,
//    None neutral against everything.
// Values with no element name are neutral against everything.
#include <cstdint>

#include "game/foundation/enums.hpp"

namespace element_rule {

enum class NoneMeetsWind {
  Neutral,                // the bare cycle
  NoneWeakAgainstWind,    // the hit judges: attacker None, defender Wind -> -1
  WindStrongAgainstNone,  // the enemies' blows: attacker Wind, defender None -> 1
};

int Check(ElementType attacker, ElementType defender, NoneMeetsWind variant);

// A projectile or skill of `projectile` against an enemy of `enemy` (the judges' copy).
inline int JudgeCheck(ElementType projectile, ElementType enemy) {
  return Check(projectile, enemy, NoneMeetsWind::NoneWeakAgainstWind);
}
// An enemy of `enemy` striking an ally of `ally` (the enemy state machine's copy).
inline int BlowCheck(ElementType enemy, ElementType ally) {
  return Check(enemy, ally, NoneMeetsWind::WindStrongAgainstNone);
}

// An ally of `ally` against an enemy of `enemy` (the allies' copy).
inline int AllyCheck(ElementType ally, ElementType enemy) { return Check(ally, enemy, NoneMeetsWind::Neutral); }

// `d` after the factor of `check`: x 2, x `inferior` (truncated toward zero), or unchanged.
int64_t Apply(int64_t d, int check, float inferior);

}  // namespace element_rule
