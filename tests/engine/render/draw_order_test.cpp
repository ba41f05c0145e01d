/*
 * Pins down the order in which a frame's draw commands come out, and what sprite and text
 * components put into them. Emitters submit hand-written quads that carry a tag, while the later
 * tests use the real components. Stepping the harness runs a frame, after which the tests read the
 * renderer's draw order. Nothing here supplies a target to draw onto, so gathering has to be
 * switched on with SetCollectWithoutTarget or asked for with Collect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {
// A producer that tags its commands through fillAmount so the order can be read back.
class Emitter : public Behaviour, public Drawable {
 public:
  struct Item {
    DrawSpace space;
    SortKey key;
    float depth;
    int tag;
  };
  std::vector<Item> items;
  void Draw(DrawList& list) override {
    for (const Item& i : items) {
      QuadCommand q;
      // Small whole numbers survive the trip through float exactly, so Tags can cast them back.
      q.fillAmount = static_cast<float>(i.tag);
      list.Quad(i.space, i.key, q, i.depth);
    }
  }
};

// Reads the quad of every command whatever its kind, so it suits only lists made up of quads.
std::vector<int> Tags(const Renderer& r) {
  std::vector<int> out;
  for (const DrawCommand* c : r.drawOrder()) out.push_back(static_cast<int>(c->quad.fillAmount));
  return out;
}
}  // namespace

TEST(DrawOrder, WorldThenScreenByLayerOrderDepthThenSubmission) {
  testkit::Harness h;
  Renderer& r = EnsureRenderer(h.world());
  r.SetCollectWithoutTarget(true);
  auto* a = GameObject::Create("a")->AddComponent<Emitter>();
  auto* b = GameObject::Create("b")->AddComponent<Emitter>();
  a->items = {
      {DrawSpace::Screen, {0, 0}, 0, 1},
      {DrawSpace::World, {1, 0}, 0, 2},
      {DrawSpace::World, {0, 5}, 0, 3},
      {DrawSpace::World, {0, 5}, 2, 4},   // same key, farther: drawn first
      {DrawSpace::Screen, {100, 0}, 0, 5},
      {DrawSpace::Screen, {0, 0}, 9, 6},  // depth plays no part on the screen
  };
  b->items = {
      {DrawSpace::World, {0, -1}, 0, 7},
      {DrawSpace::Screen, {0, 0}, 0, 8},
      {DrawSpace::World, {1, 0}, 0, 9},
  };
  h.step();
  // World comes first: 7 has order -1, then 4 and 3 share order 5 and the farther goes first, then
  // 2 and 9 tie on layer 1 and keep submission order, a before b. On the screen 1, 6 and 8 tie in
  // the same way, and 5 comes last on layer 100.
  EXPECT_EQ(Tags(r), (std::vector<int>{7, 4, 3, 2, 9, 1, 6, 8, 5}));

  // Only active and enabled producers are asked, in creation order.
  b->SetEnabled(false);
  a->items = {{DrawSpace::Screen, {0, 0}, 0, 1}};
  h.step();
  EXPECT_EQ(Tags(r), (std::vector<int>{1}));
  b->SetEnabled(true);
  // Switches off the whole object this time, where b had only its component disabled; both must
  // silence the emitter.
  a->gameObject()->SetActive(false);
  h.step();
  EXPECT_EQ(Tags(r), (std::vector<int>{7, 9, 8}));
}

TEST(DrawOrder, AFrameWithNothingToDrawOntoGathersNothingUnlessAsked) {
  testkit::Harness h;
  Renderer& r = EnsureRenderer(h.world());
  auto* a = GameObject::Create("a")->AddComponent<Emitter>();
  a->items = {{DrawSpace::Screen, {0, 0}, 0, 1}};
  h.step();
  EXPECT_TRUE(r.drawOrder().empty()) << "headless, no screenshot: the drawables are not asked";
  // Gathers at once, without another step and without changing the setting for later frames.
  r.Collect();
  EXPECT_EQ(Tags(r), (std::vector<int>{1})) << "a caller that reads the list can still have it gathered";
  // A drawable made after the renderer's list was first asked for joins it, in creation order.
  auto* b = GameObject::Create("b")->AddComponent<Emitter>();
  b->items = {{DrawSpace::Screen, {0, 0}, 0, 2}};
  r.SetCollectWithoutTarget(true);
  h.step();
  EXPECT_EQ(Tags(r), (std::vector<int>{1, 2}));
  Destroy(a->gameObject());
  // By the end of these two frames the destroyed emitter must have left the list, so that only tag
  // 2 remains.
  h.step(2);
  EXPECT_EQ(Tags(r), (std::vector<int>{2}));
}

TEST(DrawOrder, SpriteRenderersTakeTheirLayerTransformAndMirroring) {
  testkit::Harness h;
  // Layers are static state shared between tests, so this one starts from a clean table and clears
  // its own definitions at the end.
  SortingLayers::Reset();
  SortingLayers::Define("Background");
  const int character = SortingLayers::Define("Character");
  // Defining a name again returns its existing index instead of adding a layer. Background has 1
  // because Default holds 0.
  EXPECT_EQ(SortingLayers::Define("Background"), 1);
  Renderer& r = EnsureRenderer(h.world());
  r.SetCollectWithoutTarget(true);
  const Sprite* sprite = DefaultGeneratedSprites().Load("Enemy", "Enemy_1");
  ASSERT_NE(sprite, nullptr);

  GameObject* parent = GameObject::Create("enemy");
  parent->transform()->SetPosition({100, -4, 0});
  parent->transform()->SetLocalScale({-1.5f, 1.5f, 1});
  GameObject* body = GameObject::Create("body", parent->transform());
  auto* sr = body->AddComponent<SpriteRenderer>(sprite);
  sr->sortingLayerName = "Character";
  sr->sortingOrder = 3;
  auto* unknown = GameObject::Create("odd")->AddComponent<SpriteRenderer>(sprite);
  unknown->sortingLayerName = "Nowhere";
  h.step();

  ASSERT_EQ(r.drawOrder().size(), 2u);
  // Created after the body but drawn before it, since layer 0 sorts below Character.
  const DrawCommand& odd = *r.drawOrder()[0];
  EXPECT_EQ(odd.sort.layer, 0);  // an unknown layer draws on Default
  EXPECT_TRUE(h.log().Contains("Sorting layer \"Nowhere\" is not defined"));
  const DrawCommand& c = *r.drawOrder()[1];
  EXPECT_EQ(c.sort.layer, character);
  EXPECT_EQ(c.sort.order, 3);
  // The body sets no position or scale of its own, so these values come from its parent.
  EXPECT_EQ(c.quad.center, (Vec2{100, -4}));
  // The size stays positive under the -1.5 scale: 1.6 * 1.5 = 2.4, with the sign carried by flipX
  // alone.
  EXPECT_NEAR(c.quad.size.x, 1.6f * 1.5f, 1e-5);
  EXPECT_TRUE(c.quad.flipX);  // the negative scale mirrors it
  EXPECT_FALSE(c.quad.flipY);
  SortingLayers::Reset();
}

TEST(DrawOrder, WorldTextFollowsTheTransformScale) {
  testkit::Harness h;
  Renderer& r = EnsureRenderer(h.world());
  r.SetCollectWithoutTarget(true);
  GameObject* go = GameObject::Create("float");
  go->transform()->SetPosition({3, 2, 0});
  go->transform()->SetLocalScale({0.5f, 0.5f, 1});
  auto* t = go->AddComponent<TextMesh>();
  t->text = "1234";
  t->fontSize = 40;
  t->boxSize = {4, 1};
  h.step();
  ASSERT_EQ(r.drawOrder().size(), 1u);
  const TextCommand& c = r.drawOrder()[0]->text;
  EXPECT_EQ(c.fontSize, 20);
  // The scale halves the 4 x 1 box to 2 x 0.5, centred on the transform: x = 3 - 1 = 2 and y = 2 -
  // 0.25 = 1.75.
  EXPECT_EQ(c.box, (Rect{2, 1.75f, 2, 0.5f}));
}
