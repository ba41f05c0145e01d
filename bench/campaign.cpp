// The campaign benchmark: the player bot plays stages 1 to 10 headless from the start button, back to
// back, with the game's own tables and a played record whose board holds five arrows; it equips them
// with the board's button, enters stage 1 from the lobby and goes on with Next. Frames run at the
// fixed 1/60 s step as fast as they go.
//
// Prints each stage's end, the simulated seconds per wall second, the median and 99th-percentile
// cost of a frame, and the peak resident memory of the process.
// Targets: at least 500 simulated seconds per wall second, a 99th-percentile frame within 1 ms,
// peak memory within 100 MB.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench_save.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/bot/player_bot.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kLastStage = 10;
// A stage the bot has not ended in four minutes of game time is given up.
constexpr int kStageFrames = 60 * 240;
// The arrow level the bot's five slots hold: a player who has merged for a while.
constexpr int kArrowLevel = 8;

void WriteSave() {
  bench::WriteSave([](Data& d) {
    d.Tutorial_State = 4;
    d.MainArrowNumber.assign(5, kArrowLevel);
    d.MainArrow_x = {-200, -50, 100, 230, -200};
    d.MainArrow_y = {150, 150, 150, 150, 0};
    d.EquipArrowNumber.clear();
    d.newArrow.assign(d.newArrow.size(), 0);  // every level known: no discovery notice
  });
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main() {
  SetConsoleLogLevel(LogLevel::Error);
  testkit::Harness h;
  WriteSave();
  BootGame(h.world());
  PlayerBotOptions options;
  options.print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  PlayerBot bot(h.world(), options);

  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(kStageFrames) * kLastStage);
  long long frames = 0;
  double wallSeconds = 0;
  const long long limit = static_cast<long long>(kStageFrames) * kLastStage;
  auto done = [&] { return !bot.battles().empty() && bot.battles().back().number >= kLastStage; };
  while (!done() && frames < limit) {
    auto t0 = std::chrono::steady_clock::now();
    bot.Tick(frames);
    h.step();
    auto t1 = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    frameMs.push_back(ms);
    wallSeconds += ms / 1000;
    ++frames;
  }
  int wins = 0;
  for (const BotBattle& b : bot.battles()) wins += b.result == "victory";
  if (!done()) std::printf("campaign: stage %d was not reached in %lld frames\n", kLastStage, frames);

  std::sort(frameMs.begin(), frameMs.end());
  const double median = frameMs[frameMs.size() / 2];
  const double p99 = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
  const double simulated = static_cast<double>(frames) / 60.0;
  std::printf("campaign: %zu battles up to stage %d, %d won, %d shots, %lld frames (%.0f s of game time) in %.2f s\n",
              bot.battles().size(), kLastStage, wins, bot.shots(), frames, simulated, wallSeconds);
  const double speed = simulated / wallSeconds;
  std::printf("simulated seconds per wall second: %.0f (target >= 500)%s\n", speed, speed < 500 ? "  BELOW" : "");
  std::printf("frame cost: median %.3f ms, 99th percentile %.3f ms (target p99 <= 1)%s\n", median, p99,
              p99 > 1 ? "  OVER" : "");
  std::printf("peak resident memory: %.1f MB (target <= 100)\n", PeakMegabytes());
  return done() ? 0 : 1;
}
