// A canvas keeps its list of graphics (what it draws and hit-tests) and its layout until something
// under it changes, and the event system keeps the order of the canvases until one comes, goes or
// changes its order. Each change is seen by the canvas it lies under and by no other; the layout
// check (on here) lays out in full after every skipped layout.
#include <algorithm>
#include <functional>

#include "ui_fixture.hpp"

namespace uitest {
namespace {

// Two screen canvases: "Menu" with a button in a grouped panel, a cover that can be laid over it
// and a masked window; "Other" on the right with a panel of its own. The mouse rests on the button
// and a world object runs all the time.
class CanvasKeep : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    LayoutCheck::SetEnabled(true);
    menuGo = MakeCanvas("Menu", 1);
    menu = menuGo->GetComponent<Canvas>();
    panel = Box(menuGo, "Panel", {0, 0, 600, 720}, false);
    group = panel->AddComponent<CanvasGroup>();
    buttonGo = Box(panel, "Button", {100, 100, 200, 80});
    button = buttonGo->AddComponent<Button>();
    cover = Box(panel, "Cover", {150, 110, 40, 40}, false);
    window = Box(panel, "Window", {400, 400, 100, 100});
    mask = window->AddComponent<Mask>();
    Box(window, "Inside", {10, 10, 50, 50});
    list = Box(panel, "List", {100, 300, 200, 200}, false);
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    Box(list, "Row", {0, 0, 200, 20});

    otherGo = MakeCanvas("Other", 0);
    other = otherGo->GetComponent<Canvas>();
    otherPanel = Box(otherGo, "OtherPanel", {700, 100, 300, 300});

    GameObject* runner = GameObject::Create("Runner");
    runner->AddComponent<Mover>();

    h.PointerMove(kOnButton);
    Frames(3);
  }

  // Steps a frame and draws both canvases, as the renderer does.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      h.step();
      Draw(menu);
      Draw(other);
    }
  }
  DrawList& Draw(Canvas* c) {
    drawn.Clear();
    c->Draw(drawn);
    return drawn;
  }
  // The colour of the menu's quad centred at `p` when it is drawn, or a clear colour.
  Color MenuQuadAt(Vec2 p) {
    for (const DrawCommand& c : Draw(menu).commands())
      if (c.kind == DrawCommand::Kind::Quad && (c.quad.center - p).sqrMagnitude() < 0.01f) return c.quad.color;
    return {0, 0, 0, 0};
  }
  GameObject* Top(Vec2 p) { return EventSystem::Of(h.world()).RaycastTop(p); }

  static constexpr Vec2 kOnButton{120, 120};
  static constexpr Vec2 kButtonCentre{200, 140};
  GameObject *menuGo, *panel, *buttonGo, *cover, *window, *list, *otherGo, *otherPanel;
  Canvas *menu, *other;
  CanvasGroup* group;
  Button* button;
  Mask* mask;
  DrawList drawn;
};

TEST_F(CanvasKeep, FramesWhereNoCanvasChangesWalkNone) {
  EventSystem& es = EventSystem::Of(h.world());
  long long walks = menu->graphicWalks() + other->graphicWalks();
  long long passes = menu->layoutPasses() + other->layoutPasses();
  long long sorts = es.canvasSorts();
  // The mouse rests on the button and moves over it; the world moves all the while.
  Frames(20);
  h.PointerMove({130, 125});
  Frames(20);
  EXPECT_EQ(menu->graphicWalks() + other->graphicWalks(), walks);
  EXPECT_EQ(menu->layoutPasses() + other->layoutPasses(), passes);
  EXPECT_EQ(es.canvasSorts(), sorts);
  // What is drawn and hit is what the tree holds.
  EXPECT_TRUE(es.IsPointerOverGameObject());
  EXPECT_EQ(Top({130, 125}), buttonGo);
  EXPECT_EQ(Top({800, 200}), otherPanel);
  EXPECT_GT(MenuQuadAt(kButtonCentre).a, 0);
}

struct Change {
  const char* name;
  std::function<void(CanvasKeep&)> apply;
  // What the player sees after it, checked on the next frame.
  std::function<void(CanvasKeep&)> expect;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class CanvasChanges : public CanvasKeep, public ::testing::WithParamInterface<Change> {};

TEST_P(CanvasChanges, AreSeenByTheirCanvasAndNoOther) {
  const Change& c = GetParam();
  CheckFailures failures;
  ASSERT_EQ(Top(kOnButton), buttonGo);
  long long walks = menu->graphicWalks();
  long long otherWalks = other->graphicWalks(), otherPasses = other->layoutPasses();
  c.apply(*this);
  Frames(1);
  c.expect(*this);
  EXPECT_GT(menu->graphicWalks(), walks) << "the menu kept a list of graphics that no longer holds";
  EXPECT_EQ(other->graphicWalks(), otherWalks) << "a change under the menu made the other canvas walk";
  EXPECT_EQ(other->layoutPasses(), otherPasses) << "a change under the menu laid out the other canvas";
  // Then the menu keeps its new list.
  Frames(2);
  walks = menu->graphicWalks();
  Frames(5);
  EXPECT_EQ(menu->graphicWalks(), walks);
  c.expect(*this);
  EXPECT_TRUE(failures.found.empty()) << failures.found.front();
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, CanvasChanges,
    ::testing::Values(
        Change{"Moved", [](CanvasKeep& t) { t.buttonGo->transform()->SetLocalPosition({500, 500, 0}); },
               [](CanvasKeep& t) { EXPECT_NE(t.Top(CanvasKeep::kOnButton), t.buttonGo); }},
        Change{"Scaled", [](CanvasKeep& t) { t.buttonGo->transform()->SetLocalScale({0.05f, 0.05f, 1}); },
               [](CanvasKeep& t) { EXPECT_NE(t.Top(CanvasKeep::kOnButton), t.buttonGo); }},
        Change{"Resized", [](CanvasKeep& t) { RectTransform::Of(t.buttonGo)->SetSizeDelta({10, 10}); },
               [](CanvasKeep& t) { EXPECT_NE(t.Top(CanvasKeep::kOnButton), t.buttonGo); }},
        Change{"Deactivated", [](CanvasKeep& t) { t.buttonGo->SetActive(false); },
               [](CanvasKeep& t) {
                 EXPECT_EQ(t.Top(CanvasKeep::kOnButton), nullptr);
                 EXPECT_EQ(t.MenuQuadAt(CanvasKeep::kButtonCentre).a, 0);
               }},
        Change{"ParentDeactivated", [](CanvasKeep& t) { t.panel->SetActive(false); },
               [](CanvasKeep& t) { EXPECT_EQ(t.Top(CanvasKeep::kOnButton), nullptr); }},
        Change{"GraphicDisabled", [](CanvasKeep& t) { t.buttonGo->GetComponent<Image>()->SetEnabled(false); },
               [](CanvasKeep& t) { EXPECT_EQ(t.Top(CanvasKeep::kOnButton), nullptr); }},
        Change{"GraphicAdded", [](CanvasKeep& t) { t.cover->AddComponent<Image>(); },
               [](CanvasKeep& t) { EXPECT_EQ(t.Top({160, 120}), t.cover); }},
        Change{"GraphicDestroyed",
               [](CanvasKeep& t) {
                 Destroy(t.buttonGo->GetComponent<Image>());
               },
               [](CanvasKeep& t) { EXPECT_EQ(t.Top(CanvasKeep::kOnButton), nullptr); }},
        Change{"ChildCreated",
               [](CanvasKeep& t) { t.Box(t.panel, "Late", {110, 110, 30, 30}); },
               [](CanvasKeep& t) { EXPECT_EQ(t.Top(CanvasKeep::kOnButton)->name, "Late"); }},
        Change{"ChildDestroyed", [](CanvasKeep& t) { Destroy(t.buttonGo); },
               [](CanvasKeep& t) { EXPECT_EQ(t.Top(CanvasKeep::kOnButton), nullptr); }},
        Change{"SiblingOrder",
               [](CanvasKeep& t) {
                 t.cover->AddComponent<Image>();
                 t.h.step();
                 t.cover->transform()->SetAsFirstSibling();
               },
               [](CanvasKeep& t) { EXPECT_EQ(t.Top({160, 120}), t.buttonGo); }},
        Change{"ReparentedAway", [](CanvasKeep& t) { t.buttonGo->transform()->SetParent(nullptr, true); },
               [](CanvasKeep& t) { EXPECT_EQ(t.MenuQuadAt(CanvasKeep::kButtonCentre).a, 0); }},
        // Plain fields, set as code sets them.
        Change{"GroupStopsHits", [](CanvasKeep& t) { t.group->blocksRaycasts = false; },
               [](CanvasKeep& t) { EXPECT_EQ(t.Top(CanvasKeep::kOnButton), nullptr); }},
        Change{"GroupFades", [](CanvasKeep& t) { t.group->alpha = 0.25f; },
               [](CanvasKeep& t) { EXPECT_FLOAT_EQ(t.MenuQuadAt(CanvasKeep::kButtonCentre).a, 0.25f); }},
        Change{"MaskHidesItsGraphic", [](CanvasKeep& t) { t.mask->showMaskGraphic = false; },
               [](CanvasKeep& t) { EXPECT_EQ(t.MenuQuadAt({450, 450}).a, 0); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(CanvasKeep, AChangeUnderTheOtherCanvasIsNotPaidForByTheMenu) {
  long long walks = menu->graphicWalks(), passes = menu->layoutPasses();
  long long otherWalks = other->graphicWalks();
  otherPanel->transform()->SetLocalPosition(otherPanel->transform()->localPosition() + Vec3{20, 20, 0});
  Frames(1);
  RectTransform::Of(otherPanel)->SetSizeDelta({100, 100});
  Frames(1);
  Box(otherPanel, "New", {0, 0, 10, 10});
  Frames(1);
  EXPECT_GT(other->graphicWalks(), otherWalks);
  EXPECT_EQ(menu->graphicWalks(), walks);
  EXPECT_EQ(menu->layoutPasses(), passes);
  EXPECT_EQ(Top({725, 125}), otherPanel->transform()->GetChild(0)->gameObject());
}

TEST_F(CanvasKeep, CanvasesAreSortedWhenOneComesGoesOrChangesItsOrder) {
  EventSystem& es = EventSystem::Of(h.world());
  // A panel of the other canvas over the button: the menu lies above it.
  GameObject* over = Box(otherGo, "Over", {100, 100, 50, 50});
  Frames(1);
  ASSERT_EQ(Top(kOnButton), buttonGo);
  long long sorts = es.canvasSorts();
  Frames(5);
  EXPECT_EQ(es.canvasSorts(), sorts);

  other->sortingOrder = 5;
  Frames(1);
  EXPECT_EQ(Top(kOnButton), over);
  EXPECT_GT(es.canvasSorts(), sorts);

  sorts = es.canvasSorts();
  GameObject* top = MakeCanvas("Top", 9);
  GameObject* sheet = Box(top, "Sheet", {0, 0, 1280, 720});
  Frames(1);
  EXPECT_EQ(Top(kOnButton), sheet);
  EXPECT_GT(es.canvasSorts(), sorts);

  sorts = es.canvasSorts();
  top->SetActive(false);
  Frames(1);
  EXPECT_EQ(Top(kOnButton), over);
  EXPECT_GT(es.canvasSorts(), sorts);

  // A canvas put under another is drawn by it, and is no root canvas any more.
  sorts = es.canvasSorts();
  otherGo->transform()->SetParent(menuGo->transform(), true);
  Frames(1);
  EXPECT_GT(es.canvasSorts(), sorts);
  std::vector<Canvas*> roots = es.CanvasesTopFirst();
  EXPECT_EQ(std::count(roots.begin(), roots.end(), other), 0);
}

TEST_F(CanvasKeep, AButtonIsDrawnInTheTintOfItsStateWhileItsListIsKept) {
  const ColorBlock& colors = button->colors;
  h.PointerMove({1200, 700});
  Frames(2);
  long long walks = menu->graphicWalks();
  EXPECT_FLOAT_EQ(MenuQuadAt(kButtonCentre).r, colors.normalColor.r);
  // Plain field, set by code.
  button->interactable = false;
  Frames(1);
  EXPECT_FLOAT_EQ(MenuQuadAt(kButtonCentre).a, colors.disabledColor.a);
  group->interactable = true;
  button->interactable = true;
  Frames(1);
  EXPECT_FLOAT_EQ(MenuQuadAt(kButtonCentre).a, colors.normalColor.a);
  // The same through the group above it.
  group->interactable = false;
  Frames(1);
  EXPECT_FLOAT_EQ(MenuQuadAt(kButtonCentre).a, colors.disabledColor.a);
  group->interactable = true;
  // Under the mouse and pressed.
  h.PointerMove(kOnButton);
  Frames(1);
  EXPECT_FLOAT_EQ(MenuQuadAt(kButtonCentre).r, colors.highlightedColor.r);
  h.PointerDown(kOnButton);
  Frames(1);
  EXPECT_FLOAT_EQ(MenuQuadAt(kButtonCentre).r, colors.pressedColor.r);
  h.PointerUp(kOnButton);
  Frames(1);
  EXPECT_NE(MenuQuadAt(kButtonCentre).r, colors.pressedColor.r);
  EXPECT_EQ(menu->graphicWalks(), walks) << "a tint is no change of the tree";
}

}  // namespace
}  // namespace uitest
