// The lobby archer's wisp as the player sees it: fired by the SHOOT button, it flies at 60 units a
// second, so it must be drawn as a bright glow that can be followed from the first tap. Measured on
// the screenshot: the bright spot at the wisp's place, across its flight (a streak along the flight
// does not count), against the eye of a ghost standing in the lobby. The wisp-size upgrade grows the
// glow with the wisp; the collider keeps the scale the archer gives the wisp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/collections/arrow_ghost.hpp"
#include "game/collections/arrow_main.hpp"
#include "scenarios/lobby_arrows/lobby_fixture.hpp"
#include "support/screen_check.hpp"

using namespace lobby_test;

namespace {

// The ghost picture's eyes are 12 of its 128 pixels wide.
constexpr float kGhostEyeShare = 12.f / 128.f;

// Near white: what reads as the glow's bright part on the lobby's dusk.
bool Bright(uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return std::min({r, g, b}) >= 0xD0;
}

class WispLook : public LobbyTest {
 protected:
  void SetUp() override {
    Launch(LobbyRecord(4, {1, 1}));
    g->step(200);  // ghosts come out
  }

  // Taps SHOOT until a wisp is in flight and returns it (the archer's first tap starts its spin).
  Arrow_Main* FireOne() {
    for (int tap = 0; tap < 6; ++tap) {
      TapLobby("ShotButton");
      for (auto* w : engine::FindObjectsOfType<Arrow_Main>())
        if (w->gameObject()->activeInHierarchy()) return w;
      g->step(30);
    }
    return nullptr;
  }

  // The screen width of a ghost's eye: the ghost picture's drawn width times the eye's share of it.
  float GhostEyeWidth() {
    engine::Camera* cam = engine::Camera::main();
    for (auto* ghost : engine::FindObjectsOfType<ArrowGhost>()) {
      engine::SpriteRenderer* sr = ghost->mySpriteRenderer;
      if (!ghost->gameObject()->activeInHierarchy() || !sr || !sr->sprite) continue;
      const float units = sr->sprite->sizeInUnits().x * sr->transform()->lossyScale().x;
      return units * cam->pixelsPerUnit() * kGhostEyeShare;
    }
    return 0;
  }

  // The width in screen pixels of the bright spot through the wisp's centre, across its flight.
  static float BrightWidthAcross(const game_test::Picture& pic, engine::Vec2 centre, engine::Vec2 flight) {
    const float len = std::hypot(flight.x, flight.y);
    const engine::Vec2 across = len > 0 ? engine::Vec2{-flight.y / len, flight.x / len} : engine::Vec2{0, 1};
    auto bright = [&](float t) {
      const int x = static_cast<int>(std::lround(centre.x + across.x * t));
      const int y = static_cast<int>(std::lround(centre.y + across.y * t));
      if (x < 0 || y < 0 || x >= game_test::Picture::kWidth || y >= game_test::Picture::kHeight) return false;
      return Bright(pic.At(x, y));
    };
    // The centre's run: from the bright pixel nearest the centre outwards both ways.
    float start = 0;
    while (!bright(start) && start < 3) start += 0.5f;
    if (!bright(start)) return 0;
    float lo = start, hi = start;
    while (bright(lo - 0.5f) && lo > -200) lo -= 0.5f;
    while (bright(hi + 0.5f) && hi < 200) hi += 0.5f;
    return hi - lo + 1;
  }

  // Fires a wisp and measures it in the frame after the tap.
  float DrawnWidth(const char* shot) {
    game_test::Shots shots(g->world(), shot);
    EXPECT_TRUE(shots.ok());
    Arrow_Main* wisp = FireOne();
    EXPECT_NE(wisp, nullptr) << "no wisp left the bow";
    if (!wisp) return 0;
    const game_test::Picture pic = shots.Take("flight");
    const engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(wisp->transform()->position());
    const engine::Vec2 v = wisp->rb->velocity();
    EXPECT_GT(std::hypot(v.x, v.y), 0) << "the wisp is in flight";
    return BrightWidthAcross(pic, {at.x, at.y}, v);
  }
};

TEST_F(WispLook, TheWispIsABrightGlowWiderThanAGhostsEye) {
  const float eye = GhostEyeWidth();
  ASSERT_GT(eye, 0) << "a ghost stands in the lobby";
  const float base = DrawnWidth("wisp_base");
  EXPECT_GE(base, eye) << "at the base scale the wisp's glow is " << base << " px across, a ghost's eye " << eye << " px";

  // The wisp-size upgrade grows what is drawn with the wisp.
  db().WispArrowScale = 1.0f;
  g->step(60);
  const float grown = DrawnWidth("wisp_upgraded");
  EXPECT_GT(grown, base * 1.5f) << "at twice the scale the glow is " << grown << " px across, at the base " << base << " px";
}

TEST_F(WispLook, TheColliderKeepsTheScaleTheArcherGivesTheWisp) {
  for (float scale : {0.5f, 1.0f}) {
    db().WispArrowScale = scale;
    g->step(60);
    Arrow_Main* wisp = FireOne();
    ASSERT_NE(wisp, nullptr);
    EXPECT_FLOAT_EQ(wisp->transform()->localScale().x, scale);
    auto* circle = dynamic_cast<engine::CircleCollider2D*>(wisp->col);
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->radius(), 0.4f) << "the collider is the one the wisp always had";
    EXPECT_EQ(circle->transform(), wisp->transform()) << "on the wisp itself, scaled with it";
    g->step(60);  // the wisp reaches a wall
  }
}

}  // namespace
