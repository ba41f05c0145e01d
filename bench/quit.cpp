// The quit benchmark: how long the game takes from the exit dialog's "Yes" to the end of its
// process, quit save included, from the lobby and from a battle, headless and (with Xvfb) in a
// window. It runs the real executable of this build tree with the player bot, which taps "Yes"
// at the end of its frame budget and prints a line as it does; the time runs from reading that
// line to the process's end.
//
// Target: under 0.2 s in every case.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/data_root.hpp"
#include "engine/core/log.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 5;
constexpr int kWindowRuns = 3;  // each windowed run takes its frames in real time

// A played record; `arrows` false leaves the board empty, so the bot cannot leave the lobby.
void WriteRecord(const fs::path& dir, bool arrows) {
  DataBaseManager tables;
  tables.InitializeDB();
  Data d;
  BuildNewGame(d, &tables);
  d.Tutorial_State = 4;
  if (!arrows) {
    d.MainArrowNumber.clear();
    d.MainArrow_x.clear();
    d.MainArrow_y.clear();
    d.EquipArrowNumber.clear();
  }
  auto bytes = EncodeData(d);
  if (!bytes) return;
  fs::create_directories(dir / "savefolder");
  std::ofstream out(dir / "savefolder" / "SaveData.dat", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.value().data()), static_cast<std::streamsize>(bytes.value().size()));
}

struct Run {
  std::string where;               // from the bot's quit line
  std::optional<double> seconds;   // quit line to process end
};

// Runs the game; its standard output is read line by line.
Run RunOnce(const std::vector<std::string>& args, const std::string& display) {
  std::vector<std::string> argv{(engine::ExecutableDir().parent_path() / "quiver").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    ::close(fds[0]);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QUIVER_OFFLINE", "1", 1);  // the measured game reaches nothing outside the machine
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  Run r;
  std::optional<Clock::time_point> quitAt;
  std::string pending;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
    pending.append(buf, static_cast<size_t>(n));
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (line.rfind("quit:", 0) == 0) {
        quitAt = Clock::now();
        const size_t from = line.find("from the ");
        if (from != std::string::npos) r.where = line.substr(from + 9, line.find(" after") - from - 9);
      }
    }
  }
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  if (quitAt) r.seconds = std::chrono::duration<double>(Clock::now() - *quitAt).count();
  return r;
}

// An Xvfb of our own, for the windowed runs.
struct Display {
  pid_t pid = -1;
  std::string name;
  Display() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    pid = ::fork();
    if (pid == 0) {
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char buf[16] = {};
    const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    if (n > 0) name = ":" + std::string(buf, static_cast<size_t>(n - (buf[n - 1] == '\n' ? 1 : 0)));
  }
  ~Display() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

bool Case(const char* name, std::vector<std::string> args, bool arrows, const std::string& display) {
  const int runs = display.empty() ? kRuns : kWindowRuns;
  std::vector<double> times;
  std::string where;
  for (int i = 0; i < runs; ++i) {
    const fs::path dir = fs::temp_directory_path() / ("quiver-quit-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WriteRecord(dir, arrows);
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--data-dir", dir.string()});
    Run r = RunOnce(a, display);
    fs::remove_all(dir);
    if (!r.seconds) {
      std::printf("%-34s the bot never reached the exit dialog\n", name);
      return false;
    }
    where = r.where;
    times.push_back(*r.seconds);
  }
  std::sort(times.begin(), times.end());
  const bool ok = times[times.size() / 2] < 0.2;
  std::printf("%-34s from the %-8s median %.3f s (min %.3f, max %.3f)%s\n", name, where.c_str(),
              times[times.size() / 2], times.front(), times.back(), ok ? "" : "  OVER 0.2 s");
  return ok;
}

}  // namespace

int main() {
  engine::SetConsoleLogLevel(engine::LogLevel::Error);
  std::printf("quit from the exit dialog to the end of the process, quit save included (target < 0.2 s), %d runs each headless, %d in a window\n",
              kRuns, kWindowRuns);
  bool ok = true;
  // A board without arrows keeps the bot in the lobby (its stage button only shows the notice).
  ok &= Case("headless, lobby", {"--headless", "--bot", "--frames", "400"}, false, "");
  ok &= Case("headless, battle", {"--headless", "--bot", "--frames", "1500"}, true, "");
  Display x;
  if (x.name.empty()) {
    std::printf("no Xvfb: the windowed cases are left out\n");
    return ok ? 0 : 1;
  }
  for (const char* driver : {"software", ""}) {
    std::vector<std::string> base{"--bot", "--mute"};
    if (*driver) base.insert(base.end(), {"--render-driver", driver});
    const std::string label = std::string("window (") + (*driver ? driver : "default") + " renderer), ";
    std::vector<std::string> lobby = base, battle = base;
    lobby.insert(lobby.end(), {"--frames", "600"});
    battle.insert(battle.end(), {"--frames", "1500"});
    ok &= Case((label + "lobby").c_str(), lobby, false, x.name);
    ok &= Case((label + "battle").c_str(), battle, true, x.name);
  }
  return ok ? 0 : 1;
}
