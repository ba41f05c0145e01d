#pragma once
// The command line of the quiver executable: every value is checked before the game starts.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
  // The largest --frames (and --screenshot-frame): about 19 days of game time at 60 frames a second.
  static constexpr long long kMaxFrames = 100'000'000;

  bool headless = false;
  bool demo = false;
  bool bot = false;
  long long frames = -1;  // -1: until the game quits
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string screenshot;
  long long screenshotFrame = -1;  // -1: after the last frame
  std::string renderDriver;
  bool mute = false;
};

// Either the options to run with, or the exit code to leave with at once (0 after --help, 2 for a
// refused command line; the message is already printed).
struct Parsed {
  std::optional<CommandLine> options;
  int exitCode = 0;
};

Parsed ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
