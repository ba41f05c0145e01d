// A pile that stands still: every step finds the same pairs as the last, and only the sides that
// take a stay are told, in pair order, while what changes in or around the pile still begins and
// ends pairs as anywhere else.
#include "physics_helpers.hpp"

using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

// A log that can act when it hears a stay.
class StayHook : public ContactLog {
 public:
  using ContactLog::ContactLog;
  std::function<void(Collider2D*)> onTriggerStay;
  void OnTriggerStay2D(Collider2D* other) override {
    ContactLog::OnTriggerStay2D(other);
    if (onTriggerStay) onTriggerStay(other);
  }
};

class PileTest : public ::testing::Test {
 protected:
  testkit::Harness h{OneStepPerFrame()};
  Lines log;

  // Trigger boxes on still bodies, all at one point, enabled in the order given.
  std::vector<GameObject*> Pile(std::initializer_list<const char*> names) {
    std::vector<GameObject*> out;
    for (const char* n : names) {
      GameObject* go = MakeObject(n, {0, 0});
      AddBody(go, 0);
      AddBox(go, {1, 1}, true);
      out.push_back(go);
    }
    return out;
  }
  Lines Take() {
    Lines out = log;
    log.clear();
    return out;
  }
};

}  // namespace

// Nobody on a or b takes a stay; c does. Steps that find the pile unchanged tell c alone, by pair.
TEST_F(PileTest, StandingPileTellsOnlyTheSidesThatTakeTheStay) {
  auto p = Pile({"a", "b", "c", "d"});
  p[2]->AddComponent<ContactLog>(&log);
  h.step(2);
  Take();
  for (int i = 0; i < 3; ++i) {
    h.step();
    EXPECT_EQ(Take(), (Lines{"c:TriggerStay:a", "c:TriggerStay:b", "c:TriggerStay:d"})) << "step " << i;
  }
  EXPECT_EQ(h.world().GetSubsystem<PhysicsWorld>()->overlapCount(), 6);
}

// A stay handler gives a deaf side a listener in the middle of a delivery: the pairs after it are
// told as in any delivery, the side that hears now included.
TEST_F(PileTest, SideGivenAListenerInTheMiddleOfADeliveryHearsTheRestOfIt) {
  auto p = Pile({"a", "b", "c"});
  auto* hook = p[0]->AddComponent<StayHook>(&log);
  h.step(3);
  Take();
  h.step();
  ASSERT_EQ(Take(), (Lines{"a:TriggerStay:b", "a:TriggerStay:c"}));
  bool done = false;
  hook->onTriggerStay = [&](Collider2D*) {
    if (done) return;
    done = true;
    p[2]->AddComponent<ContactLog>(&log);
  };
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerStay:b", "a:TriggerStay:c", "c:TriggerStay:a", "c:TriggerStay:b"}));
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerStay:b", "a:TriggerStay:c", "c:TriggerStay:a", "c:TriggerStay:b"}));
}

// Around a standing pile: a fast body passes through it within one step (enters, then exits at
// the next), a pair switches between trigger and solid, and a collider enabled again while it
// overlaps begins its pairs anew.
TEST_F(PileTest, ChangesInAStandingPileBeginAndEndPairs) {
  auto p = Pile({"a", "b"});
  p[0]->AddComponent<ContactLog>(&log);
  h.step(3);
  Take();
  h.step();
  ASSERT_EQ(Take(), (Lines{"a:TriggerStay:b"}));

  GameObject* bullet = MakeObject("bullet", {-1.2f, 0});
  Rigidbody2D* rb = AddBody(bullet, 0);
  rb->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  AddCircle(bullet, 0.05f, true);
  h.step();
  Take();
  rb->SetVelocity({100, 0});  // from x = -1.2 to 0.8 within the step: through the pile
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerEnter:bullet", "a:TriggerStay:b"}));
  rb->SetVelocity({0, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerExit:bullet", "a:TriggerStay:b"}));
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerStay:b"}));

  auto* bBox = p[1]->GetComponent<Collider2D>();
  p[0]->GetComponent<Collider2D>()->SetIsTrigger(false);
  bBox->SetIsTrigger(false);
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerExit:b", "a:CollisionEnter:b"}));
  p[0]->GetComponent<Collider2D>()->SetIsTrigger(true);
  bBox->SetIsTrigger(true);
  for (GameObject* go : p) go->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:CollisionExit:b", "a:TriggerEnter:b"}));

  bBox->SetEnabled(false);
  bBox->SetEnabled(true);
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerExit:b", "a:TriggerEnter:b"}));
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerStay:b"}));

  // Changes that undo each other between two steps: only where they end up counts.
  bBox->SetIsTrigger(false);
  bBox->SetIsTrigger(true);
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerStay:b"}));
  p[0]->GetComponent<Collider2D>()->SetIsTrigger(false);
  bBox->SetIsTrigger(false);
  bBox->SetEnabled(false);
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerExit:b"}));
  h.step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(h.world().GetSubsystem<PhysicsWorld>()->overlapCount(), 0);
}

// A box resting on the ground: its stays keep their contact points and face the receiver.
TEST_F(PileTest, RestingBoxKeepsItsContactPointsInItsStays) {
  GameObject* ground = MakeObject("ground", {0, -0.5f});
  AddBox(ground, {20, 1});
  GameObject* box = MakeObject("box", {0, 0.5f});
  AddBody(box);
  AddBox(box, {1, 1});
  ContactLog* boxLog = box->AddComponent<ContactLog>(&log);
  h.step(40);
  boxLog->collisions.clear();
  Take();
  h.step(3);
  EXPECT_EQ(Take(), (Lines(3, "box:CollisionStay:ground")));
  ASSERT_EQ(boxLog->collisions.size(), 3u);
  for (const Collision2D& c : boxLog->collisions) {
    EXPECT_EQ(c.contactCount, 2);
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4f);
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_NEAR(c.relativeVelocity.y, 0, 0.05f);
  }
}

// The same for a solid pair nobody heard: once a listener joins in the middle of the delivery, the
// resting box's stay is told with its contact points.
TEST_F(PileTest, SolidPairGivenAListenerInTheMiddleOfADeliveryKeepsItsContactPoints) {
  auto p = Pile({"a", "b"});
  auto* hook = p[0]->AddComponent<StayHook>(&log);
  GameObject* ground = MakeObject("ground", {0, -5.5f});
  AddBox(ground, {20, 1});
  GameObject* box = MakeObject("box", {0, -4.5f});
  AddBody(box);
  AddBox(box, {1, 1});
  h.step(40);
  Take();
  ContactLog* boxLog = nullptr;
  hook->onTriggerStay = [&](Collider2D*) {
    if (!boxLog) boxLog = box->AddComponent<ContactLog>(&log);
  };
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerStay:b", "box:CollisionStay:ground"}));
  ASSERT_TRUE(boxLog);
  ASSERT_EQ(boxLog->collisions.size(), 1u);
  EXPECT_EQ(boxLog->collisions[0].contactCount, 2);
  EXPECT_NEAR(boxLog->collisions[0].contacts[0].normal.y, 1, 1e-4f);
  EXPECT_NEAR(boxLog->collisions[0].contacts[0].point.y, -5, 0.05f);
}
