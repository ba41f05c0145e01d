/*
 * Turns the arguments into options to run with, or into an exit code with the message already
 * printed. CLI11 splits the arguments and handles help, while the numbers come out of it as plain
 * text and are converted afterwards, so that a refusal can name the accepted range. The check
 * helpers return an empty string on success and otherwise the rest of the error sentence. The
 * first refusal ends the work with code 2, and the options reach the result only after the last
 * check.
 */
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace app {
namespace {

// A whole decimal number from `lo` to `hi`: no sign, blanks, fraction or trailing text.
std::string CheckCount(const std::string& text, long long lo, long long hi, long long* out) {
  const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (text.empty()) return "is empty: give " + range;
  // With a digit in front, from_chars has a number to read, so overflow is the only error left to
  // test below.
  if (text.front() < '0' || text.front() > '9') return "'" + text + "' is not " + range;
  unsigned long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Comes before the range test: "12x" stops at the x and is refused here, while an overlong run
  // of digits is consumed to its end and gets the range message.
  if (end != text.data() + text.size()) return "'" + text + "' is not " + range;
  // On overflow v keeps its 0, so ec has to be tested too. The casts need lo and hi to be zero or
  // more.
  if (ec == std::errc::result_out_of_range || v > static_cast<unsigned long long>(hi) ||
      v < static_cast<unsigned long long>(lo))
    return text + " is out of range: give " + range;
  *out = static_cast<long long>(v);
  return "";
}

// Apart from CheckCount because a seed may exceed long long. As there, `out` is written only on
// success.
std::string CheckSeed(const std::string& text, uint64_t* out) {
  const std::string range = "a whole number from 0 to 18446744073709551615";
  if (text.empty()) return "is empty: give " + range;
  if (text.front() < '0' || text.front() > '9') return "'" + text + "' is not " + range;
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (end != text.data() + text.size()) return "'" + text + "' is not " + range;
  if (ec == std::errc::result_out_of_range) return text + " does not fit in 64 bits: give " + range;
  *out = v;
  return "";
}

}  // namespace

Parsed ParseCommandLine(int argc, const char* const* argv) {
  CLI::App cli{"Quiver: a 2D archery defence game"};
  cli.name("quiver");
  CommandLine o;
  // Bound by reference, so these must outlive the parse.
  std::string frames, seed, screenshotFrame;
  cli.add_flag("--headless", o.headless, "No window or audio; fixed 1/60 s frames as fast as possible");
  cli.add_option("--frames", frames,
                 "Stop after N frames, 1 to " + std::to_string(CommandLine::kMaxFrames) + " (default: until quit)")
      ->type_name("N");
  cli.add_option("--seed", seed, "Seed of the random source, 0 to 2^64-1")->type_name("SEED");
  cli.add_option("--data-dir", o.dataDir, "Folder for the save files (default: $XDG_DATA_HOME/quiver)")
      ->type_name("DIR");
  cli.add_flag("--bot", o.bot,
               "The game plays itself as a player would, one line per battle; with --frames it quits through "
               "the exit dialog at the end, saving");
  cli.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the game");
  auto* shot = cli.add_option("--screenshot", o.screenshot,
                              "Write the canvas to this PNG file (after --screenshot-frame or the last frame); "
                              "headless runs draw it off-screen")
                  ->type_name("FILE");
  cli.add_option("--screenshot-frame", screenshotFrame, "The frame after which --screenshot is written")
      ->type_name("N")
      ->needs(shot);
  cli.add_option("--render-driver", o.renderDriver, "SDL render driver (\"software\" forces the software renderer)")
      ->type_name("NAME");
  cli.add_flag("--mute", o.mute, "Open no audio device");

  Parsed out;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports help by throwing as well, with exit code 0; the empty options then make main
    // leave with 0.
    if (e.get_exit_code() == 0) {  // --help
      std::fputs(cli.help().c_str(), stdout);
      return out;
    }
    std::fprintf(stderr, "quiver: %s\nRun 'quiver --help' for the options.\n", e.what());
    out.exitCode = 2;
    return out;
  }
  auto refuse = [&](const char* flag, const std::string& why) {
    std::fprintf(stderr, "quiver: %s %s\n", flag, why.c_str());
    out.exitCode = 2;
    return out;
  };
  // Without the count, an option left out would look like an empty value and be refused instead of
  // keeping its -1.
  if (cli.count("--frames")) {
    if (std::string why = CheckCount(frames, 1, CommandLine::kMaxFrames, &o.frames); !why.empty())
      return refuse("--frames", why);
  }
  if (cli.count("--screenshot-frame")) {
    if (std::string why = CheckCount(screenshotFrame, 1, CommandLine::kMaxFrames, &o.screenshotFrame); !why.empty())
      return refuse("--screenshot-frame", why);
  }
  if (cli.count("--seed")) {
    // The optional stays empty without the flag, so `--seed 0` differs from no seed.
    uint64_t v = 0;
    if (std::string why = CheckSeed(seed, &v); !why.empty()) return refuse("--seed", why);
    o.seed = v;
  }
  // Further on, an empty path means the option was not given, so an explicit empty one has to be
  // caught here.
  if (cli.count("--screenshot") && o.screenshot.empty()) return refuse("--screenshot", "needs a file name");
  if (cli.count("--data-dir") && o.dataDir.empty()) return refuse("--data-dir", "needs a folder");
  if (o.demo && o.bot) return refuse("--bot", "plays the game, not the demo");
  out.options = o;
  return out;
}

}  // namespace app
