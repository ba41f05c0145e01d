// Frame time of drawing in a window with SDL's software renderer: 2,000 sprites (tinted,
// mirrored, some turning and moving) and 200 world texts (damage numbers, some Korean, half with an
// outline) through the camera, presented each frame. Prints the median and the 99th percentile.
// Without a display it runs itself again under xvfb-run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/window.hpp"

using namespace engine;

namespace {
constexpr int kSprites = 2000;
constexpr int kTexts = 200;
// These frames run but are not recorded, so work done only on first use stays out of the
// percentiles.
constexpr int kWarmup = 90;
constexpr int kFrames = 600;

// Every tenth sprite drifts and turns, as arrows and walkers do.
class Drift : public Behaviour {
 public:
  // Horizontal speed in units per second, turn rate per second, and the two x edges between which
  // the sprite wraps.
  float vx = 0, spin = 0, left = 0, right = 0;
  void Update() override {
    Vec3 p = transform()->position();
    p.x += vx * world().deltaTime();
    // Leaving by one edge brings the sprite back at the other, so the number in view stays steady
    // through the run.
    if (p.x < left) p.x = right;
    if (p.x > right) p.x = left;
    transform()->SetPosition(p);
    if (spin != 0) transform()->SetRotation(transform()->rotation() + spin * world().deltaTime());
  }
};

// Nearest-rank percentile: with 600 samples, q 0.99 gives rank 594, index 593. It sorts its own
// copy, so the caller's samples keep their order. v must not be empty and q must be above 0, or
// the subtractions wrap.
double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1);
  return v[i];
}

std::string SelfPath() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length; a
  // failure gives an empty path.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}
}  // namespace

int main() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    // The variable marks the relaunched process: if that one has no display either, it stops here
    // instead of launching itself again without end.
    if (std::getenv("QUIVER_XVFB_CHILD")) {
      std::fprintf(stderr, "draw: xvfb-run gave no display\n");
      return 1;
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      std::fprintf(stderr, "draw: no display and no xvfb-run (install xvfb)\n");
      return 1;
    }
    const std::string cmd = "QUIVER_XVFB_CHILD=1 xvfb-run -a -s '-screen 0 1280x720x24' '" + SelfPath() + "'";
    // system returns a wait status, not a plain exit code, so any failure is reduced to 1.
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
  }
  SetConsoleLogLevel(LogLevel::Warn);

  World world;
  world.targetFrameRate = 0;  // as fast as it goes: we measure the frame, not the cap
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({100, 0, -90});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 10;  // the battle camera: 36 pixels per unit
  const Rect view = cam->view().worldRect();

  GeneratedSpriteLibrary& lib = DefaultGeneratedSprites();
  std::vector<const Sprite*> pool;
  for (const char* folder : {"Enemy", "ArrowImage", "PetImage", "Ghost", "Icon", "Effect", "BowImage", "Chest"})
    for (const Sprite* s : lib.LoadAll(folder)) pool.push_back(s);
  if (pool.empty()) {
    std::fprintf(stderr, "draw: no sprites (data/sprites missing?)\n");
    return 1;
  }
  // The fixed seed repeats the same layout on every run. All the random values come from this one
  // sequence, so an added or removed draw shifts each value after it.
  std::mt19937 rng(7);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  for (int i = 0; i < kSprites; ++i) {
    GameObject* go = GameObject::Create("s");
    go->transform()->SetPosition({uni(view.x, view.x + view.width), uni(view.y, view.y + view.height), 0});
    const float scale = uni(0.5f, 1.0f);
    // A negative x scale mirrors every third sprite.
    go->transform()->SetLocalScale({i % 3 == 0 ? -scale : scale, scale, 1});
    auto* sr = go->AddComponent<SpriteRenderer>(pool[static_cast<size_t>(i) % pool.size()]);
    sr->sortingOrder = i % 7;
    if (i % 4 == 0) sr->color = {uni(0.3f, 1), uni(0.3f, 1), uni(0.3f, 1), 1};
    // 200 of the 2,000 sprites move, and every second one of those also turns.
    if (i % 10 == 0) {
      auto* d = go->AddComponent<Drift>();
      d->vx = uni(-3, 3);
      d->spin = i % 20 == 0 ? uni(-90, 90) : 0;
      d->left = view.x;
      d->right = view.x + view.width;
    }
  }
  for (int i = 0; i < kTexts; ++i) {
    GameObject* go = GameObject::Create("t");
    go->transform()->SetPosition({uni(view.x, view.x + view.width), uni(view.y, view.y + view.height), 0});
    auto* t = go->AddComponent<TextMesh>();
    // The test for 5 comes first, so 35 gets the Korean text; 7 gives "CRITICAL" above 259, and 1
    // gives 1053.
    t->text = i % 5 == 0 ? "무적" : i % 7 == 0 ? "CRITICAL\n" + std::to_string(i * 37) : std::to_string(1000 + i * 53);
    t->fontSize = 50;
    t->color = i % 3 == 0 ? Color{1, 0.92f, 0.016f, 1} : Color::white();
    if (i % 2 == 0) {
      t->outlineWidth = 4;
      t->outlineColor = Color::black();
    }
    // Sprites use orders 0 to 6, so the texts are drawn over them.
    t->sortingOrder = 10;
  }

  GameWindow window;
  WindowOptions wo;
  wo.renderDriver = "software";
  // A window on a virtual display may never get focus, and a pause would leave no real frames to
  // measure.
  wo.pauseWhenUnfocused = false;
  if (!window.Open(world, wo)) return 1;
  Renderer& renderer = EnsureRenderer(world);

  using Clock = std::chrono::steady_clock;
  std::vector<double> frame, step, present, collect, draw;
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    const auto t0 = Clock::now();
    window.PumpEvents();
    // The step is fixed whatever the wall time, so a slow machine moves the sprites through the
    // same positions.
    window.Frame(1.0 / 60.0);  // the world's frame (drawing included) ...
    const auto t1 = Clock::now();
    if (i < kWarmup) continue;
    frame.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  // The parts, measured apart on further frames.
  for (int i = 0; i < kFrames / 2; ++i) {
    const auto t0 = Clock::now();
    // Gathering and drawing happen inside this step, so their times are parts of it and not
    // additions to it.
    world.Step(1.0 / 60.0);
    const auto t1 = Clock::now();
    window.Present();
    const auto t2 = Clock::now();
    step.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    collect.push_back(renderer.stats().collectMs);
    draw.push_back(renderer.stats().drawMs);
    present.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  const RenderStats& st = renderer.stats();
  std::printf("draw: %d sprites, %d texts, %d frames, %s renderer, 1280x720 canvas\n", kSprites, kTexts, kFrames,
              window.driverName().c_str());
  std::printf("frame ms: median %.2f, p99 %.2f (target: median <= 8)\n", Percentile(frame, 0.5), Percentile(frame, 0.99));
  // Each median is taken on its own, so the parts need not add up exactly to the step.
  std::printf("  world step with drawing: median %.2f ms (gathering and sorting %.2f, drawing %.2f); present: median %.2f ms\n",
              Percentile(step, 0.5), Percentile(collect, 0.5), Percentile(draw, 0.5), Percentile(present, 0.5));
  std::printf("  last frame: %d commands, %d drawn, %d culled, %d sprite textures, %d glyphs\n", st.commands, st.drawn,
              st.culled, st.textures, st.glyphs);
  return 0;
}
