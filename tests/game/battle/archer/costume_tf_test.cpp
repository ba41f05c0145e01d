// The costume anchors' placeholder drawings.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "game/battle/enemies/costume_transform.hpp"

namespace {

TEST(CostumeTFTest, EveryAnchorWithoutADrawingGetsThePlaceholderOnTheCharacterLayer) {
  engine::testkit::Harness h;
  engine::Sprite rect;
  rect.name = "testRect";
  engine::Sprite other;
  other.name = "hair";

  CostumeTF tf;
  tf.testRect = &rect;
  engine::GameObject* model = engine::GameObject::Create("Model");
  auto anchor = [&](const char* name) { return engine::GameObject::Create(name, model->transform()); };
  tf.Hair = anchor("Hair");
  tf.Head = anchor("Head");
  tf.L_Leg = anchor("L_Leg");
  tf.Back_Weapon = anchor("Back_Weapon");
  // Hair starts with a different sprite and the "Default" layer, so the checks below would show if
  // the pass replaced the drawing or only moved it to "Character".
  auto* own = tf.Hair->AddComponent<engine::SpriteRenderer>(&other);
  own->sortingLayerName = "Default";
  // Face covers an anchor that was assigned and then destroyed, unlike the fields this test never
  // sets. The pass has to get by both kinds.
  engine::GameObject* gone = anchor("Face");
  tf.Face = gone;
  engine::Destroy(gone);
  h.step();  // the face is gone: its anchor no longer exists

  tf.MakeSpriteRenderer();
  EXPECT_EQ(tf.Hair->GetComponents<engine::SpriteRenderer>().size(), 1u) << "a drawing it has stays";
  EXPECT_EQ(own->sprite, &other);
  EXPECT_EQ(own->sortingLayerName, "Default");
  for (engine::GameObject* a : {tf.Head.get(), tf.L_Leg.get(), tf.Back_Weapon.get()}) {
    auto renderers = a->GetComponents<engine::SpriteRenderer>();
    // The size is asserted, not just expected, because the next lines read element 0.
    ASSERT_EQ(renderers.size(), 1u) << a->name;
    EXPECT_EQ(renderers[0]->sprite, &rect);
    EXPECT_EQ(renderers[0]->sortingLayerName, "Character");
  }
  // Running it again adds nothing; one anchor alone gives back the drawing it has.
  tf.MakeSpriteRenderer();
  // Head got its placeholder in the first pass, so a count still at 1 shows the second pass found
  // that one.
  EXPECT_EQ(tf.Head->GetComponents<engine::SpriteRenderer>().size(), 1u);
  EXPECT_EQ(tf.GetSpriteRenderer(tf.Head.get()), tf.Head->GetComponent<engine::SpriteRenderer>());
  EXPECT_EQ(tf.GetSpriteRenderer(nullptr), nullptr);
  // Loose is held by no field of tf and has no parent, so the placeholder depends only on the
  // object passed in and testRect.
  engine::GameObject* loose = engine::GameObject::Create("Loose");
  engine::SpriteRenderer* made = tf.GetSpriteRenderer(loose);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->sprite, &rect);
  EXPECT_EQ(made->sortingLayerName, "Character");
}

}  // namespace
