// The make button, the automatic maker, the ghost roll and the lobby archer's bar and shot.
#include <cmath>

#include "engine/anim/animator.hpp"
#include "game/collections/production/production_fixture.hpp"
#include "game/foundation/useful_manager.hpp"

using namespace production_test;

namespace {
// Drives the lobby's production by frame counts: the tests boot a small board, step the harness or
// tap a button, and read the bars, charges and board levels. The make button and the automatic
// maker add arrows to the same board and are held to its capacity, the second argument of Boot.
// Exact frame numbers matter, since a bar that starts a frame early or late shifts the arrow it
// lays. The archer tests set its bar and shot count directly and so need no long wait.
class MakersTest : public ProductionTest {
 public:
  ArrowMake& maker() { return *lobby.maker; }
};
}  // namespace

TEST_F(MakersTest, MakeButtonChargesAfter201StepsStopsWhenFullAndRestartsOnAPress) {
  Boot({1});
  maker().Arrow_MaxCount = 1;  // one charge fills the button
  ASSERT_FLOAT_EQ(maker().Make_cur, 0.1f) << "the first step runs at start";
  // Starts at 1 because the step that ran at start has already put 0.1 into the bar.
  int steps = 1;
  float last = maker().Make_cur;
  ASSERT_TRUE(h.stepUntil(
      [&] {
        // Only frames on which the bar moved are counted, so the fill need not advance every
        // frame; the second condition keeps the completing step in the count.
        if (maker().Make_cur != last || maker().Arrow_CurCount > 0) ++steps;
        last = maker().Make_cur;
        return maker().Arrow_CurCount == 1;
      },
      60 * 25));
  EXPECT_EQ(steps, 201);
  EXPECT_EQ(maker().ArrowCountText->text, "1 / 1");
  EXPECT_EQ(maker().Make_cur, 0);
  h.seconds(2);
  EXPECT_EQ(maker().Make_cur, 0) << "a full button stops filling";

  h.Tap(ScreenOf(lobby.makeButton));
  EXPECT_EQ(maker().Arrow_CurCount, 0);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 1}));
  EXPECT_EQ(record().MainArrowNumber.size(), 2u) << "the board is in the record";
  h.seconds(0.5);
  EXPECT_GT(maker().Make_cur, 0) << "the press restarts the fill";
}

TEST_F(MakersTest, MakeButtonGainsNothingBeforeTheLobbyTutorialAndRefusesAFullBoard) {
  Boot({1, 1}, 2);
  record().Tutorial_State = 1;
  // The boot may already have put something in the bar, before the tutorial state was set.
  maker().Make_cur = 0;
  h.seconds(3);
  EXPECT_EQ(maker().Make_cur, 0);

  h.Tap(ScreenOf(lobby.makeButton));  // no charge
  EXPECT_TRUE(Notices::PendingPopups().empty());
  maker().Arrow_CurCount = 2;
  h.Tap(ScreenOf(lobby.makeButton));  // a full board
  EXPECT_EQ(maker().Arrow_CurCount, 2) << "no charge spent";
  EXPECT_EQ(Notices::PendingPopups().size(), 1u);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 1}));
}

TEST_F(MakersTest, AutomaticMakerLaysAnArrowOnFrame386AndSkipsAFullBoardSilently) {
  Boot({1}, 3);
  mng().AutomakeOnOff_Btn();  // the first frame of the bar runs at once
  // The press was frame 1, so 384 more reach frame 385, one short of the arrow. The next step is
  // frame 386, and the following arrow takes a full 386 frames again.
  h.step(384);
  EXPECT_EQ(BoardLevels(), std::vector<int>{1});
  h.step();
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 1}));
  h.step(386);
  EXPECT_EQ(BoardLevels(), (std::vector<int>{1, 1, 1}));
  h.step(386 * 2);
  EXPECT_EQ(BoardLevels().size(), 3u);
  EXPECT_TRUE(Notices::PendingPopups().empty()) << "the automatic maker shows no notice";
  EXPECT_LT(mng().Automake_cur, mng().Automake_max) << "the bar keeps cycling";
  EXPECT_EQ(mng().AutomakeOnOff_Text->text, "ON");

  Reload();
  EXPECT_FALSE(mng().AutomakeOnOff) << "the switch is not saved";
  EXPECT_EQ(mng().AutomakeOnOff_Text->text, "OFF");
  h.step(400);
  EXPECT_EQ(BoardLevels().size(), 3u);
}

TEST_F(MakersTest, GhostLevelRollAtItsEdges) {
  Boot({1});
  // Chances 0.5 (level 5), 2 (4), 8 (3), 20 (2): bounds 0.5, 2.5, 10.5, 30.5.
  const std::vector<std::pair<float, int>> rolls{{0, 5},      {0.49f, 5}, {0.5f, 4},   {2.49f, 4}, {2.5f, 3},
                                                 {10.49f, 3}, {10.5f, 2}, {30.49f, 2}, {30.5f, 1}, {100, 1}};
  // A roll on a bound belongs to the range above it: 0.49 gives level 5 but 0.5 gives 4, and from
  // 30.5 up the level is 1.
  for (auto [r, level] : rolls) EXPECT_EQ(ArrowManager::GhostCountGrade(r, db()), level) << r;
  EXPECT_FLOAT_EQ(ArrowGhost::SpeedOf(6), 1.2f);
  EXPECT_FLOAT_EQ(ArrowGhost::SpeedOf(0), 0.4f);
  EXPECT_FLOAT_EQ(ArrowGhost::SpeedOf(9), 0.4f);
  EXPECT_EQ(ArrowGhost::ColorOf(9), engine::Color::white());
  EXPECT_EQ(ArrowGhost::ColorOf(6), UsefulManager::hexToColor(UsefulManager::color_grade_mythic));

  // A spawned ghost: its level's speed replaces the handed one, in the ghost area.
  engine::Random::SetFloatSource([](float lo, float hi) { return lo == 0 && hi == 100 ? 1.f : (lo + hi) / 2; });
  // The 0 to 100 roll is fixed at 1, between the bounds 0.5 and 2.5, hence level 4. Other draws
  // return the middle of their range, which gives the exact position and the zero velocity below.
  mng().MakeGhost();
  ASSERT_EQ(mng().GhostList.size(), 1u);
  auto* ghost = mng().GhostList[0]->GetComponent<ArrowGhost>();
  EXPECT_EQ(ghost->GhostLevel, 4);
  EXPECT_FLOAT_EQ(ghost->speed, 0.8f);
  EXPECT_EQ(ghost->transform()->localPosition(), (Vec3{4.5f, 0, 0}));
  EXPECT_EQ(ghost->rb->velocity(), (Vec2{0, 0})) << "a and b drawn at 0";
}

TEST_F(MakersTest, ArcherShotCountFollowsItsBar) {
  Boot({1});
  Player_Menu& p = *lobby.archer;
  for (float rate : {0.5f, 1.0f}) {
    SCOPED_TRACE(rate);
    p.ReloadTime = rate;
    p.Arrow_cur = 0;
    p.arrowCount = 0;
    // Shots come at 19.8, 39.6 and 60 on the bar. At rate 0.5 these are frames 40, 80 and 120, at
    // rate 1 frames 20, 40 and 60; rounding up gives the first frame past the mark.
    const int one = static_cast<int>(std::ceil(19.8f / rate)), two = static_cast<int>(std::ceil(39.6f / rate)),
              three = static_cast<int>(60 / rate);
    int frame = 0;
    auto until = [&](int f) {
      h.step(f - frame);
      frame = f;
    };
    until(one - 1);
    EXPECT_EQ(p.arrowCount, 0);
    until(one);
    EXPECT_EQ(p.arrowCount, 1);
    until(two - 1);
    EXPECT_EQ(p.arrowCount, 1);
    until(two);
    EXPECT_EQ(p.arrowCount, 2);
    until(three);
    EXPECT_EQ(p.arrowCount, 3);
    EXPECT_FLOAT_EQ(p.ArrowShotCount.fillImg->fillAmount(), 1);
    until(three + 30);
    EXPECT_FLOAT_EQ(p.Arrow_cur, 60) << "three shots ready: the bar rests";
  }
}

TEST_F(MakersTest, ArcherFirstTapSpinsAndLaterTapsFireAlongTheFrozenAim) {
  Boot({1});
  Player_Menu& p = *lobby.archer;
  p.arrowCount = 3;
  p.Arrow_cur = 60;
  p.ReloadTime = 0;  // the bar stands still: what a shot costs shows alone
  engine::Animator* ani = p.ani.get();
  h.Tap(ScreenOf(lobby.shotButton));
  EXPECT_EQ(ani->GetInteger("state"), Player_Menu::kStateShooting);
  EXPECT_EQ(p.arrowCount, 3) << "the first tap only starts the pose";
  EXPECT_FLOAT_EQ(ani->GetFloat("RotationSpeed"), db().rotationSpeed);
  h.step(40);

  h.Tap(ScreenOf(lobby.shotButton));
  EXPECT_EQ(p.arrowCount, 2);
  EXPECT_FLOAT_EQ(p.Arrow_cur, 60 - 60 * 0.33f);
  EXPECT_EQ(ani->speed, 0) << "the spin freezes";
  Arrow_Main* wisp = nullptr;
  for (auto* w : engine::FindObjectsOfType<Arrow_Main>()) wisp = w;
  ASSERT_NE(wisp, nullptr);
  // Read after the tap: with the animator stopped, the two points still stand where they stood at
  // the shot.
  const Vec3 a = p.Shotposition->position(), b = p.ShotDir->position();
  const float len = std::hypot(b.x - a.x, b.y - a.y);
  const Vec2 d{(b.x - a.x) / len, (b.y - a.y) / len};
  EXPECT_NEAR(wisp->rb->velocity().x, d.x * 60, 1e-3);
  EXPECT_NEAR(wisp->rb->velocity().y, d.y * 60, 1e-3);
  // 57.29578 turns radians into degrees; the wisp is turned back by 45 degrees, so a shot straight
  // up expects 90 - 45 = 45.
  const float expected = std::atan2(d.y, d.x) * 57.29578f - 45;
  // The remainder folds the difference into -180 to 180, so 315 and -45 count as the same angle.
  EXPECT_NEAR(std::remainder(wisp->transform()->rotation() - expected, 360.f), 0, 0.01f);
  EXPECT_NEAR(wisp->transform()->localScale().x, db().WispArrowScale, 1e-6);
  h.seconds(0.35);
  EXPECT_EQ(ani->speed, 1) << "the spin goes on 0.3 s later";
}

TEST_F(MakersTest, ArcherRefusesATapOnAFullBoardBeforeAnythingElse) {
  Boot({1, 1}, 2);
  Player_Menu& p = *lobby.archer;
  // With shots ready, only the full board can refuse the tap; the state staying idle shows that
  // this check comes before the first tap's pose.
  p.arrowCount = 3;
  h.Tap(ScreenOf(lobby.shotButton));
  EXPECT_EQ(p.ani->GetInteger("state"), Player_Menu::kStateIdle);
  EXPECT_EQ(Notices::PendingPopups().size(), 1u);
}
