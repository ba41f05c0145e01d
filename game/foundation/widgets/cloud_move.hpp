#pragma once
// A drifting backdrop: every frame x grows by `speed`, wrapping from 12 to -12. It counts frames,
// not game time, so it drifts on while the game is paused.
#include "engine/core/object.hpp"

class cloudMove : public engine::Behaviour {
 public:
  static constexpr float kWrapX = 12;
  float speed = 0;  // world units per frame

  void Update() override;
};
