#pragma once
// The screen: a fixed logical canvas of 1280×720 pixels (origin bottom-left) that the window shows
// letterboxed, plus the real window size and resolution requests.
#include "engine/core/math.hpp"

namespace engine {

struct Screen {
  static constexpr int kLogicalWidth = 1280;
  static constexpr int kLogicalHeight = 720;

  // Logical canvas size: what screen-space positions, the UI and input use.
  static int width() { return kLogicalWidth; }
  static int height() { return kLogicalHeight; }
  static float aspect() { return static_cast<float>(kLogicalWidth) / kLogicalHeight; }

  // The real window in window pixels (1280×720 when headless).
  static int windowWidth();
  static int windowHeight();
  static bool fullScreen();

  // A resolution request (the game asks for full screen at the current size); the window applies it.
  static void SetResolution(int width, int height, bool fullscreen);
  // The window runner: reports the window size and takes a pending request.
  static void SetWindowSize(int width, int height, bool fullscreen);
  struct ResolutionRequest {
    bool pending = false;
    int width = 0, height = 0;
    bool fullscreen = false;
  };
  static ResolutionRequest TakeResolutionRequest();
};

// Where the logical canvas lands in a window: a rectangle in window pixels (origin top-left, y down).
// With a fixed aspect the canvas is scaled uniformly and centred (bars on two sides); otherwise it
// fills the window.
Rect CanvasRectInWindow(int windowWidth, int windowHeight, bool fixedAspect);

// A window pixel (origin top-left, y down) to a logical screen point (origin bottom-left).
// Points in the bars map outside 0..width / 0..height.
Vec2 WindowToScreen(Vec2 windowPixel, int windowWidth, int windowHeight, bool fixedAspect);

}  // namespace engine
