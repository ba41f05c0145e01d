// A canvas is laid out again only when something feeding its layout changed; the layout check (on
// in every test) lays out in full after each skipped layout and fails at the first rect that differs.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/sprite.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

// A screen canvas with a stretched panel, a vertical list that sizes its children, a grid, a text
// sized by a fitter and a scroll view; and a camera canvas beside it.
class LayoutSkip : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    LayoutCheck::SetEnabled(true);
    // Sizes from a measure of our own, whatever an earlier test installed.
    savedMeasure = Text::GetMeasure();
    Text::SetMeasure([](std::string_view s, float size, bool bold, float wrap) {
      float w = static_cast<float>(s.size()) * size * (bold ? 0.6f : 0.5f);
      float lines = wrap > 0 ? std::ceil(w / wrap) : 1;
      return Vec2{wrap > 0 ? std::min(w, wrap) : w, std::max(1.f, lines) * size * 1.2f};
    });
    sprite.width = 40;
    sprite.height = 30;
    sprite.border = {25, 25, 25, 25};
    bigSprite.width = 90;
    bigSprite.height = 70;

    canvasGo = MakeCanvas("Screen");
    canvas = canvasGo->GetComponent<Canvas>();
    panel = Box(canvasGo, "Panel", {0, 0, 0, 0});
    RectTransform::Of(panel)->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
    RectTransform::Of(panel)->SetSizeDelta({-20, -20});
    corner = Box(panel, "Corner", {5, 5, 30, 30});

    list = Box(panel, "List", {20, 20, 300, 400}, false);
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->childControlWidth = v->childControlHeight = true;
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    v->childScaleHeight = true;
    v->spacing = 4;
    group = v;
    label = Box(list, "Label", {0, 0, 10, 10}, false);
    text = label->AddComponent<Text>();
    text->text = "a short line";
    text->fontSize = 20;
    picture = Box(list, "Picture", {0, 0, 10, 10}, false);
    image = picture->AddComponent<Image>();
    image->sprite = &sprite;
    spacer = Box(list, "Spacer", {0, 0, 10, 10}, false);
    element = spacer->AddComponent<LayoutElement>();
    element->preferredHeight = 50;
    element->preferredWidth = 120;
    last = Box(list, "Last", {0, 0, 10, 10});
    lastElement = last->AddComponent<LayoutElement>();
    lastElement->preferredHeight = 25;

    gridGo = Box(panel, "Grid", {400, 20, 300, 300}, false);
    grid = gridGo->AddComponent<GridLayoutGroup>();
    grid->cellSize = {60, 40};
    for (int i = 0; i < 5; ++i) Box(gridGo, ("Cell" + std::to_string(i)).c_str(), {0, 0, 10, 10});

    fitted = Box(panel, "Fitted", {750, 300, 10, 10}, false);
    fittedText = fitted->AddComponent<Text>();
    fittedText->text = "fitted";
    fittedText->fontSize = 18;
    fitter = fitted->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    GameObject* view = Box(panel, "View", {750, 20, 200, 200});
    GameObject* content = Box(view, "Content", {0, 0, 200, 600});
    RectTransform::Of(content)->SetAnchors({0, 1}, {1, 1});
    RectTransform::Of(content)->SetPivot({0, 1});
    RectTransform::Of(content)->SetSizeDelta({0, 600});
    RectTransform::Of(content)->SetAnchoredPosition({0, 0});
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(content);
    scroll->horizontal = false;
    scroll->inertia = false;

    cameraGo = MakeCanvas("CameraCanvas");
    cameraCanvas = cameraGo->GetComponent<Canvas>();
    cameraCanvas->renderMode = RenderMode::ScreenSpaceCamera;
    Box(cameraGo, "Badge", {10, 10, 50, 50});
    EventSystem::Of(h.world()).SetCameraView([this] { return view_; });

    Settle();
  }
  void TearDown() override { Text::SetMeasure(savedMeasure); }

  // Steps until both canvases skip a frame's layouts (their layouts moved nothing).
  void Settle() {
    for (int i = 0; i < 10; ++i) {
      long long before = canvas->layoutsSkipped() + cameraCanvas->layoutsSkipped();
      long long passes = canvas->layoutPasses() + cameraCanvas->layoutPasses();
      h.step();
      if (canvas->layoutPasses() + cameraCanvas->layoutPasses() == passes &&
          canvas->layoutsSkipped() + cameraCanvas->layoutsSkipped() > before)
        return;
    }
    FAIL() << "the canvases never settled: " << canvas->layoutPasses() << " " << canvas->layoutsSkipped() << " "
           << cameraCanvas->layoutPasses() << " " << cameraCanvas->layoutsSkipped();
  }

  // Every object's rectangle and world position, by path.
  std::map<std::string, std::vector<float>> Rects() {
    std::map<std::string, std::vector<float>> out;
    std::function<void(Transform*, const std::string&)> walk = [&](Transform* t, const std::string& path) {
      if (auto* r = t->gameObject()->GetComponent<RectTransform>()) {
        Rect rr = r->rect();
        Vec3 p = t->position();
        out[path] = {rr.x, rr.y, rr.width, rr.height, p.x, p.y};
      }
      for (Transform* c : t->children()) walk(c, path + "/" + c->gameObject()->name);
    };
    walk(canvasGo->transform(), "Screen");
    walk(cameraGo->transform(), "CameraCanvas");
    return out;
  }

  Sprite sprite, bigSprite;
  UICameraView view_{{0, 0}, 0.01f};
  GameObject *canvasGo, *cameraGo, *panel, *corner, *list, *label, *picture, *spacer, *last, *gridGo, *fitted;
  Canvas *canvas, *cameraCanvas;
  VerticalLayoutGroup* group;
  GridLayoutGroup* grid;
  Text *text, *fittedText;
  Image* image;
  LayoutElement *element, *lastElement;
  ContentSizeFitter* fitter;
  ScrollRect* scroll;
  TextMeasure savedMeasure;
};

TEST_F(LayoutSkip, AFrameWithNoChangeDoesNoLayout) {
  long long passes = canvas->layoutPasses(), camera = cameraCanvas->layoutPasses();
  long long skipped = canvas->layoutsSkipped();
  h.step(30);
  EventSystem::Of(h.world()).LayoutAll();
  EXPECT_EQ(canvas->layoutPasses(), passes);
  EXPECT_EQ(cameraCanvas->layoutPasses(), camera);
  // Before the pointers and after Update, every frame, and when asked.
  EXPECT_GE(canvas->layoutsSkipped() - skipped, 61);
}

TEST_F(LayoutSkip, TheCheckCatchesAChangeThatWasNotMarked) {
  CheckFailures failures;
  // The list sets its children's sizes; a size changed behind the canvas's back is not seen, so the
  // canvas skips its layout and the check's full layout puts the size back.
  RectTransform::Of(spacer)->SetSizeDeltaUnmarkedForTest({999, 999});
  h.step();
  ASSERT_FALSE(failures.found.empty());
  EXPECT_NE(failures.found.front().find("Screen/Panel/List/Spacer"), std::string::npos) << failures.found.front();
  EXPECT_NE(failures.found.front().find("sizeDelta"), std::string::npos) << failures.found.front();
  // The failure is reported once; the check's own layout mended the rect, and layouts go on.
  failures.found.clear();
  h.step(3);
  EXPECT_TRUE(failures.found.empty());
  EXPECT_EQ(RectTransform::Of(spacer)->sizeDelta(), (Vec2{120, 50}));
}

TEST_F(LayoutSkip, TheCheckIsSilentWhenEveryChangeIsSeen) {
  CheckFailures failures;
  RectTransform::Of(spacer)->SetSizeDelta({999, 999});
  h.step(3);
  EXPECT_TRUE(failures.found.empty());
  EXPECT_EQ(RectTransform::Of(spacer)->sizeDelta(), (Vec2{120, 50}));
}

TEST_F(LayoutSkip, TheRectTransformKeptOnItsObjectFollowsItsComponents) {
  // A parent that gets its rectangle after its child did: the child's parent rect is the new one.
  GameObject* plain = GameObject::Create("Plain", panel->transform());
  GameObject* child = GameObject::Create("Child", plain->transform());
  RectTransform* childRect = RectTransform::Of(child);
  EXPECT_EQ(childRect->parentRect(), nullptr);
  RectTransform* plainRect = plain->AddComponent<RectTransform>();
  EXPECT_EQ(childRect->parentRect(), plainRect);
  EXPECT_EQ(RectTransform::Of(plain), plainRect);
  // Destroyed, it is gone from its object: the next look-up makes a new one.
  Destroy(plainRect);
  h.step();
  EXPECT_EQ(plain->GetComponent<RectTransform>(), nullptr);
  RectTransform* again = RectTransform::Of(plain);
  EXPECT_EQ(plain->GetComponent<RectTransform>(), again);
  EXPECT_EQ(childRect->parentRect(), again);
  h.step(2);
}

TEST_F(LayoutSkip, ALayoutThatChangesASizeItReadRunsAgain) {
  // The column places its children at the sizes they have; the first one is then resized by its own
  // fitter, so the column must run again to move the second one down.
  GameObject* column = Box(panel, "Column", {300, 100, 200, 300}, false);
  auto* v = column->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandWidth = v->childForceExpandHeight = false;
  GameObject* first = Box(column, "First", {0, 0, 100, 20}, false);
  auto* words = first->AddComponent<Text>();
  words->text = "one line";
  words->fontSize = 20;
  first->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  GameObject* second = Box(column, "Second", {0, 0, 100, 20});
  Settle();
  CheckFailures failures;
  words->text = "one line\nand another\nand a third";
  h.step(3);
  EXPECT_TRUE(failures.found.empty()) << failures.found.front();
  Rect a = RectTransform::Of(first)->worldRect(), b = RectTransform::Of(second)->worldRect();
  EXPECT_FLOAT_EQ(b.y + b.height, a.y);
}

struct Change {
  const char* name;
  std::function<void(LayoutSkip&)> apply;
  bool movesRects = true;  // false: the layout has nothing to redo (the check must still be silent)
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class LayoutChanges : public LayoutSkip, public ::testing::WithParamInterface<Change> {};

TEST_P(LayoutChanges, TheNextLayoutReflectsIt) {
  const Change& c = GetParam();
  CheckFailures failures;
  auto before = Rects();
  long long passes = canvas->layoutPasses() + cameraCanvas->layoutPasses();
  c.apply(*this);
  h.step();
  EXPECT_TRUE(failures.found.empty()) << failures.found.front();
  if (c.movesRects) {
    EXPECT_GT(canvas->layoutPasses() + cameraCanvas->layoutPasses(), passes);
    EXPECT_NE(Rects(), before);
  }
  // Then it settles again, and the check confirms every rect of the skipped layouts.
  Settle();
  h.step(2);
  EXPECT_TRUE(failures.found.empty()) << failures.found.front();
}

RectTransform* R(GameObject* go) { return RectTransform::Of(go); }

INSTANTIATE_TEST_SUITE_P(
    EachInput, LayoutChanges,
    ::testing::Values(
        Change{"Anchors", [](LayoutSkip& t) { R(t.panel)->SetAnchors({0.2f, 0.1f}, {0.9f, 0.8f}); }},
        Change{"Pivot", [](LayoutSkip& t) { R(t.panel)->SetPivot({0.2f, 0.7f}); }},
        Change{"Size", [](LayoutSkip& t) { R(t.list)->SetSizeDelta({260, 380}); }},
        Change{"AnchoredPosition", [](LayoutSkip& t) { R(t.corner)->SetAnchoredPosition({40, 12}); }},
        Change{"OffsetMax", [](LayoutSkip& t) { R(t.panel)->SetOffsetMax({-60, -5}); }},
        // The list puts its child back: the check sees to it that the layout ran.
        Change{"TransformMovedByCode",
               [](LayoutSkip& t) { t.label->transform()->SetLocalPosition({321, -77, 0}); }, false},
        Change{"TransformScale", [](LayoutSkip& t) { t.picture->transform()->SetLocalScale({1, 2, 1}); }},
        Change{"TransformRotation", [](LayoutSkip& t) { t.corner->transform()->SetLocalRotation(30); }, false},
        Change{"WorldPositionOfAChild", [](LayoutSkip& t) { t.corner->transform()->SetPosition({5, 6, 0}); }},
        Change{"MovedEveryFrameByABehaviour",
               [](LayoutSkip& t) {
                 auto* m = t.corner->AddComponent<Mover>();
                 t.h.step(5);
                 Destroy(m);
               }},
        Change{"LayoutElementPreferredSize", [](LayoutSkip& t) { t.element->preferredHeight = 80; }},
        Change{"LayoutElementFlexibleSize", [](LayoutSkip& t) { t.lastElement->flexibleHeight = 1; }},
        Change{"LayoutElementIgnoresLayout", [](LayoutSkip& t) { t.element->ignoreLayout = true; }},
        Change{"LayoutElementDisabled", [](LayoutSkip& t) { t.element->SetEnabled(false); }},
        Change{"LayoutElementAdded",
               [](LayoutSkip& t) { t.label->AddComponent<LayoutElement>()->minHeight = 90; }},
        Change{"LayoutElementDestroyed",
               [](LayoutSkip& t) {
                 Destroy(t.element);
                 t.h.step();
               }},
        Change{"GroupSpacing", [](LayoutSkip& t) { t.group->spacing = 11; }},
        Change{"GroupPadding", [](LayoutSkip& t) { t.group->padding.top = 9; }},
        Change{"GroupAlignment", [](LayoutSkip& t) { t.group->childAlignment = TextAnchor::LowerRight; }},
        Change{"GroupReversed", [](LayoutSkip& t) { t.group->reverseArrangement = true; }},
        Change{"GroupExpandsChildren", [](LayoutSkip& t) { t.group->childForceExpandHeight = true; }},
        Change{"GroupDisabledThenASize",
               [](LayoutSkip& t) {
                 t.group->SetEnabled(false);
                 t.h.step();
                 R(t.spacer)->SetSizeDelta({33, 33});
               }},
        Change{"GridCellSize", [](LayoutSkip& t) { t.grid->cellSize = {70, 30}; }},
        Change{"GridConstraint",
               [](LayoutSkip& t) {
                 t.grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
                 t.grid->constraintCount = 2;
               }},
        Change{"GridCorner", [](LayoutSkip& t) { t.grid->startCorner = GridLayoutGroup::Corner::LowerRight; }},
        Change{"TextContent", [](LayoutSkip& t) { t.text->text = "a much longer line than before, which wraps"; }},
        Change{"TextFontSize", [](LayoutSkip& t) { t.text->fontSize = 31; }},
        Change{"TextStyle", [](LayoutSkip& t) { t.text->fontStyle = FontStyle::Bold; }},
        Change{"TextRichTags",
               [](LayoutSkip& t) {
                 t.fittedText->text = "<color=#ff0000>fitted</color>";
                 t.fittedText->richText = false;
               }},
        Change{"TextLineSpacing", [](LayoutSkip& t) { t.text->lineSpacing = 2; }},
        Change{"TextOverflow", [](LayoutSkip& t) {
                 t.text->text = "a much longer line than before, which wraps";
                 t.h.step(2);
                 t.text->horizontalOverflow = HorizontalWrapMode::Overflow;
               }},
        Change{"FittedTextContent", [](LayoutSkip& t) { t.fittedText->text = "fitted, and longer now"; }},
        Change{"TextMeasure",
               [](LayoutSkip& t) {
                 (void)t;
                 Text::SetMeasure([](std::string_view s, float size, bool, float) {
                   return Vec2{static_cast<float>(s.size()) * size, size * 2};
                 });
               }},
        Change{"FitterMode",
               [](LayoutSkip& t) { t.fitter->verticalFit = ContentSizeFitter::FitMode::MinSize; }},
        Change{"FitterDisabledThenASize",
               [](LayoutSkip& t) {
                 t.fitter->SetEnabled(false);
                 t.h.step();
                 R(t.fitted)->SetSizeDelta({5, 5});
               }},
        Change{"ImageSprite", [](LayoutSkip& t) { t.image->sprite = &t.bigSprite; }},
        Change{"ImageType", [](LayoutSkip& t) { t.image->type = Image::Type::Sliced; }},
        Change{"ImageSliceScale",
               [](LayoutSkip& t) {
                 t.image->type = Image::Type::Sliced;
                 t.h.step(2);
                 t.image->pixelsPerUnitMultiplier = 0.25f;
               }},
        Change{"ImagePreserveAspect", [](LayoutSkip& t) { t.image->preserveAspect = true; }, false},
        Change{"ImageColour", [](LayoutSkip& t) { t.image->color = Color{1, 0, 0, 1}; }, false},
        Change{"ScrollPosition", [](LayoutSkip& t) { t.scroll->SetVerticalNormalizedPosition(0.25f); }},
        Change{"ChildDeactivated", [](LayoutSkip& t) { t.label->SetActive(false); }},
        Change{"ParentDeactivatedAndBack",
               [](LayoutSkip& t) {
                 t.label->SetActive(false);
                 t.h.step(2);
                 t.label->SetActive(true);
                 t.text->text = "changed while away";
               }},
        Change{"SiblingOrder", [](LayoutSkip& t) { t.last->transform()->SetAsFirstSibling(); }},
        Change{"Reparented", [](LayoutSkip& t) { t.last->transform()->SetParent(t.gridGo->transform(), false); }},
        Change{"ChildCreated", [](LayoutSkip& t) { t.Box(t.list, "New", {0, 0, 10, 10}); }},
        Change{"ChildDestroyed", [](LayoutSkip& t) { Destroy(t.spacer); }},
        Change{"CameraView", [](LayoutSkip& t) { t.view_ = {{3, -2}, 0.02f}; }},
        Change{"RenderMode", [](LayoutSkip& t) { t.cameraCanvas->renderMode = RenderMode::ScreenSpaceOverlay; }},
        Change{"NestedCanvasEnabled",
               [](LayoutSkip& t) {
                 // A canvas under another draws and lays out with it only while the one above is on.
                 auto* inner = t.Box(t.panel, "Inner", {0, 0, 100, 100})->AddComponent<Canvas>();
                 t.h.step(2);
                 t.canvas->SetEnabled(false);
                 t.h.step(2);
                 R(inner->gameObject())->SetSizeDelta({50, 50});
                 t.canvas->SetEnabled(true);
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uitest
