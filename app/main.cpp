// quiver: the game in a window by default, headless for bots and CI, or the engine's demo.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/command_line.hpp"
#include "app/demo.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/data_root.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/quit_signals.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_metrics.hpp"
#include "engine/render/window.hpp"
#include "engine/services/ad_overlay.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/folder_lock.hpp"
#include "game/bot/player_bot.hpp"
#include "game/foundation/game_files.hpp"
#include "game/scenes/game_scenes.hpp"

namespace {

// The shipped data next to the executable; a copy without it stops here and says where it looked.
bool FindData() {
  engine::DataRootSearch s = engine::FindDataRoot(engine::ExecutableDir());
  if (!s.found) {
    std::fprintf(stderr, "quiver: the game's data folder was not found; looked in:\n");
    for (const auto& p : s.looked) std::fprintf(stderr, "  %s\n", p.c_str());
    return false;
  }
  engine::SetDataRoot(*s.found);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  app::Parsed parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  const app::CommandLine& o = *parsed.options;

  if (!FindData()) return 1;
  engine::CatchQuitSignals();
  if (o.seed) engine::Random::InitState(*o.seed);
  if (!o.dataDir.empty()) engine::storage::DataFolder::SetRoot(std::filesystem::absolute(o.dataDir));

  if (o.demo) {
    demo::DemoOptions options;
    options.headless = o.headless;
    options.frames = o.frames;
    options.screenshotPath = o.screenshot;
    options.screenshotFrame = o.screenshotFrame;
    options.renderDriver = o.renderDriver;
    options.sound = !o.mute && !o.headless;
    return demo::RunDemo(options);
  }

  // One running copy per data folder: two would share the save files and their temporary names.
  // Only a folder that another copy really holds gets the advice to quit it; a folder that cannot be
  // used at all (not a folder, not writable, a name too long) is named with its reason. The lock's
  // holder clears what killed runs left of the game's own files, and of nothing else in the folder,
  // each folder where the run first uses it: the start lists the save folder only, once.
  bool inUse = false;
  auto lock = engine::storage::FolderLock::Acquire(engine::storage::DataFolder::Root(), &inUse, game_files::Written());
  if (!lock && inUse) {
    std::fprintf(stderr, "quiver: %s; quit it first, or give this one another folder with --data-dir\n",
                 lock.error().c_str());
    return 3;
  }
  if (!lock) {
    std::fprintf(stderr, "quiver: the data folder cannot be used: %s\n", lock.error().c_str());
    return 1;
  }
  engine::LogInfo("Game data from {}", engine::DataRoot().string());

  engine::AudioSystem::SetDefaultOutput(o.headless || o.mute ? engine::AudioOutput::Record : engine::AudioOutput::Device);
  engine::World world;
  // Real font metrics in every run, so that headless layouts match the window's.
  engine::InstallTextMetrics();
  engine::EnsureRenderer(world);
  engine::Services::Current().LoadSettings(engine::DataRoot() / "services.cfg");
  engine::AdOverlay::Create();
  BootGame(world);

  engine::RunOptions run;
  run.frames = o.frames;
  run.screenshotPath = o.screenshot;
  run.screenshotFrame = o.screenshotFrame;
  std::unique_ptr<PlayerBot> bot;
  if (o.bot) {
    PlayerBotOptions options;
    options.frameBudget = o.frames;
    bot = std::make_unique<PlayerBot>(world, options);
    run.beforeFrame = [&bot](long long framesRun) { bot->Tick(framesRun); };
  }

  int rc = 0;
  if (o.headless) {
    rc = engine::RunHeadless(world, run);
  } else {
    engine::WindowOptions window;
    window.renderDriver = o.renderDriver;
    rc = engine::RunWindowed(world, window, run);
  }
  if (!world.quitRequested()) world.Quit();
  if (bot) bot->Finish();
  return rc;
}
