// The controllers kept for scene data that attaches them: what each does once attached to real
// objects of a running world.
#include <set>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/window.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/archer/cannon_controller.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/archer/prototype_cannon_demo.hpp"
#include "game/battle/archer/prototype_controllers.hpp"
#include "game/battle/archer/prototype_effects.hpp"
#include "game/battle/archer/prototype_fsm.hpp"
#include "support/screen_check.hpp"

using namespace engine;

namespace {

// One looping state and no transitions, so nothing consumes a trigger once it is set and the tests
// can read it back with GetBool. The int "state" starts at 1, which means the values 0, 3 and the
// Attack number seen in the tests were written by the controllers. The archer walker test borrows
// it too, for "state" alone.
std::shared_ptr<const AnimatorController> RoamerController() {
  return AnimatorController::Parse(
      "controller Roamer\n"
      "param state int 1\n"
      "param Move bool false\n"
      "param Fire trigger\n"
      "param KnockBack trigger\n"
      "param Dead trigger\n"
      "state Idle length=1.0 loop default\n",
      "roamer");
}

// The sources are static, so a test that fixes its draws would also fix them for the tests that
// run after it. The destructor puts both back to empty, even when a failed ASSERT leaves the test
// early. Declare it in the test body next to the harness, not inside a loop.
struct RandomReset {
  ~RandomReset() {
    Random::SetIntSource({});
    Random::SetFloatSource({});
  }
};

// A roaming fighter: a body (first child, with a "Mouth") and a canvas holder (second child) that
// holds an old canvas.
struct Roamer {
  // Raw pointers into the world: the harness must outlive the Roamer, and the struct destroys
  // nothing itself.
  GameObject* go;
  CharacterFSM* fsm;
  Animator* ani;
  GameObject* holder;
  GameObject* oldCanvas;
  // Builds the whole fighter before it runs. The order of the two Create calls under go matters,
  // because the body has to be child 0 and the canvas holder child 1.
  Roamer(Vec3 at, bool ally, int species, GameObject* targets) {
    go = GameObject::Create("Roamer");
    // Kept inactive while the side, species and target list are filled in, so that the state
    // machine first runs with those values and not with its defaults.
    go->SetActive(false);
    go->transform()->SetPosition(at);
    GameObject* body = GameObject::Create("Body", go->transform());
    GameObject::Create("Mouth", body->transform());
    ani = body->AddComponent<Animator>();
    ani->SetController(RoamerController());
    holder = GameObject::Create("CanvasHolder", go->transform());
    oldCanvas = GameObject::Create("OldCanvas", holder->transform());
    fsm = go->AddComponent<CharacterFSM>();
    fsm->isAlly = ally;
    fsm->vornsSpecies = species;
    fsm->TargetParent = targets;
    go->SetActive(true);
  }
  Vec2 pos() const { return go->transform()->position(); }
};

TEST(CharacterFSMTest, SetsItselfUpAndCarriesTheCanvasOfItsSpecies) {
  testkit::Harness h;
  RandomReset reset;
  // Each integer draw returns the bottom of its range. The stopping distance, drawn from 2 to 8,
  // and the walking speed, drawn from 2 to 7, therefore both come out as 2.
  Random::SetIntSource([](int lo, int) { return lo; });
  GameObject* targets = GameObject::Create("Targets");
  Roamer r({0, 0, 0}, false, 7, targets);
  h.step();
  EXPECT_EQ(r.fsm->initialVel_normalized, (Vec3{-1, 0, 0}));
  EXPECT_FLOAT_EQ(r.go->transform()->localScale().x, -1) << "an enemy faces left";
  EXPECT_FLOAT_EQ(r.fsm->lookRadius, 20);
  EXPECT_FLOAT_EQ(r.fsm->stoppingDistance, 2);
  EXPECT_FLOAT_EQ(r.fsm->walkSpeed, 2);
  EXPECT_FLOAT_EQ(r.fsm->attackCoolTime, 2);
  ASSERT_TRUE(r.fsm->myMouthTF);
  EXPECT_EQ(r.fsm->myMouthTF->name, "Mouth");
  EXPECT_EQ(r.fsm->myCanvas.get(), r.holder);
  ASSERT_TRUE(r.fsm->StatCanvasTrans);
  EXPECT_EQ(r.fsm->StatCanvasTrans->name, "Char_StatCanvas_2") << "species 7 wears canvas 7 mod 5";
  // An ASSERT, because the next line takes child 0. One child means the new canvas replaced the
  // old one and was not added beside it.
  ASSERT_EQ(r.holder->transform()->childCount(), 1) << "the old canvas is gone";
  EXPECT_EQ(r.holder->transform()->GetChild(0)->gameObject(), r.fsm->StatCanvasTrans.get());

  // A negative species still wears one of the five canvases.
  Roamer neg({0, 0, 0}, true, -1, targets);
  h.step();
  ASSERT_TRUE(neg.fsm->StatCanvasTrans);
  // In C++ -1 % 5 is -1, which names no canvas. The index has to wrap upwards: -1 + 5 = 4.
  EXPECT_EQ(neg.fsm->StatCanvasTrans->name, "Char_StatCanvas_4");
  EXPECT_FLOAT_EQ(neg.go->transform()->localScale().x, 1);
}

// Over many seeded fighters the stopping distance takes every whole value from 2 to 8 and the
// walking speed every whole value from 2 to 7, and nothing else.
TEST(CharacterFSMTest, DrawsItsStopAndPaceOverBothEndsOfTheirRanges) {
  testkit::Harness h;
  RandomReset reset;
  // A fixed seed makes the 300 draws the same on each run, so the sets compared below cannot
  // differ by chance.
  Random::InitState(36);
  GameObject* targets = GameObject::Create("Targets");
  std::set<float> stops, paces;
  for (int i = 0; i < 300; ++i) {
    Roamer r({0, 0, 0}, true, 0, targets);
    h.step();
    stops.insert(r.fsm->stoppingDistance);
    paces.insert(r.fsm->walkSpeed);
    // Earlier fighters stay in the world after the struct goes out of scope. Switching each one
    // off keeps up to 299 of them from running in the later steps.
    r.go->SetActive(false);
  }
  // Whole sets are compared, so a missing end value fails as surely as an extra one. An upper
  // bound taken as exclusive by mistake would lose the 8 here and the 7 below.
  EXPECT_EQ(stops, (std::set<float>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(paces, (std::set<float>{2, 3, 4, 5, 6, 7}));
}

TEST(CharacterFSMTest, WithNoTargetsItStandsStillInIdle) {
  testkit::Harness h;
  GameObject* targets = GameObject::Create("Targets");
  Roamer r({3, 1, 0}, true, 0, targets);
  // The empty Targets object is the point of the test: there is nothing to find, so two seconds of
  // running must leave both position and velocity untouched.
  h.seconds(2);
  EXPECT_EQ(r.fsm->state, CharacterState::Idle);
  EXPECT_TRUE(r.fsm->Targets.empty());
  EXPECT_NEAR(r.pos().x, 3, 1e-4);
  EXPECT_NEAR(r.pos().y, 1, 1e-4);
  EXPECT_EQ(r.fsm->myRb->velocity(), (Vec2{0, 0}));
}

TEST(CharacterFSMTest, WalksToTheNearestTargetAndAttacksItWithoutHurtingIt) {
  testkit::Harness h;
  RandomReset reset;
  Random::SetIntSource([](int lo, int) { return lo; });  // stops at 2 units, walks at 2 units a second
  GameObject* targets = GameObject::Create("Targets");
  GameObject* far = GameObject::Create("Far", targets->transform());
  // The farther target is the first child, so taking the first entry of the list instead of the
  // nearest would fail.
  far->transform()->SetPosition({30, 0, 0});
  GameObject* near = GameObject::Create("Near", targets->transform());
  near->transform()->SetPosition({12, 0, 0});
  Roamer r({0, 0, 0}, true, 0, targets);
  h.step(2);
  EXPECT_EQ(r.fsm->targetTF.get(), near) << "the nearer of the two";
  EXPECT_EQ(r.fsm->Targets.size(), 2u);
  // The walk is about 10 units at 2 units a second, or 5 seconds. The limit of 1200 steps allows
  // 20.
  ASSERT_TRUE(h.stepUntil([&] { return r.fsm->state == CharacterState::Attack; }, 60 * 20));
  EXPECT_NEAR(r.pos().x, 10, 0.3) << "it stopped about its stopping distance short";
  EXPECT_LE(r.fsm->distance, r.fsm->stoppingDistance);
  EXPECT_FALSE(r.ani->GetBool("Move"));
  EXPECT_EQ(r.ani->GetInteger("state"), static_cast<int>(CharacterState::Attack));
  EXPECT_GT(r.go->transform()->localScale().x, 0) << "facing the target on its right";

  // Its attack only checks on its target: a target fighter at 0 HP makes it read the list again.
  GameObject::Create("Newcomer", targets->transform());
  // Near carries no CharacterFSM yet. The list stays at 2 although Targets now has three children,
  // which shows that the attack did not read it again.
  r.fsm->Fight_Attack();
  EXPECT_EQ(r.fsm->Targets.size(), 2u) << "a target without a state machine is left alone";
  // Given a state machine at 0 HP, Near now counts as a beaten fighter. The next attack stores it
  // in targetFSM and rereads the children: Far, Near and Newcomer make 3.
  auto* other = near->AddComponent<CharacterFSM>();
  other->currentHP = 0;
  r.fsm->Fight_Attack();
  EXPECT_EQ(r.fsm->targetFSM, other);
  EXPECT_EQ(r.fsm->Targets.size(), 3u);
}

TEST(CharacterFSMTest, HitsKnockItBackAndTheLastOneTakesItAway) {
  testkit::Harness h;
  RandomReset reset;
  Random::SetIntSource([](int lo, int) { return lo; });  // the push roll (1 <= 50) always pushes
  GameObject* targets = GameObject::Create("Targets");
  GameObject* foe = GameObject::Create("Foe", targets->transform());
  foe->transform()->SetPosition({-5, 0, 0});
  Roamer r({0, 0, 0}, true, 0, targets);
  h.step(2);
  // Set after the setup steps, so the hits below count from a known 10: 10 - 4 = 6 survives with a
  // knock-back, and 6 - 6 = 0 takes the fighter away.
  r.fsm->currentHP = 10;
  r.fsm->Fight_Hit(4);
  EXPECT_FLOAT_EQ(r.fsm->currentHP, 6);
  EXPECT_EQ(r.fsm->state, CharacterState::KnockBack);
  // The hit changes the state at once, but the push shows in the body's velocity only after a step
  // has run.
  h.step();
  EXPECT_GT(r.fsm->myRb->velocity().x, 0) << "pushed away from the foe on its left";
  ASSERT_TRUE(h.stepUntil([&] { return r.fsm->state != CharacterState::KnockBack; }, 60));
  EXPECT_NE(r.fsm->state, CharacterState::KnockBack);

  r.fsm->Fight_Hit(6);
  EXPECT_FALSE(r.go->activeSelf());
  // The fighter is parked far to the right and switched off, not destroyed, so its object can
  // still be read here.
  EXPECT_EQ(r.go->transform()->position(), (Vec3{1000, 0, 0}));
}

TEST(CharacterFSMTest, AskingForTheListAgainReadsTheTargetsOnce) {
  testkit::Harness h;
  GameObject* targets = GameObject::Create("Targets");
  GameObject* a = GameObject::Create("A", targets->transform());
  a->transform()->SetPosition({100, 0, 0});
  Roamer r({0, 0, 0}, true, 0, targets);
  h.step(2);
  r.fsm->SetState(CharacterState::Stop);  // nothing else reads the list while it stands
  h.step(2);
  EXPECT_EQ(r.ani->speed, 0);
  GameObject::Create("B", targets->transform());
  // Targets is a copy of the children taken when the list was last read, so a child added later
  // does not appear until it is read again.
  EXPECT_EQ(r.fsm->Targets.size(), 1u);
  r.fsm->listAgain = true;
  h.step();
  EXPECT_EQ(r.fsm->Targets.size(), 2u);
  // The request clears itself once served. A flag left set would have the list read again and the
  // state put back to Idle over and over.
  EXPECT_FALSE(r.fsm->listAgain);
  EXPECT_NE(r.fsm->state, CharacterState::Stop) << "reading the list sets Idle, and it looks for a target";
  EXPECT_EQ(r.ani->speed, 1) << "out of Stop, the animation runs again";

  // After a disable and enable the request still works.
  r.go->SetActive(false);
  // Whatever watches listAgain has to be running again after the fighter is enabled. If it stopped
  // for good with the disable, the last request would go unanswered and the count would stay at 2.
  r.go->SetActive(true);
  h.step();
  GameObject::Create("C", targets->transform());
  r.fsm->SetState(CharacterState::Stop);
  h.step();
  r.fsm->listAgain = true;
  h.step();
  EXPECT_EQ(r.fsm->Targets.size(), 3u);
}

TEST(CharacterFSMTest, SmallOperations) {
  // The difference is (3, 4) with length 5, so the unit vector is (3/5, 4/5).
  EXPECT_EQ(CharacterFSM::SetDestinationVector({1, 1}, {4, 5}), (Vec2{0.6f, 0.8f}));
  // True when the points are at least the given distance apart: 5 passes against 5, while 5
  // against 5.001 does not. The equal case counts as true in both classes.
  EXPECT_TRUE(CharacterFSM::CheckDistanceSame_b({0, 0}, {3, 4}, 5));
  EXPECT_FALSE(CharacterFSM::CheckDistanceSame_b({0, 0}, {3, 4}, 5.001f));
  EXPECT_TRUE(FSM_Player::CheckDistanceSame_b({0, 0}, {0, 2}, 2));

  testkit::Harness h;
  GameObject* targets = GameObject::Create("Targets");
  Roamer r({0, 0, 0}, true, 0, targets);
  h.step();
  r.ani->ResetTrigger("Fire");
  r.fsm->SetStateAni(CharacterState::Move);
  EXPECT_TRUE(r.ani->GetBool("Move"));
  r.fsm->SetStateAni(CharacterState::Idle);
  EXPECT_FALSE(r.ani->GetBool("Move"));
  r.fsm->SetStateAni(CharacterState::Dead);
  EXPECT_TRUE(r.ani->GetBool("Dead"));
  // Hit has no parameter of its own in the animator; it sets the same KnockBack trigger as the
  // knock-back state would be expected to use.
  r.fsm->SetStateAni(CharacterState::Hit);
  EXPECT_TRUE(r.ani->GetBool("KnockBack"));

  // The colour wait ends once its timer passes half a second.
  Routine wait = r.fsm->StartCoroutine(r.fsm->HitEffect_color());
  // Five steps at 60 a second are about 0.08 seconds, well short of the half second, so the
  // routine must still be waiting.
  h.step(5);
  EXPECT_TRUE(wait.running());
  // Writing the timer directly skips the rest of the wait. The routine also puts it back to 0 when
  // it ends, so a second hit starts its own wait from the beginning.
  r.fsm->colorTimer = 0.6f;
  h.step(4);
  EXPECT_FALSE(wait.running());
  EXPECT_EQ(r.fsm->colorTimer, 0);
}

TEST(FSMPlayerTest, HitsGoToTheCharactersHpAndItHoldsKnockBack) {
  testkit::Harness h;
  GameObject* go = GameObject::Create("Player");
  auto* base = go->AddComponent<Character>();
  auto* fsm = go->AddComponent<FSM_Player>();
  h.step();
  // The HP is set on the Character first and copied by Init_Stats, so the order of these four
  // lines matters. Afterwards a hit lowers both numbers together: 80 - 30 = 50 in the state
  // machine and in the Character's Stat.
  base->Stat.Hp_max = 100;
  base->Stat.Hp_cur = 80;
  fsm->myCharacterBase = base;
  fsm->Init_Stats();
  EXPECT_FLOAT_EQ(fsm->currentHP, 80);
  EXPECT_EQ(fsm->state, CharacterState::Idle);
  fsm->Fight_Hit(30);
  EXPECT_FLOAT_EQ(fsm->currentHP, 50);
  EXPECT_EQ(base->Stat.Hp_cur, 50);
  EXPECT_EQ(fsm->state, CharacterState::Hit);
  EXPECT_TRUE(h.log().Contains("HIt"));
  h.step(3);
  EXPECT_EQ(fsm->state, CharacterState::Hit) << "it has no routine for Hit: it waits there";

  // Unlike CharacterFSM, which leaves KnockBack by itself within a second, this one stays until
  // another state is set from outside.
  fsm->SetState(CharacterState::KnockBack);
  h.step(10);
  EXPECT_EQ(fsm->state, CharacterState::KnockBack);
  fsm->SetState(CharacterState::Idle);
  h.step(2);
  EXPECT_EQ(fsm->state, CharacterState::Idle);
}

TEST(MyTrajectoryTest, AttachingItSetsTheWorldsRatesAndTheMouseDrawsTheDots) {
  testkit::Harness h;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 10;
  GameObject* root = GameObject::Create("Dots");
  GameObject* target = GameObject::Create("Aim");
  target->transform()->SetPosition({0, 0, 0});
  target->transform()->SetRotation(45);
  GameObject* muzzle = GameObject::Create("Muzzle");
  muzzle->transform()->SetPosition({1, 2, 0});

  GameObject* go = GameObject::Create("Guide");
  // Activation is what applies gravity and the frame rate to the whole world, so the fields must
  // be filled in first. The checks right after SetActive(true) run without a step in between.
  go->SetActive(false);
  auto* guide = go->AddComponent<MyTrajectory>();
  guide->gravity = {0, -20};
  guide->framePerSecond = 30;
  guide->trajectory.trajectoryRoot = root;
  guide->trajectory.trajectoryObj = [] { return GameObject::Create("Dot"); };
  guide->trajectory.length = 6;
  guide->target = target;
  guide->muzzle = muzzle;
  go->SetActive(true);
  EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -20}));
  EXPECT_EQ(h.world().targetFrameRate, 30);
  // The expected value is a float division widened to double. Writing 1.0 / 30 would give a
  // slightly different double and fail EXPECT_DOUBLE_EQ.
  EXPECT_DOUBLE_EQ(h.world().fixedDeltaTime(), 1.0f / 30);
  h.step();
  ASSERT_EQ(guide->trajectoryList.size(), 6u);
  EXPECT_EQ(root->transform()->childCount(), 6);

  // Press at the aim point and drag 4 units away: speed 20 along 45 degrees.
  auto screen = [&](Vec2 w) {
    // The pointer works in screen points while the expectations are in world units. Going through
    // the camera keeps a drag of 4 units true whatever the window size.
    Vec3 s = cam->GetComponent<Camera>()->WorldToScreenPoint({w.x, w.y, 0});
    return Vec2{s.x, s.y};
  };
  h.PointerDown(screen({0, 0}));
  h.step();
  EXPECT_TRUE(guide->isDown);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_FALSE(guide->canFire) << "not moved yet";
  h.PointerMove(screen({0, 4}));
  h.step();
  EXPECT_NEAR(guide->distance, 4, 1e-3);
  EXPECT_NEAR(guide->speed, 20, 1e-2);
  EXPECT_TRUE(guide->canFire);
  const Vec2 dir = MyTrajectory::GetDirection(45, 20);
  for (int i = 0; i < 6; ++i) {
    // The dots stand a tenth of a second apart along the flight, the first one on the muzzle
    // itself.
    const float t = i / 10.0f;
    Vec3 p = guide->trajectoryList[i]->transform()->position();
    EXPECT_NEAR(p.x, 1 + dir.x * t, 1e-3) << i;
    // The factor 10 is half of the gravity of 20 set above. With dir about (14.14, 14.14), dot 5
    // has t = 0.5 and lies at x = 1 + 7.07 = 8.07 and y = 2 + 7.07 - 2.5 = 6.57.
    EXPECT_NEAR(p.y, 2 + dir.y * t - 10 * t * t, 1e-3) << i;
  }
  h.PointerUp(screen({0, 4}));
  h.step();
  EXPECT_FALSE(guide->isDown);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(guide->canFire);
  // Letting go also clears the drag point, so the next press does not start from where this one
  // ended.
  EXPECT_EQ(guide->curPos, (Vec2{0, 0}));
}

TEST(ArcherControllerTest, WalksOnTheArrowKeysAndPosesOnV) {
  testkit::Harness h;
  GameObject* go = GameObject::Create("Walker");
  auto* ani = go->AddComponent<Animator>();
  ani->SetController(RoamerController());
  auto* walker = go->AddComponent<ArcherController>();
  h.step();
  EXPECT_EQ(walker->animator.get(), ani);
  h.Key(KeyCode::RightArrow, true);
  h.step(4);
  // The walker moves half a unit per step: 4 steps to the right reach 2, then 2 steps to the left
  // come back to 1.
  EXPECT_NEAR(go->transform()->position().x, 2, 1e-4);
  EXPECT_EQ(ani->GetInteger("state"), 3);
  EXPECT_GT(go->transform()->localScale().x, 0);
  h.Key(KeyCode::RightArrow, false);
  h.Key(KeyCode::A, true);
  h.step(2);
  EXPECT_NEAR(go->transform()->position().x, 1, 1e-4);
  EXPECT_LT(go->transform()->localScale().x, 0) << "turned to walk left";
  h.Key(KeyCode::V, true);
  h.step();
  // A is still held during this step. The pose takes over the animation state only; the walking
  // goes on underneath.
  EXPECT_EQ(ani->GetInteger("state"), 1) << "v wins over walking";
  h.Key(KeyCode::A, false);
  h.Key(KeyCode::V, false);
  h.step();
  EXPECT_EQ(ani->GetInteger("state"), 0);
  // Three steps with A held, one of them posing, take 2 down to 0.5. The step after both keys are
  // released adds nothing.
  EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-4);
}

TEST(CannonDemoTest, TheScreenButtonsPickTheBallAndResetAsksForTheDemoScene) {
  testkit::Harness h;
  GameObject* cannon = GameObject::Create("Cannon");
  auto* controller = cannon->AddComponent<CannonController>();
  // Each factory gives its ball a distinct name, which is how the test tells which one is loaded.
  controller->motor.cannonBall.normalBall = [] { return GameObject::Create("NormalBall"); };
  controller->motor.cannonBall.exploBall = [] { return GameObject::Create("ExploBall"); };
  auto* demo = GameObject::Create("GameManager")->AddComponent<GameManager>();
  h.step();
  EXPECT_EQ(demo->controller, controller);
  EXPECT_EQ(demo->screenSize, (Vec2{1280, 720}));
  // Calls the loaded factory, so each use creates another ball in the world. With no factory
  // loaded it gives an empty name and not a crash.
  auto fired = [&] { return controller->projectile ? controller->projectile()->name : std::string(); };
  EXPECT_EQ(fired(), "NormalBall");

  // The buttons, by their places from the screen's top-left corner: Reset at (10, 10) 120 x 80,
  // NormalBall at (10, 630) and ExploBall at (100, 630), both 80 x 80.
  auto tap = [&](float x, float y) {
    // The button places are measured from the top but the pointer from the bottom, hence the flip
    // on a screen 720 high: a tap at 670 from the top lands at 50 from the bottom.
    h.Tap({x, 720 - y});
    h.step();
  };
  // Taps go to button centres: ExploBall spans 100 to 180 across and 630 to 710 down, so its
  // centre is (140, 670).
  tap(140, 670);
  EXPECT_EQ(fired(), "ExploBall");
  tap(50, 670);
  EXPECT_EQ(fired(), "NormalBall");
  tap(70, 50);
  EXPECT_TRUE(h.log().Contains("Scene 'Demo' couldn't be loaded")) << "the game has no demo scene";
  EXPECT_EQ(demo->resetButton->gameObject()->name, "Reset");
}

// A ball that falls on a static ground, with one body close to it and one far off. The harness is
// the first member, so the world exists before the constructor fills it and goes last.
struct BlastWorld {
  testkit::Harness h;
  GameObject* ball;
  Explosion* blast;
  Rigidbody2D* nearBody;
  Rigidbody2D* farBody;
  int effects = 0;
  BlastWorld() {
    GameObject* ground = GameObject::Create("Ground");
    // The ground is 1 high, so its top lies at -0.5. The ball's lowest point starts at 0.5 and has
    // one unit to fall before the first touch.
    ground->transform()->SetPosition({0, -1, 0});
    auto* gb = ground->AddComponent<Rigidbody2D>();
    gb->SetBodyType(RigidbodyType2D::Static);
    ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 1, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    blast = ball->AddComponent<Explosion>();
    // The factory captures this to count its calls, so a BlastWorld must stay where it was built
    // and not be copied or moved.
    blast->explo = [this] {
      ++effects;
      return GameObject::Create("Blast");
    };
    nearBody = Body("Near", {5, 0.5f});
    farBody = Body("Far", {15, 0.5f});
  }
  Rigidbody2D* Body(const char* name, Vec2 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    // Without gravity these bodies hang still, and the blast alone can give them a velocity.
    rb->SetGravityScale(0);
    go->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return rb;
  }
};

TEST(ExplosionTest, TwoSecondsAfterItLandsItPushesWhatIsNearAndGoes) {
  BlastWorld w;
  // A handle turns false once its object is destroyed, where the raw pointer w.ball would be left
  // dangling.
  Handle<GameObject> ball = w.ball;
  w.h.seconds(1.5);
  EXPECT_TRUE(ball) << "it waits two seconds after the first touch";
  // The fall of one unit takes about 0.45 seconds, so the blast is due near 2.45. The ball is
  // still there at 1.5 and gone by 3.
  w.h.seconds(1.5);
  EXPECT_FALSE(ball);
  EXPECT_EQ(w.effects, 1) << "one blast however often it bounced";
  GameObject* fx = GameObject::Find("Blast");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->transform()->position().z, 1, 1e-4);
  EXPECT_GT(w.nearBody->velocity().x, 0) << "pushed away from the blast";
  EXPECT_EQ(w.farBody->velocity(), (Vec2{0, 0})) << "beyond the radius";
}

TEST(ExplosionTest, TheForceFallsOffToTheRadius) {
  const Vec2 f = Explosion::ExplosionForce({0, 0}, {5, 0}, 300, 10);
  // The force falls in a straight line from 300 at the centre to 0 at the radius: 300 x (1 - 5/10)
  // = 150 here, and 300 x (1 - 2.5/10) = 225 downwards below.
  EXPECT_FLOAT_EQ(f.x, 150);
  EXPECT_FLOAT_EQ(f.y, 0);
  const Vec2 g = Explosion::ExplosionForce({0, 0}, {0, -2.5f}, 300, 10);
  EXPECT_FLOAT_EQ(g.y, -225);
  // At distance 11 the straight line would turn negative and pull the body inwards, so beyond the
  // radius the force is cut to zero.
  EXPECT_EQ(Explosion::ExplosionForce({0, 0}, {11, 0}, 300, 10), (Vec2{0, 0}));
  EXPECT_EQ(Explosion::ExplosionForce({1, 1}, {1, 1}, 300, 10), (Vec2{0, 0})) << "no direction at the centre";
}

TEST(BigbangPoolerTest, GrowsWhenAllowedAndOtherwiseHasNothingToGive) {
  testkit::Harness h;
  GameObject* parent = GameObject::Create("Pool");
  auto* pool = GameObject::Create("Pooler")->AddComponent<BigbangPooler>();
  EXPECT_EQ(BigbangPooler::current, pool);
  pool->pooledObject = [] { return GameObject::Create("Spark"); };
  pool->pooledTrnasform = parent;
  // The pool is filled in the first step, so the factory, the parent and the amount have to be set
  // before it.
  pool->pooledAmount = 2;
  h.step();
  ASSERT_EQ(pool->pooledObjects.size(), 2u);
  EXPECT_EQ(parent->transform()->childCount(), 2);
  GameObject* a = pool->GetPooledObject();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->activeSelf()) << "copies wait inactive";
  // Handing out a copy does not activate it; the caller does. Until then it still counts as free,
  // and the next call would give the same one.
  a->SetActive(true);
  GameObject* b = pool->GetPooledObject();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  b->SetActive(true);
  GameObject* c = pool->GetPooledObject();
  ASSERT_NE(c, nullptr) << "grown";
  EXPECT_EQ(pool->pooledObjects.size(), 3u);
  c->SetActive(true);
  // With both older copies and the grown one in use and growing turned off, the caller gets a null
  // pointer and must be ready for it.
  pool->willGrow = false;
  EXPECT_EQ(pool->GetPooledObject(), nullptr);
  EXPECT_EQ(pool->pooledObjects.size(), 3u);
  b->SetActive(false);
  EXPECT_EQ(pool->GetPooledObject(), b) << "a copy back in the pool is handed out again";
}

TEST(FallDownToCamTest, AppearsTwentyTimesItsSizeAndShrinksBackOnce) {
  testkit::Harness h;
  GameObject* target = GameObject::Create("Star");
  target->transform()->SetLocalScale({2, 2, 1});
  GameObject* go = GameObject::Create("Fall");
  go->SetActive(false);
  auto* fall = go->AddComponent<FallDownToCam>();
  // The target's own scale is read on activation as the size to return to, so the target must be
  // set while the object is inactive.
  fall->targetObjTrans = target;
  fall->falldownSpd = 0.5f;
  go->SetActive(true);
  EXPECT_EQ(fall->startScale, (Vec3{2, 2, 1}));
  EXPECT_FLOAT_EQ(target->transform()->localScale().x, 40) << "one fall, not two on the first show";
  h.step();
  EXPECT_FLOAT_EQ(target->transform()->localScale().x, 20);
  // The next halving after 2.5 would give 1.25, below the starting 2, so the fall ends there at
  // exactly 2.
  h.step(4);  // 10, 5, 2.5 and then back to its size
  EXPECT_FLOAT_EQ(target->transform()->localScale().x, 2);
  EXPECT_FLOAT_EQ(target->transform()->localScale().y, 2);

  go->SetActive(false);
  go->SetActive(true);
  // Starts from the remembered scale, 20 x 2, and not from whatever scale the target has at that
  // moment.
  EXPECT_FLOAT_EQ(target->transform()->localScale().x, 40) << "every show falls again";
  // Multiplying by 1 would keep the scale at 40 for good, so the fall is skipped and a message
  // logged.
  fall->falldownSpd = 1;
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_FLOAT_EQ(target->transform()->localScale().x, 2) << "a factor that never shrinks shows it at its size";
  EXPECT_TRUE(h.log().Contains("never shrinks"));
}

TEST(SkillRecordsTest, TheCooldownSweepFillsOverItsTimeAndEffectDataStartsAsDescribed) {
  EffectData e;
  EXPECT_TRUE(e.m_bFoldoutOpen);
  EXPECT_TRUE(e.m_bTransformFoldout);
  EXPECT_TRUE(e.m_bSortingFoldout);
  EXPECT_EQ(e.m_goPos, (Vec3{0, 0, 0}));
  EXPECT_EQ(e.m_goRotation, (Vec3{0, 0, 0}));
  EXPECT_EQ(e.m_goScale, (Vec3{1, 1, 1}));

  testkit::Harness h;
  GameObject* owner = GameObject::Create("Fighter");
  auto* fighter = owner->AddComponent<Character>();
  auto* img = GameObject::Create("Filter")->AddComponent<Image>();
  // A value other than 0, so that the reset by Initialize can be seen.
  img->SetFillAmount(0.7f);
  SkillManager& skill = fighter->Skill;
  skill.Initialize();  // no filter yet: nothing
  skill.Skillcooltime_filter = img;
  skill.Initialize();
  EXPECT_EQ(img->fillAmount(), 0);
  skill.SkillCooltimecause = true;
  // SkillManager has no coroutines of its own here, so the fighter runs this one. It executes up
  // to its first wait at once, which is why the flag is already false on the next line.
  fighter->StartCoroutine(skill.Skilltime(0.5f));
  EXPECT_FALSE(skill.SkillCooltimecause);
  // 15 steps are 0.25 of the 0.5 seconds, so the filter is half full.
  h.step(15);
  EXPECT_NEAR(img->fillAmount(), 0.5f, 0.05f);
  EXPECT_FALSE(skill.SkillCooltimecause);
  // 31 steps in all make about 0.517 seconds, one step past the end, so rounding of the frame
  // times cannot leave the sweep just short.
  h.step(16);
  EXPECT_TRUE(skill.SkillCooltimecause);
  EXPECT_EQ(img->fillAmount(), 1);
}

}  // namespace

namespace {

TEST(CannonDemoTest, Screenshot) {
  testkit::Harness h;
  game_test::Shots shots(h.world(), "prototypes");
  ASSERT_TRUE(shots.ok());
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  // No ball factories are set: this test takes a picture of the buttons and taps none of them.
  GameObject::Create("Cannon")->AddComponent<CannonController>();
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  h.step(3);
  shots.Take("cannon_demo", {"CannonDemoButtons"});
}

}  // namespace
