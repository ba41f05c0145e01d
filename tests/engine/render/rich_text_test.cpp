#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/rich_text.hpp"

using namespace engine;

namespace {
constexpr Color kBase{1, 1, 1, 0.5f};

struct Case {
  const char* text;
  std::vector<TextRun> runs;
};

Color Rgb(int r, int g, int b, float a = 0.5f) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
}  // namespace

TEST(RichText, SplitsTextIntoColourRuns) {
  const std::vector<Case> cases = {
      {"plain", {{"plain", kBase}}},
      {"", {}},
      // The tag's alpha multiplies the text's own, so fading a text fades its coloured parts.
      {"a<color=#FF0000>b</color>c", {{"a", kBase}, {"b", Rgb(255, 0, 0)}, {"c", kBase}}},
      {"<color=#00FFA9>x</color>", {{"x", Rgb(0, 255, 169)}}},
      {"<color=#FFFFFF99>DMG </color>42", {{"DMG ", Rgb(255, 255, 255, 0.6f * 0.5f)}, {"42", kBase}}},
      {"<color=#9d9d9d>lower case</color>", {{"lower case", Rgb(157, 157, 157)}}},
      {"<color=\"#0000FF\">q</color>", {{"q", Rgb(0, 0, 255)}}},
      // Nested spans return to the outer colour.
      {"<color=#FF0000>r<color=#00FF00>g</color>r</color>", {{"r", Rgb(255, 0, 0)}, {"g", Rgb(0, 255, 0)}, {"r", Rgb(255, 0, 0)}}},
      // A closing tag with nothing open is dropped; an unclosed span runs to the end.
      {"12%</color>", {{"12%", kBase}}},
      {"<color=#DBDBDB>7<color=#00FFA9> (3 %)", {{"7", Rgb(219, 219, 219)}, {" (3 %)", Rgb(0, 255, 169)}}},
      // Tags that are not understood, or malformed values, stay as written.
      {"<size=20>big</size>", {{"<size=20>big</size>", kBase}}},
      {"<color=red>x</color>", {{"<color=red>x", kBase}}},
      {"<color=#GG0000>x", {{"<color=#GG0000>x", kBase}}},
      {"<color=#FF00>x", {{"<color=#FF00>x", kBase}}},
      {"a < b > c", {{"a < b > c", kBase}}},
      {"<color=#FF0000", {{"<color=#FF0000", kBase}}},
      // Hangul passes through untouched.
      {"<color=#00FFA9>궁수</color> 활", {{"궁수", Rgb(0, 255, 169)}, {" 활", kBase}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto runs = ParseRichText(c.text, kBase);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6);
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6);
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6);
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6);
    }
  }
}

TEST(RichText, BoldTagsAndPlainModeAndStripping) {
  auto runs = ParseRichText("a<b>b</b>c", kBase);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[0].bold);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_FALSE(runs[2].bold);

  runs = ParseRichText("<color=#FF0000>x</color>", kBase, false, /*richText=*/false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=#FF0000>x</color>");

  EXPECT_EQ(StripRichText("Lv.<color=#00FFA9>3</color> <b>max</b> <i>"), "Lv.3 max <i>");
}
