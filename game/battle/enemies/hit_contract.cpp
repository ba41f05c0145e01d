#include "game/battle/enemies/hit_contract.hpp"

#include <climits>

int AllyShotHit::lastShotNumber_ = 0;

void AllyShotHit::Arm(int64_t dmg, ElementType element) {
  Dmg = dmg;
  elementType = element;
  // Never 0, the number of a shot nobody armed.
  lastShotNumber_ = lastShotNumber_ == INT_MAX ? 1 : lastShotNumber_ + 1;
  ShotNumber = lastShotNumber_;
}
