#pragma once
// A stand-in for the lobby's arrow board until the board itself is built: only what the battle
// entry reads. Each equip slot knows the arrow record it holds (the arrow object in it is the slot
// object's first child); the board keeps the arrow objects lying on it, each with its level.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"

struct Arrow;

class ArrowSlotStandIn : public engine::Behaviour {
 public:
  Arrow* theArrow = nullptr;
};

// An arrow object on the board or in a slot.
class BoardArrowStandIn : public engine::Behaviour {
 public:
  int32_t ArrowNumber = 1;  // its level
};

class ArrowManagerStandIn : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::GameObject>> MainArrowList;  // the arrows lying on the board
  // The equip slots, in slot order. A slot without a record gets the first level's when the board
  // wakes (the scene puts an arrow of that level in each).
  std::vector<engine::Handle<engine::GameObject>> slots;

  // Sorts MainArrowList by level, highest first; arrows of equal level keep their order.
  void ArrowNumberArray_Down();

  void Awake() override;
};

// The level of an arrow object (0 when it is gone or is no board arrow).
int32_t BoardArrowLevel(const engine::Handle<engine::GameObject>& arrow);
