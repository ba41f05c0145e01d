// Fast projectiles: a continuous body is swept along its path every step.
#include "physics_helpers.hpp"

using namespace physics_test;

namespace {

struct TunnelCase {
  const char* name;
  CollisionDetectionMode2D mode;
  bool solidWall;
  bool expectContact;
};

void PrintTo(const TunnelCase& c, std::ostream* os) { *os << c.name; }

class TunnelTest : public ::testing::TestWithParam<TunnelCase> {};

}  // namespace

// 100 units/s is 2 units per step; the bullet's path crosses the 0.1-wide wall between two
// step ends (x = 2 and 4), so only a sweep can see it.
TEST_P(TunnelTest, FastBodyAgainstAThinWall) {
  const TunnelCase& c = GetParam();
  testkit::Harness h(OneStepPerFrame());
  std::vector<std::string> log;
  GameObject* wall = MakeObject("wall", {3, 0});
  AddBox(wall, {0.1f, 4}, !c.solidWall);
  wall->AddComponent<ContactLog>(&log);
  Rigidbody2D* bullet = AddBody(MakeObject("bullet", {0, 0}), 0);
  AddCircle(bullet->gameObject(), 0.05f, true);
  if (c.solidWall) bullet->GetComponent<Collider2D>()->SetIsTrigger(false);
  bullet->SetCollisionDetection(c.mode);
  bullet->SetVelocity({100, 0});
  h.step(3);
  bool met = !log.empty() && (log[0] == "wall:TriggerEnter:bullet" || log[0] == "wall:CollisionEnter:bullet");
  EXPECT_EQ(met, c.expectContact);
  if (c.solidWall) {
    EXPECT_LT(bullet->position().x, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, TunnelTest,
    ::testing::Values(TunnelCase{"DiscreteTunnels", CollisionDetectionMode2D::Discrete, false, false},
                      TunnelCase{"ContinuousMeetsTrigger", CollisionDetectionMode2D::Continuous, false, true},
                      TunnelCase{"ContinuousStopsAtSolidWall", CollisionDetectionMode2D::Continuous, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two thin targets inside one step's travel arrive in the order of the path, whatever order
// they were made in; the first stops the arrow, the second still arrives in the same delivery
// and after it nothing more comes.
TEST(FastBody, TriggersOnThePathArriveInPathOrder) {
  testkit::Harness h(OneStepPerFrame());
  std::vector<std::string> log;
  GameObject* far = MakeObject("far", {1.6f, 0});
  AddBox(far, {0.1f, 2}, true);
  GameObject* near = MakeObject("near", {1.2f, 0});
  AddBox(near, {0.1f, 2}, true);
  GameObject* arrow = MakeObject("arrow", {0, 0});
  Rigidbody2D* rb = AddBody(arrow, 0);
  rb->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  AddBox(arrow, {0.3f, 0.05f}, true);
  ContactLog* arrowLog = arrow->AddComponent<ContactLog>(&log);
  arrowLog->onTriggerEnter = [&](Collider2D*) {
    if (rb->isKinematic()) return;
    rb->SetVelocity({0, 0});
    rb->SetIsKinematic(true);
    arrow->GetComponent<Collider2D>()->SetEnabled(false);
  };
  rb->SetVelocity({100, 0});  // from x = 0 to 2 in the first step
  h.step();
  EXPECT_EQ(log, (std::vector<std::string>{"arrow:TriggerEnter:near", "arrow:TriggerEnter:far"}));
  log.clear();
  h.step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"arrow:TriggerExit:far", "arrow:TriggerExit:near"}));
}
