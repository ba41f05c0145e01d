// What a start costs with many of the player's own files in the data folder: the real executable,
// `quiver --headless --frames 2 --data-dir D`, under callgrind (instructions, which count the same on
// a loaded machine), with D empty, with 100,000 of the player's files at D's root, and with 100,000 in
// D/savefolder. The data folder may be the player's home or a synced folder: a start lists the save
// folder only, so the files at the root must cost next to nothing; those in the save folder cost one
// listing of it.
//
//   bench_start_listing [--files N] [--quiver PATH]
//
// Target: with the files at the root, at most 1.2 times the instructions of the empty folder's start
// (the exit code is 1 when it misses). The save folder's figure is printed for the record.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/data_root.hpp"

namespace fs = std::filesystem;

namespace {

constexpr long kDefaultFiles = 100000;
constexpr double kTargetRatio = 1.2;

void Fill(const fs::path& dir, long files) {
  fs::create_directories(dir);
  for (long i = 0; i < files; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "photo-%06ld.jpg", i);
    std::ofstream(dir / name);
  }
}

// The instructions of one start, from callgrind's summary line; nothing when the run failed.
std::optional<unsigned long long> Instructions(const std::string& quiver, const fs::path& data, const fs::path& out) {
  const std::string outFile = "--callgrind-out-file=" + out.string();
  std::vector<std::string> argv{"valgrind", "--tool=callgrind", outFile, quiver, "--headless", "--frames", "2",
                                "--data-dir", data.string()};
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    const fs::path log = out.string() + ".log";
    if (FILE* f = std::fopen(log.c_str(), "w")) {
      ::dup2(fileno(f), 1);
      ::dup2(fileno(f), 2);
    }
    ::execvp(cargv[0], cargv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("summary:", 0) == 0) return std::strtoull(line.c_str() + 8, nullptr, 10);
    if (line.rfind("totals:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 10);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  long files = kDefaultFiles;
  std::string quiver = (engine::ExecutableDir().parent_path() / "quiver").string();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc) {
      files = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--quiver") == 0 && i + 1 < argc) {
      quiver = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_start_listing [--files N] [--quiver PATH]\n");
      return 2;
    }
  }
  if (!fs::exists(quiver)) {
    std::fprintf(stderr, "bench_start_listing: no executable at %s\n", quiver.c_str());
    return 2;
  }
  const fs::path base = fs::temp_directory_path() / ("quiver-start-listing-" + std::to_string(::getpid()));
  fs::remove_all(base);
  struct Case {
    const char* name;
    fs::path data;
    fs::path filled;  // where the player's files go ("" for none)
    std::optional<unsigned long long> instructions;
  };
  Case cases[] = {
      {"an empty data folder", base / "empty", {}, {}},
      {"the player's files at the root", base / "root", base / "root", {}},
      {"the player's files in savefolder/", base / "save", base / "save" / "savefolder", {}},
  };
  for (Case& c : cases) {
    fs::create_directories(c.data);
    if (!c.filled.empty()) Fill(c.filled, files);
    c.instructions = Instructions(quiver, c.data, base / (c.data.filename().string() + ".callgrind"));
    if (!c.instructions) {
      std::fprintf(stderr, "bench_start_listing: the start with %s failed (see %s.callgrind.log)\n", c.name,
                   (base / c.data.filename()).c_str());
      return 2;
    }
  }
  const double empty = static_cast<double>(*cases[0].instructions);
  std::printf("quiver --headless --frames 2, instructions of a start (callgrind), %ld files:\n", files);
  for (const Case& c : cases)
    std::printf("  %-34s %14llu  %.3fx\n", c.name, *c.instructions, static_cast<double>(*c.instructions) / empty);
  const double ratio = static_cast<double>(*cases[1].instructions) / empty;
  std::printf("files at the root: %.3fx an empty folder's start (target <= %.1fx)\n", ratio, kTargetRatio);
  fs::remove_all(base);
  return ratio <= kTargetRatio ? 0 : 1;
}
