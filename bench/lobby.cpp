// The lobby's frame with a full arrow board, ghosts drifting, the automatic maker cycling and the
// lobby archer shooting: headless at the fixed 1/60 s step (median and 99th percentile of a frame),
// then in a window with SDL's software renderer (under xvfb-run when there is no display).
// Targets: headless p99 <= 0.5 ms; window median <= 8 ms.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_metrics.hpp"
#include "engine/render/window.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "game/collections/arrow_ghost.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kWarmup = 600;
constexpr int kHeadlessFrames = 60 * 120;
constexpr int kWindowFrames = 600;
constexpr int kShotEvery = 30;

void WriteSave() {
  DataBaseManager tables;
  tables.InitializeDB();
  Data d;
  BuildNewGame(d, &tables);
  d.Tutorial_State = 4;
  d.MainArrowNumber.clear();
  d.MainArrow_x.clear();
  d.MainArrow_y.clear();
  // A full board of the first capacity: fifteen arrows of mixed levels.
  for (int i = 0; i < 15; ++i) {
    d.MainArrowNumber.push_back(1 + i % 7);
    d.MainArrow_x.push_back(-200.f + 70.f * static_cast<float>(i % 6));
    d.MainArrow_y.push_back(150.f - 90.f * static_cast<float>(i / 6));
  }
  for (size_t i = 0; i < 7 && i < d.newArrow.size(); ++i) d.newArrow[i] = 0;
  auto bytes = EncodeData(d);
  if (!bytes) return;
  auto path = storage::DataFolder::Path(SaveNLoad::kSaveFile);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

template <typename StepFn>
bool ToLobby(World& world, StepFn step) {
  for (int f = 0; f < 60 * 60; ++f) {
    step();
    if (world.activeScene().name == "Main" && SceneMng::instance && ArrowManager::instance) {
      for (int i = 0; i < 3; ++i) step();
      return true;
    }
    if (GameObject* go = GameObject::Find("PreloadScene/PreloaderCanvas/StartButton"))
      if (auto* b = go->GetComponent<Button>()) b->Press();
  }
  return false;
}

// The automatic maker on (on a full board it cycles without making), and more ghosts than a player
// ever sees at once: one every half second.
void Liven() {
  if (DataBaseManager* db = DataBaseManager::instance) db->GhostMakeTime = 0.5f;
  if (ArrowManager* m = ArrowManager::instance)
    if (!m->AutomakeOnOff) m->AutomakeOnOff_Btn();
}

void Shoot(int frame) {
  if (frame % kShotEvery != 0) return;
  if (auto* p = FindObjectOfType<Player_Menu>()) {
    p->arrowCount = std::max(p->arrowCount, 1);
    p->ShotBtn_Rotation();
  }
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

std::string SelfPath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

int Headless() {
  testkit::Harness h;
  WriteSave();
  BootGame(h.world());
  if (!ToLobby(h.world(), [&] { h.step(); })) {
    std::printf("lobby: the game did not reach the lobby\n");
    return 1;
  }
  Liven();
  for (int i = 0; i < kWarmup; ++i) {
    Shoot(i);
    h.step();
  }
  std::vector<double> ms;
  size_t ghosts = 0;
  for (int i = 0; i < kHeadlessFrames; ++i) {
    Shoot(i);
    const auto t0 = std::chrono::steady_clock::now();
    h.step();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ghosts += ArrowManager::instance ? ArrowManager::instance->GhostList.size() : 0;
  }
  const ArrowManager* m = ArrowManager::instance;
  std::printf("lobby headless: %d frames, board %d / %d, %.1f ghosts flying on average\n", kHeadlessFrames,
              m ? m->ArrowCount() : 0, DataBaseManager::instance ? DataBaseManager::instance->ArrowHavingMaxCount : 0,
              static_cast<double>(ghosts) / kHeadlessFrames);
  std::printf("lobby headless frame: median %.3f ms, p99 %.3f ms (target p99 <= 0.5)\n", Percentile(ms, 0.5),
              Percentile(ms, 0.99));
  return 0;
}

int Windowed() {
  const auto dir = std::filesystem::temp_directory_path() / ("quiver-bench-lobby-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  storage::DataFolder::SetRoot(dir);
  WriteSave();
  World world;
  world.targetFrameRate = 0;
  InstallTextMetrics();
  EnsureRenderer(world);
  BootGame(world);
  GameWindow window;
  WindowOptions wo;
  wo.renderDriver = "software";
  wo.pauseWhenUnfocused = false;
  if (!window.Open(world, wo)) return 1;
  auto frame = [&] {
    window.PumpEvents();
    window.Frame(1.0 / 60.0);
  };
  if (!ToLobby(world, frame)) {
    std::printf("lobby: the game did not reach the lobby in the window\n");
    return 1;
  }
  Liven();
  for (int i = 0; i < 120; ++i) {
    Shoot(i);
    frame();
  }
  std::vector<double> ms;
  for (int i = 0; i < kWindowFrames; ++i) {
    Shoot(i);
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::printf("lobby window: %d frames, %s renderer, 1280x720\n", kWindowFrames, window.driverName().c_str());
  std::printf("lobby window frame: median %.2f ms, p99 %.2f ms (target median <= 8)\n", Percentile(ms, 0.5),
              Percentile(ms, 0.99));
  world.Quit();
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SetConsoleLogLevel(LogLevel::Error);
  const bool windowChild = argc > 1 && std::string(argv[1]) == "--window";
  if (!windowChild) {
    if (int rc = Headless(); rc != 0) return rc;
    std::fflush(stdout);
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return std::system(("'" + SelfPath() + "' --window").c_str()) == 0 ? 0 : 1;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      std::printf("lobby window: skipped (no display and no xvfb-run)\n");
      return 0;
    }
    const std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' '" + SelfPath() + "' --window";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
  }
  return Windowed();
}
