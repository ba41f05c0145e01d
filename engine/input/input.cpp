/*
 * Turns raw events into input state that stays fixed for a frame. The Queue methods append to one
 * list in arrival order, and BeginFrame is the step that applies it: it clears the last frame's
 * edges, carries out a pending cancel, then replays the list over the held state. Readers called
 * between two BeginFrame calls therefore agree with each other. The static Input functions forward
 * to the state of whichever world is current.
 */
#include "engine/input/input.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace engine {

namespace {
// The event type is a template parameter because InputState::Event is private: only the member
// functions can name it, and this free function receives it from them.
template <typename E, typename K>
E MakeEvent(K kind, Vec2 pos) {
  E e;
  e.kind = kind;
  e.pos = pos;
  return e;
}
}  // namespace

void InputState::QueueMouseMove(Vec2 screen) {
  if (!paused_) queue_.push_back(MakeEvent<Event>(Event::Move, screen));
}
void InputState::QueueMouseButton(int button, bool down) {
  if (paused_) return;
  auto e = MakeEvent<Event>(Event::Button, {});
  e.code = button;
  e.down = down;
  queue_.push_back(e);
}
void InputState::QueueKey(KeyCode key, bool down) {
  if (paused_) return;
  auto e = MakeEvent<Event>(Event::Key, {});
  e.code = static_cast<int>(key);
  e.down = down;
  queue_.push_back(e);
}
void InputState::QueueTouch(int fingerId, Vec2 screen, TouchPhase phase) {
  if (paused_) return;
  auto e = MakeEvent<Event>(Event::TouchEv, screen);
  e.code = fingerId;
  e.phase = phase;
  queue_.push_back(e);
}
void InputState::QueueText(const std::string& utf8) {
  if (paused_) return;
  auto e = MakeEvent<Event>(Event::Text, {});
  e.text = utf8;
  queue_.push_back(e);
}

// The wheel delta travels in the event's pos field; BeginFrame adds these up, so steps of (0, 1)
// and (0, 2) in one frame read as (0, 3).
void InputState::QueueScroll(Vec2 delta) {
  if (!paused_) queue_.push_back(MakeEvent<Event>(Event::Scroll, delta));
}

// Sets a flag instead of queueing an event, so it works while paused too and is not lost when
// SetPaused(true) empties the queue. The held state changes in the next BeginFrame.
void InputState::CancelPointers() { cancelPending_ = true; }

void InputState::SetPaused(bool paused) {
  paused_ = paused;
  // A paused game keeps nothing for later: 20,000 pointer moves while minimised would otherwise
  // wait in memory, and a release among them would be applied on return.
  if (paused) std::vector<Event>().swap(queue_);
}

void InputState::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  canceled_.fill(false);
  keyDown_.fill(false);
  keyUp_.fill(false);
  text_.clear();
  scroll_ = {};
  // Touches that ended last frame are gone; the others become stationary until they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Must run before the queue is replayed. With button 0 held, a release queued behind the cancel
  // finds held_[0] already false and makes no up edge, while a queued press makes a new down edge
  // in the same frame that reads as cancelled.
  if (cancelPending_) {
    cancelPending_ = false;
    for (size_t b = 0; b < held_.size(); ++b) {
      canceled_[b] = held_[b];
      held_[b] = false;
    }
    for (Touch& t : touches_) {
      t.phase = TouchPhase::Canceled;
      // The finger may still be on the glass: what it does until it is lifted is not a new press.
      if (std::find(canceledFingers_.begin(), canceledFingers_.end(), t.fingerId) == canceledFingers_.end())
        canceledFingers_.push_back(t.fingerId);
    }
    for (size_t k = 0; k < keyHeld_.size(); ++k) {
      keyUp_[k] = keyHeld_[k];
      keyHeld_[k] = false;
    }
  }
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::Move: mouse_ = e.pos; break;
      case Event::Scroll: scroll_ += e.pos; break;
      case Event::Button:
        if (!valid(e.code)) break;
        // Edges come from a change of the held state, so a repeated press adds none. A press and
        // release queued in one frame set both down_ and up_ and leave held_ false, which keeps a
        // quick click visible.
        if (e.down && !held_[e.code]) down_[e.code] = true;
        if (!e.down && held_[e.code]) up_[e.code] = true;
        held_[e.code] = e.down;
        break;
      case Event::Key: {
        size_t k = static_cast<size_t>(e.code);
        // A negative code becomes a huge size_t, so this one comparison rejects both ends of the
        // range.
        if (k >= keyHeld_.size()) break;
        if (e.down && !keyHeld_[k]) keyDown_[k] = true;
        if (!e.down && keyHeld_[k]) keyUp_[k] = true;
        keyHeld_[k] = e.down;
        break;
      }
      case Event::TouchEv: {
        if (auto dead = std::find(canceledFingers_.begin(), canceledFingers_.end(), e.code);
            dead != canceledFingers_.end()) {
          // Until it is lifted, a finger let go does nothing; a new press with its number (the lift
          // may have come while paused) is a press, from the frame after its cancel.
          const bool stillEnding = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
          // In the cancel frame itself the finger is still listed in touches_ as Canceled, and
          // even a new press is dropped then. The next BeginFrame removes that entry, after which
          // Began is accepted.
          if (e.phase != TouchPhase::Began || stillEnding) {
            if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) canceledFingers_.erase(dead);
            break;
          }
          canceledFingers_.erase(dead);
        }
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
        if (it == touches_.end()) {
          touches_.push_back({e.code, e.pos, {}, TouchPhase::Began});
        } else {
          it->deltaPosition = e.pos - it->position;
          it->position = e.pos;
          // A touch that begins and moves within one frame still reads as Began, so the press is
          // not hidden by the movement.
          if (it->phase != TouchPhase::Began) it->phase = e.phase;
          // An end replaces even Began, because the next BeginFrame removes touches by this phase;
          // without it the touch would stay in the list as Stationary.
          if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) it->phase = e.phase;
        }
        break;
      }
      case Event::Text: text_ += e.text; break;
    }
  }
  queue_.clear();
}

// Counts mouse button presses as well as keys, but not touches.
bool InputState::anyKeyDown() const {
  return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }) ||
         std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

float InputState::GetAxis(std::string_view name) const {
  // Merges the two keys of a direction, so holding both LeftArrow and A gives -1, not -2.
  auto held = [this](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
  float v = 0;
  if (name == "Horizontal") {
    if (held(KeyCode::LeftArrow, KeyCode::A)) v -= 1;
    if (held(KeyCode::RightArrow, KeyCode::D)) v += 1;
  } else if (name == "Vertical") {
    if (held(KeyCode::DownArrow, KeyCode::S)) v -= 1;
    if (held(KeyCode::UpArrow, KeyCode::W)) v += 1;
  }
  return v;
}

bool Input::GetMouseButtonDown(int b) { return World::Current().input().GetMouseButtonDown(b); }
bool Input::GetMouseButton(int b) { return World::Current().input().GetMouseButton(b); }
bool Input::GetMouseButtonUp(int b) { return World::Current().input().GetMouseButtonUp(b); }
Vec2 Input::mousePosition() { return World::Current().input().mousePosition(); }
int Input::touchCount() { return World::Current().input().touchCount(); }
// The index must be in 0..touchCount()-1; the lookup uses vector::at, which throws
// std::out_of_range otherwise.
Touch Input::GetTouch(int i) { return World::Current().input().GetTouch(i); }
bool Input::GetKeyDown(KeyCode k) { return World::Current().input().GetKeyDown(k); }
bool Input::GetKey(KeyCode k) { return World::Current().input().GetKey(k); }
bool Input::GetKeyUp(KeyCode k) { return World::Current().input().GetKeyUp(k); }

}  // namespace engine

namespace engine {
float Input::GetAxis(std::string_view name) { return World::Current().input().GetAxis(name); }
}  // namespace engine
