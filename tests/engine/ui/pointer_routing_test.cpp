// Which object gets which pointer event, in which order.
#include <functional>

#include "ui_fixture.hpp"

namespace uitest {
namespace {

using Strings = std::vector<std::string>;

struct RoutingCase {
  const char* name;
  // Gets the fixture as an argument because the table's lambdas live outside any test; they reach
  // Box and MakeCanvas through it.
  std::function<void(UiTest&, GameObject* canvas)> build;
  std::function<void(testkit::Harness&)> input;
  Strings expected;
};

void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class PointerRouting : public UiTest, public ::testing::WithParamInterface<RoutingCase> {};

// Queues one phase and runs one frame, so successive phases are handled in separate frames and
// their events have a fixed order.
void Touch(testkit::Harness& h, int finger, Vec2 p, TouchPhase phase) {
  h.world().input().QueueTouch(finger, p, phase);
  h.step();
}

TEST_P(PointerRouting, EventsInOrder) {
  const RoutingCase& c = GetParam();
  GameObject* canvas = MakeCanvas();
  c.build(*this, canvas);
  h.step();
  // Drops whatever the set-up frame recorded, so the comparison covers the input alone.
  Log().clear();
  c.input(h);
  // Compares the whole log, so an extra, missing or reordered event fails the case.
  EXPECT_EQ(Log(), c.expected);
}

const RoutingCase kCases[] = {
    {"TopmostSiblingWins",
     [](UiTest& t, GameObject* cv) {
       t.Box(cv, "A", {100, 100, 200, 200})->AddComponent<Clicker>();
       // A and B overlap from 150 to 300 on both axes, so the tap at (200, 200) lies in both and
       // the later sibling takes it.
       t.Box(cv, "B", {150, 150, 200, 200})->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) { h.Tap({200, 200}); },
     {"B:enter", "B:down", "B:up", "B:click"}},
    {"GraphicWithoutHitsPassesThrough",
     [](UiTest& t, GameObject* cv) {
       t.Box(cv, "A", {100, 100, 200, 200})->AddComponent<Clicker>();
       GameObject* b = t.Box(cv, "B", {150, 150, 200, 200});
       b->AddComponent<Clicker>();
       // B is still on top and still has its handlers, but it can't be hit, so the tap lands on A.
       b->GetComponent<Image>()->raycastTarget = false;
     },
     [](testkit::Harness& h) { h.Tap({200, 200}); },
     {"A:enter", "A:down", "A:up", "A:click"}},
    {"DeeperChildIsAboveItsParent",
     [](UiTest& t, GameObject* cv) {
       GameObject* p = t.Box(cv, "P", {100, 100, 300, 300});
       p->AddComponent<Clicker>();
       // C covers 150 to 200 on the screen, as its box is measured from P's corner. Enter reaches
       // C and then its ancestor P, while down, up and click stop at C.
       t.Box(p, "C", {50, 50, 50, 50})->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) { h.Tap({170, 170}); },
     {"C:enter", "P:enter", "C:down", "C:up", "C:click"}},
    {"HigherCanvasOrderWinsOverLaterCanvas",
     [](UiTest& t, GameObject* cv) {
       // The second canvas is made later but has order 1 against 5, so order decides before
       // creation does.
       cv->GetComponent<Canvas>()->sortingOrder = 5;
       t.Box(cv, "Front", {0, 0, 400, 400})->AddComponent<Clicker>();
       GameObject* back = t.MakeCanvas("Back", 1);
       t.Box(back, "Behind", {0, 0, 400, 400})->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) { h.Tap({50, 50}); },
     {"Front:enter", "Front:down", "Front:up", "Front:click"}},
    {"BubblesToNearestAncestorHandler",
     [](UiTest& t, GameObject* cv) {
       GameObject* g = t.Box(cv, "G", {0, 0, 600, 600});
       g->AddComponent<Clicker>();
       // P has no image and can't be hit itself. The hit on C climbs to P, the nearest handler,
       // and the press goes no further, though G still gets its enter.
       GameObject* p = t.Box(g, "P", {100, 100, 300, 300}, false);
       p->AddComponent<Clicker>();
       t.Box(p, "C", {10, 10, 50, 50});  // an image with no handler
     },
     [](testkit::Harness& h) { h.Tap({120, 120}); },
     {"P:enter", "G:enter", "P:down", "P:up", "P:click"}},
    {"ClickNeedsUpOnThePressedObject",
     [](UiTest& t, GameObject* cv) {
       t.Box(cv, "A", {0, 0, 100, 100})->AddComponent<Clicker>();
       t.Box(cv, "B", {200, 0, 100, 100})->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) {
       h.PointerDown({50, 50});
       h.step();
       // The button is still held here. Entering B gives it neither a down nor an up; the release
       // goes to A, which was pressed, and there is no click because the pointer has left it.
       h.PointerMove({250, 50});
       h.step();
       h.PointerUp({250, 50});
       h.step();
     },
     {"A:enter", "A:down", "A:exit", "B:enter", "A:up"}},
    {"EnterAndExitFollowTheMouse",
     [](UiTest& t, GameObject* cv) {
       GameObject* a = t.Box(cv, "A", {0, 0, 100, 100});
       a->AddComponent<Clicker>();
       t.Box(a, "A1", {0, 0, 50, 50})->AddComponent<Clicker>();
       t.Box(cv, "B", {200, 0, 100, 100})->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) {
       // Going from (80, 80) to (20, 20) moves from A into its child A1, so A gets no exit. Moving
       // back exits A1 alone, and A is not entered a second time.
       for (Vec2 p : {Vec2{500, 500}, Vec2{80, 80}, Vec2{20, 20}, Vec2{80, 80}, Vec2{250, 50}, Vec2{500, 500}}) {
         h.PointerMove(p);
         h.step();
       }
     },
     {"A:enter", "A1:enter", "A1:exit", "A:exit", "B:enter", "B:exit"}},
    {"SmallMovesStayAClick",
     [](UiTest& t, GameObject* cv) {
       GameObject* d = t.Box(cv, "D", {0, 0, 200, 200});
       // Dragger and Clicker both record down and up, so those appear twice in the log; the click
       // comes from Clicker alone.
       d->AddComponent<Dragger>();
       d->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) { h.Drag({50, 50}, {56, 56}, 3); },  // 8.5 px: below the threshold
     {"D:enter", "D:down", "D:down", "D:up", "D:up", "D:click"}},
    {"DropBubblesAndRunsBeforeEndDrag",
     [](UiTest& t, GameObject* cv) {
       t.Box(cv, "D", {0, 0, 100, 100})->AddComponent<Dragger>();
       GameObject* slot = t.Box(cv, "Slot", {300, 0, 200, 200});
       slot->AddComponent<DropTarget>();
       // The drop point (400, 100) falls on this image, which has no handler, so the drop has to
       // climb to Slot. No enter or exit is logged, since neither Dragger nor DropTarget records
       // them.
       t.Box(slot, "Occupant", {50, 50, 100, 100});
     },
     [](testkit::Harness& h) {
       h.PointerDown({50, 50});
       h.step();
       h.PointerMove({55, 50});  // within the threshold: no drag yet
       h.step();
       // This one move passes the threshold, and beginDrag and the first drag both come from it.
       // Dragger stops taking hits in beginDrag, which lets the release find what lies under it.
       h.PointerMove({400, 100});
       h.step();
       h.PointerUp({400, 100});
       h.step();
     },
     {"D:down", "D:beginDrag", "D:drag", "D:up", "Slot:drop", "D:endDrag"}},
    {"DragByAnAncestorCancelsThePress",
     [](UiTest& t, GameObject* cv) {
       GameObject* list = t.Box(cv, "List", {0, 0, 400, 400});
       list->AddComponent<Dragger>();
       // Item takes the press but can't be dragged, so the drag goes to List. Item then gets its
       // up at once, without a click, and List sees no up because it was not the one pressed.
       t.Box(list, "Item", {0, 0, 100, 100})->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) { h.Drag({50, 50}, {50, 90}, 2); },
     {"Item:enter", "Item:down", "List:beginDrag", "Item:up", "List:drag", "List:drag", "List:endDrag"}},
    {"SecondTouchIsItsOwnPointer",
     [](UiTest& t, GameObject* cv) {
       t.Box(cv, "A", {0, 0, 100, 100})->AddComponent<Clicker>();
       t.Box(cv, "B", {200, 0, 100, 100})->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) {
       Touch(h, 0, {50, 50}, TouchPhase::Began);
       // Finger 0 still rests on A, so B's whole click runs inside A's press without ending it. A
       // lifted finger also leaves its object, hence the exits that the mouse taps above don't
       // have.
       Touch(h, 1, {250, 50}, TouchPhase::Began);
       Touch(h, 1, {250, 50}, TouchPhase::Ended);
       Touch(h, 0, {50, 50}, TouchPhase::Ended);
     },
     {"A:enter", "A:down", "B:enter", "B:down", "B:up", "B:click", "B:exit", "A:up", "A:click", "A:exit"}},
    {"AFingerEntersAndLeavesWhatItSlidesOver",
     [](UiTest& t, GameObject* cv) {
       t.Box(cv, "A", {0, 0, 100, 100})->AddComponent<Clicker>();
       t.Box(cv, "B", {200, 0, 100, 100})->AddComponent<Clicker>();
     },
     [](testkit::Harness& h) {
       Touch(h, 0, {50, 50}, TouchPhase::Began);
       Touch(h, 0, {250, 50}, TouchPhase::Moved);
       // (150, 50) lies in the gap between A, which ends at 100, and B, which starts at 200. The
       // finger is released over nothing, yet A still gets its up, without a click.
       Touch(h, 0, {150, 50}, TouchPhase::Moved);
       Touch(h, 0, {150, 50}, TouchPhase::Ended);
     },
     {"A:enter", "A:down", "A:exit", "B:enter", "B:exit", "A:up"}},
};

INSTANTIATE_TEST_SUITE_P(Table, PointerRouting, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, PointerOverAndTopmostQuery) {
  GameObject* cv = MakeCanvas();
  GameObject* a = Box(cv, "A", {0, 0, 100, 100});
  GameObject* label = Box(a, "Label", {0, 0, 100, 100}, false);
  label->AddComponent<Text>()->text = "hi";  // texts take no hits unless asked
  h.PointerMove({50, 50});
  h.step();
  EventSystem& es = EventSystem::Of(h.world());
  // This answer follows the pointer as of the last frame, so it needs the step above. RaycastTop
  // takes a point of its own and can ask about places where the pointer is not.
  EXPECT_TRUE(es.IsPointerOverGameObject());
  // The label covers all of A, yet A is the answer.
  EXPECT_EQ(es.RaycastTop({50, 50}), a);
  EXPECT_EQ(es.RaycastTop({150, 50}), nullptr);
  h.PointerMove({150, 50});
  h.step();
  EXPECT_FALSE(es.IsPointerOverGameObject());
}

}  // namespace
}  // namespace uitest
