/*
 * Drives one pooled floating text from request to return on a simulated clock. The fixture fills a
 * two-copy pool and builds an anchor, and Show takes a copy, switches it on, hangs it under the
 * anchor and sets its words and color. The tests then step time and read the active flag, since a
 * text that switches itself off is what the pool counts as free.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/templates/floating_text.hpp"

using namespace engine;

namespace {

constexpr int kTextKey = 3;

struct FloatingTextTest : ::testing::Test {
  testkit::Harness h;
  ObjectPooler_Game* pool = nullptr;
  GameObject* anchor = nullptr;  // a fighter's FloatingTf

  void SetUp() override {
    World::Current().BeginBuild();
    GameObject* go = GameObject::Create("Pool");
    pool = go->AddComponent<ObjectPooler_Game>();
    // Two copies and no growth, so a third Show while both are up gets null.
    pool->itemsToPool = {{kTextKey, [] { return FloatingTextTemplate(kTextKey); }, 2, false}};
    World::Current().EndBuild();
    anchor = GameObject::Create("FloatingTf");
    RectTransform::Of(anchor);
    // Takes child index 0, so a text shown on top has to sit at index 1 of 2.
    GameObject::Create("HpBar", anchor->transform());
    // The pool fills at start, so without this step Show would find nothing to hand out.
    h.step();
  }

  // What a fighter does to show a number.
  FloatingText* Show(const char* text) {
    GameObject* go = pool->GetPooledObject(kTextKey);
    if (!go) return nullptr;
    go->SetActive(true);
    go->transform()->SetParent(anchor->transform(), false);
    go->transform()->SetLocalPosition({0, 0, 0});
    auto* ft = go->GetComponent<FloatingText>();
    ft->text->text = text;
    ft->text->color = {1, 0, 0, 1};
    return ft;
  }
};

TEST_F(FloatingTextTest, FloatsThenReturnsToItsPoolAndIsUsedAgain) {
  FloatingText* a = Show("120");
  FloatingText* b = Show("KILLSHOT +1\n360");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Show("x"), nullptr) << "both texts are showing";

  h.step(10);
  float y = a->text->GetComponent<RectTransform>()->anchoredPosition().y;
  EXPECT_GT(y, 0) << "it rises";
  // The climb moves the anchored position of the text's own RectTransform, so the pooled root
  // stays at the local zero Show gave it.
  EXPECT_EQ(a->transform()->localPosition(), (Vec3{0, 0, 0})) << "from where the caller put it";

  h.seconds(FloatingTextRise::kClipSeconds);
  EXPECT_FALSE(a->gameObject()->activeSelf()) << "the float animation's end switched it off";
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(a->text->color.a, 1) << "its alpha given back for the next use";

  FloatingText* again = Show("7");
  ASSERT_NE(again, nullptr);
  // Both copies are free by now, and either one may come back.
  EXPECT_TRUE(again == a || again == b);
  h.step();
  // One step's share of the rise at 60 steps a second; a climb resumed from the old height would
  // be far above it.
  EXPECT_NEAR(again->text->GetComponent<RectTransform>()->anchoredPosition().y,
              FloatingTextRise::kRise / (FloatingTextRise::kClipSeconds * 60), 0.01)
      << "the climb starts over";
}

TEST_F(FloatingTextTest, ShowsOnTopOfItsSiblingsAndStaysOffWhenItsParentComesBack) {
  FloatingText* a = Show("5");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform()->GetSiblingIndex(), anchor->transform()->childCount() - 1);
  GameObject::Create("LaterSibling", anchor->transform());
  // Switching off and on replays the enable, which has to move the text from index 1 to 2 of now
  // three children.
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(a->transform()->GetSiblingIndex(), anchor->transform()->childCount() - 1) << "on top again";

  anchor->SetActive(false);  // the fighter is switched off mid-float
  anchor->SetActive(true);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool->GetPooledObject(kTextKey), a->gameObject()) << "free for the pool";
}

TEST_F(FloatingTextTest, APausedGameHoldsIt) {
  FloatingText* a = Show("9");
  ASSERT_NE(a, nullptr);
  Time::SetTimeScale(0);
  // The later second at normal speed is enough to finish the float, so two seconds would end it if
  // paused time counted.
  h.seconds(2);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  Time::SetTimeScale(1);
  h.seconds(1);
  EXPECT_FALSE(a->gameObject()->activeSelf());
}

}  // namespace
