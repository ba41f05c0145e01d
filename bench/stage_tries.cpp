// The tries a new player needs on each stage up to the last one measured (30 unless told): the
// player bot starts a new game from the start button (both tutorials included) with the game's own
// tables and plays on, once as the plain bot (Next after a victory, Retry twice after a defeat, then
// the lobby) and once as the upgrading bot (the lobby after every battle, the gold spent on the
// cheaper of Attack and HP, the owned bow best against the next stage's element equipped, the first
// open boss of the boss list fought whenever its wait is over). Each run has its own harness with
// the same seed.
//
//   bench_stage_tries [--seed N] [--last-stage N] [--bot plain|upgrading] [--lines]
//
// --last-stage: the run stops at that stage's first victory, and its game time is capped at ten
// minutes a stage; --bot: only that bot's run (and only its goals); --lines: the bots' lines, one
// per battle.
//
// Prints, per stage, the battles each bot fought on it up to its first victory ("-" when the run
// ended before it), the upgrading bot's battles per boss up to its first victory, then whether the
// balance holds: the upgrading bot wins stage 7 in at most two tries, every stage in at most three
// and each of the first five bosses in at most three, and the plain bot needs three or more
// somewhere up to stage 14 (the upgrades matter). Exits 1 when it does not, 2 on a bad argument.
#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/bot/player_bot.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

int lastStage = 30;
// The plain bot must need three tries or more somewhere up to this stage.
constexpr int kHardBy = 14;
// The bosses the upgrading bot must beat (the first five of the list), and the rows counted.
constexpr int kBossesWanted = 5;
constexpr int kBossRows = 7;
// A run that fights this many battles on one stage without a win stops there.
constexpr int kMaxTries = 12;
// Game time at most per run: ten minutes a stage (two hours for fourteen).
long long FrameLimit() { return 60LL * 60 * 10 * (lastStage > 12 ? lastStage : 12); }

struct Run {
  std::vector<int> tries = std::vector<int>(lastStage + 1, 0);  // battles per stage up to its first win
  std::vector<bool> won = std::vector<bool>(lastStage + 1, false);
  std::vector<double> winSeconds = std::vector<double>(lastStage + 1, 0);
  // The same per boss of boss mode (by its place in the list, from 0).
  std::vector<int> bossTries = std::vector<int>(kBossRows, 0);
  std::vector<bool> bossWon = std::vector<bool>(kBossRows, false);
  std::vector<double> bossSeconds = std::vector<double>(kBossRows, 0);
  std::vector<int> bossWonAtStage = std::vector<int>(kBossRows, 0);  // the stages won before it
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
  // A Time stage's clock and the archer's HP, as last seen in the battle under way.
  float clock = 0;
  long long archerHp = 0;
  int stagesWon = 0;
  const long long frameLimit = FrameLimit();
  while (!over && run.frames < frameLimit) {
    bot.Tick(run.frames++);
    h.step();
    if (run.frames % 30 == 0 && bot.Where() == "battle") {
      if (!director) director = FindObjectOfType<EnemyCenterManager>(true);
      if (director) wave = std::max(wave, static_cast<int>(director->WaveNumber));
      if (GameOverManager::instance) clock = GameOverManager::instance->TimeCost;
      if (PlayerManager::instance) archerHp = PlayerManager::instance->Stat.Hp_cur;
    }
    for (; seen < bot.battles().size(); ++seen) {
      const BotBattle& b = bot.battles()[seen];
      if (verbose && b.battleMode == BattleMode::Stage)
        std::printf("%s bot: stage %d %s after %.1f s at wave %d (archer HP %lld%s)\n", upgrade ? "upgrading" : "plain",
                    b.number, b.result.c_str(), b.seconds, wave, archerHp,
                    b.stageMode == StageMode::Time ? (", clock " + std::to_string(static_cast<int>(clock)) + " s").c_str()
                                                   : "");
      wave = 0;
      if (b.result != "victory" && b.result != "defeat") continue;
      if (b.battleMode == BattleMode::Boss) {
        if (b.number < 0 || b.number >= kBossRows || run.bossWon[b.number]) continue;
        ++run.bossTries[b.number];
        if (b.result == "victory") {
          run.bossWon[b.number] = true;
          run.bossSeconds[b.number] = b.seconds;
          run.bossWonAtStage[b.number] = stagesWon;
        }
        continue;
      }
      if (b.battleMode != BattleMode::Stage || b.number < 1 || b.number > lastStage || run.won[b.number]) continue;
      ++run.tries[b.number];
      if (b.result == "victory") {
        run.won[b.number] = true;
        run.winSeconds[b.number] = b.seconds;
        stagesWon = std::max(stagesWon, b.number);
        if (b.number == lastStage) over = true;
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

std::string BossCell(const Run& r, int boss) {
  if (r.bossWon[boss]) return std::to_string(r.bossTries[boss]);
  return r.bossTries[boss] ? ">" + std::to_string(r.bossTries[boss]) : "-";
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "bench_stage_tries: %s\nusage: bench_stage_tries [--seed N] [--last-stage N] [--bot plain|upgrading] "
               "[--lines]\n",
               why);
  return 2;
}

// A whole number in [lo, hi], else nothing.
std::optional<long long> Number(const char* text, long long lo, long long hi) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (errno || end == text || *end || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 7;
  bool runPlain = true, runUp = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lines") {
      verbose = true;
    } else if (arg == "--bot") {
      const std::string which = i + 1 < argc ? argv[++i] : "";
      if (which != "plain" && which != "upgrading") return Usage("--bot takes plain or upgrading");
      runPlain = which == "plain";
      runUp = which == "upgrading";
    } else if (arg == "--seed" || arg == "--last-stage") {
      if (i + 1 >= argc) return Usage((arg + " needs a number").c_str());
      const auto v = arg == "--seed" ? Number(argv[++i], 0, std::numeric_limits<long long>::max()) : Number(argv[++i], 1, 150);
      if (!v) return Usage((arg + " takes a whole number" + (arg == "--seed" ? "" : " from 1 to 150") + ", not \"" +
                            argv[i] + "\"").c_str());
      if (arg == "--seed") seed = static_cast<uint64_t>(*v);
      else lastStage = static_cast<int>(*v);
    } else {
      return Usage(("unknown argument \"" + arg + "\"").c_str());
    }
  }
  SetConsoleLogLevel(LogLevel::Error);
  const Run plain = runPlain ? Play(seed, false) : Run{};
  const Run up = runUp ? Play(seed, true) : Run{};

  std::printf("stage tries, seed %llu (battles up to the first victory; the winning battle's seconds)\n",
              static_cast<unsigned long long>(seed));
  std::printf("stage   plain bot         upgrading bot\n");
  for (int s = 1; s <= lastStage; ++s)
    std::printf("%5d   %3s  %6.1f s     %3s  %6.1f s\n", s, Cell(plain, s).c_str(), plain.winSeconds[s],
                Cell(up, s).c_str(), up.winSeconds[s]);
  std::printf("boss    upgrading bot (tries, the winning battle's seconds, stages won before it)\n");
  for (int b = 0; b < kBossRows; ++b)
    std::printf("%5d   %3s  %6.1f s   after stage %d\n", b + 1, BossCell(up, b).c_str(), up.bossSeconds[b],
                up.bossWonAtStage[b]);
  std::printf("frames: plain %lld, upgrading %lld (cap %lld); at the end: plain bot Attack %d, HP %d, bow %d; "
              "upgrading bot Attack %d, HP %d, bow %d\n",
              plain.frames, up.frames, FrameLimit(), plain.atkLevel, plain.hpLevel, plain.bow, up.atkLevel, up.hpLevel,
              up.bow);

  // The worst cell: the most tries, a stage or boss not won counting above any won.
  auto worse = [](bool won, int tries, bool wonBefore, int triesBefore) {
    return won != wonBefore ? !won : tries > triesBefore;
  };
  bool upOk = lastStage < 7 || (up.won[7] && up.tries[7] <= 2);
  int worstStage = 1;
  for (int s = 1; s <= lastStage; ++s) {
    upOk = upOk && up.won[s] && up.tries[s] <= 3;
    if (worse(up.won[s], up.tries[s], up.won[worstStage], up.tries[worstStage])) worstStage = s;
  }
  bool plainHard = false;
  for (int s = 1; s <= std::min(lastStage, kHardBy); ++s) plainHard = plainHard || !plain.won[s] || plain.tries[s] >= 3;
  bool bossOk = true;
  int worstBoss = 0;
  for (int b = 0; b < kBossesWanted; ++b) {
    bossOk = bossOk && up.bossWon[b] && up.bossTries[b] <= 3;
    if (worse(up.bossWon[b], up.bossTries[b], up.bossWon[worstBoss], up.bossTries[worstBoss])) worstBoss = b;
  }
  if (runUp) {
    std::printf("upgrading bot: worst stage %d (%s), worst boss %d (%s)\n", worstStage, Cell(up, worstStage).c_str(),
              worstBoss + 1, BossCell(up, worstBoss).c_str());
    std::printf("upgrading bot: stage 7 in <= 2 tries and every stage to %d in <= 3: %s\n", lastStage, upOk ? "yes" : "NO");
    std::printf("upgrading bot: bosses 1 to %d each in <= 3 tries: %s\n", kBossesWanted, bossOk ? "yes" : "NO");
  }
  if (runPlain)
    std::printf("plain bot: 3 or more tries at some stage up to %d: %s\n", std::min(lastStage, kHardBy),
              plainHard ? "yes" : "NO");
  return (!runUp || (upOk && bossOk)) && (!runPlain || plainHard) ? 0 : 1;
}
