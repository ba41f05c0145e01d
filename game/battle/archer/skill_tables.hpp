#pragma once
// The numbers of the element skills: the cooldown of each element, the strength of each bow grade,
// and the skill damage computed from the blackboard.
//
// A grade outside Normal..Mythic (GOD, or a value without a name) takes the last column.
#include <cstdint>
#include <optional>

#include "game/foundation/enums.hpp"

namespace skill_tables {

// Seconds of the skill button's cooldown by element; none for an element without a skill.
std::optional<float> Cooltime(ElementType e);

float FireFactor(BowGrade g);
int EarthSeconds(BowGrade g);
float EarthFactor(BowGrade g);
int IceTicks(BowGrade g);
float WindFactor(BowGrade g);

// What the damage of a skill is made of.
struct DamageInputs {
  int64_t Atk = 0;
  int64_t BowDmg = 0;
  float bestArrowAtk = 0;       // the highest ArrowAtk of the five equipped arrows
  int32_t skinWraithPower = 0;  // Skin_TotalWraithPower, percent
  bool advertBuff = false;      // AD_inGameAtk
  int32_t advertPercent = 0;    // AD_AtkUP_Percent
};

// factor x (base x boost), truncated, then the advert buff (in float, truncated again). The fire
// projectile carries four times this.
int64_t Damage(float factor, const DamageInputs& in);

}  // namespace skill_tables
