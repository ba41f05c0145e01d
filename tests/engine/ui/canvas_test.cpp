// What a canvas hands to the renderer, and how rect transforms and transforms stay in step.
#include "engine/render/camera.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

// One line per command: kind, centre or box origin, and colour alpha.
std::vector<std::string> Describe(const DrawList& dl) {
  std::vector<std::string> out;
  for (const auto& c : dl.commands()) {
    char buf[96];
    if (c.kind == DrawCommand::Kind::Quad) {
      std::snprintf(buf, sizeof buf, "quad %g,%g a%.2g", c.quad.center.x, c.quad.center.y, c.quad.color.a);
    } else {
      std::snprintf(buf, sizeof buf, "text %g,%g a%.2g", c.text.box.x, c.text.box.y, c.text.color.a);
    }
    out.push_back(buf);
  }
  return out;
}

TEST_F(UiTest, CanvasDrawsInHierarchyOrderWithEffectsBeforeTheirGraphic) {
  GameObject* cv = MakeCanvas("Canvas", 3);
  GameObject* a = Box(cv, "A", {0, 0, 100, 100});
  a->AddComponent<Shadow>()->effectDistance = {4, -4};
  GameObject* label = Box(a, "Label", {10, 10, 50, 20}, false);
  label->AddComponent<Text>()->text = "<color=#FF0000>7</color>";
  label->AddComponent<Outline>()->effectDistance = {2, 2};
  GameObject* b = Box(cv, "B", {200, 0, 10, 10});
  auto* group = b->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Box(cv, "Hidden", {300, 0, 10, 10})->SetActive(false);

  DrawList dl;
  cv->GetComponent<Canvas>()->Draw(dl);
  EXPECT_EQ(Describe(dl), (std::vector<std::string>{
                              "quad 54,46 a0.5",  // A's shadow
                              "quad 50,50 a1",    // A
                              "text 12,12 a0.5",  // the label's outline, four copies
                              "text 12,8 a0.5",
                              "text 8,12 a0.5",
                              "text 8,8 a0.5",
                              "text 10,10 a1",    // the label
                              "quad 205,5 a0.5",  // B through its canvas group
                          }));
  for (const auto& c : dl.commands()) {
    EXPECT_EQ(c.space, DrawSpace::Screen);
    EXPECT_EQ(c.sort.layer, Canvas::kScreenLayerBase + 3);
  }
  // The outline copies are one colour; the label keeps its tags.
  EXPECT_EQ(dl.commands()[2].text.text, "7");
  EXPECT_EQ(dl.commands()[6].text.text, "<color=#FF0000>7</color>");
}

TEST_F(UiTest, FilledImagePassesItsFillInTheQuadsFrame) {
  GameObject* cv = MakeCanvas();
  GameObject* bar = Box(cv, "Bar", {0, 0, 100, 10});
  auto* img = bar->GetComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = Image::Left;
  img->SetFillAmount(0.4f);
  struct Case {
    float scaleX;
    bool flipX, fromEnd;
  };
  for (Case c : {Case{1, false, false}, Case{-1, true, true}}) {
    bar->transform()->SetLocalScale({c.scaleX, 1, 1});
    DrawList dl;
    cv->GetComponent<Canvas>()->Draw(dl);
    ASSERT_EQ(dl.commands().size(), 1u);
    const QuadCommand& q = dl.commands()[0].quad;
    EXPECT_EQ(q.fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(q.fillAmount, 0.4f);
    EXPECT_EQ(q.flipX, c.flipX);
    EXPECT_EQ(q.fillFromEnd, c.fromEnd);  // a mirrored bar still fills from its own left
    EXPECT_EQ(q.size, (Vec2{100, 10}));
  }
}

TEST_F(UiTest, WorldSpaceCanvasDrawsInTheWorldAtItsScale) {
  GameObject* fighter = GameObject::Create("Fighter");
  fighter->transform()->SetPosition({3, 2, 2});
  GameObject* bar = GameObject::Create("Canvas_Bar", fighter->transform());
  auto* canvas = bar->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->sortingLayer = 2;
  canvas->sortingOrder = 7;
  RectTransform::Of(bar)->SetSizeDelta({200, 20});
  bar->transform()->SetLocalPosition({0, 1, 0});
  bar->transform()->SetLocalScale({0.01f, 0.01f, 1});
  GameObject* fill = GameObject::Create("Fill", bar->transform());
  auto* frt = RectTransform::Of(fill);
  frt->SetAnchors({0, 0}, {1, 1});
  frt->SetSizeDelta({0, 0});
  fill->AddComponent<Image>();
  auto* number = GameObject::Create("Number", bar->transform())->AddComponent<Text>();
  number->text = "12 / 10";
  number->fontSize = 20;

  DrawList dl;
  canvas->Draw(dl);
  ASSERT_EQ(dl.commands().size(), 2u);
  const DrawCommand& q = dl.commands()[0];
  EXPECT_EQ(q.space, DrawSpace::World);
  EXPECT_EQ(q.sort.layer, 2);
  EXPECT_EQ(q.sort.order, 7);
  EXPECT_NEAR(q.quad.center.x, 3, 1e-5);
  EXPECT_NEAR(q.quad.center.y, 3, 1e-5);
  EXPECT_NEAR(q.quad.size.x, 2, 1e-5);
  EXPECT_NEAR(q.quad.size.y, 0.2, 1e-5);
  EXPECT_NEAR(dl.commands()[1].text.fontSize, 20, 1e-4);  // 0.2 world units, at 100 per unit
  EXPECT_EQ(q.depth, 2);  // sorts among sprites by the canvas's z
  // Without a camera a world-space canvas takes no hits; with one, where the camera shows it.
  EventSystem& es = EventSystem::Of(h.world());
  EXPECT_EQ(es.RaycastTop({3, 3}), nullptr);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5;  // 72 screen pixels per unit
  h.step();
  EXPECT_EQ(es.RaycastTop({640 + 3 * 72, 360 + 3 * 72}), fill);
  EXPECT_EQ(es.RaycastTop({640 + 3 * 72, 360 + 3.2f * 72}), nullptr);
}

TEST_F(UiTest, CameraCanvasPlacesUiInTheWorldAndHitsInScreenPixels) {
  EventSystem::Of(h.world()).SetCameraView([] { return UICameraView{{10, 0}, 0.01f}; });
  GameObject* cv = MakeCanvas("Board");
  cv->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
  GameObject* piece = Box(cv, "Piece", {640, 360, 100, 100});
  piece->AddComponent<Clicker>();
  h.step();
  // Its lower-left corner is the screen centre, which the camera sees at (10, 0).
  Vec3 p = piece->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_EQ(EventSystem::Of(h.world()).RaycastTop({690, 410}), piece);

  // Moving it through its Transform in world units moves its hit area on screen.
  piece->transform()->SetPosition({11, 1, 0});
  EXPECT_EQ(EventSystem::Of(h.world()).RaycastTop({790, 510}), piece);
  EXPECT_EQ(EventSystem::Of(h.world()).RaycastTop({690, 410}), nullptr);
  Vec3 w;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform::Of(piece), {740, 460}, &w));
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.y, 1, 1e-4);
}

TEST_F(UiTest, RectTransformAndTransformStayInStep) {
  GameObject* cv = MakeCanvas();
  GameObject* panel = Box(cv, "Panel", {100, 100, 400, 300}, false);
  GameObject* corner = GameObject::Create("Corner", panel->transform());
  auto* rt = RectTransform::Of(corner);
  rt->SetAnchors({0, 1}, {0, 1});  // the panel's top-left corner
  rt->SetAnchoredPosition({20, -30});
  EXPECT_EQ(corner->transform()->position(), (Vec3{120, 370, 0}));

  // The parent grows: the child keeps its anchored position, so it follows the corner.
  RectTransform::Of(panel)->SetSizeDelta({400, 500});
  EXPECT_EQ(corner->transform()->position(), (Vec3{120, 570, 0}));

  // Game code moving the Transform: the new position wins.
  corner->transform()->SetPosition({150, 500, 0});
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{50, -100}));

  // Re-parenting without keeping the world position keeps the anchored position.
  GameObject* other = Box(cv, "Other", {600, 0, 200, 200}, false);
  corner->transform()->SetParent(other->transform(), false);
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{50, -100}));
  EXPECT_EQ(corner->transform()->position(), (Vec3{650, 100, 0}));

  // Stretched between the anchors, the size follows the parent.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({-20, -20});
  EXPECT_EQ(rt->rect().width, 180);
  RectTransform::Of(other)->SetSizeDelta({300, 200});
  EXPECT_EQ(rt->rect().width, 280);
}

}  // namespace
}  // namespace uitest
