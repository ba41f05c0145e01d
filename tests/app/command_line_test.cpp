// The command line of the real executable: refused values end at once with a message and exit code
// 2; accepted ones run (and a screenshot that cannot be written says so and exits 1).
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "quiver_process.hpp"

namespace {

// One command line and the outcome it must have; args holds just the flags under test, and the
// loop puts the shared ones before them.
struct Row {
  std::vector<std::string> args;
  int exitCode;
  std::string says;  // a piece of the output ("" for any)
};

// Starts the executable once per row. Several rows sit on either side of a limit: --seed
// 18446744073709551615 is 2^64 - 1 and runs, one more is refused. The largest --frames value is
// paired with --help, which shows that it is accepted without playing that many frames.
TEST(CommandLine, ValuesAreCheckedBeforeTheGameStarts) {
  const std::vector<Row> rows = {
      {{"--frames", "0"}, 2, "--frames 0 is out of range: give a whole number from 1 to 100000000"},
      {{"--frames", "-5"}, 2, "--frames"},
      {{"--frames="}, 2, "--frames: 1 required N missing"},
      {{"--frames", "100000001"}, 2, "is out of range"},
      {{"--frames", "99999999999999999999999"}, 2, "is out of range"},
      {{"--frames", "12x"}, 2, "'12x' is not a whole number"},
      {{"--frames", "1.5"}, 2, "is not a whole number"},
      {{"--frames", " 3"}, 2, "is not a whole number"},
      {{"--frames"}, 2, "--frames"},
      {{"--seed", "18446744073709551616"}, 2, "does not fit in 64 bits"},
      {{"--seed", "-1"}, 2, "--seed '-1' is not a whole number"},
      {{"--seed", "0x10"}, 2, "is not a whole number"},
      {{"--screenshot-frame", "5"}, 2, "--screenshot"},
      {{"--screenshot-frame", "0", "--screenshot", "x.png"}, 2, "--screenshot-frame 0 is out of range"},
      {{"--no-such-flag"}, 2, "no-such-flag"},
      {{"--demo", "--bot"}, 2, "--bot"},
      {{"--help"}, 0, "--frames"},
      {{"--frames", "1"}, 0, ""},
      {{"--frames", "2", "--screenshot", "/nonexistent-folder/shot.png"}, 1, "Could not write the screenshot"},
      {{"--frames", "100000000", "--help"}, 0, "Usage"},
      {{"--frames", "3", "--seed", "18446744073709551615"}, 0, ""},
      {{"--frames", "3", "--seed", "0"}, 0, ""},
  };
  // Shared by all the rows, so they must run one after another; each process ends before the next
  // starts.
  engine::testkit::TempDir dir;
  for (const Row& row : rows) {
    // Headless needs no display, and the data folder keeps the runs away from a real save.
    std::vector<std::string> args{"--headless", "--data-dir", (dir.path() / "save").string()};
    args.insert(args.end(), row.args.begin(), row.args.end());
    std::string shown;
    // Brackets make blanks visible in a failure message: " 3" shows as [ 3].
    for (const auto& a : row.args) shown += "[" + a + "] ";
    quiver_test::Process p(quiver_test::QuiverBinary(), args, dir.path() / "out.txt");
    const std::optional<int> rc = p.Wait(60);
    // A run still going after the wait stops the whole test, while a wrong code or text lets the
    // remaining rows run.
    ASSERT_TRUE(rc) << shown << "did not end";
    EXPECT_EQ(*rc, row.exitCode) << shown << "\n" << p.Output();
    EXPECT_NE(p.Output().find(row.says), std::string::npos) << shown << "says:\n" << p.Output();
  }
}

}  // namespace
