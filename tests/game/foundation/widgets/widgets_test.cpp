/*
 * Checks small independent widgets: length fitters, movers, a blinking label or image, objects
 * that show and hide others or themselves, and a culler for scroll lists. A test makes its own
 * harness and objects, triggers the widget by frames, game time, switching or a direct call, and
 * then reads public state. Several widgets act as soon as they become active. Where their fields
 * matter at that moment, the test fills them in first, either between BeginBuild and EndBuild or
 * on an object that is still switched off.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "engine/ui/ui.hpp"
#include "game/foundation/widgets/actve_script.hpp"
#include "game/foundation/widgets/check_horizontall_length.hpp"
#include "game/foundation/widgets/check_vertical_length.hpp"
#include "game/foundation/widgets/cloud_move.hpp"
#include "game/foundation/widgets/disable_object.hpp"
#include "game/foundation/widgets/scroll_on_off_mgr.hpp"
#include "game/foundation/widgets/time_zero_move.hpp"
#include "game/foundation/widgets/twinkle_scr.hpp"
#include "game/foundation/widgets/z_object_on_off.hpp"

using namespace engine;

namespace {

// An inactive child still takes its index under the parent, which matters to a fitter that goes by
// index.
GameObject* UiChild(GameObject* parent, const char* name, Vec2 size, bool active = true) {
  GameObject* go = GameObject::Create(name, parent->transform());
  RectTransform::Of(go)->SetSizeDelta(size);
  go->SetActive(active);
  return go;
}

// The spacing is counted once for each child and not just between them: three children give 5 + 5
// + 3 × (100 + 10) = 340, and two give 230.
TEST(LengthFitterTest, SizesItsObjectToTheChildrenOfItsGroup) {
  struct Case {
    const char* name;
    bool grid;
    // Six children with a gridNumber of 2 count as three, hence 340. A gridNumber of 0 is taken as
    // 1, so both of the two children count.
    int gridNumber;
    // With four children and one switched off, n is 3 and the result is again 340.
    int children, inactiveAt;  // inactiveAt: index of a switched-off child, or -1
    // The larger of this and the fitted width wins: 400 beats 340, but 200 does not.
    float minimum;
    float width;
  };
  // Children are 100 wide; spacing 10; paddings 5 and 5 (grid: spacing 10 too).
  const Case cases[] = {
      {"three in a row", false, 0, 3, -1, 0, 340},
      {"a larger minimum wins", false, 0, 3, -1, 400, 400},
      {"a smaller minimum does not", false, 0, 3, -1, 200, 340},
      {"the first n by index, n the active count", false, 0, 4, 1, 0, 340},
      {"grid: every gridNumber-th child", true, 2, 6, -1, 0, 340},
      {"grid: a gridNumber of 0 is 1", true, 0, 2, -1, 0, 230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::Harness h;
    // A fitter measures as soon as it is switched on. Holding that back until EndBuild lets
    // gridNumber and mainWidth, set after AddComponent, take part in the first fit.
    World::Current().BeginBuild();
    GameObject* row = GameObject::Create("Row");
    // The starting width of 50 matches no expected result, so a fitter that did nothing would
    // fail. The height of 80 differs from the children's 60, so fitting the wrong side would show
    // too.
    RectTransform::Of(row)->SetSizeDelta({50, 80});
    if (c.grid) {
      auto* g = row->AddComponent<GridLayoutGroup>();
      g->spacing = {10, 10};
      g->padding.left = g->padding.right = 5;
    } else {
      auto* g = row->AddComponent<HorizontalLayoutGroup>();
      g->spacing = 10;
      g->padding.left = g->padding.right = 5;
    }
    for (int i = 0; i < c.children; ++i) UiChild(row, "Slot", {100, 60}, i != c.inactiveAt);
    auto* fit = row->AddComponent<CheckHorizontallLength>();
    fit->gridNumber = c.gridNumber;
    fit->mainWidth = c.minimum;
    World::Current().EndBuild();
    EXPECT_FLOAT_EQ(RectTransform::Of(row)->sizeDelta().x, c.width);
    EXPECT_FLOAT_EQ(RectTransform::Of(row)->sizeDelta().y, 80) << "the other dimension is kept";
    EXPECT_EQ(fit->childLength, 0);
  }
}

TEST(LengthFitterTest, FitsAgainHalfASecondLaterAndOnRequest) {
  testkit::Harness h;
  GameObject* list = GameObject::Create("List");
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  v->padding.top = v->padding.bottom = 10;
  UiChild(list, "Row", {300, 50});
  auto* fit = list->AddComponent<CheckVerticalLength>();
  // Already fitted by AddComponent, before any frame: 10 + 10 of padding and one row of 50.
  EXPECT_FLOAT_EQ(RectTransform::Of(list)->sizeDelta().y, 70);
  UiChild(list, "Row", {300, 50});  // filled in after it was switched on
  // 0.4 s is short of the second fit, so the new row does not count yet. Another 0.2 s makes 0.6 s
  // and passes it, giving 20 + 2 × 50 = 120.
  h.seconds(0.4);
  EXPECT_FLOAT_EQ(RectTransform::Of(list)->sizeDelta().y, 70);
  h.seconds(0.2);
  EXPECT_FLOAT_EQ(RectTransform::Of(list)->sizeDelta().y, 120);
  UiChild(list, "Row", {300, 50});
  // A direct call fits at once, with no frame in between.
  fit->CheckLength();
  EXPECT_FLOAT_EQ(RectTransform::Of(list)->sizeDelta().y, 170);

  GameObject* bare = GameObject::Create("Bare");
  bare->AddComponent<CheckVerticalLength>();
  EXPECT_TRUE(h.log().Contains("a length fitter needs a layout group"));
}

TEST(MoverTest, CloudsWrapAtTwelveAndBobbersTurnAtFive) {
  testkit::Harness h;
  GameObject* cloud = GameObject::Create("Cloud");
  cloud->transform()->SetPosition({11.95f, 3, 0});
  cloud->AddComponent<cloudMove>()->speed = 0.1f;
  // 11.95 + 0.1 passes 12, and the cloud is put exactly on -12 without keeping the excess. The
  // next frame moves it on to -11.9.
  h.step();
  EXPECT_FLOAT_EQ(cloud->transform()->position().x, -12);
  h.step();
  EXPECT_NEAR(cloud->transform()->position().x, -11.9f, 1e-5);

  GameObject* bob = GameObject::Create("Bob");
  bob->transform()->SetLocalPosition({0, 1, 0});
  bob->AddComponent<timeZeroMove>();
  Time::SetTimeScale(0);  // movers count frames, so a paused game does not stop them
  // The bobber starts at a local y of 1, so its turning points are 6 and -4. The extremes are
  // gathered on each frame because the turn may fall on any of them.
  float top = 1, bottom = 1;
  for (int i = 0; i < 200; ++i) {
    h.step();
    top = std::max(top, bob->transform()->localPosition().y);
    bottom = std::min(bottom, bob->transform()->localPosition().y);
  }
  // It turns on the first frame past start +- 5, so it overshoots by at most one step.
  EXPECT_GT(top, 6.0f);
  EXPECT_LT(top, 6.21f);
  EXPECT_LT(bottom, -4.0f + 1e-3f);
  EXPECT_GT(bottom, -4.21f);
}

TEST(TwinkleTest, APeriodOfZeroIsOneSecondAndNoKindMeansText) {
  testkit::Harness h;
  GameObject* go = GameObject::Create("Label");
  auto* text = go->AddComponent<Text>();
  auto* tw = go->AddComponent<TwinkleScr>();
  h.step();
  EXPECT_FLOAT_EQ(tw->period, 1);
  EXPECT_TRUE(tw->istext);
  EXPECT_TRUE(tw->beWhiten());
  h.seconds(0.95);
  EXPECT_TRUE(tw->beWhiten()) << "the first turn comes after one period";
  EXPECT_FLOAT_EQ(text->color.a, 1) << "whitening at full alpha snaps back to the start colour";
  h.seconds(0.1);
  EXPECT_FALSE(tw->beWhiten());
  // About 0.55 s after the turn, at one step every 0.05 s, makes some 11 steps. The limits of 8.5
  // and 13.5 steps leave room for frame timing.
  h.seconds(0.5);
  EXPECT_LT(text->color.a, 1 - 8.5f / 255);
  EXPECT_GT(text->color.a, 1 - 13.5f / 255) << "one 1/255 step every 0.05 s";
  // About 2.15 s in all, so the second turn, due at 2 s, has passed.
  h.seconds(0.6);
  EXPECT_TRUE(tw->beWhiten()) << "off for one period, on for one period and 0.1 s";
}

TEST(TwinkleTest, ImagesDriftBetweenHalfAndSeventyPercent) {
  testkit::Harness h;
  // isImage and period are set after AddComponent, so the start is held back until both are in
  // place.
  World::Current().BeginBuild();
  GameObject* go = GameObject::Create("Glow");
  auto* img = go->AddComponent<Image>();
  img->color.a = 0.6f;
  auto* tw = go->AddComponent<TwinkleScr>();
  tw->isImage = true;
  // Long enough for the alpha to reach a limit and rest there before the direction changes.
  tw->period = 20;
  World::Current().EndBuild();
  h.seconds(5);  // whitening: down to the floor
  EXPECT_NEAR(img->color.a, TwinkleScr::colorMin, 1.5f / 255);
  // 5 s and 18 s make 23 s, which is 3 s after the turn at 20 s.
  h.seconds(18);  // not whitening after 20 s: up to the ceiling
  EXPECT_FALSE(tw->beWhiten());
  EXPECT_NEAR(img->color.a, TwinkleScr::colorMax, 1.5f / 255);
}

TEST(SwitcherTest, ShowsAndHidesItsListsAndSkipsItselfAndGaps) {
  testkit::Harness h;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  b->SetActive(false);
  GameObject* panel = GameObject::Create("Panel");
  // Off before the switcher is added, so its lists are complete by the first time it is switched
  // on.
  panel->SetActive(false);
  auto* sw = panel->AddComponent<Z_OBJECT_ON_OFF>();
  sw->whenOn = true;
  // The list holds the panel itself and an empty entry on purpose. Without the skip, the panel
  // would switch itself off while being switched on.
  sw->on_DeActives = {a, panel, {}};
  sw->on_Actives = {b};
  sw->whenOff = true;
  sw->off_Actives = {a};
  sw->off_DeActives = {c};

  panel->SetActive(true);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_TRUE(panel->activeSelf()) << "its own object is skipped";
  // Switching off goes through the other pair of lists: A, hidden a moment ago, comes back and C
  // goes.
  panel->SetActive(false);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(c->activeSelf());
}

TEST(SelfHidingTest, DisableObjectStaysOffWhenItsParentReturnsAndActveScriptHides) {
  testkit::Harness h;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Flash", parent->transform());
  child->AddComponent<DisableObject>();
  parent->SetActive(false);
  parent->SetActive(true);
  // activeSelf is the child's own flag. It was cleared when the parent went off, so the parent's
  // return does not bring the child back.
  EXPECT_FALSE(child->activeSelf());

  GameObject* toast = GameObject::Create("Toast");
  auto* hide = toast->AddComponent<Actve_Script>();
  EXPECT_TRUE(hide->CallMethod("Active_False")) << "reachable by an animation event";
  EXPECT_FALSE(toast->activeSelf());
}

TEST(ScrollCullerTest, ShowsTheEntriesAroundAFollowerInsideTheList) {
  testkit::Harness h;
  World::Current().BeginBuild();
  GameObject* content = GameObject::Create("Content");
  for (int i = 0; i < 10; ++i) GameObject::Create("Entry", content->transform());
  GameObject* view = GameObject::Create("Viewport");
  auto* m = view->AddComponent<ScrollOnOff_Mgr>();
  m->GridsParentTf = content;
  m->CycleLength = 2;
  World::Current().EndBuild();
  ASSERT_EQ(m->Grids.size(), 10u);
  // One character per entry in list order, 1 for shown, so a whole window can be compared at a
  // glance.
  auto shown = [&] {
    std::string s;
    for (auto& g : m->Grids) s += g->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "0000000000") << "hidden at creation";
  // The window runs from number - CycleLength up to, but not including, number + CycleLength: 4
  // with a length of 2 shows entries 2 to 5.
  m->GetNumberOn(4);
  EXPECT_EQ(shown(), "0011110000");
  m->GetNumberOn(1);  // reaches before the first entry: those are skipped
  EXPECT_EQ(shown(), "1111110000");
  // Hides the same window, 2 to 5, whichever call had shown its entries. 0 and 1 stay on from the
  // call before.
  m->GetNumberOff(4);
  EXPECT_EQ(shown(), "1100000000");
  // The window would be 7 to 10, but the list ends at 9, so the last index is skipped.
  m->GetNumberOn(9);
  EXPECT_EQ(shown(), "1100000111");
}

}  // namespace
