#pragma once
// Pointer, touch and key input with per-frame edges. The window (or a test) queues raw events;
// the frame loop applies them at the start of each frame.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class KeyCode {
  None, Escape, Space, Return, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, LeftControl,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  // ---- queued by the platform or a test (screen pixels, origin bottom-left)
  void QueueMouseMove(Vec2 screen);
  void QueueMouseButton(int button, bool down);
  void QueueKey(KeyCode key, bool down);
  void QueueTouch(int fingerId, Vec2 screen, TouchPhase phase);
  void QueueText(const std::string& utf8);
  // A mouse wheel turn: +y away from the user (scrolls up), +x to the right; in wheel steps.
  void QueueScroll(Vec2 delta);
  // Applies queued events and computes this frame's edges.
  void BeginFrame();
  // Lets go of what is held without completing it (the window lost the focus or was minimised, or
  // something outside the game took the screen). From the next frame on: a held mouse button is no
  // longer held and reads as cancelled for that frame (GetMouseButtonCanceled), with no up edge, so
  // nothing takes it for a release (no click, no shot); a touch ends as Canceled; a held key is
  // released (its up edge). Events queued already are applied after it, as usual.
  void CancelPointers();
  // While paused (the game does not advance) nothing is queued: pointer moves, presses, releases,
  // touches, keys, text and the wheel are dropped, and pausing drops what was queued before. A
  // release that came while paused is therefore never applied on return; pause with CancelPointers
  // so that nothing stays held.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // ---- read by the game during the frame
  bool GetMouseButtonDown(int b) const { return valid(b) && down_[b]; }
  bool GetMouseButton(int b) const { return valid(b) && held_[b]; }
  bool GetMouseButtonUp(int b) const { return valid(b) && up_[b]; }
  // The button was let go without a release this frame (see CancelPointers).
  bool GetMouseButtonCanceled(int b) const { return valid(b) && canceled_[b]; }
  Vec2 mousePosition() const { return mouse_; }
  Vec2 mouseScrollDelta() const { return scroll_; }  // this frame's wheel steps
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  bool GetKeyDown(KeyCode k) const { return keyDown_[idx(k)]; }
  bool GetKey(KeyCode k) const { return keyHeld_[idx(k)]; }
  bool GetKeyUp(KeyCode k) const { return keyUp_[idx(k)]; }
  bool anyKeyDown() const;
  // A virtual axis from the keys held: "Horizontal" (left arrow or A: -1, right arrow or D: +1)
  // and "Vertical" (down or S, up or W); both held or none is 0, and so is any other name. The
  // value moves at once (no ramp).
  float GetAxis(std::string_view name) const;
  const std::string& textThisFrame() const { return text_; }

 private:
  static bool valid(int b) { return b >= 0 && b < 3; }
  static size_t idx(KeyCode k) { return static_cast<size_t>(k); }
  struct Event {
    enum Kind { Move, Button, Key, TouchEv, Text, Scroll } kind = Move;
    Vec2 pos;
    int code = 0;
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    std::string text;
  };
  std::vector<Event> queue_;
  std::array<bool, 3> down_{}, held_{}, up_{}, canceled_{};
  bool cancelPending_ = false;
  std::vector<int> canceledFingers_;  // let go by CancelPointers and not lifted since
  bool paused_ = false;
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keyDown_{}, keyHeld_{}, keyUp_{};
  Vec2 mouse_;
  Vec2 scroll_;
  std::vector<Touch> touches_;
  std::string text_;
};

// Static access to the current world's input.
struct Input {
  static bool GetMouseButtonDown(int b);
  static bool GetMouseButton(int b);
  static bool GetMouseButtonUp(int b);
  static Vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int i);
  static bool GetKeyDown(KeyCode k);
  static bool GetKey(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static float GetAxis(std::string_view name);
};

}  // namespace engine
