/*
 * Turns each gesture into a queue of small functions, one per frame, and Apply runs the front one
 * on the world's input. Gestures line up behind whatever is still queued, so they play one after
 * another. The gesture count rises when a gesture is queued, not when it is delivered, and waits
 * are not counted.
 */
#include "game/bot/bot_hand.hpp"

void BotHand::Tap(engine::Vec2 p) {
  ++gestures_;
  frames_.push_back([p](engine::InputState& in) {
    in.QueueMouseMove(p);
    in.QueueMouseButton(0, true);
  });
  frames_.push_back([p](engine::InputState& in) {
    in.QueueMouseMove(p);
    in.QueueMouseButton(0, false);
  });
}

void BotHand::Drag(engine::Vec2 from, engine::Vec2 to, int moves) {
  ++gestures_;
  frames_.push_back([from](engine::InputState& in) {
    in.QueueMouseMove(from);
    in.QueueMouseButton(0, true);
  });
  for (int i = 1; i <= moves; ++i) {
    // The last step lands exactly on the end point: 4 moves give 0.25, 0.5, 0.75 and 1. With 0
    // moves the loop is skipped, so nothing divides by zero.
    const engine::Vec2 p = engine::Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves));
    frames_.push_back([p](engine::InputState& in) { in.QueueMouseMove(p); });
  }
  frames_.push_back([to](engine::InputState& in) {
    in.QueueMouseMove(to);
    in.QueueMouseButton(0, false);
  });
}

void BotHand::Hold(engine::Vec2 p, int frames) {
  ++gestures_;
  frames_.push_back([p](engine::InputState& in) {
    in.QueueMouseMove(p);
    in.QueueMouseButton(0, true);
  });
  // The press is the first held frame, so 3 frames queue a press, two moves and a release.
  for (int i = 1; i < frames; ++i) frames_.push_back([p](engine::InputState& in) { in.QueueMouseMove(p); });
  frames_.push_back([p](engine::InputState& in) {
    in.QueueMouseMove(p);
    in.QueueMouseButton(0, false);
  });
}

void BotHand::PressKey(engine::KeyCode key) {
  ++gestures_;
  frames_.push_back([key](engine::InputState& in) { in.QueueKey(key, true); });
  frames_.push_back([key](engine::InputState& in) { in.QueueKey(key, false); });
}

void BotHand::HoldKey(engine::KeyCode key, int frames) {
  ++gestures_;
  frames_.push_back([key](engine::InputState& in) { in.QueueKey(key, true); });
  // Empty frames only delay the release.
  for (int i = 1; i < frames; ++i) frames_.push_back([](engine::InputState&) {});
  frames_.push_back([key](engine::InputState& in) { in.QueueKey(key, false); });
}

void BotHand::Wait(int frames) {
  for (int i = 0; i < frames; ++i) frames_.push_back([](engine::InputState&) {});
}

void BotHand::Apply() {
  if (frames_.empty()) return;
  // Moved out first, because popping destroys the queued function.
  auto f = std::move(frames_.front());
  frames_.pop_front();
  f(world_.input());
}
