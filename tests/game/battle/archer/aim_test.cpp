// Aiming: a drag becomes a body angle and a draw power; the release shoots, tap-shoots or drops;
// one pointer aims at a time; and an aim does not drift while the camera moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/random.hpp"
#include "game/battle/archer/bow_pan.hpp"
#include "game/battle/archer/field_fixture.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {

using namespace field_test;

float BodyAngle(const Field& f) { return f.bow->BodyRotation->transform()->rotation(); }

// The aim is stored as press minus finger, so a pull to the lower left is positive in both axes
// and aims up and to the right.
struct AimCase {
  const char* name;
  Vec2 aim;    // press point minus finger point (aim-frame units)
  bool pull;
  // The clamp on angleZ limits the body to -85 + 45 = -40 up to 45 + 45 = 90. Backward pulls
  // therefore land on one of those two ends, depending on whether they lean above or below the
  // horizontal.
  float body;  // degrees
  // One unit of aim is worth 7.5 x 2 = 15 power, so {3, 3} with length 4.243 gives 63.6, while {6,
  // 0} reaches the cap of 90 exactly.
  float power;
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class AimTable : public testing::TestWithParam<AimCase> {};

// Drives prepareArrow and DragPower directly, without a press or a release, so the press point has
// to be set by hand first.
TEST_P(AimTable, DragGivesBodyAngleAndPower) {
  const AimCase& c = GetParam();
  Field f;
  auto* um = engine::GameObject::Create("UsefulManager")->AddComponent<UsefulManager>();
  // Push mirrors the drag: {-3, -3} with this flag off must give the same 45 degrees as {3, 3}
  // with it on.
  um->AimDirection_PULL = c.pull;
  f.bow->mousePos_init = {0, 0};
  // The press point is the origin, so a finger at -aim makes press minus finger equal to the aim
  // in the table.
  f.bow->prepareArrow(-c.aim);
  f.bow->DragPower();
  EXPECT_NEAR(BodyAngle(f), c.body, 1e-3);
  EXPECT_NEAR(f.bow->dragPower, c.power, 1e-3);
}

// Power = |aim| x 7.5 x (sensitivity 1 + 1), at most 90; the body points 45 degrees above angleZ,
// which is clamped to [-85, 45].
INSTANTIATE_TEST_SUITE_P(
    Table, AimTable,
    testing::Values(AimCase{"pull_up_right", {3, 3}, true, 45, 15 * 4.2426407f},
                    AimCase{"pull_flat_full_draw", {6, 0}, true, 0, 90},
                    AimCase{"power_capped", {10, 0}, true, 0, 90},
                    AimCase{"straight_up", {0, 2}, true, 90, 30},
                    AimCase{"backward_above_snaps_up", {-1, 0.1f}, true, 90, 15 * 1.0049876f},
                    AimCase{"backward_below_snaps_down", {-1, -0.1f}, true, -40, 15 * 1.0049876f},
                    AimCase{"too_short_aims_at_5", {0.005f, 0}, true, 5, 0.075f},
                    AimCase{"push_reverses", {-3, -3}, false, 45, 15 * 4.2426407f},
                    AimCase{"push_down_right_snaps_down", {3, 3}, false, -40, 15 * 4.2426407f}),
    [](const auto& i) { return std::string(i.param.name); });

struct ReleaseCase {
  const char* name;
  Vec2 aim;
  // 18 frames are 0.3 s and 6 frames are 0.1 s. The same weak drag of 0.5 is a tap after the short
  // hold and is dropped after the long one.
  int heldFrames;  // at 60 fps
  bool fever;
  bool flies;
  // A tap does not use the power of its drag: 0.5 x 15 would be 7.5, yet a tap gives 45 to 50, and
  // in fever 100 to 110, above the cap of a drawn shot.
  int powerMin, powerEnd;  // the shot's power lies in [min, end)
  float body;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseTable : public testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseTable, ShotTapShotOrNothing) {
  const ReleaseCase& c = GetParam();
  Field f;
  f.bow->FeverTime = c.fever;
  f.bow->WhenMouseDown({0, 0});
  f.h.step(c.heldFrames);
  f.bow->WhenMouse(-c.aim);
  f.bow->WhenMouse(-c.aim);
  // Counted after the drag, so a difference can come only from the release.
  const size_t before = f.LiveArrows().size();
  f.bow->WhenMouseUp();
  EXPECT_EQ(f.LiveArrows().size(), before + (c.flies ? 1 : 0));
  // For a drop the power and body columns are placeholders and are not compared.
  if (!c.flies) return;
  EXPECT_GE(f.bow->dragPower, c.powerMin);
  EXPECT_LT(f.bow->dragPower, c.powerEnd);
  EXPECT_NEAR(BodyAngle(f), c.body, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseTable,
    testing::Values(ReleaseCase{"drawn_shot", {3, 3}, 18, false, true, 63, 64, 45},
                    ReleaseCase{"quick_flick_is_a_tap", {0.5f, 0}, 6, false, true, 45, 50, 25},
                    ReleaseCase{"fever_tap", {0.5f, 0}, 6, true, true, 100, 110, 15},
                    ReleaseCase{"slow_weak_release_drops", {0.5f, 0}, 18, false, false, 0, 0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(BowRelease, EmptyGaugeBlinksTheWarningAndShootsNothing) {
  Field f;
  // Written straight into the count, which the bow derives from its gauge again as frames run, so
  // the shot has to follow at once.
  f.bow->arrowCount = 0;
  const size_t before = f.LiveArrows().size();
  f.Shoot({3, 3});
  EXPECT_EQ(f.LiveArrows().size(), before);
  EXPECT_TRUE(f.bow->WarningText->gameObject()->activeSelf());
  EXPECT_TRUE(f.bow->nocked()) << "the arrow stays on the bow";
  f.h.seconds(0.5);
  EXPECT_FALSE(f.bow->WarningText->gameObject()->activeSelf());
}

TEST(BowRelease, APressInBattleIsDroppedWhenTheWaveEndsButAPressDuringTheWalkShoots) {
  Field f;
  f.bow->WhenMouseDown({0, 0});
  // The state changes between the press and the first drag, so the drag itself must notice that
  // its press belongs to a battle that is over.
  f.b.battle->state = BattleState::Move;
  f.bow->WhenMouse({-3, -3});
  EXPECT_FALSE(f.bow->arrowPrepared);
  const size_t before = f.LiveArrows().size();
  f.bow->WhenMouseUp();
  EXPECT_EQ(f.LiveArrows().size(), before);

  // The state is still Move here; only the moment of the press differs from the dropped one above.
  f.Shoot({3, 3});  // pressed while walking
  EXPECT_EQ(f.LiveArrows().size(), before + 1);
}

// ---- through the aim panel

TEST(BowPanPointers, ASecondFingerNeitherStealsTheAimNorFires) {
  Field f;
  auto& in = f.h.world().input();
  // Queued touches take effect at the next step, so each group below describes one frame of both
  // fingers.
  in.QueueTouch(0, {300, 300}, engine::TouchPhase::Began);
  f.h.step();
  in.QueueTouch(0, {200, 200}, engine::TouchPhase::Moved);
  in.QueueTouch(1, {900, 500}, engine::TouchPhase::Began);
  f.h.step();
  const Vec2 aim = f.bow->mousePos;
  // The screen has 36 pixels to a unit: moving from 300 to 200 is 100 pixels, or about 2.78 units
  // of aim.
  EXPECT_NEAR(aim.x, 100.0f / 36, 1e-3);
  EXPECT_NEAR(aim.y, 100.0f / 36, 1e-3);
  EXPECT_EQ(BowPan::instance->activePointer(), 0);

  // The aiming finger is reported as resting in each frame, so it stays down while the second one
  // drags and lifts.
  in.QueueTouch(0, {200, 200}, engine::TouchPhase::Stationary);
  in.QueueTouch(1, {1000, 600}, engine::TouchPhase::Moved);
  f.h.step();
  in.QueueTouch(0, {200, 200}, engine::TouchPhase::Stationary);
  in.QueueTouch(1, {1000, 600}, engine::TouchPhase::Ended);
  const size_t before = f.LiveArrows().size();
  f.h.step();
  EXPECT_EQ(f.LiveArrows().size(), before) << "the second finger's release fires nothing";
  EXPECT_EQ(f.bow->mousePos, aim) << "nor does its drag move the aim";
  EXPECT_TRUE(f.bow->arrowPrepared);

  in.QueueTouch(0, {200, 200}, engine::TouchPhase::Ended);
  f.h.step();
  EXPECT_EQ(f.LiveArrows().size(), before + 1) << "the aiming finger's release shoots";
}

TEST(BowPanPointers, TheAimDoesNotDriftWhileTheCameraMoves) {
  Field f;
  f.h.PointerDown({300, 300});
  f.h.step();
  // The camera follows the walking archer between the press and the drag.
  f.camera->transform()->Translate({7.5f, 0, 0});
  // The camera moved 7.5 units, or 270 pixels. If the press were kept as a world position, the x
  // aim would come out as 2.78 - 7.5 = -4.72 instead of 2.78.
  f.h.PointerMove({200, 250});
  f.h.step();
  EXPECT_NEAR(f.bow->mousePos.x, 100.0f / 36, 1e-3);
  EXPECT_NEAR(f.bow->mousePos.y, 50.0f / 36, 1e-3);
  // The markers stay where the finger is on the screen.
  const Vec3 cam = f.camera->transform()->position();
  const Vec3 finger = f.bow->Joystick_R_end->transform()->position();
  // The marker lives in the world, so the camera position is subtracted first. The screen centre
  // is (640, 360), which puts the finger at -12.2 and -3.1 units from it.
  EXPECT_NEAR(finger.x - cam.x, (200 - 640) / 36.0f, 1e-3);
  EXPECT_NEAR(finger.y - cam.y, (250 - 360) / 36.0f, 1e-3);
}

}  // namespace
