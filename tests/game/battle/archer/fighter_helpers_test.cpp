// Fighter and bow operations that the battle's own flow does not use: the HP bar's blink, the
// bow's two clamps without drawing, and the archer's soul text and cap.
#include <gtest/gtest.h>

#include <utility>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/archer/field_fixture.hpp"
#include "game/battle/archer/player_manager.hpp"

namespace {

using namespace field_test;

TEST(FighterHelpers, TheBarBlinksThreeTimesAndEndsOpaque) {
  engine::testkit::Harness h;
  engine::GameObject* go = engine::GameObject::Create("Fighter");
  auto* c = go->AddComponent<Character>();
  engine::GameObject* bar = engine::GameObject::Create("Bar");
  auto* img = bar->AddComponent<engine::Image>();
  h.step();
  c->HpBar.Bar_object = bar;
  engine::Routine blink = c->StartCoroutine(c->DamageEffectCoroutine());
  float lowest = 1;
  int dips = 0;
  bool falling = false;
  float last = img->color.a;
  for (int f = 0; f < 600 && blink.running(); ++f) {
    h.step();
    const float a = img->color.a;
    lowest = std::min(lowest, a);
    if (a < last && !falling) {
      falling = true;
      ++dips;
    }
    if (a > last) falling = false;
    last = a;
  }
  EXPECT_FALSE(blink.running());
  EXPECT_EQ(dips, 3);
  EXPECT_LE(lowest, 0.5f);
  EXPECT_GT(lowest, 0.45f) << "it turns once it is at half";
  EXPECT_EQ(img->color.a, 1);

  // A bar without an image has nothing to blink.
  c->HpBar.Bar_object = engine::GameObject::Create("Plain");
  blink = c->StartCoroutine(c->DamageEffectCoroutine());
  EXPECT_FALSE(blink.running());
}

TEST(FighterHelpers, TheBowsClampsLeaveTheBarsAsDrawnAndTheSoulTextShowsTheGauge) {
  Field f;
  bowAndArrow* bow = f.bow;
  const float feverShown = bow->FeverGageBar.fillImg ? bow->FeverGageBar.fillImg->fillAmount() : -1;
  bow->FeverCur = bow->FeverMax + 40;
  bow->FeverGageBarLimt();
  EXPECT_FLOAT_EQ(bow->FeverCur, bow->FeverMax);
  bow->FeverCur = -3;
  bow->FeverGageBarLimt();
  EXPECT_FLOAT_EQ(bow->FeverCur, 0);
  ASSERT_TRUE(bow->FeverGageBar.fillImg);
  EXPECT_FLOAT_EQ(bow->FeverGageBar.fillImg->fillAmount(), feverShown) << "the clamp alone draws nothing";
  bow->KillshotCountFactor = bow->KillShotMax + 3;
  bow->KillshotCountLimt();
  EXPECT_EQ(bow->KillshotCountFactor, bow->KillShotMax);
  bow->KillshotCountFactor = 2;
  bow->KillshotCountLimt();
  EXPECT_EQ(bow->KillshotCountFactor, 2) << "only the top is cut";

  // The soul cap and text need nothing of the archer's set-up: an archer that never woke will do.
  engine::GameObject* archer = engine::GameObject::Create("IdleArcher");
  archer->SetActive(false);
  auto* player = archer->AddComponent<PlayerManager>();
  auto* text = engine::GameObject::Create("SoulText")->AddComponent<engine::Text>();
  player->SoulText = text;
  player->SoulCur = 140;
  player->LimitSoul();
  EXPECT_FLOAT_EQ(player->SoulCur, player->SoulMax);
  player->SoulCur = 40;
  player->LimitSoul();
  EXPECT_FLOAT_EQ(player->SoulCur, 40);
  // Each value in the shortest text that reads back as the same float.
  for (const auto& [soul, shown] : {std::pair{37.4f, "37.4 / 100"}, std::pair{40.0f, "40 / 100"}, std::pair{0.25f, "0.25 / 100"}}) {
    player->SoulCur = soul;
    player->SoulUpdate();
    EXPECT_EQ(text->text, shown);
  }
}

}  // namespace
