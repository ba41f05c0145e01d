// The software painter composing into lent pixels (a window's locked streaming texture): the same
// frame as in its own buffer, at any pitch, whatever the lent pixels held, nothing past a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/generated_sprites.hpp"
#include "engine/render/pixman_api.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/soft_painter.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

constexpr int kW = 1280, kH = 720;

// Solid, translucent, sprite, turned sprite and text commands over the canvas, in screen space.
DrawList Scene() {
  DrawList list;
  int order = 0;
  auto solid = [&](Vec2 c, Vec2 size, Color color) {
    QuadCommand q;
    q.center = c;
    q.size = size;
    q.color = color;
    list.Quad(DrawSpace::Screen, {0, order++}, q);
  };
  solid({640, 360}, {1400, 40}, {1, 0, 0, 1});  // past both sides
  solid({200, 700}, {300, 100}, {0, 1, 0, 0.5f});  // translucent, over the top edge
  solid({1000, 10}, {200, 100}, {0, 0, 1, 1});    // over the bottom edge
  QuadCommand coin;
  coin.sprite = DefaultGeneratedSprites().Load("Icon", "Coin");
  coin.center = {800, 300};
  coin.size = {96, 96};
  list.Quad(DrawSpace::Screen, {0, order++}, coin);
  coin.center = {400, 240};
  coin.rotation = 33;
  coin.color = {1, 0.5f, 0.5f, 0.8f};
  list.Quad(DrawSpace::Screen, {0, order++}, coin);
  TextCommand t;
  t.text = "Quiver 궁수";
  t.box = {480, 500, 400, 80};
  t.fontSize = 40;
  list.Text(DrawSpace::Screen, {0, order++}, t);
  return list;
}

void Frame(PixmanPainter& painter, const DrawList& list) {
  painter.BeginFrame({0.1f, 0.2f, 0.3f, 1});
  const CameraView view;
  for (const DrawCommand& c : list.commands()) painter.Draw(c, view);
  painter.EndFrame();
}

}  // namespace

TEST(LentCanvas, TakesTheSameFrameAtAnyPitchAndBandsWithoutTouchingPastARow) {
  ASSERT_TRUE(pix::Available()) << "the software painter needs pixman";
  ASSERT_NE(DefaultGeneratedSprites().Load("Icon", "Coin"), nullptr);
  struct Case {
    int bands;
    int pitch;  // bytes
  };
  const Case cases[] = {{1, kW * 4}, {3, kW * 4}, {2, kW * 4 + 64}, {4, kW * 4 + 4}};
  const DrawList list = Scene();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bands << " bands, pitch " << c.pitch);
    PixmanPainter painter(c.bands);
    for (int i = 0; i < 10; ++i) Frame(painter, list);  // sprite sizes and turns settle
    ASSERT_FALSE(painter.lastFrameLent());
    const std::vector<uint32_t> own(painter.pixels(), painter.pixels() + static_cast<size_t>(kW) * kH);

    // Lent pixels full of something else: every pixel of each row is written, nothing past it.
    std::vector<uint8_t> lent(static_cast<size_t>(c.pitch) * kH, 0xA5);
    int locks = 0, unlocks = 0;
    bool say = true;
    painter.LendCanvas(
        [&](uint32_t*& px, int& pitch) {
          ++locks;
          px = reinterpret_cast<uint32_t*>(lent.data());
          pitch = c.pitch;
          return say;
        },
        [&] { ++unlocks; });
    for (int frame = 0; frame < 2; ++frame) {
      std::memset(lent.data(), frame == 0 ? 0xA5 : 0x00, lent.size());
      Frame(painter, list);
      EXPECT_TRUE(painter.lastFrameLent());
      EXPECT_EQ(locks, frame + 1);
      EXPECT_EQ(unlocks, frame + 1) << "unlocked once the frame is written";
      int wrong = 0, touched = 0;
      for (int y = 0; y < kH; ++y) {
        const uint8_t* row = lent.data() + static_cast<size_t>(y) * c.pitch;
        wrong += std::memcmp(row, &own[static_cast<size_t>(y) * kW], kW * 4) != 0;
        for (int b = kW * 4; b < c.pitch; ++b) touched += row[b] != (frame == 0 ? 0xA5 : 0x00);
      }
      EXPECT_EQ(wrong, 0) << "rows that differ from the frame in the own buffer";
      EXPECT_EQ(touched, 0) << "bytes written past the rows";
    }
    EXPECT_EQ(std::memcmp(painter.pixels(), own.data(), own.size() * 4), 0) << "the own buffer keeps its frame";

    // A lock that says no: the frame goes to the own buffer, nothing is unlocked.
    say = false;
    std::memset(lent.data(), 0xA5, lent.size());
    Frame(painter, list);
    EXPECT_FALSE(painter.lastFrameLent());
    EXPECT_EQ(unlocks, 2);
    EXPECT_EQ(std::memcmp(painter.pixels(), own.data(), own.size() * 4), 0);
    EXPECT_EQ(lent[0], 0xA5);

    // No lender: the own buffer again.
    painter.LendCanvas({}, {});
    Frame(painter, list);
    EXPECT_FALSE(painter.lastFrameLent());
    EXPECT_EQ(std::memcmp(painter.pixels(), own.data(), own.size() * 4), 0);
  }
}
