#pragma once
// A button helper: hides the given object and shows it again, so its animation starts over.
#include "engine/core/object.hpp"

class TEST_A : public engine::Behaviour {
 public:
  void SFASDFA(engine::GameObject* go);
};
