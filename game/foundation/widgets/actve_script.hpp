#pragma once
// Hides its own object; animation ends and buttons call Active_False.
#include "engine/core/object.hpp"

class Actve_Script : public engine::Behaviour {
 public:
  Actve_Script();
  void Active_False();
};
