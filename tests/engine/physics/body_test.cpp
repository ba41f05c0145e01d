// Rigid bodies: integration at the physics step, forces, constraints, body types, sleep,
// and transforms kept in step with bodies both ways.
#include <cmath>

#include "physics_helpers.hpp"

using namespace physics_test;

namespace {
constexpr float kG = 9.81f;
constexpr float kH = Physics2D::kFixedStep;
}  // namespace

TEST(PhysicsStep, TheStepIsTheWorldsFixedStep) {
  testkit::Harness h;
  EXPECT_FLOAT_EQ(h.world().fixedDeltaTime(), Physics2D::kFixedStep);
  EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
}

// A body launched by one force-mode push (as the bow does) follows the ballistic path. The
// frames run at 60 per second, so the physics steps come from the accumulator (50 a second).
// Box2D's semi-implicit Euler trails the closed-form parabola by g*h*t/2 in y; x is exact.
TEST(PhysicsStep, ThrownBodyFollowsTheBallisticArc) {
  testkit::Harness h;  // 60 frames per second
  GameObject* go = MakeObject("arrow", {0, 0});
  auto* steps = go->AddComponent<StepCounter>();
  AddCircle(go, 0.05f);
  Rigidbody2D* rb = AddBody(go);
  rb->SetMass(0.5f);
  const Vec2 launch{8, 6};
  rb->AddForce(launch * rb->mass() / kH);  // velocity change = F / m * step

  for (int frame = 1; frame <= 90; ++frame) {
    h.step();
    float t = static_cast<float>(steps->steps) * kH;
    Vec3 p = go->transform()->position();
    float closedY = launch.y * t - 0.5f * kG * t * t;
    ASSERT_NEAR(p.x, launch.x * t, 1e-3f) << "frame " << frame;
    ASSERT_NEAR(p.y, closedY, 0.5f * kG * kH * t + 1e-3f) << "frame " << frame;
    // The same path, step by step: y_n = v*n*h - g*h^2*n(n+1)/2.
    float n = static_cast<float>(steps->steps);
    ASSERT_NEAR(p.y, launch.y * n * kH - kG * kH * kH * n * (n + 1) / 2, 1e-3f) << "frame " << frame;
  }
  EXPECT_EQ(steps->steps, 75);  // 1.5 s
}

TEST(PhysicsStep, ForcesLastOneStepImpulsesActAtOnce) {
  testkit::Harness h(OneStepPerFrame());
  Rigidbody2D* rb = AddBody(MakeObject("b", {0, 0}), 0);
  AddBox(rb->gameObject(), {1, 1});
  rb->SetMass(0.5f);
  rb->AddForce({10, 0});
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));  // waits for the step
  h.step();
  EXPECT_NEAR(rb->velocity().x, 10 / 0.5f * kH, 1e-5f);
  h.step(3);
  EXPECT_NEAR(rb->velocity().x, 0.4f, 1e-5f);  // one step only
  rb->AddForce({0, 1}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().y, 2.f, 1e-5f);  // at once
  // Drag damps by 1 / (1 + h * drag) per step.
  rb->SetDrag(5);
  h.step();
  EXPECT_NEAR(rb->velocity().x, 0.4f / (1 + kH * 5), 1e-5f);
}

TEST(PhysicsStep, SettingsMadeBeforeTheBodyExistsApply) {
  testkit::Harness h(OneStepPerFrame());
  GameObject* go = MakeObject("pooled", {0, 0});
  go->SetActive(false);
  AddBox(go, {1, 1});
  auto* rb = AddBody(go, 0);
  rb->SetMass(2);
  rb->SetVelocity({1, 0});
  rb->AddForce({0, 2}, ForceMode2D::Impulse);
  rb->AddForce({100, 0});
  go->SetActive(true);
  h.step();
  EXPECT_NEAR(rb->velocity().x, 1 + 100 / 2.f * kH, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 1, 1e-5f);
}

struct ConstraintCase {
  const char* name;
  RigidbodyConstraints2D constraints;
  bool xMoves, yMoves, turns;
};

void PrintTo(const ConstraintCase& c, std::ostream* os) { *os << c.name; }

class ConstraintTest : public ::testing::TestWithParam<ConstraintCase> {};

TEST_P(ConstraintTest, FrozenAxesStayPut) {
  const ConstraintCase& c = GetParam();
  testkit::Harness h(OneStepPerFrame());
  Rigidbody2D* rb = AddBody(MakeObject("b", {1, 2}));
  AddBox(rb->gameObject(), {1, 1});
  rb->SetConstraints(c.constraints);
  rb->SetVelocity({3, 0});
  rb->SetAngularVelocity(90);
  h.step(10);
  Vec3 p = rb->transform()->position();
  EXPECT_EQ(std::fabs(p.x - 1) > 0.1f, c.xMoves) << p.x;
  EXPECT_EQ(std::fabs(p.y - 2) > 0.1f, c.yMoves) << p.y;
  EXPECT_EQ(std::fabs(rb->transform()->rotation()) > 1, c.turns);
  if (!c.xMoves) {
    EXPECT_EQ(rb->velocity().x, 0);
  }
  if (!c.yMoves) {
    EXPECT_EQ(rb->velocity().y, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, ConstraintTest,
    ::testing::Values(ConstraintCase{"None", RigidbodyConstraints2D::None, true, true, true},
                      ConstraintCase{"FreezeX", RigidbodyConstraints2D::FreezePositionX, false, true, true},
                      ConstraintCase{"FreezeY", RigidbodyConstraints2D::FreezePositionY, true, false, true},
                      ConstraintCase{"FreezeRotation", RigidbodyConstraints2D::FreezeRotation, true, true, false},
                      ConstraintCase{"FreezeAll", RigidbodyConstraints2D::FreezeAll, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBody, KinematicAndStaticBodiesIgnoreGravityAndForces) {
  testkit::Harness h(OneStepPerFrame());
  Rigidbody2D* kin = AddBody(MakeObject("kin", {0, 0}), 1, RigidbodyType2D::Kinematic);
  AddBox(kin->gameObject(), {1, 1});
  kin->SetVelocity({1, 0});
  kin->AddForce({0, 100});
  Rigidbody2D* fixed = AddBody(MakeObject("static", {5, 0}), 1, RigidbodyType2D::Static);
  AddBox(fixed->gameObject(), {1, 1});
  h.step(10);
  EXPECT_NEAR(kin->transform()->position().x, 0.2f, 1e-4f);
  EXPECT_NEAR(kin->transform()->position().y, 0, 1e-6f);
  EXPECT_EQ(fixed->transform()->position(), Vec3(5, 0, 0));

  // MovePosition gets there in one step, and the body keeps its own velocity.
  kin->MovePosition({3, 4});
  h.step();
  EXPECT_NEAR(kin->position().x, 3, 1e-4f);
  EXPECT_NEAR(kin->position().y, 4, 1e-4f);
  EXPECT_NEAR(kin->velocity().x, 1, 1e-5f);

  // Made dynamic again, it falls.
  kin->SetIsKinematic(false);
  h.step(5);
  EXPECT_LT(kin->transform()->position().y, 4 - 0.01f);
}

TEST(PhysicsBody, SleepingBodyStaysUntilWoken) {
  testkit::Harness h(OneStepPerFrame());
  Rigidbody2D* rb = AddBody(MakeObject("b", {0, 0}));
  AddBox(rb->gameObject(), {1, 1});
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  h.step(10);
  EXPECT_EQ(rb->transform()->position(), Vec3(0, 0, 0));  // gravity does not reach it
  rb->WakeUp();
  h.step();
  EXPECT_LT(rb->transform()->position().y, 0);

  // Moving it by its transform wakes it.
  rb->Sleep();
  rb->transform()->SetPosition({0, 10});
  h.step();
  EXPECT_TRUE(rb->IsAwake());
  EXPECT_LT(rb->transform()->position().y, 10);

  // So does enabling one of its colliders.
  auto* second = AddBox(rb->gameObject(), {0.5f, 0.5f});
  second->SetEnabled(false);
  rb->Sleep();
  second->SetEnabled(true);
  EXPECT_TRUE(rb->IsAwake());

  // A body that never sleeps stays awake at rest.
  Rigidbody2D* restless = AddBody(MakeObject("restless", {20, 0}), 0);
  AddBox(restless->gameObject(), {1, 1});
  restless->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  h.seconds(1);
  EXPECT_TRUE(restless->IsAwake());
}

TEST(PhysicsSync, TransformsAndBodiesFollowEachOther) {
  testkit::Harness h(OneStepPerFrame());
  // A falling body writes its pose to its transform.
  Rigidbody2D* faller = AddBody(MakeObject("faller", {0, 0}));
  AddBox(faller->gameObject(), {1, 1});
  faller->SetAngularVelocity(90);
  h.step(5);
  EXPECT_NEAR(faller->transform()->position().y, faller->position().y, 1e-6f);
  EXPECT_NEAR(faller->transform()->rotation(), faller->rotation(), 1e-3f);
  EXPECT_LT(faller->position().y, 0);

  // A transform moved by code moves the body before the next query or step.
  faller->transform()->SetPosition({30, 30});
  EXPECT_EQ(Physics2D::OverlapPoint({30, 30}), faller->GetComponent<Collider2D>());

  // A body under a parent that code moves goes with it.
  GameObject* holder = MakeObject("holder", {0, -50});
  Rigidbody2D* held = AddBody(MakeObject("held", {1, -50}, holder->transform()), 0);
  AddBox(held->gameObject(), {1, 1});
  h.step();
  holder->transform()->SetPosition({10, -50});
  h.step();
  EXPECT_NEAR(held->position().x, 11, 1e-4f);
  EXPECT_EQ(Physics2D::OverlapPoint({11, -50}), held->GetComponent<Collider2D>());
}

// The arrow that sticks: a kinematic body re-parented under a moving dynamic body follows it,
// and the writes of the parent's pose do not drag its child back.
TEST(PhysicsSync, KinematicChildFollowsAMovingDynamicParent) {
  testkit::Harness h(OneStepPerFrame());
  Rigidbody2D* walker = AddBody(MakeObject("walker", {0, 0}), 0);
  AddBox(walker->gameObject(), {1, 2}, true);
  Rigidbody2D* arrow = AddBody(MakeObject("arrow", {0.5f, 0.5f}), 0, RigidbodyType2D::Kinematic);
  AddBox(arrow->gameObject(), {0.5f, 0.1f}, true);
  arrow->transform()->SetParent(walker->transform());
  for (int i = 0; i < 20; ++i) {
    walker->SetVelocity({-2, 0});
    h.step();
  }
  float x = walker->transform()->position().x;
  EXPECT_NEAR(x, -0.8f, 1e-3f);
  EXPECT_NEAR(arrow->transform()->position().x, x + 0.5f, 1e-4f);
  EXPECT_NEAR(arrow->transform()->localPosition().x, 0.5f, 1e-4f);
  Physics2D::SyncTransforms();
  EXPECT_NEAR(arrow->position().x, x + 0.5f, 1e-4f);
}

TEST(PhysicsBody, InactiveOrUnsimulatedBodiesLeaveTheWorld) {
  testkit::Harness h(OneStepPerFrame());
  Rigidbody2D* rb = AddBody(MakeObject("b", {0, 0}), 0);
  auto* col = AddBox(rb->gameObject(), {1, 1});
  h.step();
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), col);
  rb->SetSimulated(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  rb->SetSimulated(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), col);

  // Deactivated, then brought back somewhere else: it comes back where its transform is.
  rb->gameObject()->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  rb->transform()->SetPosition({4, 0});
  rb->gameObject()->SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), col);
  EXPECT_NEAR(rb->position().x, 4, 1e-6f);

  // A body added to an object whose collider was static takes that collider over.
  GameObject* wall = MakeObject("wall", {10, 0});
  auto* wallCol = AddBox(wall, {1, 1});
  EXPECT_EQ(wallCol->attachedRigidbody(), nullptr);
  Rigidbody2D* added = AddBody(wall);
  EXPECT_EQ(wallCol->attachedRigidbody(), added);
  h.step(5);
  EXPECT_LT(wall->transform()->position().y, 0);
  Destroy(added);
  h.step();
  EXPECT_EQ(wallCol->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint(Vec2(wall->transform()->position())), wallCol);
}
