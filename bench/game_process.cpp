// The whole game as a process: `quiver --headless --bot --frames N` from an empty data folder,
// offline, so the player bot plays a first launch onward (the start screens, both tutorials, then
// the campaign) until it quits through the exit dialog at the end of its frame budget. It runs the
// real executable of this build tree and waits for it, as bench_quit does.
//
// Prints the wall time from the start of the process to its end, the simulated seconds (frames at
// 1/60 s) per wall second, the process's CPU time, the battles the bot played and the peak resident
// memory. With --frames above 100,000 the 100,000-frame run goes first, and the growth of the peak
// after those first 100,000 frames is printed too (the same seed plays the same first frames).
//
//   bench_game_process [--frames N] [--seed S] [--quiver PATH]
//
// Targets: at least 200 simulated seconds per wall second as a whole process; the peak resident
// memory of a 1,000,000-frame run within 40 MB, growing by less than 1 MB after its first 100,000
// frames.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/data_root.hpp"
#include "engine/core/log.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr long long kDefaultFrames = 100000;
constexpr long long kFirstFrames = 100000;  // the growth is measured after these
constexpr double kTargetSpeed = 200;
constexpr double kTargetPeakMb = 40;
constexpr double kTargetGrowthMb = 1;

struct Result {
  bool ok = false;
  int exitCode = -1;
  double wallSeconds = 0, cpuSeconds = 0, peakMb = 0;
  long long frames = 0;  // from the bot's quit line (the budget when it printed none)
  int battles = 0, victories = 0;
  std::string lastLine;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

Result RunOnce(const std::string& quiver, long long frames, int seed) {
  Result r;
  const fs::path dir = fs::temp_directory_path() / ("quiver-process-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);  // an empty data folder: a first launch
  std::vector<std::string> argv{quiver, "--headless", "--bot", "--seed", std::to_string(seed), "--frames",
                                std::to_string(frames), "--data-dir", dir.string()};
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return r;
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return r;
  if (pid == 0) {
    ::dup2(fds[1], 1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    ::close(fds[0]);
    ::close(fds[1]);
    ::setenv("QUIVER_OFFLINE", "1", 1);  // no web reply lands at an unseeded frame
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  r.frames = frames;
  std::string pending;
  char buf[4096];
  ssize_t n;
  auto line = [&](const std::string& l) {
    if (l.empty()) return;
    r.lastLine = l;
    if (l.rfind("stage ", 0) == 0 || l.rfind("boss ", 0) == 0) {
      ++r.battles;
      r.victories += l.find(": victory") != std::string::npos;
    }
    if (l.rfind("quit:", 0) == 0) {
      const size_t after = l.rfind(" after ");
      if (after != std::string::npos) r.frames = std::atoll(l.c_str() + after + 7);
    }
  };
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
    pending.append(buf, static_cast<size_t>(n));
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      line(pending.substr(0, nl));
      pending.erase(0, nl + 1);
    }
  }
  line(pending);
  ::close(fds[0]);
  int status = 0;
  rusage u{};
  ::wait4(pid, &status, 0, &u);
  r.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  r.cpuSeconds = Seconds(u.ru_utime) + Seconds(u.ru_stime);
  r.peakMb = static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.ok = r.exitCode == 0;
  fs::remove_all(dir);
  return r;
}

bool Print(const Result& r, long long asked) {
  const double simulated = static_cast<double>(r.frames) / 60.0;
  const double speed = r.wallSeconds > 0 ? simulated / r.wallSeconds : 0;
  std::printf("quiver --headless --bot --frames %lld, empty data folder: %lld frames (%.0f s of game time), %d battles (%d won)\n",
              asked, r.frames, simulated, r.battles, r.victories);
  std::printf("  wall %.1f s, CPU %.1f s; simulated seconds per wall second: %.0f (target >= %.0f)%s\n", r.wallSeconds,
              r.cpuSeconds, speed, kTargetSpeed, speed >= kTargetSpeed ? "" : "  BELOW");
  std::printf("  peak resident memory: %.1f MB (target <= %.0f for a 1,000,000-frame run)\n", r.peakMb, kTargetPeakMb);
  if (!r.ok) std::printf("  the process ended with %d; its last line: %s\n", r.exitCode, r.lastLine.c_str());
  return r.ok;
}

}  // namespace

int main(int argc, char** argv) {
  engine::SetConsoleLogLevel(engine::LogLevel::Error);
  long long frames = kDefaultFrames;
  int seed = 7;
  std::string quiver = (engine::ExecutableDir().parent_path() / "quiver").string();
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoll(argv[i + 1]);
    else if (std::strcmp(argv[i], "--seed") == 0) seed = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--quiver") == 0) quiver = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: bench_game_process [--frames N] [--seed S] [--quiver PATH]\n");
      return 2;
    }
  }
  if (frames <= 0) {
    std::fprintf(stderr, "bench_game_process: --frames wants a positive count\n");
    return 2;
  }
  if (!fs::exists(quiver)) {
    std::fprintf(stderr, "bench_game_process: no executable at %s\n", quiver.c_str());
    return 2;
  }
  std::fflush(stdout);
  bool ok = true;
  Result first;
  if (frames > kFirstFrames) {
    first = RunOnce(quiver, kFirstFrames, seed);
    ok &= Print(first, kFirstFrames);
    std::fflush(stdout);
  }
  const Result run = RunOnce(quiver, frames, seed);
  ok &= Print(run, frames);
  if (frames > kFirstFrames && first.ok && run.ok) {
    const double growth = run.peakMb - first.peakMb;
    std::printf("  peak growth after the first %lld frames: %.1f MB (target < %.0f)%s\n", kFirstFrames, growth,
                kTargetGrowthMb, growth < kTargetGrowthMb ? "" : "  OVER");
    if (frames >= 1000000)
      std::printf("  peak of the %lld-frame run: %.1f MB (target <= %.0f)%s\n", frames, run.peakMb, kTargetPeakMb,
                  run.peakMb <= kTargetPeakMb ? "" : "  OVER");
  }
  return ok ? 0 : 1;
}
