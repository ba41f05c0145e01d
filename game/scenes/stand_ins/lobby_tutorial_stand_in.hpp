#pragma once
// A stand-in for the lobby tutorial until it is built. The tutorial's first step is the one that
// matters for the player's progress: at the first load of "Main" after the battle tutorial it moves
// the tutorial state from 0 to 1 and saves, which is the first write of the save file. Without it
// a new game would never be saved. The later steps (1 to 4) come with the tutorial itself.
#include "engine/core/object.hpp"

class LobbyTutorialStandIn : public engine::Behaviour {
 public:
  void Start() override;
};
