// The drag prototype on a world object, driven by real pointer input, and the three small widgets.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/physics_2d_raycaster.hpp"
#include "game/foundation/widgets/drag_handler.hpp"
#include "game/foundation/widgets/prototype_widgets.hpp"

using namespace engine;

namespace {

// A crate one unit wide at the origin, under a parent, in front of a camera at z -10. The
// raycaster can be left out to show that presses on world objects depend on it.
struct DragWorld {
  testkit::Harness h;
  Camera* cam = nullptr;
  GameObject* crate = nullptr;
  BoxCollider2D* box = nullptr;
  Rigidbody2D* body = nullptr;
  DragHandler* drag = nullptr;

  explicit DragWorld(bool raycaster = true) {
    GameObject* c = GameObject::Create("Main Camera");
    c->tag = "MainCamera";
    c->transform()->SetPosition({0, 0, -10});
    cam = c->AddComponent<Camera>();
    if (raycaster) c->AddComponent<Physics2DRaycaster>();
    GameObject* parent = GameObject::Create("Shelf");
    crate = GameObject::Create("Crate", parent->transform());
    body = crate->AddComponent<Rigidbody2D>();
    // With no gravity the crate stays at the origin until it is dragged, so the positions checked
    // later come from the drag alone.
    body->SetGravityScale(0);
    box = crate->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    drag = crate->AddComponent<DragHandler>();
    // Lets the components start up before a test looks at them or presses.
    h.step(2);
  }
  // Gives the screen point that shows a world point on the plane z 0, so that a test can aim the
  // pointer in world units whatever the camera's projection.
  Vec2 Screen(Vec2 world) const {
    Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
};

TEST(DragHandlerTest, APlayerDragsAWorldObjectAndDropsItAwake) {
  DragWorld w;
  EXPECT_EQ(w.drag->col.get(), w.box) << "its own box collider";
  EXPECT_EQ(w.drag->rb.get(), w.body);
  EXPECT_FALSE(w.drag->Cliked);
  EXPECT_FALSE(w.drag->ColliderFlag);
  EXPECT_TRUE(w.box->enabled());

  const Vec2 from = w.Screen({0, 0}), to = w.Screen({3, 2});
  w.h.PointerDown(from);
  w.h.step();
  EXPECT_TRUE(w.drag->Cliked) << "the press reached the world object";
  EXPECT_TRUE(w.h.log().Contains("onmouseDown"));
  for (int i = 1; i <= 4; ++i) {
    // Four equal moves: the first puts the pointer over world (0.75, 0.5), the last over (3, 2).
    w.h.PointerMove(Vec2::Lerp(from, to, i / 4.0f));
    w.h.step();
    // What the start of the drag records is checked right after the first move. startPosition.x
    // has to be 0, the place before the drag, although the pointer is already over x 0.75.
    if (i == 1) {
      EXPECT_FALSE(w.box->enabled()) << "no collider while it is carried";
      EXPECT_EQ(DragHandler::itemBeingDragged.get(), w.crate);
      EXPECT_EQ(w.drag->startParent->name, "Shelf");
      EXPECT_NEAR(w.drag->startPosition.x, 0, 1e-4);
    }
    EXPECT_TRUE(w.drag->OnDragging);
  }
  Vec3 at = w.crate->transform()->position();
  EXPECT_NEAR(at.x, 3, 1e-3);
  EXPECT_NEAR(at.y, 2, 1e-3);
  EXPECT_NEAR(at.z, 0, 1e-4) << "ten units before a camera at z -10";

  w.h.PointerUp(to);
  w.h.step();
  EXPECT_TRUE(w.box->enabled());
  EXPECT_FALSE(w.drag->OnDragging);
  EXPECT_TRUE(w.drag->ColliderFlag);
  EXPECT_TRUE(w.body->IsAwake());
  EXPECT_FALSE(DragHandler::itemBeingDragged);
  // Cliked is cleared with a delay, so it is read after two more frames and not right after the
  // release.
  w.h.step(2);
  EXPECT_FALSE(w.drag->Cliked) << "cleared a moment after the drop";
  for (const char* line : {"beingdrag", "ongdrag", "enddrag", "a", "b"}) EXPECT_TRUE(w.h.log().Contains(line)) << line;

  // Enabled again: the click and drop flags start over and the collider is on.
  w.drag->ColliderFlag = true;
  // The flag and the collider are both set to the opposite of what enabling should leave, so the
  // checks below cannot pass on old state.
  w.box->SetEnabled(false);
  w.crate->SetActive(false);
  w.crate->SetActive(true);
  EXPECT_FALSE(w.drag->ColliderFlag);
  EXPECT_TRUE(w.box->enabled());
}

TEST(DragHandlerTest, WithoutARaycasterOnTheCameraWorldObjectsTakeNoPresses) {
  DragWorld w(false);
  // The same start and end as in the test above. The raycaster is what differs, so a crate still
  // at x 0 can be put down to its absence.
  w.h.Drag(w.Screen({0, 0}), w.Screen({3, 2}), 4);
  EXPECT_FALSE(w.drag->Cliked);
  EXPECT_FALSE(w.drag->ColliderFlag);
  EXPECT_NEAR(w.crate->transform()->position().x, 0, 1e-4);
}

// TEST_B writes the line "sssssssssssss" at debug level each time it is enabled, and at no other
// time. LinkLine has no operations: a running one keeps its scene values and leaves its line and
// slots alone (the scene draws the line). OverLayLineRenderer does nothing. The marker lines are
// all that the three leave behind: no other log line, no object made, nothing moved.
TEST(SmallWidgetsTest, MarkerLogsAtEachEnableLinkLineHoldsItsDefaultsOverlayDoesNothing) {
  testkit::Harness h;
  // Counts the marker lines and, on the way, fails on any other text or level in the log. Each
  // call therefore also proves that nothing else has been written so far.
  auto markers = [&] {
    size_t n = 0;
    for (const LogLine& l : h.log().lines()) {
      EXPECT_EQ(l.text, "sssssssssssss") << "the only line written";
      EXPECT_EQ(l.level, LogLevel::Debug);
      // Adds 1 for a match and 0 otherwise, so a foreign line is reported above but not counted.
      n += l.text == "sssssssssssss";
    }
    return n;
  };
  GameObject* go = GameObject::Create("Marker");
  auto* marker = go->AddComponent<TEST_B>();
  h.step(3);
  EXPECT_EQ(markers(), 1u) << "once at the first enable, not every frame";
  go->SetActive(false);
  h.step();
  EXPECT_EQ(markers(), 1u) << "nothing when disabled";
  go->SetActive(true);
  h.step(2);
  EXPECT_EQ(markers(), 2u);
  // No frame runs between these calls and the count, so the line has to be written during the
  // enable itself.
  marker->SetEnabled(false);
  marker->SetEnabled(true);
  EXPECT_EQ(markers(), 3u) << "the behaviour enabled on its own counts too";

  GameObject* slots = GameObject::Create("Slots");
  GameObject::Create("Slot", slots->transform());
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  // Two points, while LinkLine holds a length of 5: a line resized to that length would fail the
  // position count below.
  line->SetPositions({{0, 0, 0}, {1, 2, 0}});
  auto* link = GameObject::Create("Link")->AddComponent<LinkLine>();
  EXPECT_EQ(link->lengthOfLineRenderer, 5);
  EXPECT_FALSE(link->lineRenderer);
  EXPECT_FALSE(link->SlotPrent);
  // Both references are filled in, so that a LinkLine which did act would have something to
  // change.
  link->lineRenderer = line;
  link->SlotPrent = slots;

  GameObject* overlay = GameObject::Create("Overlay");
  // Position and scale differ from the defaults, so a reset would be noticed as well as a move.
  overlay->transform()->SetPosition({1, 2, 3});
  overlay->transform()->SetLocalScale({2, 2, 2});
  overlay->AddComponent<OverLayLineRenderer>();
  // Taken once all objects of the test exist, so anything the widgets create from here on raises
  // the count.
  const size_t objects = h.world().objectCount();
  h.step(5);
  // Switched off and on between the two runs of frames, to cover work done on enable or disable
  // and not just per frame.
  link->gameObject()->SetActive(false);
  link->gameObject()->SetActive(true);
  overlay->SetActive(false);
  overlay->SetActive(true);
  h.step(5);

  EXPECT_EQ(link->lengthOfLineRenderer, 5);
  EXPECT_EQ(link->lineRenderer.get(), line);
  EXPECT_EQ(link->SlotPrent.get(), slots);
  // Stops the test on a mismatch, because the next line reads the second position.
  ASSERT_EQ(line->positionCount(), 2) << "the line is the scene's to draw";
  EXPECT_EQ(line->positions[1], (Vec3{1, 2, 0}));
  EXPECT_EQ(slots->transform()->childCount(), 1);
  EXPECT_EQ(link->transform()->childCount(), 0);
  EXPECT_EQ(overlay->transform()->position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(overlay->transform()->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(overlay->transform()->childCount(), 0);
  EXPECT_EQ(overlay->components().size(), 1u);
  EXPECT_EQ(h.world().objectCount(), objects);
  // Still the three from above. The call also goes through the whole log once more for foreign
  // lines.
  EXPECT_EQ(markers(), 3u);
}

}  // namespace
