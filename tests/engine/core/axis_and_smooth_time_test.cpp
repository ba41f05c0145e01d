// The virtual input axes and the smoothed frame time.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::KeyCode;

// Presses one key at a time, so a wrong sign or a key bound to the wrong axis shows up under its
// own case. The harness's key changes are read after a step, and the release is checked too, so no
// key leaks into the next case.
TEST(InputAxisTest, ArrowsAndLettersMakeTheTwoAxes) {
  engine::testkit::Harness h;
  h.step();
  EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0);
  struct Case {
    KeyCode key;
    const char* axis;
    float value;
  };
  const Case cases[] = {{KeyCode::LeftArrow, "Horizontal", -1}, {KeyCode::A, "Horizontal", -1},
                        {KeyCode::RightArrow, "Horizontal", 1}, {KeyCode::D, "Horizontal", 1},
                        {KeyCode::DownArrow, "Vertical", -1},   {KeyCode::S, "Vertical", -1},
                        {KeyCode::UpArrow, "Vertical", 1},      {KeyCode::W, "Vertical", 1}};
  for (const Case& c : cases) {
    h.Key(c.key, true);
    h.step();
    EXPECT_EQ(engine::Input::GetAxis(c.axis), c.value) << c.axis;
    EXPECT_EQ(engine::Input::GetAxis("Jump"), 0) << "an axis without keys";
    h.Key(c.key, false);
    h.step();
    EXPECT_EQ(engine::Input::GetAxis(c.axis), 0);
  }
  h.Key(KeyCode::LeftArrow, true);
  h.Key(KeyCode::D, true);
  h.step();
  EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0) << "both ways at once cancel";
}

// The first frame sets the smoothed value outright instead of letting it climb from 0. The slow
// frame lasts 1/6 s, and the smoothed value must stay below half of that, 1/12 s, then settle back
// within 60 normal frames.
TEST(SmoothDeltaTimeTest, StartsAtTheFrameTimeAndRidesOutASlowFrame) {
  engine::testkit::Harness h;
  engine::World& w = h.world();
  h.step();
  EXPECT_FLOAT_EQ(w.smoothDeltaTime(), 1.0f / 60);
  w.Step(1.0 / 6);  // one slow frame, ten times as long
  EXPECT_GT(w.smoothDeltaTime(), 1.0f / 60);
  EXPECT_LT(w.smoothDeltaTime(), 1.0f / 12) << "far less than the slow frame";
  h.step(60);
  EXPECT_NEAR(w.smoothDeltaTime(), 1.0f / 60, 1e-5);
  w.SetTimeScale(0);
  h.step(60);
  EXPECT_NEAR(w.smoothDeltaTime(), 0, 1e-6) << "it follows the scaled time";
}

}  // namespace
