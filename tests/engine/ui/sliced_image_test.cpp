// Sliced images drawn off-screen by both painters: corners keep the sprite's own pixels at every
// size, edges stretch along their length only, the middle fills the rest; borders shrink alike in a
// rectangle smaller than two of them; a sprite without a border draws as a simple image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/window.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/ui.hpp"

using namespace engine;

namespace engine {
// Names the painter in test lists and failures.
inline void PrintTo(OffscreenCanvas::Painter p, std::ostream* os) {
  *os << (p == OffscreenCanvas::Painter::Software ? "Software" : "Sdl");
}
}  // namespace engine

namespace {

// Screen rectangles (origin bottom-left, whole pixels) and the canvas pixels in them.
struct Shot {
  std::vector<uint32_t> px;
  // Pixel (col, row) of `r`, counted from its top-left corner.
  uint32_t at(Rect r, int col, int row) const {
    const int x = static_cast<int>(r.x) + col, y = 720 - static_cast<int>(r.y + r.height) + row;
    return px[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] & 0xFFFFFFu;
  }
};

int Channel(uint32_t p, int s) { return static_cast<int>((p >> s) & 0xFF); }
int Diff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(Channel(a, s) - Channel(b, s)));
  return d;
}

// The largest difference between a w×h block of `a` from (ax, ay) and one of `b` from (bx, by).
int BlockDiff(const Shot& shot, Rect a, int ax, int ay, Rect b, int bx, int by, int w, int h) {
  int d = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d = std::max(d, Diff(shot.at(a, ax + x, ay + y), shot.at(b, bx + x, by + y)));
  return d;
}

constexpr Color kBackground{0.5f, 0.3f, 0.2f, 1};

class SlicedImage : public ::testing::TestWithParam<OffscreenCanvas::Painter> {
 protected:
  void SetUp() override {
    canvas_.emplace(h.world(), GetParam());
    ASSERT_TRUE(canvas_->ok());
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->backgroundColor = kBackground;
    ui_ = GameObject::Create("Canvas");
    ui_->AddComponent<Canvas>();
    // The lobby's panel art on a 96-pixel sprite with four different borders, so a piece taken
    // from the wrong side or drawn at the wrong size shows.
    panel_ = *DefaultGeneratedSprites().Load("UI", "Panel");
    panel_.width = panel_.height = 96;
    panel_.border = {30, 12, 18, 24};  // left, bottom, right, top
    plain_ = panel_;
    plain_.border = {};
  }

  Image* Place(Rect r, const Sprite* s, Image::Type type) {
    GameObject* go = GameObject::Create("Image", ui_->transform());
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    auto* img = go->AddComponent<Image>();
    img->sprite = s;
    img->type = type;
    return img;
  }

  Shot Draw() {
    h.step();
    return Shot{canvas_->Pixels()};
  }

  // Corners are exact on the software painter; SDL's renderer may round a texel differently.
  int tolerance() const { return GetParam() == OffscreenCanvas::Painter::Software ? 0 : 8; }

  testkit::Harness h;
  std::optional<OffscreenCanvas> canvas_;
  GameObject* ui_ = nullptr;
  Sprite panel_, plain_;
};

INSTANTIATE_TEST_SUITE_P(Painters, SlicedImage,
                         ::testing::Values(OffscreenCanvas::Painter::Software, OffscreenCanvas::Painter::Sdl),
                         [](const auto& info) { return info.param == OffscreenCanvas::Painter::Software ? "Software" : "Sdl"; });

TEST_P(SlicedImage, CornersKeepTheirPixelsAtEverySizeWhileEdgesAndMiddleStretch) {
  // The sprite at its own size is the picture a sliced image cuts up.
  const Rect ref{20, 600, 96, 96};
  Place(ref, &panel_, Image::Type::Simple);
  const Rect sizes[] = {{150, 480, 300, 200}, {500, 540, 500, 140}, {1040, 560, 97, 121}};
  for (const Rect& r : sizes) Place(r, &panel_, Image::Type::Sliced);
  const Shot shot = Draw();
  // Drawn in pieces at first, composed once the size has held a few frames: the same pixels.
  h.step(3);
  EXPECT_EQ(Draw().px, shot.px);
  const int L = 30, B = 12, R = 18, T = 24;

  for (const Rect& r : sizes) {
    SCOPED_TRACE(::testing::Message() << r.width << "x" << r.height);
    const int w = static_cast<int>(r.width), hh = static_cast<int>(r.height);
    // The four corners, pixel for pixel.
    EXPECT_LE(BlockDiff(shot, r, 0, 0, ref, 0, 0, L, T), tolerance()) << "top left";
    EXPECT_LE(BlockDiff(shot, r, w - R, 0, ref, 96 - R, 0, R, T), tolerance()) << "top right";
    EXPECT_LE(BlockDiff(shot, r, 0, hh - B, ref, 0, 96 - B, L, B), tolerance()) << "bottom left";
    EXPECT_LE(BlockDiff(shot, r, w - R, hh - B, ref, 96 - R, 96 - B, R, B), tolerance()) << "bottom right";
    // Edges stretch along their length only: every row of the left and right edges is the
    // picture's middle row there, every column of the top and bottom edges its middle column.
    const int midRow = 54, midCol = 54;  // in the picture's flat middle
    for (int y = T; y < hh - B; y += 7) {
      EXPECT_LE(BlockDiff(shot, r, 0, y, ref, 0, midRow, L, 1), tolerance()) << "left edge, row " << y;
      EXPECT_LE(BlockDiff(shot, r, w - R, y, ref, 96 - R, midRow, R, 1), tolerance()) << "right edge, row " << y;
    }
    for (int x = L; x < w - R; x += 7) {
      EXPECT_LE(BlockDiff(shot, r, x, 0, ref, midCol, 0, 1, T), tolerance()) << "top edge, column " << x;
      EXPECT_LE(BlockDiff(shot, r, x, hh - B, ref, midCol, 96 - B, 1, B), tolerance()) << "bottom edge, column " << x;
    }
    // The middle: the picture's middle colour all over.
    for (int y = T; y < hh - B; y += 11)
      for (int x = L; x < w - R; x += 11) EXPECT_LE(Diff(shot.at(r, x, y), shot.at(ref, midCol, midRow)), tolerance());
    // Nothing outside its rectangle.
    for (int y = 0; y < hh; y += 5) {
      EXPECT_EQ(shot.at({r.x - 1, r.y, 1, r.height}, 0, y), shot.at({0, 0, 1, 1}, 0, 0));
      EXPECT_EQ(shot.at({r.x + r.width, r.y, 1, r.height}, 0, y), shot.at({0, 0, 1, 1}, 0, 0));
    }
  }
}

TEST_P(SlicedImage, ARectangleSmallerThanTwoBordersShrinksThemAlike) {
  const Rect ref{20, 600, 96, 96};
  Place(ref, &panel_, Image::Type::Simple);
  // Half of left + right by half of top + bottom: every piece is a corner at half its size.
  const Rect small{300, 300, 24, 18};
  Place(small, &panel_, Image::Type::Sliced);
  const Shot shot = Draw();
  const uint32_t back = shot.at({0, 0, 1, 1}, 0, 0);
  // The corners side by side as the picture holds them, each halved (a 2×2 average).
  auto expected = [&](int x, int y) {
    auto src = [&](int sx, int sy) {  // a pixel of the corner mosaic (48×36)
      return shot.at(ref, sx < 30 ? sx : 96 - 48 + sx, sy < 24 ? sy : 96 - 36 + sy);
    };
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
      const int sum = Channel(src(2 * x, 2 * y), s) + Channel(src(2 * x + 1, 2 * y), s) + Channel(src(2 * x, 2 * y + 1), s) +
                      Channel(src(2 * x + 1, 2 * y + 1), s);
      out |= static_cast<uint32_t>((sum + 2) / 4) << s;
    }
    return out;
  };
  long total = 0;
  int worst = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 24; ++x) {
      const int d = Diff(shot.at(small, x, y), expected(x, y));
      total += d;
      worst = std::max(worst, d);
    }
  // Sampling may differ (SDL's renderer takes the nearest texel, so single pixels can be far off;
  // corners drawn unshrunk, overlapping, average 26 and more), the layout may not.
  if (GetParam() == OffscreenCanvas::Painter::Software) {
    EXPECT_LE(worst, 3);
  }
  EXPECT_LE(total / (24 * 18), GetParam() == OffscreenCanvas::Painter::Software ? 1 : 14);
  // It stays inside its rectangle, and reaches its edges.
  for (int y = 0; y < 18; ++y) {
    EXPECT_EQ(shot.at({small.x - 1, small.y, 1, 18}, 0, y), back);
    EXPECT_EQ(shot.at({small.x + 24, small.y, 1, 18}, 0, y), back);
  }
  for (int x = 0; x < 24; ++x) {
    EXPECT_EQ(shot.at({small.x, small.y + 18, 24, 1}, x, 0), back);
    EXPECT_EQ(shot.at({small.x, small.y - 1, 24, 1}, x, 0), back);
  }
  EXPECT_NE(shot.at(small, 12, 9), back);
}

TEST_P(SlicedImage, WithoutABorderItDrawsAsSimpleAndTheMiddleCanBeLeftOut) {
  const Rect simple{100, 100, 300, 200}, sliced{500, 100, 300, 200}, open{850, 100, 300, 200};
  Place(simple, &plain_, Image::Type::Simple);
  Image* fallback = Place(sliced, &plain_, Image::Type::Sliced);
  EXPECT_FALSE(fallback->hasBorder());
  Place(open, &panel_, Image::Type::Sliced)->fillCenter = false;
  const Shot shot = Draw();
  EXPECT_EQ(BlockDiff(shot, sliced, 0, 0, simple, 0, 0, 300, 200), 0);
  // Without its middle: the background shows inside the border, the frame still runs round it.
  const uint32_t back = shot.at({0, 0, 1, 1}, 0, 0);
  EXPECT_EQ(shot.at(open, 150, 100), back);
  EXPECT_EQ(shot.at(open, 30, 24), back);
  EXPECT_NE(shot.at(open, 150, 10), back);
  EXPECT_NE(shot.at(open, 10, 100), back);
}

TEST(SlicedImageLayout, ASlicedImageNeedsRoomForItsBorders) {
  testkit::Harness h;
  Sprite s = *DefaultGeneratedSprites().Load("UI", "Panel");
  s.border = {30, 12, 18, 24};
  auto* img = GameObject::Create("img")->AddComponent<Image>();
  img->sprite = &s;
  EXPECT_EQ(img->LayoutMin(0), 0);
  img->type = Image::Type::Sliced;
  EXPECT_EQ(img->LayoutMin(0), 48);
  EXPECT_EQ(img->LayoutMin(1), 36);
  img->pixelsPerUnitMultiplier = 2;  // twice the sprite's pixels per canvas unit: thinner borders
  EXPECT_EQ(img->LayoutMin(0), 24);
}

}  // namespace
