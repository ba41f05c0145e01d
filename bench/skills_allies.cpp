// The battle with element skills and a full band of allies.
//
// Headless part: stages 1 to 10 from the lobby, back to back, each with a bow of another element;
// an archer that shoots the nearest enemy, casts the skill through the skill button whenever it is
// ready and turns the allies back and forward with the command control now and then. The allies'
// HP is raised so that seven of them stand. Prints the simulated seconds per wall second and the
// median and 99th-percentile frame (targets: >= 300, p99 <= 1 ms).
//
// Window part (--window [DRIVER], run under xvfb-run when there is no display): the heaviest battle,
// stage 7 with seven allies, the skill cast when ready and the stage boss on the field, drawn with
// SDL's software renderer (DRIVER "software", the default) or the default renderer ("default");
// prints the median and 99th-percentile frame (targets: software median <= 6 ms, p99 <= 12 ms;
// default renderer median <= 4 ms).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bench_save.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "game/battle/archer/ally_manager.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/battle_flow.hpp"
#include "game/scenes/battlefield.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kFirstStage = 1, kLastStage = 10;
constexpr int kStageFrames = 60 * 240;
constexpr int kBootFrames = 60 * 60;
constexpr int kArrowLevel = 8;
constexpr int64_t kSturdyAllyHp = 100000;
constexpr int kShotGap = 20;
constexpr int kCommandEvery = 60 * 12;  // the allies go back for a second, then forward again
constexpr int kWindowWarmup = 60, kWindowFrames = 600;

void WriteSave() {
  bench::WriteSave([](Data& d) { d.Tutorial_State = 4; });
}

BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }
bool Ended() { return State() == BattleState::Victory || State() == BattleState::Lose; }

void Press(const Handle<Button>& b) {
  if (b && b->interactable && b->gameObject()->activeInHierarchy()) b->Press();
}

Button* ButtonAt(const char* path) {
  GameObject* go = GameObject::Find(path);
  return go ? go->GetComponent<Button>() : nullptr;
}

// Equips the first Normal bow of `e` (as the bow panel would have).
void EquipBow(ElementType e) {
  DataBaseManager* db = DataBaseManager::instance;
  if (!db) return;
  for (auto& b : db->BowList)
    if (b && b->elementType == e && b->bowGrade == BowGrade::Normal) {
      for (auto& o : db->BowList)
        if (o) o->Equip = o.get() == b.get() ? 1 : 0;
      db->BowData = b.get();
      return;
    }
}

void EnterStage(int stage) {
  DataBaseManager* db = DataBaseManager::instance;
  db->StageNumber = stage;
  db->stagemode = StageMode::Normal;
  for (const auto& s : db->StageList)
    if (s && s->StageNumber == stage) {
      db->stagemode = s->StageMode;
      db->RewardCount = s->RewardCount;
    }
  if (db->MyLastStage < stage) db->MyLastStage = stage;
  SceneMng::instance->StageSelect();
}

// The lowest angle that reaches (dx, dy) under gravity g within the bow's speeds.
std::optional<std::pair<float, float>> Solve(float dx, float dy, float g, float minV, float maxV) {
  if (dx <= 0.5f) return std::nullopt;
  for (int deg = -20; deg <= 75; ++deg) {
    const float th = static_cast<float>(deg) * kDeg2Rad;
    const float c = std::cos(th);
    const float denom = 2 * c * c * (dx * std::tan(th) - dy);
    if (denom <= 0) continue;
    const float v = std::sqrt(g * dx * dx / denom);
    if (v >= minV && v <= maxV) return std::make_pair(th, v);
  }
  return std::nullopt;
}

// The player of this benchmark: shoots, casts and commands, through the bow's aim and the buttons.
class Player {
 public:
  int casts = 0, commands = 0, shots = 0;
  int maxAllies = 0;
  bool toggles = true;  // sends the allies back and forward now and then

  void Tick() {
    PlayerManager* pm = PlayerManager::instance;
    bowAndArrow* bow = bowAndArrow::instance;
    if (!pm || !bow || State() != BattleState::Battle) return;
    maxAllies = std::max(maxAllies, pm->AllyCount());
    // Until seven allies stand, they wait at the left edge and the archer holds his fire.
    if (gathering_) {
      if (pm->Ally_Front) {
        if (Button* cmd = ButtonAt("GameWindow/Battlefield/BattleUI/AllyCommand")) cmd->Press();
        ++commands;
      }
      if (pm->SkillReady()) {
        Press(pm->skillBtn);
        ++casts;
      }
      if (pm->AllyCount() < pm->AllyNumberMax) return;
      gathering_ = false;
      if (Button* cmd = ButtonAt("GameWindow/Battlefield/BattleUI/AllyCommand")) cmd->Press();
      ++commands;
    }
    // The battle exposes what a player sees: the skill button ready, the gauge full.
    if (pm->SkillReady()) {
      Press(pm->skillBtn);
      ++casts;
    }
    if (toggles && (++frame_ % kCommandEvery == 0 || frame_ % kCommandEvery == 60)) {
      if (Button* cmd = ButtonAt("GameWindow/Battlefield/BattleUI/AllyCommand")) {
        cmd->Press();
        ++commands;
      }
    }
    if (gap_ > 0) {
      --gap_;
      return;
    }
    if (!bow->nocked() || bow->arrowCount <= 0) return;
    const Vec3 from = bow->transform()->position();
    auto target = Target(from);
    if (!target) return;
    const float g = std::abs(Physics2D::gravity().y);
    const float perPower = kShotSpeedPerPower;
    auto launch = Solve(target->x - from.x, target->y - from.y, g, (bowAndArrow::kTapMaxPower + 2) * perPower,
                        bow->dragPowerMax * perPower * 0.98f);
    if (!launch) return;
    const float power = launch->second / perPower;
    const float length = power / (bow->dragPower_Scaler * (bow->dragPower_Sensitivity + 1));
    const float sign = bowAndArrow::AimPull() ? 1.0f : -1.0f;
    bow->WhenMouseDown({0, 0});
    bow->WhenMouse({-sign * std::cos(launch->first) * length, -sign * std::sin(launch->first) * length});
    bow->WhenMouseUp();
    ++shots;
    gap_ = kShotGap;
  }

 private:
  std::optional<Vec2> Target(Vec3 from) {
    auto* dir = FindObjectOfType<EnemyCenterManager>(true);
    if (!dir) return std::nullopt;
    std::optional<Vec2> best;
    float bestDx = std::numeric_limits<float>::max();
    for (const auto& e : dir->EnemyList) {
      GameObject* enemy = e.get();
      if (!enemy || !enemy->activeInHierarchy()) continue;
      GameObject* head = wave_enemies::HeadOf(enemy);
      if (!head) continue;
      const Vec3 p = head->transform()->position();
      const float dx = p.x - from.x;
      if (dx > 1 && dx < bestDx) {
        bestDx = dx;
        best = Vec2{p.x, p.y};
      }
    }
    if (!best && dir->EnemyCenter) {
      const Vec3 p = dir->EnemyCenter->transform()->position();
      best = Vec2{p.x, p.y + 2.5f};
    }
    return best;
  }
  int frame_ = 0;
  int gap_ = 0;
  bool gathering_ = true;
};

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// Boots the game to the lobby with `step` running one frame, then sets up the battle flow.
bool Boot(World& world, const std::function<void()>& step) {
  BootGame(world);
  for (int f = 0; f < kBootFrames; ++f) {
    step();
    if (world.activeScene().name == "Main" && SceneMng::instance) {
      step();
      step();
      if (SceneMng::instance->GameWindow) BuildBattleFlowUnder(SceneMng::instance->GameWindow.get());
      if (ArrowManager* board = ArrowManager::instance)
        for (int i = 0; i < 5; ++i) board->Equip_Load(kArrowLevel, i);
      step();
      // Sturdy allies and archer: the benchmark wants seven allies on the field, not a defeat.
      if (DataBaseManager* db = DataBaseManager::instance) {
        db->Ally_Hp = kSturdyAllyHp;
        db->PlayerHp = kSturdyAllyHp;
      }
      return true;
    }
    if (Button* b = ButtonAt("PreloadScene/PreloaderCanvas/StartButton")) b->Press();
  }
  return false;
}

const ElementType kElements[] = {ElementType::Fire,  ElementType::Wood, ElementType::Earth,
                                 ElementType::Thunder, ElementType::Ice, ElementType::Wind};

int Headless(int lastStage) {
  SetConsoleLogLevel(LogLevel::Error);
  testkit::Harness h;
  WriteSave();
  if (!Boot(h.world(), [&] { h.step(); })) {
    std::printf("skills_allies: the game did not reach the lobby\n");
    return 1;
  }
  std::vector<double> frameMs;
  long long frames = 0;
  double wall = 0;
  int wins = 0, sevens = 0;
  for (int stage = kFirstStage; stage <= lastStage; ++stage) {
    EquipBow(kElements[(stage - 1) % 6]);
    EnterStage(stage);
    Player p;
    int f = 0;
    for (; f < kStageFrames && !Ended(); ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      p.Tick();
      h.step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      frameMs.push_back(ms);
      wall += ms / 1000;
    }
    frames += f;
    wins += State() == BattleState::Victory;
    sevens += p.maxAllies >= 7;
    std::printf("stage %2d (%-7s bow): %-10s after %6.1f s; %d casts, %d commands, %d shots, up to %d allies\n", stage,
                (const char*[]){"fire", "wood", "earth", "thunder", "ice", "wind"}[(stage - 1) % 6],
                State() == BattleState::Victory ? "victory" : State() == BattleState::Lose ? "defeat" : "unfinished",
                f / 60.0, p.casts, p.commands, p.shots, p.maxAllies);
    h.step(70);
    SceneMng::instance->MainMenu();
    h.step(2);
  }
  const double simulated = static_cast<double>(frames) / 60.0;
  std::printf("skills_allies: %d of %d won, %d with seven allies; %lld frames (%.0f s of game time) in %.2f s\n", wins,
              lastStage - kFirstStage + 1, sevens, frames, simulated, wall);
  const double speed = simulated / wall, p99 = Percentile(frameMs, 0.99);
  std::printf("simulated seconds per wall second: %.0f (target >= 300)%s\n", speed, speed < 300 ? "  BELOW" : "");
  std::printf("frame cost: median %.3f ms, 99th percentile %.3f ms (target p99 <= 1)%s\n", Percentile(frameMs, 0.5), p99,
              p99 > 1 ? "  OVER" : "");
  std::printf("peak resident memory: %.1f MB\n", PeakMegabytes());
  return 0;
}

std::string SelfPath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

int Windowed(const std::string& driver) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    if (std::getenv("QUIVER_XVFB_CHILD")) return 1;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      std::fprintf(stderr, "skills_allies: no display and no xvfb-run\n");
      return 1;
    }
    const std::string cmd =
        "QUIVER_XVFB_CHILD=1 xvfb-run -a -s '-screen 0 1280x720x24' '" + SelfPath() + "' --window " + driver;
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
  }
  SetConsoleLogLevel(LogLevel::Error);
  const auto folder = std::filesystem::temp_directory_path() / ("quiver_bench_skills_" + std::to_string(::getpid()));
  storage::DataFolder::SetRoot(folder);
  WriteSave();
  World world;
  world.targetFrameRate = 0;
  GameWindow window;
  WindowOptions wo;
  if (driver != "default") wo.renderDriver = driver;
  wo.pauseWhenUnfocused = false;
  if (!window.Open(world, wo)) return 1;
  EnsureRenderer(world);
  auto step = [&] {
    window.PumpEvents();
    window.Frame(1.0 / 60.0);
  };
  if (!Boot(world, step)) return 1;
  EquipBow(ElementType::Ice);
  EnterStage(7);
  Player p;
  for (int f = 0; f < 60 * 120 && (PlayerManager::instance == nullptr || PlayerManager::instance->AllyCount() < 7); ++f) {
    p.Tick();
    step();
  }
  // Straight to the stage boss: the fourth wave's base falls to the next blow.
  auto* dir = FindObjectOfType<EnemyCenterManager>(true);
  if (dir && dir->EnemyCenter) {
    dir->WaveNumber = wave_rows::kWavesPerBossStage;
    if (auto* base = dir->EnemyCenter->GetComponent<EnemyCenter>()) base->Stat.Hp_cur = 1;
  }
  // Until the boss has walked up to the allies' reach.
  p.toggles = false;
  bool boss = false;
  auto bossNear = [&] {
    if (!dir || dir->WaveNumber <= wave_rows::kWavesPerBossStage || State() != BattleState::Battle) return false;
    const float x = PlayerManager::instance->transform()->position().x;
    bool near = false;
    for (auto& e : dir->EnemyList) {
      if (!e || !e->activeInHierarchy()) continue;
      // The boss outlasts the measurement: the frames are to be measured with it on the field.
      if (Character* unit = wave_enemies::Unit(e.get()); unit && unit->Stat.Hp_max < kSturdyAllyHp * 100) {
        unit->Stat.Hp_max = unit->Stat.Hp_cur = kSturdyAllyHp * 1000;
      }
      near = near || e->transform()->position().x - x < 40;
    }
    return near;
  };
  for (int f = 0; f < 60 * 90 && !boss; ++f) {
    p.Tick();
    step();
    boss = bossNear();
  }
  std::vector<double> ms;
  for (int i = 0; i < kWindowWarmup + kWindowFrames && !Ended(); ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    p.Tick();
    step();
    if (i >= kWindowWarmup) ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (i == kWindowWarmup + kWindowFrames / 2) window.SaveScreenshot((folder / "heaviest.png").string());
  }
  const int allies = PlayerManager::instance ? PlayerManager::instance->AllyCount() : 0;
  if (std::getenv("QUIVER_BENCH_DEBUG") && PlayerManager::instance) {
    for (auto& a : PlayerManager::instance->AllyList)
      if (a) std::printf("ally at %.1f %.1f active %d state %d\n", a->transform()->position().x, a->transform()->position().y, a->activeInHierarchy(), (int)a->GetComponent<FSM_Character>()->state);
    std::printf("archer at %.1f; enemies %zu\n", PlayerManager::instance->transform()->position().x, dir ? dir->EnemyList.size() : 0);
    if (dir) for (auto& e : dir->EnemyList) if (e) std::printf("enemy %s at %.1f active %d\n", e->name.c_str(), e->transform()->position().x, e->activeInHierarchy());
  }
  const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
  std::printf("window (%s renderer, %s), stage 7 %s, %d allies, %d casts: %zu frames, median %.2f ms, 99th percentile %.2f ms",
              driver.c_str(), window.driverName().c_str(), boss ? "with its boss" : "without its boss", allies, p.casts,
              ms.size(), median, p99);
  if (driver == "software")
    std::printf(" (targets: median <= 6%s, p99 <= 12%s)\n", median > 6 ? " OVER" : "", p99 > 12 ? " OVER" : "");
  else
    std::printf(" (target: median <= 4%s)\n", median > 4 ? " OVER" : "");
  std::printf("state at the end: %d; picture: %s\n", static_cast<int>(State()), (folder / "heaviest.png").string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--window") == 0) return Windowed(argc > 2 ? argv[2] : "software");
  // --stages N: only stages 1 to N (a short run, for profiling under callgrind).
  int lastStage = kLastStage;
  if (argc > 2 && std::strcmp(argv[1], "--stages") == 0) lastStage = std::clamp(std::atoi(argv[2]), kFirstStage, kLastStage);
  return Headless(lastStage);
}
