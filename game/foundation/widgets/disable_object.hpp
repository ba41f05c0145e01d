#pragma once
// Switches its own object off whenever it is disabled, so an object switched off together with its
// parent stays off when the parent comes back.
#include "engine/core/object.hpp"

class DisableObject : public engine::Behaviour {
 public:
  void OnDisable() override { gameObject()->SetActive(false); }
};
