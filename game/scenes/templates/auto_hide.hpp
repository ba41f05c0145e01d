#pragma once
// Switches its object off a while after it was switched on: how pooled effects go back to their pool.
#include "engine/core/object.hpp"

class AutoHide : public engine::Behaviour {
 public:
  AutoHide() = default;
  explicit AutoHide(float seconds) : seconds(seconds) {}
  float seconds = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
};
