// Cold start to the lobby, headless: from an empty world to "Main" active. Frames run back to back at
// the fixed 1/60 s step, so the time is what the start-up costs, not the splash and fade lengths it
// plays.
//
// A later launch (a record past the battle tutorial) goes through the ready scene, the preload
// scene's start button and the loading bar; it is measured as the process's first start-up (cold:
// nothing made yet, no clip or sprite cached), then as the median of ten more. A first launch (no
// save) is played by the player bot through the language, the story's skip, the start button and
// the whole battle tutorial, up to the lobby; its figure is the start screens and that battle, in
// frames and in milliseconds, printed on its own.
//
// Target: the later launch, cold, within 50 ms.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "game/bot/player_bot.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kMaxFrames = 60 * 60;
constexpr int kFirstLaunchFrames = 60 * 60 * 10;  // the battle tutorial takes the bot a few minutes
constexpr int kLaterRuns = 10;
constexpr double kLaterColdTarget = 50;

struct Run {
  double ms = 0;
  int frames = 0;
  bool reached = false;
};

void WriteSave(const std::vector<uint8_t>& bytes) {
  auto path = storage::DataFolder::Path(SaveNLoad::kSaveFile);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Presses whatever the player would press on the way: a language, the story's skip, the start button.
void PressTheWayOn() {
  for (const char* path : {"PreloadScene/SelectLanguage/EnglishButton", "PreloadScene/StoryAnimation/SkipButton",
                           "PreloadScene/PreloaderCanvas/StartButton"}) {
    if (GameObject* go = GameObject::Find(path))
      if (auto* b = go->GetComponent<Button>()) b->Press();
  }
}

// A later launch in a fresh world, from the save file `save`.
Run StartUp(const std::vector<uint8_t>& save) {
  Run r;
  auto t0 = std::chrono::steady_clock::now();
  testkit::Harness h;
  WriteSave(save);
  BootGame(h.world());
  for (; r.frames < kMaxFrames; ++r.frames) {
    h.step();
    if (h.world().activeScene().name == "Main") {
      r.reached = true;
      break;
    }
    if (h.world().activeScene().name == "PreloadScene") PressTheWayOn();
  }
  auto t1 = std::chrono::steady_clock::now();
  r.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
  return r;
}

// A first launch in a fresh world with no save: the player bot plays the start screens and the
// battle tutorial until the lobby ("Main") shows.
Run FirstLaunch() {
  Run r;
  auto t0 = std::chrono::steady_clock::now();
  testkit::Harness h;
  BootGame(h.world());
  PlayerBotOptions options;
  options.print = [](const std::string&) {};
  PlayerBot bot(h.world(), options);
  for (; r.frames < kFirstLaunchFrames; ++r.frames) {
    bot.Tick(r.frames);
    h.step();
    if (h.world().activeScene().name == "Main") {
      r.reached = true;
      break;
    }
  }
  auto t1 = std::chrono::steady_clock::now();
  r.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
  return r;
}

// The save file of a record past the battle tutorial (the new-game record of the game's tables).
std::vector<uint8_t> LaterSave() {
  DataBaseManager tables;  // a loose manager: the tables only, no object
  tables.InitializeDB();
  Data d;
  BuildNewGame(d, &tables);
  d.Tutorial_State = 1;
  auto bytes = EncodeData(d);
  return bytes ? *bytes : std::vector<uint8_t>{};
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main() {
  SetConsoleLogLevel(LogLevel::Error);
  std::vector<uint8_t> laterSave = LaterSave();
  if (laterSave.empty()) {
    std::printf("cold_start: no save record to start a later launch from\n");
    return 1;
  }
  Run cold = StartUp(laterSave);
  Run first = FirstLaunch();
  std::vector<double> times;
  bool allReached = first.reached && cold.reached;
  for (int i = 0; i < kLaterRuns; ++i) {
    Run r = StartUp(laterSave);
    allReached = allReached && r.reached;
    times.push_back(r.ms);
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];

  std::printf("later launch, start screen to the lobby, first start-up of the process: %.1f ms, %d frames (target <= %.0f)%s\n",
              cold.ms, cold.frames, kLaterColdTarget, cold.ms > kLaterColdTarget ? "  OVER" : "");
  std::printf("later launch, median of %d more: %.1f ms\n", kLaterRuns, median);
  std::printf("first launch, the bot through the start screens and the battle tutorial to the lobby: %.1f ms, %d frames (%.0f s of game time)%s\n",
              first.ms, first.frames, first.frames / 60.0, first.reached ? "" : ", the lobby NOT reached");
  std::printf("peak resident memory: %.1f MB\n", PeakMegabytes());
  if (!allReached) {
    std::printf("cold_start: a start-up did not reach the lobby\n");
    return 1;
  }
  return 0;
}
