#include <gtest/gtest.h>

#include <string>

#include "engine/render/text.hpp"

using namespace engine;

namespace {
TextStyle Style(float size, TextAlign align = TextAlign::UpperLeft) {
  TextStyle s;
  s.fontSize = size;
  s.align = align;
  return s;
}
std::u32string Line(const TextLayout& l, float top) {
  std::u32string out;
  for (const PlacedGlyph& g : l.glyphs)
    if (g.top == top) out += g.codepoint;
  return out;
}
}  // namespace

TEST(TextLayout, TheFaceDrawsHangulAndLatin) {
  TextRenderer& t = TextRenderer::Get();
  ASSERT_TRUE(t.available()) << "no font face found through fontconfig";
  EXPECT_NE(t.fontPath().find("Nanum"), std::string::npos) << t.fontPath();
  for (char32_t cp : {U'가', U'궁', U'힣', U'A', U'7', U'%'}) EXPECT_TRUE(t.HasGlyph(cp)) << static_cast<int>(cp);
}

TEST(TextLayout, WrapsAtSpacesBreaksLinesAndAligns) {
  TextRenderer& t = TextRenderer::Get();
  ASSERT_TRUE(t.available());
  const Vec2 one = t.Measure("word", 20);
  const float lineHeight = t.Layout("x", Style(20), {}).lineHeight;
  ASSERT_GT(one.x, 0);

  // Three words in a box a little wider than two: two lines, the break at the space.
  const float width = t.Measure("word word", 20).x + 2;
  TextLayout l = t.Layout("word word word", Style(20), {width, 200});
  EXPECT_EQ(l.lineCount, 2);
  EXPECT_EQ(Line(l, 0), U"wordword");
  EXPECT_EQ(Line(l, lineHeight), U"word");

  // A line break always breaks; a word wider than the box breaks inside the word.
  EXPECT_EQ(t.Layout("a\nb\n\nc", Style(20), {}).lineCount, 4);
  EXPECT_EQ(t.Layout("abcdefgh", Style(20), {one.x, 0}).lineCount, 2);
  // Without wrapping, the box width does not matter.
  TextStyle noWrap = Style(20);
  noWrap.wrap = false;
  EXPECT_EQ(t.Layout("word word word", noWrap, {width, 200}).lineCount, 1);

  // Alignment inside a 200×100 box.
  const Vec2 box{200, 100};
  TextLayout ul = t.Layout("word", Style(20, TextAlign::UpperLeft), box);
  TextLayout mc = t.Layout("word", Style(20, TextAlign::MiddleCenter), box);
  TextLayout lr = t.Layout("word", Style(20, TextAlign::LowerRight), box);
  EXPECT_EQ(ul.glyphs.front().x, 0);
  EXPECT_EQ(ul.glyphs.front().top, 0);
  EXPECT_NEAR(mc.glyphs.front().x, (200 - one.x) / 2, 1);
  EXPECT_NEAR(mc.glyphs.front().top, (100 - one.y) / 2, 1);
  EXPECT_NEAR(lr.glyphs.front().x, 200 - one.x, 1);
  EXPECT_NEAR(lr.glyphs.front().top, 100 - one.y, 1);
  // A zero box centres about its point.
  EXPECT_NEAR(t.Layout("word", Style(20, TextAlign::MiddleCenter), {}).glyphs.front().x, -one.x / 2, 1);
}

TEST(TextLayout, MeasureIgnoresTagsAndGrowsWithSize) {
  TextRenderer& t = TextRenderer::Get();
  ASSERT_TRUE(t.available());
  EXPECT_EQ(MeasureText("<color=#FF0000>DMG</color> 42", 24), MeasureText("DMG 42", 24));
  EXPECT_GT(MeasureText("<color=#FF0000>DMG</color>", 24, 0, false).x, MeasureText("DMG", 24).x);
  EXPECT_GT(MeasureText("궁수", 40).x, MeasureText("궁수", 20).x * 1.8f);
  const Vec2 two = MeasureText("a\nb", 20);
  EXPECT_GT(two.y, MeasureText("a", 20).y * 1.8f);
  // Spaces at the end of a line do not widen it.
  EXPECT_EQ(MeasureText("ab   ", 20).x, MeasureText("ab", 20).x);
  EXPECT_EQ(MeasureText("", 20).x, 0);
}
