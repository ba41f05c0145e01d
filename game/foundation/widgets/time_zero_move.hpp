#pragma once
// A bobbing decoration: from its local y at start it moves 0.2 units a frame up to 5 above and
// back down to 5 below. It counts frames, not game time, so it bobs on while the game is paused.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class timeZeroMove : public engine::Behaviour {
 public:
  bool moveDown_b = false;
  float startYpos = 0;
  float range = 0;
  float moveSpd = 0;
  engine::Vec3 spdVector{};

  void Start() override;
  void Update() override;
};
