// The battlefield played through the aim panel with the mouse: a drag aims and shows the guide, the
// release shoots, the arrow flies through the guide's dots and lands where the guide's curve meets
// the ground, and a shot aimed with the guide at a target's board is a killshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/window.hpp"
#include "game/battle/archer/bow_pan.hpp"
#include "game/battle/archer/cannon_controller.hpp"
#include "game/battle/archer/field_fixture.hpp"
#include "game/scenes/templates/plain_target.hpp"
#include "support/screen_check.hpp"

namespace {

using namespace field_test;

constexpr float kPixelsPerUnit = 36;  // 720 pixels over the camera's 20 units

// The guide's curve: launch from the muzzle under the battlefield's gravity.
struct Curve {
  Vec2 muzzle, launch;
  Vec2 At(float t) const { return {muzzle.x + launch.x * t, muzzle.y + launch.y * t + 0.5f * kBattleGravity.y * t * t}; }
  // When the curve comes down to height y.
  float TimeAtHeight(float y) const {
    const float a = 0.5f * kBattleGravity.y, b = launch.y, c = muzzle.y - y;
    return (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
  }
};

// A mouse drag on the aim panel from `press` (screen pixels) by `drag` pixels, guide snapshot taken
// at the last move, then the release.
struct Shot {
  Curve curve;
  int shownDots = 0;
  FlightProbe* probe = nullptr;
};

Shot DragAndRelease(Field& f, Vec2 press, Vec2 drag) {
  Shot s;
  f.h.PointerDown(press);
  f.h.step();
  for (int i = 1; i <= 8; ++i) {
    f.h.PointerMove(press + drag * (static_cast<float>(i) / 8));
    f.h.step();
  }
  CannonController* guide = f.b.guide;
  s.curve = {guide->muzzle->transform()->position(), guide->LaunchVelocity()};
  for (const auto& d : guide->motor.trajectoryList) s.shownDots += d->activeSelf() ? 1 : 0;
  s.probe = engine::GameObject::Create("Probe")->AddComponent<FlightProbe>();
  s.probe->arrow = f.bow->arrow;
  f.h.PointerUp(press + drag);
  f.h.step();
  return s;
}

TEST(BattleBowScenario, TheArrowLandsWhereTheGuideSaid) {
  Field f;
  for (PlainTarget* t : f.b.targets) t->gameObject()->SetActive(false);
  // Down and left by 150 and 130 pixels: a pull up and to the right at about 41 degrees.
  Shot s = DragAndRelease(f, {700, 420}, {-150, -130});
  EXPECT_GE(s.shownDots, 3) << "the guide was shown while aiming";
  EXPECT_FALSE(f.b.guide->motor.trajectory.trajectoryRoot->activeSelf()) << "and hidden at the release";
  ASSERT_TRUE(f.h.stepUntil([&] { return s.probe->arrow->GetComponent<ArrowStat>()->stopped(); }, 300));

  // In flight: through every dot (the physics step puts it 0.5 |g| dt t below the exact curve).
  const auto& samples = s.probe->samples;
  for (size_t k = 0; k + 1 < samples.size(); k += 5) {
    const float t = static_cast<float>(k) * kBattlePhysicsStep;
    const Vec2 dot = s.curve.At(t);
    EXPECT_NEAR(samples[k].x, dot.x, 0.02f) << "t = " << t;
    EXPECT_NEAR(samples[k].y, dot.y, 0.5f * std::fabs(kBattleGravity.y) * kBattlePhysicsStep * t + 0.02f) << "t = " << t;
  }
  // On the ground: where the curve meets it, within a third of the arrow's length.
  const Vec3 stuck = s.probe->arrow->transform()->position();
  const Vec2 landing = s.curve.At(s.curve.TimeAtHeight(kGroundY));
  EXPECT_NEAR(stuck.x, landing.x, 0.6f);
  EXPECT_NEAR(stuck.y, kGroundY, 0.6f);
  EXPECT_EQ(f.bow->KillshotCountFactor, 0) << "a shot into the ground is no killshot";
}

TEST(BattleBowScenario, AShotAimedWithTheGuideAtABoardIsAKillshot) {
  Field f;
  PlainTarget* target = f.b.targets[1];  // the raised one
  engine::Collider2D* head = target->transform()->Find("HeadCol")->gameObject()->GetComponent<engine::Collider2D>();
  const Vec2 board = head->transform()->position();

  // Pick a body angle, then the draw whose guide passes through the board's centre.
  const float theta = 38 * engine::kDeg2Rad;
  const Vec2 shoulder = f.bow->BodyRotation->transform()->position();
  const Vec2 muzzle = shoulder + Vec2{std::cos(theta), std::sin(theta)} * kBowOffset.x;
  const float dx = board.x - muzzle.x, dy = board.y - muzzle.y;
  const float g = std::fabs(kBattleGravity.y);
  const float speed = std::sqrt(g * dx * dx / (2 * std::cos(theta) * std::cos(theta) * (dx * std::tan(theta) - dy)));
  const float power = speed / kShotSpeedPerPower;
  ASSERT_LT(power, 90.0f);
  const float dragUnits = power / (kDragPowerScaler * 2);  // sensitivity 1 doubles the draw
  const Vec2 drag = Vec2{-std::cos(theta), -std::sin(theta)} * (dragUnits * kPixelsPerUnit);

  Shot s = DragAndRelease(f, {800, 450}, drag);
  const Vec2 aimed = s.curve.At((board.x - s.curve.muzzle.x) / s.curve.launch.x);
  EXPECT_NEAR(aimed.y, board.y, 0.1f) << "the guide points at the board";
  ASSERT_TRUE(f.h.stepUntil([&] { return s.probe->arrow->GetComponent<ArrowStat>()->stopped(); }, 300));

  EXPECT_EQ(s.probe->arrow->transform()->parent(), head->transform()) << "it sticks in the board";
  EXPECT_EQ(f.bow->KillshotCountFactor, 1);
  EXPECT_EQ(f.bow->KillshotCountText->text, "1 KILLSHOT");
  EXPECT_LT(target->Stat.Hp_cur, PlainTarget::kHp);
}

// A picture of the battlefield in the middle of an aim.
TEST(BattleBowScenario, Screenshot) {
  Field f;
  game_test::Shots shots(f.h.world(), "battle_bow");
  ASSERT_TRUE(shots.ok());
  f.bow->Killshot_Success();
  f.bow->Killshot_Success();
  f.h.PointerDown({400, 300});
  f.h.step();
  for (int i = 1; i <= 10; ++i) {
    f.h.PointerMove({400.f - 14 * i, 300.f - 10 * i});
    f.h.step();
  }
  shots.Take("picture");
}

}  // namespace
