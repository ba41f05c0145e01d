// Real windows (under Xvfb when there is no display): the demo frame is drawn, not blank, and its
// line of Korean text has glyphs; window events reach the game's input and pause.
#include <SDL.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "app/demo.hpp"
#include "engine/input/input.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/soft_painter.hpp"
#include "engine/render/text.hpp"
#include "engine/render/window.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

namespace {
std::string SelfPath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// With a display, true: the test goes on here. Without one, the test runs again in a child
// process under xvfb-run, and false.
bool RunHereOrUnderXvfb() {
  if (HaveDisplay()) return true;
  EXPECT_EQ(std::getenv("QUIVER_XVFB_CHILD"), nullptr) << "xvfb-run gave no display";
  if (std::getenv("QUIVER_XVFB_CHILD")) return false;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string cmd = "QUIVER_XVFB_CHILD=1 xvfb-run -a -s '-screen 0 1280x720x24' '" + SelfPath() +
                          "' --gtest_filter=" + info->test_suite_name() + "." + info->name();
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the test failed under Xvfb: " << cmd;
  return false;
}

#define WINDOWED_TEST_PREAMBLE()                                                                   \
  if (!HaveDisplay() && !HaveXvfb())                                                               \
    GTEST_SKIP() << "no display and no xvfb-run (install xvfb): windowed tests cannot run here";   \
  if (!RunHereOrUnderXvfb()) return

// Screen-space quads, a sprite and a text that stand still.
class StillPicture : public Behaviour, public Drawable {
 public:
  void Draw(DrawList& list) override {
    int order = 0;
    for (int i = 0; i < 12; ++i) {
      QuadCommand q;
      q.center = {60.f + 105.f * static_cast<float>(i), 100.f + 45.f * static_cast<float>(i)};
      q.size = {160, 90};
      q.rotation = static_cast<float>(i) * 7.5f;
      q.color = {0.1f * static_cast<float>(i % 10), 0.6f, 1.f - 0.08f * static_cast<float>(i), i % 3 == 0 ? 0.5f : 1.f};
      if (i % 2 == 0) q.sprite = DefaultGeneratedSprites().Load("Icon", "Coin");
      list.Quad(DrawSpace::Screen, {0, order++}, q);
    }
    TextCommand t;
    t.text = "궁수 Quiver";
    t.box = {400, 560, 480, 90};
    t.fontSize = 48;
    list.Text(DrawSpace::Screen, {0, order++}, t);
  }
};

// Pushes an SDL event to the window's queue.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Opens a software window on the world that pauses only when minimised, and takes in what the
// display sends first (the window appearing, the pointer entering it). False if it will not open.
bool OpenSettled(GameWindow& window, World& world) {
  WindowOptions o;
  o.renderDriver = "software";
  o.pauseWhenUnfocused = false;
  if (!window.Open(world, o)) return false;
  for (int i = 0; i < 5; ++i) {
    window.PumpEvents();
    window.Frame(1.0 / 60.0);
    SDL_Delay(10);
  }
  return true;
}
}  // namespace

TEST(Windowed, TheDemoFrameIsDrawnWithKoreanGlyphs) {
  WINDOWED_TEST_PREAMBLE();
  testkit::TempDir dir;
  const char* keep = std::getenv("QUIVER_KEEP_SCREENSHOT");
  const std::string shot = keep && *keep ? std::string(keep) : (dir.path() / "demo.png").string();
  {
    World world;
    demo::RegisterDemoScene(world);
    WindowOptions w;
    w.renderDriver = "software";
    w.pauseWhenUnfocused = false;
    RunOptions r;
    r.frames = 30;
    r.screenshotPath = shot;
    ASSERT_EQ(RunWindowed(world, w, r), 0) << "no window could be opened";
  }

  cairo_surface_t* s = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << "no screenshot at " << shot;
  ASSERT_EQ(cairo_image_surface_get_width(s), 1280);
  ASSERT_EQ(cairo_image_surface_get_height(s), 720);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto at = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF; };

  // Not blank: many colours, and most of the frame differs from its first pixel.
  std::set<uint32_t> colours;
  int differ = 0;
  for (int y = 0; y < 720; y += 3)
    for (int x = 0; x < 1280; x += 3) {
      colours.insert(at(x, y));
      differ += at(x, y) != at(0, 0);
    }
  EXPECT_GT(colours.size(), 500u);
  EXPECT_GT(differ, 1280 * 720 / 9 / 4);

  // The Korean line: light glyph pixels on its dark banner.
  const Rect k = demo::KoreanTextRect();
  int ink = 0;
  for (int y = static_cast<int>(720 - k.y - k.height); y < static_cast<int>(720 - k.y); ++y)
    for (int x = static_cast<int>(k.x); x < static_cast<int>(k.x + k.width * 0.6f); ++x) {
      const uint32_t p = at(x, y);
      ink += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
    }
  EXPECT_GT(ink, 1500) << "no Korean glyphs in the banner";
  cairo_surface_destroy(s);

  // The face draws Hangul itself (not a fallback box).
  TTF_Font* face = TextRenderer::Get().Face(26, false);
  ASSERT_NE(face, nullptr);
  for (char32_t cp : {U'한', U'궁', U'활'}) EXPECT_TRUE(TTF_GlyphIsProvided32(face, cp));
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, "궁수", SDL_Color{255, 255, 255, 255});
  ASSERT_NE(glyphs, nullptr);
  int inked = 0;
  for (int y = 0; y < glyphs->h; ++y)
    for (int x = 0; x < glyphs->w; ++x)
      inked += (reinterpret_cast<const uint32_t*>(static_cast<const char*>(glyphs->pixels) + y * glyphs->pitch)[x] >> 24) > 128;
  SDL_FreeSurface(glyphs);
  EXPECT_GT(inked, 100);
}

// The software renderer's window composes each frame straight into its locked streaming texture:
// the window shows exactly the frame an off-screen canvas composes of the same picture, and so does
// its screenshot.
TEST(Windowed, TheSoftwareWindowShowsTheFrameComposedIntoItsTexture) {
  WINDOWED_TEST_PREAMBLE();
  World world;
  GameObject::Create("picture")->AddComponent<StillPicture>();
  GameWindow window;
  WindowOptions o;
  o.renderDriver = "software";
  o.pauseWhenUnfocused = false;
  ASSERT_TRUE(window.Open(world, o));
  ASSERT_EQ(window.driverName(), "software");
  constexpr int kFrames = 12;  // the painter's picture sizes settle within a few frames
  for (int i = 0; i < kFrames; ++i) {
    window.PumpEvents();
    window.Frame(1.0 / 60.0);
  }
  const PixmanPainter* painter = EnsureRenderer(world).softwarePainter();
  ASSERT_NE(painter, nullptr);
  EXPECT_TRUE(painter->lastFrameLent()) << "the frame went into the texture, not into the painter's buffer";
  const std::vector<uint32_t> canvas = window.ReadCanvas();
  int w = 0, h = 0;
  const std::vector<uint32_t> shown = window.ReadWindow(w, h);
  window.Close();
  ASSERT_EQ(canvas.size(), 1280u * 720u);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  ASSERT_EQ(shown.size(), canvas.size());

  OffscreenCanvas offscreen(world);
  ASSERT_TRUE(offscreen.ok());
  for (int i = 0; i < kFrames; ++i) world.Step(1.0 / 60.0);
  const std::vector<uint32_t> composed = offscreen.Pixels();
  ASSERT_EQ(composed.size(), canvas.size());
  std::set<uint32_t> colours;
  int canvasWrong = 0, shownWrong = 0;
  for (size_t i = 0; i < canvas.size(); ++i) {
    colours.insert(composed[i] & 0xFFFFFF);
    canvasWrong += (canvas[i] & 0xFFFFFF) != (composed[i] & 0xFFFFFF);
    shownWrong += (shown[i] & 0xFFFFFF) != (composed[i] & 0xFFFFFF);
  }
  EXPECT_GT(colours.size(), 100u) << "a picture, not a blank frame";
  EXPECT_EQ(canvasWrong, 0) << "pixels of the window's screenshot that differ from the off-screen frame";
  EXPECT_EQ(shownWrong, 0) << "pixels the window shows that differ from the off-screen frame";
}

TEST(Windowed, EventsBecomeInputInCanvasPixelsAndMinimisingPauses) {
  WINDOWED_TEST_PREAMBLE();
  World world;
  GameWindow window;
  ASSERT_TRUE(OpenSettled(window, world));
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 300;
  e.motion.y = 100;  // 100 pixels below the top: 620 above the bottom
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 310;
  e.button.y = 110;
  Push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;  // the back key
  Push(e);
  ASSERT_TRUE(window.PumpEvents());
  window.Frame(1.0 / 60.0);
  EXPECT_TRUE(world.input().GetMouseButtonDown(1));
  EXPECT_EQ(world.input().mousePosition(), (Vec2{310, 610}));
  EXPECT_TRUE(world.input().GetKeyDown(KeyCode::Escape));

  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(e);
  window.PumpEvents();
  EXPECT_TRUE(world.paused());
  const long long frames = world.frameCount();
  window.Frame(1.0 / 60.0);
  EXPECT_EQ(world.frameCount(), frames);  // a paused world does not advance
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  Push(e);
  window.PumpEvents();
  EXPECT_FALSE(world.paused());

  e = {};
  e.type = SDL_QUIT;
  Push(e);
  EXPECT_FALSE(window.PumpEvents());
  EXPECT_TRUE(world.quitRequested());
}

namespace {
// A button of a screen canvas at `r` (screen pixels from the lower left) that counts its clicks.
Button* CountingButton(GameObject* canvas, const char* name, Rect r, int* clicks) {
  GameObject* go = GameObject::Create(name, canvas->transform());
  RectTransform* rt = RectTransform::Of(go);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({r.width, r.height});
  rt->SetAnchoredPosition({r.x, r.y});
  go->AddComponent<Image>();
  auto* b = go->AddComponent<Button>();
  b->onClick.AddListener([clicks] { ++*clicks; });
  return b;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
}  // namespace

// A press held across a minimise or a lost focus is let go without a click: the release that came
// meanwhile (over the pressed button) clicks nothing, the button is not held on return, the
// pointer's moves while minimised are not kept, and the next click goes where it is made.
TEST(Windowed, AButtonHeldAcrossAMinimiseOrAFocusLossIsLetGoWithoutAClick) {
  WINDOWED_TEST_PREAMBLE();
  struct Case {
    const char* name;
    Uint8 away, back;
    bool pauses;
  };
  const Case cases[] = {
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, true},
      {"focus lost (no pause)", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    World world;
    world.MakeCurrent();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    int missions = 0, stage = 0;
    // Window pixels from the top left: Missions' centre at (200, 570), Stage's at (700, 570).
    CountingButton(canvas, "Missions", {100, 100, 200, 100}, &missions);
    CountingButton(canvas, "Stage", {600, 100, 200, 100}, &stage);
    GameWindow window;
    ASSERT_TRUE(OpenSettled(window, world));
    InputState& in = world.input();
    Push(Mouse(SDL_MOUSEMOTION, 200, 570));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 200, 570));
    window.PumpEvents();
    window.Frame(1.0 / 60.0);
    ASSERT_TRUE(in.GetMouseButton(0)) << "held on Missions";

    Push(WindowEvent(tc.away));
    window.PumpEvents();
    EXPECT_EQ(world.paused(), tc.pauses);
    // Away: the pointer wanders over Stage and back, and the button is let go over Missions.
    for (int i = 0; i < 2000; ++i) Push(Mouse(SDL_MOUSEMOTION, 700 - (i % 500), 570));
    Push(Mouse(SDL_MOUSEBUTTONUP, 200, 570));
    window.PumpEvents();
    window.Frame(1.0 / 60.0);
    Push(WindowEvent(tc.back));
    window.PumpEvents();
    EXPECT_FALSE(world.paused());
    window.Frame(1.0 / 60.0);
    window.Frame(1.0 / 60.0);
    EXPECT_FALSE(in.GetMouseButton(0)) << "nothing held on return";
    EXPECT_EQ(missions, 0) << "the held press was let go without a click";
    if (tc.pauses) {
      EXPECT_EQ(in.mousePosition(), (Vec2{200, 150})) << "no move of the minimised time was applied";
    }

    Push(Mouse(SDL_MOUSEMOTION, 700, 570));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 700, 570));
    window.PumpEvents();
    window.Frame(1.0 / 60.0);
    Push(Mouse(SDL_MOUSEBUTTONUP, 700, 570));
    window.PumpEvents();
    window.Frame(1.0 / 60.0);
    EXPECT_EQ(stage, 1) << "the click after the return is on Stage";
    EXPECT_EQ(missions, 0);
    window.Close();
  }
}
