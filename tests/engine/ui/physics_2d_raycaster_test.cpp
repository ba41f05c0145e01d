// Pointer events on world objects through a camera's Physics2DRaycaster.
#include <gtest/gtest.h>

#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/physics_2d_raycaster.hpp"

namespace {

using namespace engine;

struct Presses : Behaviour, IPointerDownHandler, IPointerClickHandler {
  int downs = 0, clicks = 0;
  void OnPointerDown(PointerEventData&) override { ++downs; }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST(Physics2DRaycasterTest, WorldCollidersTakePressesOnlyThroughAnEnabledRaycaster) {
  testkit::Harness h;
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  // The camera stands back along z, so that the objects at z 0 lie in front of it.
  camGo->transform()->SetPosition({0, 0, -10});
  Camera* cam = camGo->AddComponent<Camera>();
  GameObject* rock = GameObject::Create("Rock");
  rock->transform()->SetPosition({2, 1, 0});
  rock->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  auto* presses = rock->AddComponent<Presses>();
  h.step();
  const Vec3 s = cam->WorldToScreenPoint({2, 1, 0});
  // The tap point is projected through the camera, so the test does not depend on how many pixels
  // a world unit takes.
  const Vec2 at{s.x, s.y};

  h.Tap(at);
  EXPECT_EQ(presses->downs, 0) << "no raycaster: only UI takes hits";

  auto* raycaster = camGo->AddComponent<Physics2DRaycaster>();
  h.step();
  h.Tap(at);
  EXPECT_EQ(presses->downs, 1);
  EXPECT_EQ(presses->clicks, 1);
  EXPECT_EQ(EventSystem::Of(h.world()).RaycastTop(at), rock);
  h.Tap(Vec2(cam->WorldToScreenPoint({-3, -3, 0})));
  EXPECT_EQ(presses->downs, 1) << "nothing there";

  // With no layer bit set the raycaster stays enabled but reports nothing; ~0 below sets every bit
  // again.
  raycaster->eventMask = 0;
  h.Tap(at);
  EXPECT_EQ(presses->downs, 1) << "its layer is not among those reported";
  raycaster->eventMask = ~0;

  raycaster->SetEnabled(false);
  h.Tap(at);
  EXPECT_EQ(presses->downs, 1);
  raycaster->SetEnabled(true);
  h.Tap(at);
  // The count is 2 and not 4: the taps made while the mask was empty and while the raycaster was
  // off are lost, not delivered late.
  EXPECT_EQ(presses->downs, 2);
}

}  // namespace
