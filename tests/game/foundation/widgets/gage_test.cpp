/*
 * Checks a fill bar that shows a value against a maximum, as an image fill and, where it has one,
 * as a text. The front fill and the trailing fill are separate images driven by separate calls, so
 * they are checked separately. The first three tests wire a bar from new objects, and the last one
 * takes the HP bar canvas and checks that its parts reached its gage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/testing/harness.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/gage.hpp"
#include "game/scenes/templates/canvas_bar.hpp"

using namespace engine;

namespace {

struct Bar {
  Gage gage;
  Image* fill;
  Image* effect;
  Text* number;
};

// Needs a live Harness, since it creates objects. With withNumber false both the returned pointer
// and the gage's number are null, which is the bar without text.
Bar MakeBar(bool withNumber = true) {
  GameObject* root = GameObject::Create("Bar");
  Bar b;
  b.fill = GameObject::Create("Fill", root->transform())->AddComponent<Image>();
  b.effect = GameObject::Create("Effect", root->transform())->AddComponent<Image>();
  b.number = withNumber ? GameObject::Create("Number", root->transform())->AddComponent<Text>() : nullptr;
  b.gage.Bar_object = root;
  b.gage.fillImg = b.fill;
  b.gage.EffectBarImg = b.effect;
  b.gage.number = b.number;
  return b;
}

// Text and fill are judged by different rules. The text shows the truncated value even outside the
// range, such as 12 / 10 or -30 / 100, while the fill stays between 0 and 1.
TEST(GageTest, ShowsTruncatedNumbersAndAClampedFill) {
  testkit::Harness h;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float cur, max;
    const char* text;
    float fill;
  };
  const Case cases[] = {
      {5, 10, "5 / 10", 0.5f},
      {12.9f, 10, "12 / 10", 1},     // over the top: a full bar
      {-0.5f, 10, "0 / 10", 0},      // truncated toward zero, never "-0"
      {-30, 100, "-30 / 100", 0},
      {299.99f, 300, "299 / 300", 299.99f / 300},
      {0, 0, "0 / 0", 0},            // no maximum: empty, never NaN
      {5, 0, "5 / 0", 0},
      {5, -10, "5 / -10", 0},
      {nan, 10, "0 / 10", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cur << " of " << c.max);
    Bar b = MakeBar();
    b.gage.UpdateBar(c.cur, c.max);
    EXPECT_EQ(b.number->text, c.text);
    EXPECT_FLOAT_EQ(b.fill->fillAmount(), c.fill);
    EXPECT_FALSE(std::isnan(b.fill->fillAmount()));
  }
}

TEST(GageTest, ABarWithoutTextOnlyFillsAndTheTrailingBarIsSeparate) {
  testkit::Harness h;
  Bar b = MakeBar(false);
  b.gage.Initialize(30, 120);
  EXPECT_FLOAT_EQ(b.fill->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(b.effect->fillAmount(), 1) << "the trailing bar is drawn by its own call";
  b.gage.Initialize_Effect(60, 120);
  EXPECT_FLOAT_EQ(b.effect->fillAmount(), 0.5f);
  // Clamping alone would not do here: 1 / 0 is infinity in floating point and would clamp to a
  // full bar, so a maximum of 0 has to be handled before dividing.
  b.gage.UpdateBar_Effect(1, 0);
  EXPECT_FLOAT_EQ(b.effect->fillAmount(), 0);

  Gage empty;  // nothing wired: nothing to draw, nothing to crash
  empty.UpdateBar(1, 2);
  empty.UpdateBar_Effect(1, 2);
}

TEST(GageTest, TheTrailingBarClosesFivePercentOfTheGapEachFrame) {
  testkit::Harness h;
  Bar b = MakeBar();
  b.gage.Initialize(100, 100);
  b.gage.UpdateBar(60, 100);  // a hit of 40
  float effect = 100;
  // The gap starts at 40 and 5% of it is 2, giving 98. The next gap of 38 gives 1.9 and so 96.1,
  // then 36.1 gives 1.805 and so 94.295.
  const float expected[] = {98, 96.1f, 94.295f, 92.58025f};
  for (float want : expected) {
    // TrailStep is static and returns the new value. The caller keeps it and hands it to
    // UpdateBar_Effect for drawing.
    effect = Gage::TrailStep(effect, 60);
    b.gage.UpdateBar_Effect(effect, 100);
    EXPECT_NEAR(effect, want, 1e-3);
    EXPECT_NEAR(b.effect->fillAmount(), want / 100, 1e-5);
  }
  // In exact numbers the gap would now be 40 × 0.95^604, far finer than a float can resolve near
  // 60, so what is left is rounding.
  for (int frame = 0; frame < 600; ++frame) effect = Gage::TrailStep(effect, 60);
  EXPECT_NEAR(effect, 60, 1e-3) << "it settles on the HP value";
  EXPECT_GE(effect, 60) << "approaching from above";
}

TEST(GageTest, TheHpBarCanvasHandsItsPartsToItsGage) {
  testkit::Harness h;
  GameObject* canvas = Instantiate(Canvas_Bar);
  auto* setting = canvas->GetComponent<CanvasSetting>();
  ASSERT_NE(setting, nullptr);
  // An assertion that stops the test, because the lines below go through these pointers.
  ASSERT_TRUE(setting->HpBarObj && setting->HpbarFill && setting->EffecImgFill && setting->FloatingTf);
  EXPECT_EQ(setting->myGage.Bar_object.get(), setting->HpBarObj.get());
  EXPECT_EQ(setting->myGage.fillImg.get(), setting->HpbarFill.get());
  EXPECT_EQ(setting->HpbarFill->fillMethod, Image::FillMethod::Horizontal);
  setting->myGage.UpdateBar(25, 100);
  EXPECT_FLOAT_EQ(setting->HpbarFill->fillAmount(), 0.25f);
}

}  // namespace
