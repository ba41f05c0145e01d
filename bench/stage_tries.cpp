// The tries a new player needs on each of stages 1 to 14: the player bot starts a new game from the
// start button (both tutorials included) with the game's own tables and plays on, once as the plain
// bot (Next after a victory, Retry twice after a defeat, then the lobby) and once as the upgrading
// bot (the lobby after every battle, the gold spent on the cheaper of Attack and HP, the best bow
// owned equipped). Each run has its own harness with the same seed.
//
//   bench_stage_tries [--seed N] [--lines]   (--lines: the bots' lines, one per battle)
//
// Prints, per stage, the battles each bot fought on it up to its first victory ("-" when the run
// ended before it), then whether the balance holds: the upgrading bot wins stage 7 in at most two
// tries and every stage in at most three, and the plain bot needs three or more somewhere (the
// upgrades matter). Exits 1 when it does not.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/bot/player_bot.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kLastStage = 14;
// A run that fights this many battles on one stage without a win stops there.
constexpr int kMaxTries = 12;
// Two hours of game time at most per run.
constexpr long long kFrameLimit = 60LL * 60 * 120;

struct Run {
  std::vector<int> tries = std::vector<int>(kLastStage + 1, 0);  // battles per stage up to its first win
  std::vector<bool> won = std::vector<bool>(kLastStage + 1, false);
  std::vector<double> winSeconds = std::vector<double>(kLastStage + 1, 0);
  long long frames = 0;
  int atkLevel = 0, hpLevel = 0;
  int bow = 0;  // the bow worn at the end
};

bool verbose = false;

Run Play(uint64_t seed, bool upgrade) {
  Run run;
  testkit::HarnessOptions ho;
  ho.seed = seed;
  testkit::Harness h(ho);
  BootGame(h.world());
  PlayerBotOptions options;
  options.upgrade = upgrade;
  options.print = [upgrade](const std::string& line) {
    // The battles are printed with their furthest wave below.
    if (verbose && line.rfind("stage ", 0) != 0) std::printf("%s bot: %s\n", upgrade ? "upgrading" : "plain", line.c_str());
  };
  PlayerBot bot(h.world(), options);
  size_t seen = 0;
  bool over = false;
  Handle<EnemyCenterManager> director;
  int wave = 0;  // the furthest wave of the battle under way
  while (!over && run.frames < kFrameLimit) {
    bot.Tick(run.frames++);
    h.step();
    if (run.frames % 30 == 0 && bot.Where() == "battle") {
      if (!director) director = FindObjectOfType<EnemyCenterManager>(true);
      if (director) wave = std::max(wave, static_cast<int>(director->WaveNumber));
    }
    for (; seen < bot.battles().size(); ++seen) {
      const BotBattle& b = bot.battles()[seen];
      if (verbose)
        std::printf("%s bot: stage %d %s after %.1f s at wave %d\n", upgrade ? "upgrading" : "plain", b.number,
                    b.result.c_str(), b.seconds, wave);
      wave = 0;
      if (b.battleMode != BattleMode::Stage || b.number < 1 || b.number > kLastStage || run.won[b.number]) continue;
      if (b.result != "victory" && b.result != "defeat") continue;
      ++run.tries[b.number];
      if (b.result == "victory") {
        run.won[b.number] = true;
        run.winSeconds[b.number] = b.seconds;
        if (b.number == kLastStage) over = true;
      } else if (run.tries[b.number] >= kMaxTries) {
        over = true;
      }
    }
  }
  if (DataBaseManager* db = DataBaseManager::instance) {
    run.atkLevel = upgrades::LevelOf(*db, upgrades::Kind::Fight, 0);
    run.hpLevel = upgrades::LevelOf(*db, upgrades::Kind::Fight, 1);
    run.bow = db->BowData ? db->BowData->Index : 0;
  }
  return run;
}

std::string Cell(const Run& r, int stage) {
  if (r.won[stage]) return std::to_string(r.tries[stage]);
  return r.tries[stage] ? ">" + std::to_string(r.tries[stage]) : "-";
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 7;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--lines") == 0) verbose = true;
  SetConsoleLogLevel(LogLevel::Error);
  const Run plain = Play(seed, false);
  const Run up = Play(seed, true);

  std::printf("stage tries, seed %llu (battles up to the first victory; the winning battle's seconds)\n",
              static_cast<unsigned long long>(seed));
  std::printf("stage   plain bot         upgrading bot\n");
  for (int s = 1; s <= kLastStage; ++s)
    std::printf("%5d   %3s  %6.1f s     %3s  %6.1f s\n", s, Cell(plain, s).c_str(), plain.winSeconds[s],
                Cell(up, s).c_str(), up.winSeconds[s]);
  std::printf("frames: plain %lld, upgrading %lld; at the end: plain bot Attack %d, HP %d, bow %d; upgrading bot "
              "Attack %d, HP %d, bow %d\n",
              plain.frames, up.frames, plain.atkLevel, plain.hpLevel, plain.bow, up.atkLevel, up.hpLevel, up.bow);

  bool upOk = up.won[7] && up.tries[7] <= 2;
  bool plainHard = false;
  for (int s = 1; s <= kLastStage; ++s) {
    upOk = upOk && up.won[s] && up.tries[s] <= 3;
    plainHard = plainHard || !plain.won[s] || plain.tries[s] >= 3;
  }
  std::printf("upgrading bot: stage 7 in <= 2 tries and every stage in <= 3: %s\n", upOk ? "yes" : "NO");
  std::printf("plain bot: 3 or more tries at some stage: %s\n", plainHard ? "yes" : "NO");
  return upOk && plainHard ? 0 : 1;
}
