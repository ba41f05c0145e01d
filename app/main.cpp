// quiver: the game in a window by default, headless for bots and CI, or the engine's demo.
#include <CLI/CLI.hpp>

#include <filesystem>

#include "app/demo.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_metrics.hpp"
#include "engine/render/window.hpp"
#include "engine/services/ad_overlay.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/scenes/game_scenes.hpp"

int main(int argc, char** argv) {
  CLI::App app{"Quiver: a 2D archery defence game"};
  bool headless = false;
  bool runDemo = false;
  long long frames = -1;
  unsigned long long seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string screenshot;
  long long screenshotFrame = -1;
  std::string renderDriver;
  bool mute = false;
  app.add_flag("--headless", headless, "No window or audio; fixed 1/60 s frames as fast as possible");
  app.add_option("--frames", frames, "Stop after N frames");
  app.add_option("--seed", seed, "Seed of the random source")->each([&](const std::string&) { seedGiven = true; });
  app.add_option("--data-dir", dataDir, "Folder for the save files (default: $XDG_DATA_HOME/quiver)");
  app.add_flag("--demo", runDemo, "Show the engine's demo scene instead of the game");
  app.add_option("--screenshot", screenshot, "Write the canvas to this PNG file (after --screenshot-frame or the last frame)");
  app.add_option("--screenshot-frame", screenshotFrame, "The frame after which --screenshot is written");
  app.add_option("--render-driver", renderDriver, "SDL render driver (\"software\" forces the software renderer)");
  app.add_flag("--mute", mute, "Open no audio device");
  CLI11_PARSE(app, argc, argv);

  if (seedGiven) engine::Random::InitState(seed);
  if (!dataDir.empty()) engine::storage::DataFolder::SetRoot(std::filesystem::absolute(dataDir));

  if (runDemo) {
    demo::DemoOptions options;
    options.headless = headless;
    options.frames = frames;
    options.screenshotPath = screenshot;
    options.screenshotFrame = screenshotFrame;
    options.renderDriver = renderDriver;
    options.sound = !mute && !headless;
    return demo::RunDemo(options);
  }

  engine::AudioSystem::SetDefaultOutput(headless || mute ? engine::AudioOutput::Record : engine::AudioOutput::Device);
  engine::World world;
  // Real font metrics in every run, so that headless layouts match the window's.
  engine::InstallTextMetrics();
  engine::EnsureRenderer(world);
  engine::Services::Current().LoadSettings(std::filesystem::path(QUIVER_SOURCE_DIR) / "data" / "services.cfg");
  engine::AdOverlay::Create();
  BootGame(world);

  if (headless) {
    engine::RunHeadless(world, frames);
    if (!world.quitRequested()) world.Quit();
    return 0;
  }
  engine::WindowOptions window;
  window.renderDriver = renderDriver;
  engine::RunOptions run;
  run.frames = frames;
  run.screenshotPath = screenshot;
  run.screenshotFrame = screenshotFrame;
  int rc = engine::RunWindowed(world, window, run);
  if (!world.quitRequested()) world.Quit();
  return rc;
}
