// A contrasting rim: each run of a text's copies is black or white by that run's own colour, all
// round the glyphs, so that a dark colour gets a light rim and a light one a dark rim.
#include <set>
#include <utility>

#include "engine/ui/effects.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

TEST_F(UiTest, AContrastingRimGivesEachRunTheBlackOrWhiteThatStandsOutFromIt) {
  GameObject* cv = MakeCanvas("Canvas", 3);
  GameObject* label = Box(cv, "Label", {10, 10, 200, 20}, false);
  auto* text = label->AddComponent<Text>();
  text->color = Color::white();
  text->text = "Power <color=#5050AB>1%</color> <color=#4EFFA7>2%</color>";
  auto* rim = label->AddComponent<Outline>();
  rim->effectColor = {1, 1, 1, 1};
  rim->effectDistance = {2, 2};
  rim->contrastRim = true;

  DrawList dl;
  cv->GetComponent<Canvas>()->Draw(dl);
  ASSERT_EQ(dl.commands().size(), 17u) << "sixteen copies all round, then the text";
  // The white words get black, the dark blue value white, the light green value black.
  const std::string copy =
      "<color=#000000FF>Power </color><color=#FFFFFFFF>1%</color><color=#000000FF> </color><color=#000000FF>2%</color>";
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(dl.commands()[i].text.text, copy) << i;
  EXPECT_EQ(dl.commands()[16].text.text, text->text);
  // Along the axes as well as the diagonals, at the full distance and at half of it.
  std::set<std::pair<float, float>> offsets;
  for (size_t i = 0; i < 16; ++i) offsets.insert({dl.commands()[i].text.box.x - 10, dl.commands()[i].text.box.y - 10});
  EXPECT_EQ(offsets.size(), 16u);
  EXPECT_TRUE(offsets.count({2, 0}) && offsets.count({0, -2}) && offsets.count({1, 1}) && offsets.count({-1, 0}));

  // A plain outline keeps its one colour and its four copies.
  rim->contrastRim = false;
  DrawList plain;
  cv->GetComponent<Canvas>()->Draw(plain);
  ASSERT_EQ(plain.commands().size(), 5u);
  EXPECT_EQ(plain.commands()[0].text.text, "Power 1% 2%");
}

TEST(ContrastRim, BlackOrWhiteByLuminance) {
  struct Case {
    Color in;
    bool black;
  };
  for (const Case& c : {Case{{0.31f, 0.31f, 0.67f, 1}, false}, Case{{0.31f, 1, 0.65f, 1}, true}, Case{{1, 1, 1, 1}, true},
                        Case{{0, 0, 0, 1}, false}, Case{{1, 0.24f, 0, 1}, true}, Case{{0.7f, 0, 1, 1}, false}}) {
    const Color out = Text::ContrastingOf(c.in, 0.5f);
    EXPECT_EQ(out.r, c.black ? 0.f : 1.f) << c.in.r << "," << c.in.g << "," << c.in.b;
    EXPECT_EQ(out.a, 0.5f);
  }
}

}  // namespace
}  // namespace uitest
