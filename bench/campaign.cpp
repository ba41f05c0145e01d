// The campaign benchmark: the bot plays stages 1 to 10 headless from the lobby, back to back, with
// the game's own tables and a played record. Frames run at the fixed 1/60 s step as fast as they go.
//
// Prints each stage's end, the simulated seconds per wall second, the median and 99th-percentile
// cost of a frame, and the peak resident memory of the process.
// Targets: at least 200 simulated seconds per wall second, a 99th-percentile frame within 1 ms,
// peak memory within 100 MB.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kFirstStage = 1, kLastStage = 10;
// A stage the bot has not ended in four minutes of game time is given up.
constexpr int kStageFrames = 60 * 240;
constexpr int kBootFrames = 60 * 60;
// The arrow level the bot's five slots hold: a player who has merged for a while.
constexpr int kArrowLevel = 8;

void WriteSave() {
  DataBaseManager tables;  // a loose manager: the tables only, no object
  tables.InitializeDB();
  Data d;
  BuildNewGame(d, &tables);
  d.Tutorial_State = 4;
  auto bytes = EncodeData(d);
  if (!bytes) return;
  auto path = storage::DataFolder::Path(SaveNLoad::kSaveFile);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.value().data()), static_cast<std::streamsize>(bytes.value().size()));
}

bool BootToLobby(testkit::Harness& h) {
  BootGame(h.world());
  for (int f = 0; f < kBootFrames; ++f) {
    h.step();
    if (h.world().activeScene().name == "Main" && SceneMng::instance) {
      h.step(2);
      return true;
    }
    for (const char* path : {"PreloadScene/PreloaderCanvas/StartButton"})
      if (GameObject* go = GameObject::Find(path))
        if (auto* b = go->GetComponent<Button>()) b->Press();
  }
  return false;
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

const char* StateName(BattleState s) {
  switch (s) {
    case BattleState::Victory: return "victory";
    case BattleState::Lose: return "defeat";
    default: return "unfinished";
  }
}

}  // namespace

int main() {
  SetConsoleLogLevel(LogLevel::Error);
  testkit::Harness h;
  WriteSave();
  if (!BootToLobby(h)) {
    std::printf("campaign: the game did not reach the lobby\n");
    return 1;
  }
  campaign::AttachFlow();
  if (ArrowManager* board = ArrowManager::instance)
    for (int i = 0; i < 5; ++i) board->Equip_Load(kArrowLevel, i);
  h.step();

  campaign::Bot bot;
  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(kStageFrames) * (kLastStage - kFirstStage + 1));
  long long frames = 0;
  double wallSeconds = 0;
  int wins = 0;
  for (int stage = kFirstStage; stage <= kLastStage; ++stage) {
    DataBaseManager* db = DataBaseManager::instance;
    if (db && db->MyLastStage < stage) db->MyLastStage = stage;
    if (!campaign::StartStage(stage)) {
      std::printf("campaign: stage %d could not be entered\n", stage);
      return 1;
    }
    int f = 0;
    for (; f < kStageFrames && !campaign::Ended(); ++f) {
      auto t0 = std::chrono::steady_clock::now();
      bot.Tick();
      h.step();
      auto t1 = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
      frameMs.push_back(ms);
      wallSeconds += ms / 1000;
    }
    frames += f;
    const BattleState end = campaign::State();
    wins += end == BattleState::Victory;
    std::printf("stage %2d: %-10s after %6.1f s of game time; shots so far %d (no target %d, out of reach %d)\n",
                stage, StateName(end), f / 60.0, bot.shots, bot.noTarget, bot.noLaunch);
    h.step(70);  // the result panel
    if (SceneMng::instance) SceneMng::instance->MainMenu();
    h.step(2);
  }

  std::sort(frameMs.begin(), frameMs.end());
  const double median = frameMs[frameMs.size() / 2];
  const double p99 = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
  const double simulated = static_cast<double>(frames) / 60.0;
  std::printf("campaign: stages %d to %d, %d won, %lld frames (%.0f s of game time) in %.2f s\n", kFirstStage,
              kLastStage, wins, frames, simulated, wallSeconds);
  std::printf("simulated seconds per wall second: %.0f (target >= 200)\n", simulated / wallSeconds);
  std::printf("frame cost: median %.3f ms, 99th percentile %.3f ms (target <= 1)\n", median, p99);
  std::printf("peak resident memory: %.1f MB (target <= 100)\n", PeakMegabytes());
  return 0;
}
