// Drawing onto an off-screen canvas (software renderer, no display): where things land.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace engine {
// Names the painter in test lists and failures.
inline void PrintTo(OffscreenCanvas::Painter p, std::ostream* os) {
  *os << (p == OffscreenCanvas::Painter::Software ? "Software" : "Sdl");
}
}  // namespace engine

namespace {
class Emitter : public Behaviour, public Drawable {
 public:
  std::vector<std::pair<DrawSpace, QuadCommand>> quads;
  std::vector<std::pair<DrawSpace, TextCommand>> texts;
  void Draw(DrawList& list) override {
    int order = 0;
    for (auto& [space, q] : quads) list.Quad(space, {0, order++}, q);
    for (auto& [space, t] : texts) list.Text(space, {0, order++}, t);
  }
};

QuadCommand Solid(Vec2 center, Vec2 size, Color color) {
  QuadCommand q;
  q.center = center;
  q.size = size;
  q.color = color;
  return q;
}

struct Pixels {
  std::vector<uint32_t> px;
  // (x, y) in canvas pixels from the top-left.
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * 1280 + x] & 0xFFFFFF; }
  // Pixels of a screen rectangle (origin bottom-left) close to a colour.
  int Count(Rect r, uint32_t rgb, int tolerance) const {
    int n = 0;
    for (int y = static_cast<int>(720 - r.y - r.height); y < static_cast<int>(720 - r.y); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const uint32_t p = at(x, y);
        bool close = true;
        for (int s = 0; s < 24; s += 8)
          close = close && std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((rgb >> s) & 0xFF)) <= tolerance;
        n += close;
      }
    return n;
  }
};
}  // namespace

// Both painters: the software one (pixman) and the one that draws through an SDL renderer.
class Canvas : public ::testing::TestWithParam<OffscreenCanvas::Painter> {};
INSTANTIATE_TEST_SUITE_P(Painters, Canvas,
                         ::testing::Values(OffscreenCanvas::Painter::Software, OffscreenCanvas::Painter::Sdl),
                         [](const auto& info) { return info.param == OffscreenCanvas::Painter::Software ? "Software" : "Sdl"; });

TEST_P(Canvas, DrawsWorldThroughTheCameraAndScreenSpaceAsIs) {
  testkit::Harness h;
  OffscreenCanvas canvas(h.world(), GetParam());
  ASSERT_TRUE(canvas.ok());
  GameObject* camGo = GameObject::Create("cam");
  camGo->transform()->SetPosition({100, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 5;  // 72 pixels per unit
  cam->backgroundColor = {0, 0, 1, 1};
  auto* e = GameObject::Create("e")->AddComponent<Emitter>();
  e->quads.push_back({DrawSpace::World, Solid({102, 1}, {1, 1}, {1, 0, 0, 1})});
  e->quads.push_back({DrawSpace::World, Solid({0, 0}, {1, 1}, {1, 0, 0, 1})});  // the lobby: off screen
  e->quads.push_back({DrawSpace::Screen, Solid({100, 100}, {20, 20}, {0, 1, 0, 1})});
  QuadCommand bar = Solid({300, 100}, {100, 20}, {1, 1, 1, 1});
  bar.fill = FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  e->quads.push_back({DrawSpace::Screen, bar});
  bar.center = {300, 200};
  bar.flipX = true;  // the fill runs in the quad's own frame: mirrored, it fills from the right
  e->quads.push_back({DrawSpace::Screen, bar});
  QuadCommand coin;
  coin.sprite = DefaultGeneratedSprites().Load("Icon", "Coin");
  ASSERT_NE(coin.sprite, nullptr);
  coin.center = {800, 100};
  coin.size = {64, 64};
  e->quads.push_back({DrawSpace::Screen, coin});
  TextCommand t;
  t.text = "궁수 <color=#FF0000>화살</color>";
  t.box = {480, 300, 320, 80};
  t.fontSize = 40;
  e->texts.push_back({DrawSpace::Screen, t});
  h.step();

  Pixels p{canvas.Pixels()};
  EXPECT_EQ(p.at(784, 288), 0xFF0000u);  // world (102, 1): 2 units right, 1 up of the centre
  EXPECT_EQ(p.at(784 + 40, 288), 0x0000FFu);
  EXPECT_EQ(p.at(640, 360), 0x0000FFu);
  EXPECT_EQ(p.at(100, 620), 0x00FF00u);  // screen (100, 100), y measured from the bottom
  EXPECT_EQ(p.at(270, 620), 0xFFFFFFu);
  EXPECT_EQ(p.at(330, 620), 0x0000FFu);
  EXPECT_EQ(p.at(270, 520), 0x0000FFu);
  EXPECT_EQ(p.at(330, 520), 0xFFFFFFu);
  EXPECT_NE(p.at(800, 620), 0x0000FFu);  // the coin has ink at its centre
  // The text: white glyphs, then red ones after the colour tag.
  EXPECT_GT(p.Count({480, 300, 160, 80}, 0xFFFFFF, 40), 80);
  EXPECT_GT(p.Count({480, 300, 320, 80}, 0xFF0000, 40), 80);
  EXPECT_EQ(h.world().GetSubsystem<Renderer>()->stats().culled, 1);
}

TEST_P(Canvas, WithoutACameraOnlyTheScreenIsDrawn) {
  testkit::Harness h;
  OffscreenCanvas canvas(h.world(), GetParam());
  auto* e = GameObject::Create("e")->AddComponent<Emitter>();
  e->quads.push_back({DrawSpace::World, Solid({0, 0}, {100, 100}, {1, 0, 0, 1})});
  e->quads.push_back({DrawSpace::Screen, Solid({10, 10}, {4, 4}, {0, 1, 0, 1})});
  h.step();
  Pixels p{canvas.Pixels()};
  EXPECT_EQ(p.at(640, 360), 0x000000u);
  EXPECT_EQ(p.at(10, 710), 0x00FF00u);
  EXPECT_TRUE(h.log().Contains("No enabled camera"));
}
