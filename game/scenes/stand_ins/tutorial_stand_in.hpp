#pragma once
// A stand-in for the battle tutorial until it is built: the "Tutorial" scene shows its closing line
// and goes on to "Main" through the loading scene, as the tutorial does at its end.
#include "engine/core/object.hpp"

class TutorialStandIn : public engine::Behaviour {
 public:
  void Start() override;
};
