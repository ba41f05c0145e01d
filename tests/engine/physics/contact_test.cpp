// Contact events: who hears them, in which order, and what handlers may do meanwhile.
#include "physics_helpers.hpp"

using namespace physics_test;

namespace {

class ContactTest : public ::testing::Test {
 protected:
  testkit::Harness h{OneStepPerFrame()};
  std::vector<std::string> log;

  ContactLog* Listen(GameObject* go) { return go->AddComponent<ContactLog>(&log); }
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

// The order of one delivery: exits, then enters, then stays; within each, pairs in the order
// their colliders were enabled; within a pair, the earlier collider's side first. A side is
// its collider's object, then the object of the body it belongs to.
TEST_F(ContactTest, BothSidesAndTheBodyOwnerHearEnterStayExit) {
  GameObject* zone = MakeObject("zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  Listen(zone);
  GameObject* mover = MakeObject("mover", {-5, 0});
  Rigidbody2D* rb = AddBody(mover, 0);
  Listen(mover);
  GameObject* hitbox = MakeObject("hitbox", {-5, 0}, mover->transform());
  AddBox(hitbox, {0.5f, 0.5f}, true);
  Listen(hitbox);
  h.step();
  EXPECT_TRUE(Take().empty());

  rb->SetPosition({0, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"zone:TriggerEnter:hitbox", "hitbox:TriggerEnter:zone", "mover:TriggerEnter:zone"}));
  h.step();
  EXPECT_EQ(Take(), (Lines{"zone:TriggerStay:hitbox", "hitbox:TriggerStay:zone", "mover:TriggerStay:zone"}));
  rb->SetPosition({5, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"zone:TriggerExit:hitbox", "hitbox:TriggerExit:zone", "mover:TriggerExit:zone"}));
  h.step();
  EXPECT_TRUE(Take().empty());
}

// A handler deactivates the mover: the mover hears nothing more in this delivery, but every
// other side still gets its event (and the exits follow at the next step).
TEST_F(ContactTest, ReceiverDeactivatedEarlierInTheDeliveryIsSkipped) {
  GameObject* first = MakeObject("first", {0, 0});
  AddBox(first, {1, 1}, true);
  ContactLog* firstLog = Listen(first);
  GameObject* second = MakeObject("second", {0, 0});
  AddBox(second, {1, 1}, true);
  Listen(second);
  GameObject* mover = MakeObject("mover", {-5, 0});
  Rigidbody2D* rb = AddBody(mover, 0);
  AddBox(mover, {0.5f, 0.5f}, true);
  Listen(mover);
  firstLog->onTriggerEnter = [&](Collider2D* other) { other->gameObject()->SetActive(false); };
  h.step();

  rb->SetPosition({0, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"first:TriggerEnter:mover", "second:TriggerEnter:mover"}));
  h.step();
  EXPECT_EQ(Take(), (Lines{"first:TriggerExit:mover", "second:TriggerExit:mover"}));
  EXPECT_EQ(h.world().GetSubsystem<PhysicsWorld>()->overlapCount(), 0);  // two static zones never meet
}

struct ReEnableCase {
  const char* name;
  bool sameFrame;  // off and on again between two steps
};

void PrintTo(const ReEnableCase& c, std::ostream* os) { *os << c.name; }

class ReEnableTest : public ContactTest, public ::testing::WithParamInterface<ReEnableCase> {};

TEST_P(ReEnableTest, ReEnablingAnOverlappingColliderRaisesANewEnter) {
  GameObject* zone = MakeObject("zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  Listen(zone);
  GameObject* mover = MakeObject("mover", {0, 0});
  AddBody(mover, 0);
  Collider2D* col = AddCircle(mover, 0.5f, true);
  h.step(2);
  EXPECT_EQ(Take(), (Lines{"zone:TriggerEnter:mover", "zone:TriggerStay:mover"}));

  col->SetEnabled(false);
  if (!GetParam().sameFrame) {
    h.step();
    EXPECT_EQ(Take(), (Lines{"zone:TriggerExit:mover"}));
  }
  col->SetEnabled(true);
  h.step();
  Lines expected = GetParam().sameFrame ? Lines{"zone:TriggerExit:mover", "zone:TriggerEnter:mover"}
                                        : Lines{"zone:TriggerEnter:mover"};
  EXPECT_EQ(Take(), expected);
}

INSTANTIATE_TEST_SUITE_P(Timing, ReEnableTest,
                         ::testing::Values(ReEnableCase{"StepsApart", false}, ReEnableCase{"SameFrame", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The merge board: two sleeping dynamic sensors without gravity are moved by their transforms
// while their colliders are off, lie still until they sleep again, and then have their
// colliders enabled: the enter must come (Box2D alone never updates a contact between two
// sleeping bodies).
TEST_F(ContactTest, SleepingSensorsMovedAndEnabledLaterMeet) {
  auto make = [&](const char* name, Vec2 at) {
    GameObject* go = MakeObject(name, at);
    Rigidbody2D* rb = AddBody(go, 0);
    Collider2D* col = AddBox(go, {1, 1}, true);
    Listen(go);
    rb->Sleep();
    col->SetEnabled(false);
    return rb;
  };
  Rigidbody2D* a = make("a", {-3, 0});
  Rigidbody2D* b = make("b", {3, 0});
  h.step();
  a->transform()->SetPosition({0, 0});
  b->transform()->SetPosition({0.2f, 0});
  h.seconds(0.6);
  ASSERT_TRUE(a->IsSleeping());
  ASSERT_TRUE(b->IsSleeping());
  EXPECT_TRUE(Take().empty());

  a->GetComponent<Collider2D>()->SetEnabled(true);
  b->GetComponent<Collider2D>()->SetEnabled(true);
  h.step();
  EXPECT_EQ(Take(), (Lines{"a:TriggerEnter:b", "b:TriggerEnter:a"}));
}

TEST_F(ContactTest, SleepingBodyMovedByItsTransformIntoAZoneEnters) {
  GameObject* zone = MakeObject("zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  Listen(zone);
  Rigidbody2D* rb = AddBody(MakeObject("mover", {-5, 0}), 0);
  AddBox(rb->gameObject(), {0.5f, 0.5f}, true);
  h.seconds(1);
  ASSERT_TRUE(rb->IsSleeping());
  rb->transform()->SetPosition({0, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"zone:TriggerEnter:mover"}));
}

TEST_F(ContactTest, CollisionRecordsFaceTheReceiver) {
  GameObject* ground = MakeObject("ground", {0, -1});
  AddBox(ground, {20, 1});
  ContactLog* groundLog = Listen(ground);
  Rigidbody2D* ball = AddBody(MakeObject("ball", {0, 2}));
  AddCircle(ball->gameObject(), 0.5f);
  ContactLog* ballLog = Listen(ball->gameObject());
  ASSERT_TRUE(h.stepUntil([&] { return !ballLog->collisions.empty(); }, 200));
  EXPECT_EQ(Take().front(), "ground:CollisionEnter:ball");

  const Collision2D& c = ballLog->collisions.front();
  EXPECT_EQ(c.collider, ground->GetComponent<Collider2D>());
  EXPECT_EQ(c.otherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.otherRigidbody, ball);
  EXPECT_EQ(c.gameObject(), ground);
  ASSERT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-4f);  // away from the ground, towards the ball
  EXPECT_NEAR(c.GetContact(0).point.y, -0.5f, 0.05f);
  EXPECT_GT(c.relativeVelocity.y, 5);  // the ground comes up at the falling ball
  const Collision2D& g = groundLog->collisions.front();
  EXPECT_NEAR(g.GetContact(0).normal.y, -1, 1e-4f);
  EXPECT_LT(g.relativeVelocity.y, -5);

  h.step();
  EXPECT_EQ(Take(), (Lines{"ground:CollisionStay:ball", "ball:CollisionStay:ground"}));
  ball->SetPosition({0, 10});
  h.step();
  EXPECT_EQ(Take(), (Lines{"ground:CollisionExit:ball", "ball:CollisionExit:ground"}));
}

// A destroyed collider can no longer be named, so its overlaps end without an exit.
TEST_F(ContactTest, DestroyedColliderEndsItsOverlapsQuietly) {
  GameObject* ground = MakeObject("ground", {0, -1});
  AddBox(ground, {20, 1});
  Listen(ground);
  Rigidbody2D* ball = AddBody(MakeObject("ball", {0, 0}));
  AddCircle(ball->gameObject(), 0.5f);
  h.step(3);
  ASSERT_EQ(Take().back(), "ground:CollisionStay:ball");
  Destroy(ball->gameObject());
  h.step();  // the ball lasts until this frame ends
  EXPECT_EQ(Take(), (Lines{"ground:CollisionStay:ball"}));
  h.step(2);
  EXPECT_EQ(Take(), (Lines{}));
  EXPECT_EQ(h.world().GetSubsystem<PhysicsWorld>()->overlapCount(), 0);
}

// What an arrow's hit does: the target's handler re-parents the arrow under itself, makes it
// kinematic and switches its collider off, all inside the delivery. Then the target walks
// and the arrow goes along; nothing is left pointing at freed objects (the sanitizer build).
TEST_F(ContactTest, HandlersMayReparentAndRebuildWhatTheyWereTold) {
  GameObject* enemy = MakeObject("enemy", {0, 0});
  Rigidbody2D* enemyRb = AddBody(enemy, 0);
  GameObject* bodyCol = MakeObject("BodyCol", {0, 0}, enemy->transform());
  AddBox(bodyCol, {1, 2}, true);
  ContactLog* judge = Listen(bodyCol);
  GameObject* arrow = MakeObject("arrow", {-3, 0});
  Rigidbody2D* arrowRb = AddBody(arrow, 0);
  AddBox(arrow, {0.4f, 0.1f}, true);
  Listen(arrow);
  judge->onTriggerEnter = [&](Collider2D* other) {
    Rigidbody2D* rb = other->attachedRigidbody();
    other->transform()->SetParent(judge->transform());
    rb->SetVelocity({0, 0});
    rb->SetIsKinematic(true);
    rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    other->SetEnabled(false);
  };
  arrowRb->SetVelocity({20, 0});
  ASSERT_TRUE(h.stepUntil([&] { return arrow->transform()->parent() != nullptr; }, 50));
  // The arrow still hears its own enter after the judge switched its collider off.
  EXPECT_EQ(Take(), (Lines{"BodyCol:TriggerEnter:arrow", "arrow:TriggerEnter:BodyCol"}));
  float offset = arrow->transform()->position().x - enemy->transform()->position().x;

  for (int i = 0; i < 10; ++i) {
    enemyRb->SetVelocity({-1, 0});
    h.step();
  }
  EXPECT_NEAR(enemy->transform()->position().x, -0.2f, 1e-3f);
  EXPECT_NEAR(arrow->transform()->position().x - enemy->transform()->position().x, offset, 1e-4f);
  EXPECT_NEAR(arrowRb->position().x, arrow->transform()->position().x, 1e-4f);
  // Its collider is off, but the arrow itself is active: both sides hear the exit.
  EXPECT_EQ(Take(), (Lines{"BodyCol:TriggerExit:arrow", "arrow:TriggerExit:BodyCol"}));
  Destroy(arrow);
  h.step(2);
  EXPECT_TRUE(Take().empty());
}

// Only what a behaviour's type takes reaches it: one that takes the enters alone is left out of the
// stays once it has been seen not to take them, while a behaviour added to an object in the middle
// of an overlap hears the stays from the next step on (and the exit), as ever.
class EntersOnly : public Behaviour {
 public:
  explicit EntersOnly(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter2D(Collider2D* other) override { log_->push_back(gameObject()->name + ":Enter:" + other->gameObject()->name); }

 private:
  std::vector<std::string>* log_;
};

TEST_F(ContactTest, EachBehaviourHearsTheMessagesItTakesWhenItJoins) {
  GameObject* zone = MakeObject("zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  zone->AddComponent<EntersOnly>(&log);
  GameObject* mover = MakeObject("mover", {-5, 0});
  Rigidbody2D* rb = AddBody(mover, 0);
  AddBox(mover, {0.5f, 0.5f}, true);
  mover->AddComponent<EntersOnly>(&log);
  h.step();
  rb->SetPosition({0, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"zone:Enter:mover", "mover:Enter:zone"}));
  h.step(3);
  EXPECT_TRUE(Take().empty()) << "nobody takes the stays";
  Listen(zone);
  h.step();
  EXPECT_EQ(Take(), (Lines{"zone:TriggerStay:mover"}));
  rb->SetPosition({5, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"zone:TriggerExit:mover"}));
  rb->SetPosition({0, 0});
  h.step();
  EXPECT_EQ(Take(), (Lines{"zone:Enter:mover", "zone:TriggerEnter:mover", "mover:Enter:zone"}));
}
