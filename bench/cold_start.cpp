// Cold start to the lobby, headless: from an empty world to "Main" active, through the ready scene,
// the preload scene's start button and the loading bar. Frames run back to back at the fixed 1/60 s
// step, so the time is what the start-up costs, not the splash and fade lengths it plays.
//
// Prints a later launch as the process's first start-up (cold: nothing made yet, no clip or sprite
// cached), a first launch (through the tutorial) and the median of the later launches after them,
// in milliseconds, and the peak resident memory of the process.
// Targets: a later launch within 150 ms and 64 MB.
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
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kMaxFrames = 60 * 60;
constexpr int kLaterRuns = 10;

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

// One start-up in a fresh world; `save` (when not empty) is the save file it finds.
Run StartUp(const std::vector<uint8_t>& save) {
  Run r;
  auto t0 = std::chrono::steady_clock::now();
  testkit::Harness h;
  if (!save.empty()) WriteSave(save);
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
  Run first = StartUp({});
  std::vector<double> times;
  bool allReached = first.reached && cold.reached;
  for (int i = 0; i < kLaterRuns; ++i) {
    Run r = StartUp(laterSave);
    allReached = allReached && r.reached;
    times.push_back(r.ms);
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];

  std::printf("cold_start: frames at 1/60 s: first launch %d, later launch %d\n", first.frames, cold.frames);
  std::printf("later launch to Main, cold: %.1f ms (target <= 150)\n", cold.ms);
  std::printf("first launch to Main (through the tutorial): %.1f ms\n", first.ms);
  std::printf("later launch to Main, median of %d: %.1f ms\n", kLaterRuns, median);
  std::printf("peak resident memory: %.1f MB (target <= 64)\n", PeakMegabytes());
  if (!allReached) {
    std::printf("cold_start: a start-up did not reach Main\n");
    return 1;
  }
  return 0;
}
