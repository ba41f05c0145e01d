#pragma once
// The bot's hand: pointer and key input queued one frame at a time on the world's input, as a
// player's mouse and keyboard would deliver it. Nothing here calls the game.
#include <deque>
#include <functional>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

class BotHand {
 public:
  explicit BotHand(engine::World& world) : world_(world) {}

  // Whether input of an earlier gesture is still to be delivered.
  bool busy() const { return !frames_.empty(); }
  // Down at p, then up at p a frame later.
  void Tap(engine::Vec2 p);
  // Down at `from`, `moves` frames of movement to `to`, then up at `to`.
  void Drag(engine::Vec2 from, engine::Vec2 to, int moves);
  // Down at p, held there for `frames` frames, then up (a finger on an on-screen key).
  void Hold(engine::Vec2 p, int frames);
  // Key down, then up a frame later.
  void PressKey(engine::KeyCode key);
  // Key held down for `frames` frames, then up.
  void HoldKey(engine::KeyCode key, int frames);
  // Nothing for `frames` frames (a player's pause between gestures).
  void Wait(int frames);
  // Drops what is still queued (the screen changed under the gesture).
  void Clear() { frames_.clear(); }

  // Queues this frame's share of the gesture; called once before each frame.
  void Apply();
  // Taps, drags and key presses begun so far.
  long long gestures() const { return gestures_; }

 private:
  engine::World& world_;
  std::deque<std::function<void(engine::InputState&)>> frames_;
  long long gestures_ = 0;
};
