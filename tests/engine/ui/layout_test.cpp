// Layout groups: where children go and what size the group asks for.
#include <functional>

#include "ui_fixture.hpp"

namespace uitest {
namespace {

// A child's rectangle measured from the group's top-left corner: x right, y down.
struct Placed {
  float x, y, w, h;
  // Equality is exact on floats, so measured rectangles pass through Near first and the expected
  // ones are written to two decimals.
  bool operator==(const Placed&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints four numbers
// instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << "{" << p.x << ", " << p.y << ", " << p.w << ", " << p.h << "}"; }

struct LayoutCase {
  const char* name;
  Vec2 groupSize;
  std::vector<Vec2> childSizes;
  // Adds the group under test to `group` and returns it. It runs once the children exist, so a
  // case may also put LayoutElements on them.
  std::function<LayoutGroup*(GameObject* group, const std::vector<GameObject*>& children)> setup;
  std::vector<Placed> expected;
  // What the group asks for, padding and spacing included. It does not follow groupSize: the first
  // row asks for 5 + 3 * 100 + 2 * 10 + 5 = 330 inside a group 400 wide.
  Vec2 preferred;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutGroups : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// Rounds to hundredths, so a third such as 138.3333 compares equal to the 138.33f in the table.
Placed Near(Placed p) {
  auto r = [](float v) { return std::round(v * 100) / 100; };
  return {r(p.x), r(p.y), r(p.w), r(p.h)};
}

TEST_P(LayoutGroups, PlacesChildrenAndReportsSize) {
  const LayoutCase& c = GetParam();
  GameObject* cv = MakeCanvas();
  // The group stands at (100, 100), so a child's screen position differs from its position in the
  // group and the subtraction below matters.
  GameObject* group = Box(cv, "Group", {100, 100, c.groupSize.x, c.groupSize.y}, false);
  std::vector<GameObject*> children;
  for (size_t i = 0; i < c.childSizes.size(); ++i) {
    GameObject* child = Box(group, ("C" + std::to_string(i)).c_str(), {0, 0, c.childSizes[i].x, c.childSizes[i].y});
    // Children start with centre anchors and pivots: the group must take them over.
    RectTransform::Of(child)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    RectTransform::Of(child)->SetPivot({0.5f, 0.5f});
    children.push_back(child);
  }
  LayoutGroup* g = c.setup(group, children);
  // No frame is stepped in this test, so this call does the layout that the rectangles below are
  // read from.
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(group));

  Rect gr = RectTransform::Of(group)->worldRect();
  std::vector<Placed> got;
  for (GameObject* child : children) {
    Rect r = RectTransform::Of(child)->worldRect();
    // World rectangles have y up from the lower edge, so y is turned into the distance between the
    // two top edges. A child at world y 155, 40 high, in a group whose top is at 200 gives 200 -
    // 195 = 5.
    got.push_back(Near({r.x - gr.x, (gr.y + gr.height) - (r.y + r.height), r.width, r.height}));
  }
  EXPECT_EQ(got, c.expected);
  EXPECT_FLOAT_EQ(g->preferredWidth(), c.preferred.x);
  EXPECT_FLOAT_EQ(g->preferredHeight(), c.preferred.y);
}

// Padding reads left, right, top, bottom: {5, 0, 7, 0} in the fixed-column grid puts the first
// cell at x 5, y 7.
template <typename G>
G* With(GameObject* go, RectOffset padding, TextAnchor align) {
  auto* g = go->AddComponent<G>();
  g->padding = padding;
  g->childAlignment = align;
  return g;
}

const LayoutCase kCases[] = {
    {"RowFromTheLeft", {400, 100}, {{100, 40}, {100, 40}, {100, 40}},
     [](GameObject* go, const auto&) {
       // Each x is the previous one plus width and spacing: 5, 5 + 100 + 10 = 115, then 225.
       auto* g = With<HorizontalLayoutGroup>(go, {5, 5, 5, 5}, TextAnchor::UpperLeft);
       g->spacing = 10;
       g->childForceExpandWidth = g->childForceExpandHeight = false;
       return g;
     },
     {{5, 5, 100, 40}, {115, 5, 100, 40}, {225, 5, 100, 40}}, {330, 50}},
    {"RowCentred", {400, 100}, {{100, 40}, {100, 40}, {100, 40}},
     [](GameObject* go, const auto&) {
       // The row takes 320 of the 390 inside the padding; half of the spare 70 plus 5 gives x 40.
       // Vertically, half of 90 - 40 plus 5 gives y 30.
       auto* g = With<HorizontalLayoutGroup>(go, {5, 5, 5, 5}, TextAnchor::MiddleCenter);
       g->spacing = 10;
       g->childForceExpandWidth = g->childForceExpandHeight = false;
       return g;
     },
     {{40, 30, 100, 40}, {150, 30, 100, 40}, {260, 30, 100, 40}}, {330, 50}},
    {"RowExpandedSpreadsFixedChildren", {400, 100}, {{100, 40}, {100, 40}, {100, 40}},
     [](GameObject* go, const auto&) {
       auto* g = With<HorizontalLayoutGroup>(go, {5, 5, 5, 5}, TextAnchor::UpperLeft);
       g->spacing = 10;
       // Width expansion keeps its default, which is on. The spare 400 - 330 = 70 is shared as
       // 23.33 per slot, so the second child starts at 5 + 123.33 + 10 = 138.33. Widths are not
       // controlled here, so the children stay 100 wide at the left of their slots.
       g->childForceExpandHeight = false;
       return g;
     },
     {{5, 5, 100, 40}, {138.33f, 5, 100, 40}, {271.67f, 5, 100, 40}}, {330, 50}},
    {"RowControlsSizesAndGivesRoomToFlexible", {300, 60}, {{10, 10}, {10, 10}},
     [](GameObject* go, const std::vector<GameObject*>& kids) {
       auto* g = With<HorizontalLayoutGroup>(go, {5, 5, 5, 5}, TextAnchor::UpperLeft);
       g->spacing = 10;
       // With control on, the children's own 10x10 is ignored. Height expansion is still on, so
       // both fill the 60 - 10 = 50 inside the padding.
       g->childControlWidth = g->childControlHeight = true;
       g->childForceExpandWidth = false;
       auto* a = kids[0]->AddComponent<LayoutElement>();
       a->preferredWidth = 50;
       a->preferredHeight = 20;
       auto* b = kids[1]->AddComponent<LayoutElement>();
       b->preferredWidth = 100;
       // The one flexible child takes all the spare width: 300 - 170 = 130 on top of its preferred
       // 100 makes 230.
       b->flexibleWidth = 1;
       return g;
     },
     {{5, 5, 50, 50}, {65, 5, 230, 50}}, {170, 30}},
    {"ColumnToTheLowerRight", {200, 300}, {{50, 40}, {80, 60}},
     [](GameObject* go, const auto&) {
       // The column is 40 + 5 + 60 = 105 high and ends 10 above the bottom, so it starts at 300 -
       // 10 - 105 = 185. Right edges line up at 190, giving x 140 and 110.
       auto* g = With<VerticalLayoutGroup>(go, {10, 10, 10, 10}, TextAnchor::LowerRight);
       g->spacing = 5;
       g->childForceExpandWidth = g->childForceExpandHeight = false;
       return g;
     },
     {{140, 185, 50, 40}, {110, 230, 80, 60}}, {100, 125}},
    {"ColumnReversed", {200, 300}, {{50, 40}, {80, 60}},
     [](GameObject* go, const auto&) {
       auto* g = With<VerticalLayoutGroup>(go, {0, 0, 0, 0}, TextAnchor::UpperLeft);
       g->childForceExpandWidth = g->childForceExpandHeight = false;
       // The last child goes on top, so the first starts at y 60. The expected list stays in order
       // of creation, not of position.
       g->reverseArrangement = true;
       return g;
     },
     {{0, 60, 50, 40}, {0, 0, 80, 60}}, {80, 100}},
    {"GridFixedColumns", {300, 300}, {{10, 10}, {10, 10}, {10, 10}},
     [](GameObject* go, const auto&) {
       auto* g = With<GridLayoutGroup>(go, {5, 0, 7, 0}, TextAnchor::UpperLeft);
       g->cellSize = {50, 50};
       g->spacing = {10, 5};
       // The third cell wraps to a second row at y 7 + 50 + 5 = 62. Cells take cellSize whatever
       // size the children had.
       g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
       g->constraintCount = 2;
       return g;
     },
     {{5, 7, 50, 50}, {65, 7, 50, 50}, {5, 62, 50, 50}}, {115, 112}},
    {"GridFlexibleFitsTheWidthAndCentres", {230, 100}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
     [](GameObject* go, const auto&) {
       auto* g = With<GridLayoutGroup>(go, {0, 0, 0, 0}, TextAnchor::UpperCenter);
       // Five columns of 40 fit in 230, and half of the spare 30 gives x 15. The short second row
       // starts at 15 too, as the block is centred and not each row. The preferred width of 120 is
       // three columns, fewer than the five placed, while the height of 80 is the two rows placed.
       g->cellSize = {40, 40};
       return g;
     },
     {{15, 0, 40, 40}, {55, 0, 40, 40}, {95, 0, 40, 40}, {135, 0, 40, 40}, {175, 0, 40, 40}, {15, 40, 40, 40}, {55, 40, 40, 40}},
     {120, 80}},
    {"GridFromLowerRightDownColumns", {300, 300}, {{1, 1}, {1, 1}, {1, 1}},
     [](GameObject* go, const auto&) {
       auto* g = With<GridLayoutGroup>(go, {0, 0, 0, 0}, TextAnchor::UpperLeft);
       g->cellSize = {50, 50};
       // The corner is that of the 100x100 block of cells, which the alignment holds at the
       // group's upper left, not that of the 300x300 group. Filling goes up the right column, (50,
       // 50) then (50, 0), and on to the left column at (0, 50).
       g->startCorner = GridLayoutGroup::Corner::LowerRight;
       g->startAxis = GridLayoutGroup::StartAxis::Vertical;
       g->constraint = GridLayoutGroup::Constraint::FixedRowCount;
       g->constraintCount = 2;
       return g;
     },
     {{50, 50, 50, 50}, {50, 0, 50, 50}, {0, 50, 50, 50}}, {100, 100}},
};

// GoogleTest needs these names unique and made of letters, digits or underscores, so a new case
// must be named that way.
INSTANTIATE_TEST_SUITE_P(Table, LayoutGroups, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, FitterSizesScrollContentAndSkipsInactiveChildren) {
  GameObject* cv = MakeCanvas();
  // Starts 10 high, so the heights checked below have to come from the fitter.
  GameObject* content = Box(cv, "Content", {0, 0, 200, 10}, false);
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->spacing = 4;
  v->padding = {0, 0, 3, 3};
  v->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) Box(content, "Row", {0, 0, 200, 30});
  // The hidden row loses its gap as well as its height: three rows and two gaps make 3 + 90 + 8 +
  // 3 = 104.
  content->transform()->GetChild(2)->gameObject()->SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(content));
  EXPECT_FLOAT_EQ(RectTransform::Of(content)->rect().height, 3 + 30 * 3 + 4 * 2 + 3);

  // The per-frame pass picks up a child shown again without being asked.
  content->transform()->GetChild(2)->gameObject()->SetActive(true);
  h.step();
  EXPECT_FLOAT_EQ(RectTransform::Of(content)->rect().height, 3 + 30 * 4 + 4 * 3 + 3);
}

}  // namespace
}  // namespace uitest
