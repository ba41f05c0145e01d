#pragma once
// The engine's living sample: `quiver --demo` shows every sprite family, a UI panel with a
// button, a toggle, a scroll list and a progress bar, Korean and Latin text, particles, lines,
// floating numbers, an animated sprite and a sound on click.
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

namespace demo {

struct DemoOptions {
  bool headless = false;           // no window: fixed steps only
  long long frames = -1;           // stop after this many frames (-1: until closed)
  std::string screenshotPath;      // write the last frame (or frame `screenshotFrame`) to a PNG
  long long screenshotFrame = -1;
  std::string renderDriver;        // "software" forces SDL's software renderer
  bool sound = true;               // open the audio device (windowed runs only)
};

// Builds the demo into the current world: camera, scenery, sprites, UI, effects.
void BuildDemoScene();
// Registers the demo as scene "Demo" (build index 0) and loads it.
void RegisterDemoScene(engine::World& world);
// Runs the demo in a window (or headless); returns the process exit code.
int RunDemo(const DemoOptions& options);

// Where the demo writes its line of Korean text (screen pixels, origin bottom-left), and the
// colour of that text: the screenshot test looks for glyphs there.
engine::Rect KoreanTextRect();
engine::Color KoreanTextColor();

}  // namespace demo
