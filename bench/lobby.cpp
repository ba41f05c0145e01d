// The lobby the player sees, as the Main scene builds it: every panel of the navigator and the
// 150-button stage map present, past both tutorials, a full arrow board, ghosts drifting (more than a
// player ever sees at once), the automatic maker cycling and the lobby archer shooting. Measured
// headless at the fixed 1/60 s step with the game's own font metrics and renderer (median and 99th
// percentile of a frame), then in a window under Xvfb (xvfb-run when there is no display), with
// SDL's software renderer and with the default one.
//
//   bench_lobby                    headless, then both windows
//   bench_lobby --window DRIVER    one window ("software" or "default")
//
// Targets: headless median <= 0.1 ms, p99 <= 0.5 ms with every panel built; window, software
// renderer: median <= 6 ms, p99 <= 12 ms; default renderer: median <= 4 ms.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_save.hpp"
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
#include "game/lobby/main_uis_manager.hpp"
#include "game/lobby/stage_manager.hpp"
#include "game/scenes/game_scenes.hpp"

using namespace engine;

namespace {

constexpr int kWarmup = 600;
constexpr int kHeadlessFrames = 60 * 120;
constexpr int kWindowFrames = 600;
constexpr int kShotEvery = 30;
constexpr int kStageButtons = 150;
constexpr int kTutorialsDone = 4;
constexpr double kHeadlessMedianTarget = 0.1, kHeadlessP99Target = 0.5;
constexpr double kSoftwareMedianTarget = 6, kSoftwareP99Target = 12, kDefaultMedianTarget = 4;

void WriteSave() {
  bench::WriteSave([](Data& d) {
    d.Tutorial_State = kTutorialsDone;  // past the battle tutorial and the lobby tutorial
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
  });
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

// What stands in the measured lobby; the run fails when a part of it is missing.
bool CheckLobby(const char* where) {
  int panels = 0, built = 0;
  if (MainUIsManager* nav = MainUIsManager::instance) {
    const BaseUI& ui = nav->theBaseUI;
    for (const Handle<GameObject>* h : {&ui.UI_Enforce, &ui.UI_Bow, &ui.UI_Pet, &ui.UI_Arrow, &ui.UI_Costume, &ui.UI_Shop,
                                        &ui.UI_Quest, &ui.UI_Book, &ui.UI_Map, &ui.UI_Boss, &ui.UI_Setting}) {
      ++panels;
      built += *h ? 1 : 0;
    }
  }
  int stageButtons = 0;
  if (StageManager* sm = StageManager::instance)
    for (const auto& slot : sm->slots) stageButtons += slot ? 1 : 0;
  const ArrowManager* m = ArrowManager::instance;
  const DataBaseManager* db = DataBaseManager::instance;
  const int board = m ? m->ArrowCount() : 0, capacity = db ? db->ArrowHavingMaxCount : 0;
  const bool maker = m && m->AutomakeOnOff;
  const int tutorial = db ? db->Tutorial_State : -1;
  std::printf("lobby %s: %d of %d panels built, %d stage buttons on the map, board %d / %d, automatic maker %s, tutorial state %d\n",
              where, built, panels, stageButtons, board, capacity, maker ? "on" : "off", tutorial);
  const bool ok = panels > 0 && built == panels && stageButtons == kStageButtons && board == capacity && maker &&
                  tutorial >= kTutorialsDone;
  if (!ok) std::printf("lobby %s: not the lobby the player sees\n", where);
  return ok;
}

void Shoot(int frame) {
  if (frame % kShotEvery != 0 || !MainUIsManager::instance) return;
  if (Player_Menu* p = MainUIsManager::instance->PlayerAni.get()) {
    p->arrowCount = std::max(p->arrowCount, 1);
    p->ShotBtn_Rotation();
  }
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

const char* Over(bool over) { return over ? "  OVER" : ""; }

std::string SelfPath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

int Headless() {
  testkit::Harness h;
  WriteSave();
  // As the game starts headless: its own font metrics and its renderer (app/main.cpp).
  InstallTextMetrics();
  EnsureRenderer(h.world());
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
  if (!CheckLobby("headless")) return 1;
  std::vector<double> ms;
  size_t ghosts = 0;
  for (int i = 0; i < kHeadlessFrames; ++i) {
    Shoot(i);
    const auto t0 = std::chrono::steady_clock::now();
    h.step();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ghosts += ArrowManager::instance ? ArrowManager::instance->GhostList.size() : 0;
  }
  std::printf("lobby headless: %d frames, %.1f ghosts flying on average\n", kHeadlessFrames,
              static_cast<double>(ghosts) / kHeadlessFrames);
  const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
  std::printf("lobby headless frame: median %.3f ms (target <= %.1f)%s, p99 %.3f ms (target <= %.1f)%s\n", median,
              kHeadlessMedianTarget, Over(median > kHeadlessMedianTarget), p99, kHeadlessP99Target,
              Over(p99 > kHeadlessP99Target));
  return 0;
}

int Windowed(const std::string& driver) {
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
  if (driver != "default") wo.renderDriver = driver;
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
  const std::string where = "window (" + driver + " renderer)";
  if (!CheckLobby(where.c_str())) return 1;
  std::vector<double> ms;
  for (int i = 0; i < kWindowFrames; ++i) {
    Shoot(i);
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
  const RenderStats& rs = EnsureRenderer(world).stats();
  std::printf("lobby %s: %d frames, %s, 1280x720; the last frame drew %d of %d commands (%d glyph textures, %d sprite textures)\n",
              where.c_str(), kWindowFrames, window.driverName().c_str(), rs.drawn, rs.commands, rs.glyphs, rs.textures);
  if (driver == "software")
    std::printf("lobby %s frame: median %.2f ms (target <= %.0f)%s, p99 %.2f ms (target <= %.0f)%s\n", where.c_str(),
                median, kSoftwareMedianTarget, Over(median > kSoftwareMedianTarget), p99, kSoftwareP99Target,
                Over(p99 > kSoftwareP99Target));
  else
    std::printf("lobby %s frame: median %.2f ms (target <= %.0f)%s, p99 %.2f ms\n", where.c_str(), median,
                kDefaultMedianTarget, Over(median > kDefaultMedianTarget), p99);
  world.Quit();
  std::filesystem::remove_all(dir);
  return 0;
}

// Runs this program again for one window: on the display there is, or under xvfb-run.
int WindowChild(const std::string& driver) {
  std::fflush(stdout);
  const char* display = std::getenv("DISPLAY");
  const std::string self = "'" + SelfPath() + "' --window " + driver;
  if (display && *display) return std::system(self.c_str()) == 0 ? 0 : 1;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    std::printf("lobby window: skipped (no display and no xvfb-run)\n");
    return 0;
  }
  return std::system(("xvfb-run -a -s '-screen 0 1280x720x24' " + self).c_str()) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  SetConsoleLogLevel(LogLevel::Error);
  if (argc > 2 && std::strcmp(argv[1], "--window") == 0) return Windowed(argv[2]);
  int rc = Headless();
  for (const char* driver : {"software", "default"}) rc |= WindowChild(driver);
  return rc;
}
