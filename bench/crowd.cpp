// The cost of a crowd of enemies, headless: a battle of stage 1 whose wave base is told to stop its
// own schedule, then 0, 10, 20, 40, 80 and 160 live enemies of the wave's first kind, made through
// the wave's own spawn step (its pool, its y range, its size factor), in two shapes:
//   spaced   one behind the other at the gaps the wave's spawn rows leave between them (the kind's
//            walking speed times each row's wait), from the spawn point backwards, all walking;
//   stacked  all at once at the spawn point, as a wave's opening spawns and a pile at the archer.
// The archer holds his fire, is sturdy and fights alone (no pet, no allies), so nobody falls while
// a case is measured. Each case runs
// kWarmup frames, then kFrames measured frames inside MeasureFrames, and prints the wall time per
// frame and per enemy above the empty battle.
//
// Count instructions with callgrind: under it, each case's measured frames are dumped on their own,
// named after the case ("spaced 160", ...), so that each dump's total divided by kFrames is the
// case's instructions a frame:
//   valgrind --tool=callgrind --instr-atstart=no build/normal/bench/bench_crowd
//   callgrind_annotate callgrind.out.<pid>.<n>
//
// Target: at 160 enemies spaced, at most 3x the cost per enemy of 20 spaced.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUIVER_CALLGRIND 1
#endif

#include "bench_save.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "game/battle/archer/ally_manager.hpp"
#include "game/battle/archer/assistant.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/battle_flow.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kBootFrames = 60 * 60;
constexpr int kWarmup = 10;
constexpr int kFrames = 120;
constexpr int64_t kSturdy = 1000000000;
const int kCounts[] = {10, 20, 40, 80, 160};

void WriteSave() {
  bench::WriteSave([](Data& d) { d.Tutorial_State = 4; });
}

BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }

bool Boot(testkit::Harness& h) {
  BootGame(h.world());
  for (int f = 0; f < kBootFrames; ++f) {
    h.step();
    if (h.world().activeScene().name == "Main" && SceneMng::instance) {
      h.step(2);
      if (SceneMng::instance->GameWindow) BuildBattleFlowUnder(SceneMng::instance->GameWindow.get());
      // Five arrows in the equip slots, as a player enters a battle; the archer holds his fire.
      if (ArrowManager* board = ArrowManager::instance)
        for (int i = 0; i < 5; ++i) board->Equip_Load(1, i);
      h.step();
      if (DataBaseManager* db = DataBaseManager::instance) db->PlayerHp = kSturdy;
      return true;
    }
    if (GameObject* go = GameObject::Find("PreloadScene/PreloaderCanvas/StartButton"))
      if (auto* b = go->GetComponent<Button>()) b->Press();
  }
  return false;
}

bool EnterStage(testkit::Harness& h, int stage) {
  DataBaseManager* db = DataBaseManager::instance;
  db->StageNumber = stage;
  db->stagemode = StageMode::Normal;
  SceneMng::instance->StageSelect();
  for (int f = 0; f < 60 * 30 && State() != BattleState::Battle; ++f) h.step();
  return State() == BattleState::Battle;
}

int Live(const EnemyCenterManager& director) {
  int n = 0;
  for (const auto& e : director.EnemyList) n += e && e->activeInHierarchy() ? 1 : 0;
  return n;
}

void Clear(EnemyCenterManager& director) {
  for (auto& e : director.EnemyList)
    if (e) e->SetActive(false);
  director.EnemyList.clear();
}

// The frames that are measured; under callgrind, collected and dumped as `label`.
double MeasureFrames(testkit::Harness& h, int frames, const std::string& label) {
#ifdef QUIVER_CALLGRIND
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
#endif
  const auto t0 = std::chrono::steady_clock::now();
  h.step(frames);
  const auto t1 = std::chrono::steady_clock::now();
#ifdef QUIVER_CALLGRIND
  CALLGRIND_DUMP_STATS_AT(label.c_str());
  CALLGRIND_STOP_INSTRUMENTATION;
#endif
  (void)label;
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

}  // namespace

int main() {
  SetConsoleLogLevel(LogLevel::Error);
  testkit::Harness h;
  WriteSave();
  if (!Boot(h) || !EnterStage(h, 1)) {
    std::printf("crowd: the battle of stage 1 did not start\n");
    return 1;
  }
  auto* center = FindObjectOfType<EnemyCenter>();
  auto* director = FindObjectOfType<EnemyCenterManager>();
  if (!center || !director || center->EnemyType.empty()) {
    std::printf("crowd: no wave base\n");
    return 1;
  }
  center->StopCoroutine(center->makeEnemyCoroutine_Stage);
  // The pet shoots and the allies walk up and fight on their own: nobody may fall while a case runs.
  for (Assistant* pet : FindObjectsOfType<Assistant>(true)) pet->gameObject()->SetActive(false);
  if (PlayerManager::instance) PlayerManager::instance->AllyNumberMax = 0;
  const int kind = center->EnemyType[0], element = center->elementType[0];
  const DataBaseManager* db = DataBaseManager::instance;
  float walk = 2;
  for (const auto& e : db->EnemyList)
    if (e && e->EnemyNumber == kind) walk = e->WalkSpeed;

  std::printf("crowd: stage 1, enemy kind %d walking %.1f units/s; %d frames a case after %d\n", kind, walk, kFrames,
              kWarmup);
  double empty = 0, perEnemy20 = 0, perEnemy160 = 0;
  for (const char* shape : {"empty", "spaced", "stacked"}) {
    const bool spaced = std::string(shape) == "spaced";
    for (int count : kCounts) {
      if (std::string(shape) == "empty" && count != kCounts[0]) break;
      const int n = std::string(shape) == "empty" ? 0 : count;
      Clear(*director);
      for (AllyManager* ally : FindObjectsOfType<AllyManager>()) ally->gameObject()->SetActive(false);
      h.step(2);
      float behind = 0;
      for (int i = 0; i < n; ++i) {
        center->MakeEnemy(kind, element);
        if (spaced && !director->EnemyList.empty() && director->EnemyList.back()) {
          Transform* t = director->EnemyList.back()->transform();
          const Vec3 p = t->position();
          t->SetPosition({p.x + behind, p.y, p.z});
          behind += walk * center->waitTime[static_cast<size_t>(i + 1) % center->waitTime.size()];
        }
      }
      h.step(kWarmup);
      const int before = Live(*director);
      const double us = MeasureFrames(h, kFrames, std::string(shape) + " " + std::to_string(n));
      const int after = Live(*director);
      if (n == 0) empty = us;
      const double per = n > 0 ? (us - empty) / n : 0;
      if (spaced && n == 20) perEnemy20 = per;
      if (spaced && n == 160) perEnemy160 = per;
      std::printf("%-7s %3d enemies (%3d live, %3d at the end): %8.1f us a frame, %6.2f us an enemy\n", shape, n, before,
                  after, us, per);
      if (n == 0) break;
    }
  }
  Clear(*director);
  if (perEnemy20 > 0)
    std::printf("spaced, cost per enemy at 160 / at 20: %.2f (target <= 3)\n", perEnemy160 / perEnemy20);
  return 0;
}
