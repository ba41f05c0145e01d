// The headless runner's screenshot: a run that quits before its last frame (as the player bot does
// through the exit dialog) still writes the picture of the world as it stands.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/demo.hpp"
#include "engine/render/window.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

TEST(HeadlessScreenshot, AQuitBeforeTheLastFrameStillWritesThePicture) {
  struct Case {
    long long frames, quitAt, shotFrame;
  };
  for (const Case c : {Case{30, 5, -1}, Case{30, 5, 20}, Case{10, -1, -1}}) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames, quit at " + std::to_string(c.quitAt));
    testkit::TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    World world;
    demo::RegisterDemoScene(world);
    RunOptions r;
    r.frames = c.frames;
    r.screenshotFrame = c.shotFrame;
    r.screenshotPath = shot;
    r.beforeFrame = [&](long long run) {
      if (run == c.quitAt) world.Quit();
    };
    EXPECT_EQ(RunHeadless(world, r), 0);
    ASSERT_TRUE(std::filesystem::exists(shot));
    cairo_surface_t* s = cairo_image_surface_create_from_png(shot.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 1280);
    cairo_surface_destroy(s);
  }
}
