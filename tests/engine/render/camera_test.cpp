/*
 * Checks how points are converted between world, screen, viewport and window pixels, and which
 * camera counts as the main one. The camera tests build real objects inside a harness and step it
 * so that destruction takes effect. The Screen test needs neither: it calls two free functions
 * with plain numbers.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {
// Compares each axis on its own, so a failure names the one that is off. The tolerance absorbs
// float rounding in values such as 160 / 9.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}
}  // namespace

TEST(Camera, ConvertsBetweenWorldScreenAndViewport) {
  struct Case {
    const char* name;
    Vec3 camera;
    float size;
    Vec3 world, screen, viewport;
  };
  // Screen: 1280×720 logical pixels, origin bottom-left; size 10 shows 20 units of height and
  // 20 × 16 / 9 = 35.56 of width.
  const Case cases[] = {
      {"lobby centre", {0, 0, -90}, 10, {0, 0, 0}, {640, 360, 90}, {0.5f, 0.5f, 90}},
      {"battlefield centre", {100, 0, -90}, 10, {100, 0, 0}, {640, 360, 90}, {0.5f, 0.5f, 90}},
      {"battlefield top right", {100, 0, -90}, 10, {100 + 160.f / 9, 10, 0}, {1280, 720, 90}, {1, 1, 90}},
      {"battlefield bottom left", {100, 0, -90}, 10, {100 - 160.f / 9, -10, 0}, {0, 0, 90}, {0, 0, 90}},
      {"lobby seen from the battlefield", {100, 0, -90}, 10, {0, 0, 0}, {640 - 100 * 36, 360, 90}, {0.5f - 100 / (320.f / 9), 0.5f, 90}},
      {"shaken camera", {100.13f, 0, -90}, 9.9f, {100.13f, 9.9f, 5}, {640, 720, 95}, {0.5f, 1, 95}},
      {"small size", {0, 2, -10}, 5, {1, 2, 0}, {640 + 72, 360, 10}, {0.5f + 72 / 1280.f, 0.5f, 10}},
  };
  testkit::Harness h;
  // Every row is checked in both directions, so its three points must describe the same place.
  // Their z is the distance in front of the camera: 5 - (-90) = 95 in the shaken row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("cam");
    go->transform()->SetPosition(c.camera);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
    // Half the 720 pixel height covers `size` units: 360 / 10 = 36 pixels per unit, which puts a
    // point 100 units to the left at x = 640 - 3600.
    EXPECT_NEAR(cam->pixelsPerUnit(), 360 / c.size, 1e-3);
    Destroy(go);
    h.step();
  }
}

TEST(Camera, MainIsTheFirstEnabledMainCameraElseTheFirstEnabled) {
  testkit::Harness h;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* plain = GameObject::Create("plain")->AddComponent<Camera>();
  auto* tagged = GameObject::Create("tagged")->AddComponent<Camera>();
  tagged->gameObject()->tag = "MainCamera";
  auto* second = GameObject::Create("second")->AddComponent<Camera>();
  second->gameObject()->tag = "MainCamera";
  h.step();
  // The untagged camera was created first, yet the tag outranks creation order.
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // An inactive object takes its camera out of the choice just as a disabled component does.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  // Creation order decides, not the order in which cameras came back on.
  second->gameObject()->SetActive(true);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
  Destroy(tagged->gameObject());
  h.step();
  EXPECT_EQ(Camera::main(), second);
}

TEST(Screen, LetterboxesTheCanvasAndMapsWindowPixelsToIt) {
  struct Case {
    int w, h;
    bool fixed;
    Rect canvas;
    Vec2 window, screen;
  };
  // Window y runs down and screen y runs up. A 1280x1000 window leaves (1000 - 720) / 2 = 140
  // pixels for each bar, so window y 860 is the canvas bottom, screen y 0. Points inside a bar are
  // not clamped: window x 0 beside a 160 pixel bar gives -160.
  const Case cases[] = {
      {1280, 720, true, {0, 0, 1280, 720}, {0, 0}, {0, 720}},
      {1280, 720, true, {0, 0, 1280, 720}, {640, 360}, {640, 360}},
      {2560, 1440, true, {0, 0, 2560, 1440}, {2560, 1440}, {1280, 0}},
      // Taller window: bars above and below.
      {1280, 1000, true, {0, 140, 1280, 720}, {100, 140 + 720}, {100, 0}},
      // Wider window: bars left and right.
      {1600, 720, true, {160, 0, 1280, 720}, {160 + 640, 360}, {640, 360}},
      {1600, 720, true, {160, 0, 1280, 720}, {0, 0}, {-160, 720}},
      // Stretched.
      {640, 720, false, {0, 0, 640, 720}, {320, 0}, {640, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(CanvasRectInWindow(c.w, c.h, c.fixed), c.canvas);
    const Vec2 s = WindowToScreen(c.window, c.w, c.h, c.fixed);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
  }
}
