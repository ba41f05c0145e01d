#pragma once
// Checks of a screen as the player sees it: every control of an open panel can be tapped where it is
// drawn, and a picture of the screen shows what it should.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"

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
// look at (made when asked for): build/<preset>/screenshots.
std::string ScreenshotFolder();

// The game's two languages (0 English, 1 Korean) as test parameters, and their names.
inline const auto kLanguages = ::testing::Values(int32_t{0}, int32_t{1});
inline std::string LanguageName(const ::testing::TestParamInfo<int32_t>& i) { return i.param == 1 ? "Korean" : "English"; }
// A picture's prefix in a language: "lobby_en", "lobby_ko".
inline std::string ShotName(const std::string& prefix, int32_t language) { return prefix + (language == 1 ? "_ko" : "_en"); }

// The screenshot tests' camera: draws the world off screen (no display needed), writes each picture
// to <ScreenshotFolder>/<prefix>_<name>.png and checks what it shows. A picture is the drawing of
// one more frame (1/60 s), stepped when it is taken.
//
//   game_test::Shots shots(g.world(), "boss_list");
//   ASSERT_TRUE(shots.ok());
//   shots.Take("open", {"MainUI/BossListCanvas/BossList/BossObj/Window/Close"});
class Shots {
 public:
  Shots(engine::World& world, std::string prefix);
  ~Shots();
  Shots(const Shots&) = delete;
  Shots& operator=(const Shots&) = delete;
  bool ok() const;

  // Writes the last drawn frame and checks, for each path: the object is shown with its centre on the
  // screen, the picture holds a drawing where it lies (several colours in its rectangle, not an empty
  // or cleared patch), a control is the topmost thing at its centre, and no text under it is cut off.
  // Returns the picture.
  Picture Take(const std::string& name, const std::vector<std::string>& shown = {});
  // The same check on a picture already taken.
  void ExpectDrawn(const Picture& picture, const std::string& path);

 private:
  static constexpr double kFrameTime = 1.0 / 60.0;
  engine::World& world_;
  std::string prefix_;
  struct Canvas;
};

// The overlap of two screen rectangles (0 when they only touch).
float OverlapArea(engine::Rect a, engine::Rect b);
// True when `inner` lies inside `outer`, within half a pixel.
bool Inside(engine::Rect inner, engine::Rect outer);
// The pixels of the rectangle that differ between two pictures; `inset` pixels at each edge are left
// out, where a neighbour's smoothed edge may bleed in.
int Differing(const Picture& a, const Picture& b, engine::Rect r, int inset = 0);
// The number a label shows, its digit groups joined ("500,000" -> 500000); -1 without digits.
int64_t Shown(const engine::Text* t);

}  // namespace game_test
