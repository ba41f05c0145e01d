#pragma once
// How the bot shoots the lobby's ghosts: the lobby archer spins, and a tap of the shot button fires
// a wisp along the way it points at that moment. A player waits until it points at a ghost.
#include "engine/core/math.hpp"

class ArrowManager;
class Player_Menu;

class GhostAim {
 public:
  // Frames from the bot's look to the shot: the press, the release that clicks, the shot.
  static constexpr int kLeadFrames = 2;

  // Whether a tap now sends the wisp through a ghost, the spin's turn over the lead counted in.
  // Called once per frame the bot looks; `frame` numbers the calls' frames.
  bool Aligned(const Player_Menu& archer, const ArrowManager& board, long long frame);

 private:
  float lastAngle_ = 0;
  long long lastFrame_ = -1;
};
