#pragma once
// The stat block of every fighter: the archer, allies, enemies, bosses and wave bases.
#include <cstdint>

#include "game/foundation/enums.hpp"

class CharacterStat {
 public:
  int64_t Hp_max = 0;
  int64_t Hp_cur = 0;
  float Scale_Character = 0;
  int64_t AttackDmg = 0;
  float AttackDistance = 0;
  float walkSpeed = 0;
  float attackCoolTime = 0;  // seconds
  int64_t RewardCount = 0;   // coins for a kill
  float AtkPercent = 0;
  float HpPercent = 0;
  float CriticalPercent = 0;
  float CriticalDmg = 0;
  ElementType elementType = ElementType::Fire;

  // Keeps the current HP within [0, Hp_max].
  void hpLimit() {
    if (Hp_cur > Hp_max) Hp_cur = Hp_max;
    if (Hp_cur < 0) Hp_cur = 0;
  }
};
