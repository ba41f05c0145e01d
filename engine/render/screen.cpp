/*
 * Keeps the window's size and one pending resolution request in file-level state, and maps between
 * window pixels and the logical canvas. WindowToScreen inverts the rectangle that
 * CanvasRectInWindow computes, so both need the same window size and aspect setting.
 */
#include "engine/render/screen.hpp"

namespace engine {
namespace {
int g_windowW = Screen::kLogicalWidth;
int g_windowH = Screen::kLogicalHeight;
bool g_fullscreen = false;
Screen::ResolutionRequest g_request;
}  // namespace

int Screen::windowWidth() { return g_windowW; }
int Screen::windowHeight() { return g_windowH; }
bool Screen::fullScreen() { return g_fullscreen; }

void Screen::SetResolution(int width, int height, bool fullscreen) {
  // A newer request replaces one not yet taken.
  g_request = {true, width, height, fullscreen};
}

void Screen::SetWindowSize(int width, int height, bool fullscreen) {
  g_windowW = width > 0 ? width : 1;
  g_windowH = height > 0 ? height : 1;
  g_fullscreen = fullscreen;
}

Screen::ResolutionRequest Screen::TakeResolutionRequest() {
  ResolutionRequest r = g_request;
  g_request = {};
  return r;
}

Rect CanvasRectInWindow(int windowWidth, int windowHeight, bool fixedAspect) {
  const float ww = static_cast<float>(windowWidth > 0 ? windowWidth : 1);
  const float wh = static_cast<float>(windowHeight > 0 ? windowHeight : 1);
  if (!fixedAspect) return {0, 0, ww, wh};
  // The smaller ratio makes the whole canvas fit: a 1000×1000 window gives 0.78125, so the canvas
  // is 1000×562.5 with bars of 218.75 above and below.
  const float scale = std::min(ww / Screen::kLogicalWidth, wh / Screen::kLogicalHeight);
  const float w = Screen::kLogicalWidth * scale;
  const float h = Screen::kLogicalHeight * scale;
  return {(ww - w) / 2, (wh - h) / 2, w, h};
}

Vec2 WindowToScreen(Vec2 p, int windowWidth, int windowHeight, bool fixedAspect) {
  const Rect c = CanvasRectInWindow(windowWidth, windowHeight, fixedAspect);
  const float x = (p.x - c.x) * Screen::kLogicalWidth / c.width;
  const float yDown = (p.y - c.y) * Screen::kLogicalHeight / c.height;
  return {x, Screen::kLogicalHeight - yDown};
}

}  // namespace engine
