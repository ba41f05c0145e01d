#pragma once
// Checks of a screen as the player sees it: every control of an open panel can be tapped where it is
// drawn, and a picture of the screen shows what it should.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace game_test {

// The object's path from its root ("MainUI/LobbyCanvas/StageButton").
std::string PathOf(const engine::GameObject* go);

// The screen point (pixels, origin bottom-left) of the centre of a UI object's rectangle.
std::optional<engine::Vec2> ScreenCentreOf(engine::World& world, engine::GameObject* go);

// Every active, interactable control (button, toggle, input field ...) under `root`, found in the
// scene, that a tap at its centre would miss: the pointer's ray cast (the one a real click takes)
// reaches something other than the control or one of its children, or the centre lies outside the
// screen. Controls scrolled out of their scroll view (centre outside its viewport) are left out.
// Each entry names the control and what the tap reaches instead. `checked` counts the controls tried.
std::vector<std::string> UnreachableControls(engine::World& world, engine::GameObject* root, int* checked = nullptr);

// Texts under `root` that something of another panel lies over: the topmost thing a tap at the
// text's centre reaches (drawn over it) is not part of `root`. Texts scrolled out of view are left out.
std::vector<std::string> CoveredTexts(engine::World& world, engine::GameObject* root);

// A picture of the screen (0xAARRGGBB, 1280 x 720, top row first) and checks on it.
struct Picture {
  static constexpr int kWidth = 1280, kHeight = 720;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int yFromBottom) const;
  // How many distinct colours the rectangle (screen pixels, origin bottom-left) holds: a drawn
  // control with a label shows several, an empty or covered spot one or two.
  int ColoursIn(engine::Rect screenRect) const;
  // The share of the rectangle's pixels that are close to `argb`.
  float ShareOf(engine::Rect screenRect, uint32_t argb, int tolerance = 24) const;
};

// The screen rectangle of a UI object (pixels, origin bottom-left), or an empty one.
engine::Rect ScreenRectOf(engine::World& world, engine::GameObject* go);

// Texts under `root` that are active and cut off: wrapped text taller than its box, whose last lines
// are not drawn. Each entry names the text and what it holds.
std::vector<std::string> ClippedTexts(engine::GameObject* root);

// The folder under the build tree where the screenshot tests write their pictures for a person to
// look at (made when asked for).
std::string ScreenshotFolder();

}  // namespace game_test
