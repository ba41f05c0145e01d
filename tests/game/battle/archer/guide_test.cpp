// The dotted guide against the flight: with the battlefield's physics step, gravity, arrow mass and
// guide constants, an arrow passes through the guide's dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/archer/cannon_controller.hpp"
#include "game/battle/archer/field_fixture.hpp"
#include "game/scenes/templates/plain_target.hpp"

namespace {

using namespace field_test;

struct GuideCase {
  const char* name;
  Vec2 drag;  // press point minus finger point (aim-frame units)
};

void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

class GuideVsFlight : public testing::TestWithParam<GuideCase> {};

TEST_P(GuideVsFlight, TheArrowPassesThroughTheDots) {
  Field f;
  for (PlainTarget* t : f.b.targets) t->gameObject()->SetActive(false);  // every shot lands on the ground
  CannonController* guide = f.b.guide;
  const Vec2 press{-10, -3};
  const Vec2 finger = press - GetParam().drag;
  // What the aim panel does: the press, then a drag with the guide.
  f.bow->WhenMouseDown(press);
  guide->OnDown();
  f.bow->WhenMouse(finger);
  guide->startPos = press;
  guide->curPos = finger;
  f.h.step();

  std::vector<Vec2> dots;
  for (int i = 0; i < kGuideDots; ++i) dots.push_back(guide->DotPosition(i));
  int shown = 0;
  for (const auto& d : guide->motor.trajectoryList) shown += d->activeSelf() ? 1 : 0;
  EXPECT_GT(shown, 2) << "the guide shows the rise of the flight";

  auto* probe = engine::GameObject::Create("Probe")->AddComponent<FlightProbe>();
  probe->arrow = f.bow->arrow;
  f.bow->WhenMouseUp();
  guide->OnUp();
  f.h.seconds(3);

  ASSERT_GT(probe->samples.size(), 5u);
  ArrowStat* stat = probe->arrow->GetComponent<ArrowStat>();
  ASSERT_TRUE(stat->stopped()) << "it lands";
  int compared = 0;
  float worst = 0;
  for (int i = 0; i < kGuideDots; ++i) {
    const size_t k = static_cast<size_t>(i) * 5;  // 0.1 s is five steps of 0.02 s
    if (k + 1 >= probe->samples.size()) break;    // the last sample is where it stuck
    const float t = static_cast<float>(i) / 10;
    // The step integrates gravity a little ahead: 0.5 x |g| x step x t below the exact curve.
    const float tolerance = 0.5f * std::fabs(kBattleGravity.y) * kBattlePhysicsStep * t + 0.02f;
    EXPECT_NEAR(probe->samples[k].x, dots[static_cast<size_t>(i)].x, 0.02f) << "dot " << i;
    EXPECT_NEAR(probe->samples[k].y, dots[static_cast<size_t>(i)].y, tolerance) << "dot " << i;
    worst = std::max(worst, std::fabs(probe->samples[k].y - dots[static_cast<size_t>(i)].y));
    ++compared;
  }
  EXPECT_GE(compared, 3);
  RecordProperty("worst_height_error", std::to_string(worst));
  RecordProperty("compared_dots", compared);
}

INSTANTIATE_TEST_SUITE_P(Table, GuideVsFlight,
                         testing::Values(GuideCase{"full_draw_45", {4.5f, 4.5f}}, GuideCase{"full_draw_flat", {7, 1}},
                                         GuideCase{"half_draw_high", {1.5f, 2.5f}}, GuideCase{"steep", {0.5f, 5}}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
