#include "engine/render/trail_renderer.hpp"

#include <gtest/gtest.h>

#include "engine/render/renderer.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

std::vector<const LineCommand*> Lines(const Renderer& r) {
  std::vector<const LineCommand*> out;
  for (const DrawCommand* c : r.drawOrder())
    if (c->kind == DrawCommand::Kind::Line) out.push_back(&c->line);
  return out;
}

struct Mover {
  testkit::Harness h;
  Renderer& r = EnsureRenderer(h.world());
  GameObject* go = GameObject::Create("mover");
  TrailRenderer* trail = go->AddComponent<TrailRenderer>();

  Mover() {
    r.SetCollectWithoutTarget(true);
    trail->time = 0.25f;
    trail->startWidth = 0.2f;
    trail->endWidth = 0;
    trail->startColor = {1, 0, 0, 1};
    trail->endColor = {1, 0, 0, 0};
    trail->minVertexDistance = 0.05f;
  }
  // One unit to the right each frame.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      go->transform()->SetPosition(go->transform()->position() + Vec3{1, 0, 0});
      h.step();
    }
  }
};

}  // namespace

// The trail keeps the places of the last `time` seconds: at 60 frames a second and one unit a
// frame, 0.25 s is 15 points behind the head, and the strip narrows and fades towards its tail.
TEST(TrailRenderer, KeepsTheLastSecondsAndTapersToTheTail) {
  Mover m;
  m.Run(40);
  const int n = m.trail->positionCount();
  EXPECT_GE(n, 14);
  EXPECT_LE(n, 16);
  const auto& pts = m.trail->points();
  EXPECT_NEAR(pts.back().position.x, 40, 1e-4) << "the newest point is where the object went";
  EXPECT_NEAR(pts.back().position.x - pts.front().position.x, n - 1, 1e-3);

  auto lines = Lines(m.r);
  ASSERT_FALSE(lines.empty());
  // Oldest first: the tail is thinner and fainter than the head.
  EXPECT_LT(lines.front()->width, lines.back()->width);
  EXPECT_LT(lines.front()->color.a, lines.back()->color.a);
  EXPECT_LE(lines.back()->width, 0.2f);
  for (const LineCommand* l : lines) EXPECT_EQ(l->points.size(), 2u);
}

// Points closer than minVertexDistance are not added; a resting object's trail runs out.
TEST(TrailRenderer, StillObjectsLeaveNoTrail) {
  Mover m;
  m.Run(10);
  const int before = m.trail->positionCount();
  m.h.step(5);
  EXPECT_LE(m.trail->positionCount(), before);
  m.h.step(30);
  EXPECT_LE(m.trail->positionCount(), 1);
  EXPECT_TRUE(Lines(m.r).empty());
}

// A pooled object switched off and on elsewhere starts a new trail: no streak from its last place.
TEST(TrailRenderer, StartsEmptyEachTimeItsObjectIsSwitchedOn) {
  Mover m;
  m.Run(10);
  ASSERT_GT(m.trail->positionCount(), 2);
  m.go->SetActive(false);
  m.go->transform()->SetPosition({-500, 0, 0});
  m.go->SetActive(true);
  EXPECT_EQ(m.trail->positionCount(), 0);
  m.h.step();
  for (const auto& p : m.trail->points()) EXPECT_NEAR(p.position.x, -500, 1e-4);
}

// Not emitting: no new points, the old ones age out.
TEST(TrailRenderer, StopsEmittingAndFadesOut) {
  Mover m;
  m.Run(10);
  m.trail->emitting = false;
  const int before = m.trail->positionCount();
  m.Run(3);
  EXPECT_LE(m.trail->positionCount(), before);
  m.Run(20);
  EXPECT_EQ(m.trail->positionCount(), 0);
}
