/*
 * Connects a world to SDL: opens the window, turns SDL events into queued input, steps the world
 * and shows its canvas. GameWindow::Open chooses one of two paths, and the other methods branch on
 * it through software_: the painter composes into a locked streaming texture, or the renderer
 * draws into a target texture that must stay bound between frames. RunWindowed repeats pump, frame
 * and sleep in real time, while RunHeadless only steps and borrows an OffscreenCanvas when a
 * screenshot is wanted. Screenshots from either runner end in WritePng.
 */
#include "engine/render/window.hpp"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/input/clipboard.hpp"
#include "engine/input/input.hpp"
#include "engine/render/quit_signals.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/soft_painter.hpp"

namespace engine {
namespace {

// Letters, digits and function keys map by their distance from the first of the run, so KeyCode
// must keep A to Z, Alpha0 to Alpha9 and F1 to F12 consecutive: SDLK_F3 is two past SDLK_F1 and
// becomes F1 + 2. Left and right modifiers share one code. None tells HandleEvent to queue
// nothing.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // the back key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return KeyCode::LeftShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return KeyCode::LeftControl;
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button 2 and the right one 3, while the input queue takes right as 1 and
// middle as 2, so the value can't just be shifted. Extra buttons give -1, which the caller must
// drop.
int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// A buffer shorter than width × height is refused before any pixel is read, which also turns away
// the empty vector that a failed canvas read returns.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
  if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    // Rows are found by cairo's stride in bytes, which may be wider than width × 4.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    // Forcing alpha to 255 makes the picture opaque, and cairo's premultiplied format then needs
    // no colour scaling: 0x00123456 is stored as 0xFF123456.
    for (int x = 0; x < width; ++x) row[x] = pixels[static_cast<size_t>(y) * width + x] | 0xFF000000u;
  }
  // The pixels were written behind cairo's back, so it has to be told before it reads the surface
  // for the PNG.
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  if (!ok) LogError("Could not write the screenshot {}", path);
  return ok;
}

// ---------------------------------------------------------------- window

GameWindow::GameWindow() = default;
// Close nulls every handle it destroys, so running it here after an explicit Close frees nothing
// twice.
GameWindow::~GameWindow() { Close(); }

// Later steps rest on earlier ones: hints come before the window and renderer that read them, the
// driver name decides software_, and software_ decides the kind of canvas texture. A failure after
// SDL has started goes through Close, which undoes whatever part was made.
bool GameWindow::Open(World& world, const WindowOptions& options) {
  Close();
  world_ = &world;
  options_ = options;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // SIGTERM and SIGINT are the runners' (quit_signals.hpp), headless or windowed alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      LogError("Could not start SDL video: {}", SDL_GetError());
      return false;
    }
    // Remembered so that Close shuts down only the video subsystem started here, not one that was
    // already running.
    ownsVideo_ = true;
  }
  // SDL reads this hint when the renderer is created. RunWindowed paces frames by sleeping, and
  // waiting for vsync as well would add a second limit.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (!options.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
  // The software renderer shows its frame through the window surface: keep SDL from putting an
  // OpenGL texture behind that surface (slower than X shared memory on a software GL).
  if (options.renderDriver == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // With high DPI allowed, the output in pixels can be larger than the window size in window
  // units. Events are therefore scaled by SDL_GetWindowSize, and Present by the renderer's output
  // size.
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    LogError("Could not open a window: {}", SDL_GetError());
    Close();
    return false;
  }
  // The first try needs render-to-texture, which the GPU path uses for its canvas; when no driver
  // gives it, SDL's own software renderer is asked for by name.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    LogError("Could not make a renderer: {}", SDL_GetError());
    Close();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) driver_ = info.name ? info.name : "";
  Renderer& drawing = EnsureRenderer(world);
  // With SDL's software renderer the frame is composed into a streaming texture (below); GPU
  // renderers draw into a target texture.
  software_ = driver_ == "software" && drawing.AttachSoftware();
  // The streaming texture takes the window's own 32-bit layout when it is x8r8g8b8 (X11 at depth
  // 24): the painter's opaque a8r8g8b8 pixels are the same bytes, and putting the texture into the
  // window is then a plain copy instead of a conversion of every pixel.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (software_ && SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_RGB888;
  canvas_ = SDL_CreateTexture(renderer_, format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET,
                              Screen::kLogicalWidth, Screen::kLogicalHeight);
  if (!canvas_) {
    LogError("Could not make the canvas texture: {}", SDL_GetError());
    Close();
    return false;
  }
  // With blending off, the canvas replaces what is under it in Present, whatever alpha its pixels
  // carry.
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeLinear);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  Screen::SetWindowSize(w, h, false);
  // The canvas becomes the render target here and is bound again after each Present, so that the
  // world's drawing never lands straight in the window.
  if (!software_) {
    drawing.AttachTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
  } else if (PixmanPainter* painter = drawing.softwarePainter()) {
    // Each frame is composed into the locked texture; its pitch may differ from 1280 pixels and
    // its old pixels are undefined (the painter writes every one).
    painter->LendCanvas(
        [this](uint32_t*& pixels, int& pitch) {
          // SDL fills in the pitch in bytes. Returning false declines the loan for this frame
          // only, and the next frame tries the lock again.
          void* p = nullptr;
          if (!canvas_ || SDL_LockTexture(canvas_, nullptr, &p, &pitch) != 0) {
            // The frame goes to the painter's buffer and is copied in (Present).
            if (!lockFailureLogged_) LogError("Could not lock the canvas texture: {}", SDL_GetError());
            // Neither Open nor Close resets this flag, so a lock that fails on every frame logs
            // one line for the life of this object.
            lockFailureLogged_ = true;
            return false;
          }
          pixels = static_cast<uint32_t*>(p);
          locked_ = true;
          return true;
        },
        [this] {
          // Unlocking hands the written pixels to SDL and must happen before Present copies the
          // texture. locked_ lets Close finish a loan that is still open.
          SDL_UnlockTexture(canvas_);
          locked_ = false;
        });
  }
  // No frame has been uploaded to this new texture yet; a count kept from an earlier window could
  // match the renderer's and make Present skip the upload.
  uploaded_ = -1;
  Clipboard::SetBackend(
      [] {
        // SDL allocates this text for the caller, so it is copied into a string and then freed
        // with SDL_free.
        char* t = SDL_GetClipboardText();
        std::string text = t ? t : "";
        SDL_free(t);
        return text;
      },
      [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
  LogInfo("Window {}x{} ({} renderer)", w, h, driver_);
  return true;
}

// Teardown runs against the order of creation: first the users of the SDL handles let go, then
// texture, renderer and window are destroyed, and the video subsystem stops last. It also works on
// a half-opened window, since each step checks its own handle.
void GameWindow::Close() {
  if (window_) Clipboard::SetBackend({}, {});
  if (world_ && window_) {
    // The attached renderer works with this object's SDL handles, and the callbacks lent to the
    // painter capture `this`, so it is detached while both still exist.
    if (Renderer* r = world_->GetSubsystem<Renderer>()) r->Detach();
  }
  if (locked_ && canvas_) SDL_UnlockTexture(canvas_);
  locked_ = false;
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  canvas_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  ownsVideo_ = false;
  // Without this, finger ids left from the closed window would keep their slots, and touches in
  // the next one would not start at number 0.
  fingers_.clear();
}

// Recomputes the pause from both flags rather than toggling it, so events may come in any order.
// Input is touched only when the state changes; the world is told the result on every call.
void GameWindow::UpdatePause() {
  if (!world_) return;
  // Either cause is enough: regaining focus while minimised_ is still set keeps the pause, and
  // with pauseWhenUnfocused off only minimising pauses.
  const bool pause = minimised_ || (options_.pauseWhenUnfocused && unfocused_);
  InputState& in = world_->input();
  if (pause && !in.paused()) {
    // What is held now is let go without completing it (the release may come outside the window,
    // or never reach it), and nothing that comes while paused is kept for the return.
    in.CancelPointers();
    in.SetPaused(true);
  } else if (!pause && in.paused()) {
    in.SetPaused(false);
  }
  world_->SetApplicationPaused(pause);
}

// Takes the SDL_Event as a plain pointer, which keeps SDL's headers out of window.hpp. It uses
// world_ and window_ unchecked, so it may run only while the window is open, as PumpEvents
// ensures.
void GameWindow::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  InputState& in = world_->input();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  // The window size is asked for at each event, so pointer positions that follow a resize are
  // converted with the new size.
  auto toScreen = [&](float x, float y) { return WindowToScreen({x, y}, ww, wh, options_.fixedAspect); };
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Screen::SetWindowSize(e.window.data1, e.window.data2,
                                (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
          break;
        // Minimising always pauses, and UpdatePause lets go of what is held as the pause begins.
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; UpdatePause(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; UpdatePause(); break;
        // Out of focus, paused or not: a button held now is let go without a click.
        case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; in.CancelPointers(); UpdatePause(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; UpdatePause(); break;
        default: break;
      }
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports reversed values; multiplying by -1 restores the usual direction,
      // so a flipped y of 1 is queued as -1.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      in.QueueScroll({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
      break;
    }
    case SDL_MOUSEMOTION:
      in.QueueMouseMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int b = MapButton(e.button.button);
      if (b < 0) break;
      // The position is queued before the button, so the press or release takes effect where it
      // happened even if no motion event came first.
      in.QueueMouseMove(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      in.QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      // SDL's finger ids can be any number, while the queue wants small ones, so a finger's index
      // in fingers_ is its number. With ids 7 and 9 down they are 0 and 1; when 7 lifts, slot 0
      // becomes -1 and the next new finger takes it.
      auto it = std::find(fingers_.begin(), fingers_.end(), id);
      int n;
      if (it == fingers_.end()) {
        auto freeSlot = std::find(fingers_.begin(), fingers_.end(), -1LL);
        if (freeSlot == fingers_.end()) freeSlot = fingers_.insert(fingers_.end(), id);
        else *freeSlot = id;
        n = static_cast<int>(freeSlot - fingers_.begin());
      } else {
        n = static_cast<int>(it - fingers_.begin());
      }
      // SDL gives touch positions as fractions of the window, so they are scaled to window units
      // first: 0.5 in a window 1280 wide is 640.
      const Vec2 p = toScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      in.QueueTouch(n, p, phase);
      // Freed only after the Ended touch was queued under its number. The slot is marked and not
      // erased, because erasing would renumber the fingers still down.
      if (e.type == SDL_FINGERUP) fingers_[static_cast<size_t>(n)] = -1;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key is queued as one press; typed text arrives
      // separately through SDL_TEXTINPUT.
      if (e.key.repeat) break;
      const KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) in.QueueKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_TEXTINPUT: in.QueueText(e.text.text); break;
    default: break;
  }
}

// Drains the event queue first, then applies a resolution request made by the game. The result is
// also false when the world itself asked to quit, so a caller needs only this one check to end its
// loop.
bool GameWindow::PumpEvents() {
  if (!window_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      world_->Quit();
      return false;
    }
    HandleEvent(&e);
  }
  const Screen::ResolutionRequest req = Screen::TakeResolutionRequest();
  if (req.pending) {
    if (options_.allowFullscreen) {
      // Desktop full screen keeps the monitor's mode and lets Present scale the canvas. A size is
      // applied only when windowed and positive, so a windowed request of 0 × 0 just leaves full
      // screen.
      SDL_SetWindowFullscreen(window_, req.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      if (!req.fullscreen && req.width > 0 && req.height > 0) SDL_SetWindowSize(window_, req.width, req.height);
    } else {
      LogDebug("Resolution request {}x{} (full screen {}) left to the desktop window", req.width, req.height, req.fullscreen);
    }
  }
  return !world_->quitRequested();
}

// The canvas is bound before the step because a GPU renderer draws during Step into whatever
// target is current.
void GameWindow::Frame(double dt) {
  if (!window_) return;
  if (!software_) SDL_SetRenderTarget(renderer_, canvas_);
  world_->Step(dt);
  Present();
}

// Brings the canvas texture up to date if needed, then scales it into the window. Calling it again
// without a new step shows the same frame.
void GameWindow::Present() {
  if (!window_) return;
  if (software_) {
    const Renderer* r = world_->GetSubsystem<Renderer>();
    // The frame count tells whether anything new was drawn, so showing an old frame again costs no
    // upload.
    if (r && r->framesDrawn() != uploaded_) {
      // A frame the painter could not compose into the texture is in its own buffer.
      const PixmanPainter* painter = r->softwarePainter();
      // A lent frame is already in the texture, and uploading the painter's buffer would overwrite
      // it. The last argument is the row length in bytes, 1280 × 4 = 5120.
      if (painter && !painter->lastFrameLent() && r->pixels())
        SDL_UpdateTexture(canvas_, nullptr, r->pixels(), Screen::kLogicalWidth * 4);
      uploaded_ = r->framesDrawn();
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  int ow = 1, oh = 1;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const Rect c = CanvasRectInWindow(ow, oh, options_.fixedAspect);
  // The window is cleared only when the canvas leaves part of it uncovered: a 1280 × 800 output
  // with a fixed aspect has 80 rows of bars, while a stretched canvas needs no clear.
  if (c.x > 0 || c.y > 0 || c.width < ow || c.height < oh) {  // the bars
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_FRect dst{c.x, c.y, c.width, c.height};
  SDL_RenderCopyF(renderer_, canvas_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  if (!software_) SDL_SetRenderTarget(renderer_, canvas_);
}

// The last frame can be in one of three places: the locked texture's pixels, the painter's own
// buffer, or the GPU target texture. An empty vector means that it could not be read.
std::vector<uint32_t> GameWindow::ReadCanvas() {
  std::vector<uint32_t> px(static_cast<size_t>(Screen::kLogicalWidth) * Screen::kLogicalHeight);
  if (!window_) return {};
  if (software_) {
    const Renderer* r = world_->GetSubsystem<Renderer>();
    if (!r || !r->pixels()) return {};
    const PixmanPainter* painter = r->softwarePainter();
    if (painter && painter->lastFrameLent()) return ReadTexture();
    std::memcpy(px.data(), r->pixels(), px.size() * 4);
    return px;
  }
  // SDL_RenderReadPixels reads the current target, so the canvas has to be bound first; it stays
  // bound, as the GPU path expects between frames.
  SDL_SetRenderTarget(renderer_, canvas_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), Screen::kLogicalWidth * 4) != 0) {
    LogError("Could not read the canvas: {}", SDL_GetError());
    return {};
  }
  return px;
}

std::vector<uint32_t> GameWindow::ReadTexture() {
  std::vector<uint32_t> px(static_cast<size_t>(Screen::kLogicalWidth) * Screen::kLogicalHeight);
  SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                        Screen::kLogicalWidth, Screen::kLogicalHeight);
  // Each step runs only if the one before it worked, so a single check below covers them all and
  // SDL_GetError still tells of the step that failed.
  bool ok = copy && SDL_SetRenderTarget(renderer_, copy) == 0;
  // Blending off and the same size: the copy takes the texture's pixels as they are.
  ok = ok && SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr) == 0;
  ok = ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), Screen::kLogicalWidth * 4) == 0;
  if (!ok) LogError("Could not read the canvas: {}", SDL_GetError());
  // The target goes back to the window before the copy is destroyed, so the renderer isn't left on
  // a dead texture.
  SDL_SetRenderTarget(renderer_, nullptr);
  if (copy) SDL_DestroyTexture(copy);
  if (!ok) return {};
  return px;
}

// Both sizes are zeroed first and set only on success, so after a failure they agree with the
// empty result.
std::vector<uint32_t> GameWindow::ReadWindow(int& width, int& height) {
  width = height = 0;
  if (!window_ || driver_ != "software") return {};
  SDL_SetRenderTarget(renderer_, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  const bool ok = w > 0 && h > 0 &&
                  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0;
  // SDL's software driver can also be in use with software_ false, when the painter did not
  // attach; the canvas is then a render target and must be bound again.
  if (!software_) SDL_SetRenderTarget(renderer_, canvas_);
  if (!ok) {
    LogError("Could not read the window: {}", SDL_GetError());
    return {};
  }
  width = w;
  height = h;
  return px;
}

bool GameWindow::SaveScreenshot(const std::string& path) {
  auto px = ReadCanvas();
  if (px.empty()) return false;
  const bool ok = WritePng(path, px, Screen::kLogicalWidth, Screen::kLogicalHeight);
  if (ok) LogInfo("Screenshot written to {}", path);
  return ok;
}

// Each pass checks for a signal, pumps events, works out dt, steps and shows the frame, then
// sleeps off the rest of its time. Passes spent paused do not count towards run.frames.
int RunWindowed(World& world, const WindowOptions& window, const RunOptions& run) {
  GameWindow w;
  if (!w.Open(world, window)) return 1;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long long frame = 0;
  bool shot = false;
  while (run.frames < 0 || frame < run.frames) {
    const auto start = Clock::now();
    if (QuitSignalReceived()) {
      LogInfo("Quitting on signal {}", QuitSignalReceived());
      world.Quit();
      break;
    }
    if (!w.PumpEvents()) break;
    double dt = std::chrono::duration<double>(start - last).count();
    last = start;
    // The first frame has no earlier one to measure from, and a clock step of zero would stall the
    // world, so both use 1/60 s.
    if (frame == 0 || dt <= 0) dt = 1.0 / 60.0;
    // A long stall is not replayed in one step: after 0.25 s with the default cap of 0.1, the
    // world moves on by 0.1 s.
    dt = std::min(dt, run.maxDeltaTime);
    if (world.paused()) {
      // Minimised or in the background: keep the window alive without spinning.
      SDL_WaitEventTimeout(nullptr, 100);
      // Restarting the clock keeps the paused time out of the next dt. The wait above takes no
      // event off the queue, so PumpEvents still sees the one that woke it.
      last = Clock::now();
      continue;
    }
    if (run.beforeFrame) run.beforeFrame(frame);
    w.Frame(dt);
    ++frame;
    if (!run.screenshotPath.empty() && !shot && run.screenshotFrame >= 0 && frame >= run.screenshotFrame) {
      // A failed save leaves `shot` false, so it is tried again after the next frame and once more
      // when the loop ends.
      shot = w.SaveScreenshot(run.screenshotPath);
    }
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (run.afterFrame) run.afterFrame(frame, spent);
    if (world.quitRequested()) break;
    if (world.targetFrameRate > 0) {
      const double budget = 1.0 / world.targetFrameRate;
      // At a target of 60 the budget is about 16.7 ms, so a frame that took 5 ms sleeps for about
      // 11.7 ms. A target of 0 or less skips the sleep.
      if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
    }
  }
  // Takes the picture when no frame number was given or the run ended early. The window is still
  // open here, so the last canvas can still be read.
  if (!run.screenshotPath.empty() && !shot) w.SaveScreenshot(run.screenshotPath);
  return 0;
}

// The result can be dropped because, without a screenshot path, the other overload returns 0.
void RunHeadless(World& world, long long frames, double dt) {
  RunOptions run;
  run.frames = frames;
  RunHeadless(world, run, dt);
}

int RunHeadless(World& world, const RunOptions& run, double dt) {
  const bool wantShot = !run.screenshotPath.empty();
  // The frame after which the screenshot is taken, when it is known before the run.
  long long shotFrame = run.screenshotFrame >= 0 ? run.screenshotFrame : run.frames;
  // A frame past the end is pulled back to the last one: with 10 frames and screenshotFrame 50,
  // the picture is taken after frame 10.
  if (run.frames >= 0 && shotFrame > run.frames) shotFrame = run.frames;
  std::unique_ptr<OffscreenCanvas> canvas;
  if (wantShot && shotFrame < 0) canvas = std::make_unique<OffscreenCanvas>(world);  // until quit: every frame
  bool shot = false;
  int rc = 0;
  // Marks the shot as taken before trying, so a failure is reported once through rc and not
  // repeated. Dropping the canvas detaches the renderer, and the remaining frames run without
  // drawing.
  auto takeShot = [&] {
    shot = true;
    if (!canvas || !canvas->ok()) {
      LogError("Could not draw the screenshot {}: no off-screen canvas", run.screenshotPath);
      rc = 1;
    } else if (canvas->SavePng(run.screenshotPath)) {
      LogInfo("Screenshot written to {}", run.screenshotPath);
    } else {
      rc = 1;  // WritePng said why
    }
    canvas.reset();
  };
  long long frame = 0;
  while ((run.frames < 0 || frame < run.frames) && !world.quitRequested()) {
    if (QuitSignalReceived()) {
      LogInfo("Quitting on signal {}", QuitSignalReceived());
      world.Quit();
      break;
    }
    // `frame` counts finished steps, so for shotFrame 10 the canvas is made when frame is 9, just
    // before the tenth step draws into it.
    if (wantShot && !shot && !canvas && frame + 1 == shotFrame) canvas = std::make_unique<OffscreenCanvas>(world);
    if (run.beforeFrame) run.beforeFrame(frame);
    world.Step(dt);
    ++frame;
    // The time is passed as 0, since no wall clock is read in a headless run.
    if (run.afterFrame) run.afterFrame(frame, 0);
    if (wantShot && !shot && shotFrame >= 0 && frame >= shotFrame) takeShot();
  }
  if (wantShot && !shot) {
    if (!canvas) {
      // The run ended before the frame the canvas was waiting for (a quit): draw the world as it
      // stands now.
      canvas = std::make_unique<OffscreenCanvas>(world);
      // Render draws without stepping, so the picture shows the state in which the world stopped.
      if (Renderer* r = world.GetSubsystem<Renderer>(); r && canvas->ok()) r->Render();
    }
    takeShot();
  }
  return rc;
}

// ---------------------------------------------------------------- off-screen

OffscreenCanvas::OffscreenCanvas(World& world, Painter painter) : world_(world) {
  Renderer& drawing = EnsureRenderer(world_);
  // On this path surface_ and renderer_ stay null and the pixels live with the world's Renderer.
  // If the painter can't attach, the SDL surface below is used instead.
  if (painter == Painter::Software && drawing.AttachSoftware()) return;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, Screen::kLogicalWidth, Screen::kLogicalHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    LogError("Could not make an off-screen canvas: {}", SDL_GetError());
    return;
  }
  drawing.AttachTarget(renderer_);
}

// The Renderer lets go first, then the SDL renderer is destroyed before the surface it draws into.
OffscreenCanvas::~OffscreenCanvas() {
  if (Renderer* r = world_.GetSubsystem<Renderer>()) r->Detach();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// Asks the world's Renderer and not this object's handles, because the software path leaves those
// null.
bool OffscreenCanvas::ok() const {
  const Renderer* r = world_.GetSubsystem<Renderer>();
  return r && r->hasTarget();
}

// Prefers the Renderer's own pixels and falls back to the SDL surface; with neither, the result is
// empty.
std::vector<uint32_t> OffscreenCanvas::Pixels() const {
  std::vector<uint32_t> px;
  if (const Renderer* r = world_.GetSubsystem<Renderer>(); r && r->pixels()) {
    px.assign(r->pixels(), r->pixels() + static_cast<size_t>(Screen::kLogicalWidth) * Screen::kLogicalHeight);
    return px;
  }
  if (!surface_) return px;
  // Copied row by row, because the surface's pitch may include padding while the result is packed.
  px.resize(static_cast<size_t>(surface_->w) * surface_->h);
  for (int y = 0; y < surface_->h; ++y)
    std::memcpy(&px[static_cast<size_t>(y) * surface_->w], static_cast<const char*>(surface_->pixels) + y * surface_->pitch,
                static_cast<size_t>(surface_->w) * 4);
  return px;
}

// If there are no pixels, WritePng finds the buffer too short and returns false.
bool OffscreenCanvas::SavePng(const std::string& path) const {
  return WritePng(path, Pixels(), Screen::kLogicalWidth, Screen::kLogicalHeight);
}

}  // namespace engine
