#pragma once
// Running a world: in an SDL2 window (real frame time, 60 fps target, vsync off, the 1280×720
// canvas letterboxed into the window), headless (fixed 1/60 s steps as fast as possible, no
// video), or onto an off-screen canvas (software drawing without any display, for tests and
// screenshots).
//
// With SDL's software renderer the software painter composes each frame straight into the
// window's streaming texture while it is locked (no copy of the frame before it is shown); GPU
// renderers draw into a target texture. Either way one copy puts the texture into the window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

struct WindowOptions {
  int width = 1280, height = 720;
  std::string title = "Quiver";
  bool fixedAspect = true;      // letterbox the canvas; false stretches it over the window
  bool resizable = true;
  std::string renderDriver;     // "" lets SDL choose; "software" forces the software renderer
  bool pauseWhenUnfocused = true;  // losing focus pauses the game like minimising does
  bool allowFullscreen = false;    // honour the game's full-screen requests
  bool hidden = false;
};

struct RunOptions {
  long long frames = -1;          // stop after this many frames (-1: until the window closes)
  std::string screenshotPath;     // write the canvas to this PNG ...
  long long screenshotFrame = -1; // ... after this frame (-1: after the last one)
  double maxDeltaTime = 0.1;      // real frame time is capped at this (seconds)
  // Called after each frame is presented (frame number from 1, its wall time in seconds).
  std::function<void(long long frame, double seconds)> afterFrame;
  // Called before each frame is stepped (the number of frames run so far): a player bot queues its
  // input here, as a player's input arrives between frames.
  std::function<void(long long framesRun)> beforeFrame;
};

// An SDL window showing a world's canvas; input goes to the world's input queue.
class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window and attaches the world's renderer (made when missing). False with a log line
  // when there is no display or SDL fails.
  bool Open(World& world, const WindowOptions& options = {});
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Handles pending events; false once the window was closed (the world was told to quit).
  bool PumpEvents();
  // Steps the world with `dt` real seconds (the renderer draws onto the canvas) and shows it.
  void Frame(double dt);
  void Present();
  // Writes the canvas (1280×720, as last drawn) to a PNG file.
  bool SaveScreenshot(const std::string& path);
  // The canvas as 0xAARRGGBB pixels, row by row from the top.
  std::vector<uint32_t> ReadCanvas();
  // What the window shows after the last Present (the canvas scaled into it, with its bars), as
  // 0xAARRGGBB pixels of the window's output size; with SDL's software renderer only (a GPU
  // renderer's back buffer is undefined after a present): empty otherwise.
  std::vector<uint32_t> ReadWindow(int& width, int& height);
  const std::string& driverName() const { return driver_; }

 private:
  void HandleEvent(const void* sdlEvent);
  void UpdatePause();
  // The canvas texture's pixels, read through a copy onto a target texture (a streaming texture
  // cannot be read back).
  std::vector<uint32_t> ReadTexture();
  World* world_ = nullptr;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;
  std::string driver_;
  bool software_ = false;       // the software painter composes the frame (SDL's software renderer)
  long long uploaded_ = -1;     // the renderer's frame last put into the canvas texture
  bool locked_ = false;         // the canvas texture is lent to the painter now
  bool lockFailureLogged_ = false;
  bool minimised_ = false, unfocused_ = false;
  std::vector<long long> fingers_;  // SDL finger ids by our finger number
  bool ownsVideo_ = false;
};

// Runs a world in a window until it closes, the world quits or the frame count is reached.
// Returns 0, or 1 when no window could be opened.
int RunWindowed(World& world, const WindowOptions& window = {}, const RunOptions& run = {});

// Fixed steps of `dt` as fast as possible, no video; frames < 0 runs until the world quits.
void RunHeadless(World& world, long long frames, double dt = 1.0 / 60.0);
// The same with the run options: a screenshot is drawn off-screen by the software painter (the
// painter is attached only for the frame it needs when that frame is known beforehand). Both
// runners end at a SIGTERM/SIGINT caught by CatchQuitSignals, quitting the world first.
// Returns 0, or 1 when the screenshot could not be written.
int RunHeadless(World& world, const RunOptions& run, double dt = 1.0 / 60.0);

// A 1280×720 canvas in memory: no display needed. It composes with the software painter, or (for
// tests of the other painter) draws through an SDL software renderer on a surface.
class OffscreenCanvas {
 public:
  enum class Painter { Software, Sdl };
  explicit OffscreenCanvas(World& world, Painter painter = Painter::Software);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
  bool ok() const;
  // 0xAARRGGBB pixels of the last drawn frame, row by row from the top.
  std::vector<uint32_t> Pixels() const;
  bool SavePng(const std::string& path) const;

 private:
  World& world_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Writes 0xAARRGGBB pixels (opaque) to a PNG file.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);

}  // namespace engine
