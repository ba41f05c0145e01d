// The real executable as a player and an operator meet it: SIGTERM and SIGINT quit with the quit
// save, headless and in a window; a second copy on one data folder says so and leaves; a copy
// without its data folder names where it looked; a headless screenshot is drawn off-screen; the
// bot plays a first launch through both tutorials and on through battles, and quits saving; an
// installed copy plays a first launch on its own data.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/storage/folder_lock.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/ui_kit.hpp"
#include "quiver_process.hpp"
#include "support/game_harness.hpp"
#include "support/programs.hpp"

namespace {

namespace fs = std::filesystem;
using quiver_test::Process;

// The new game's end date: a record never paused or quit.
constexpr const char* kNeverQuit = "2019/02/015 08:00";

void WriteRecord(const fs::path& dataDir, const Data& d) {
  auto bytes = EncodeData(d);
  ASSERT_TRUE(bytes) << bytes.error();
  const fs::path file = dataDir / "savefolder" / "SaveData.dat";
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

std::optional<Data> ReadRecord(const fs::path& dataDir) {
  std::ifstream in(dataDir / "savefolder" / "SaveData.dat", std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto d = DecodeData(bytes, Data{});
  if (!d) return std::nullopt;
  return d.value();
}

Data Played() {
  Data d = game_test::PlayedRecord(4);
  d.EndDate = kNeverQuit;
  return d;
}

// ---- signals

struct SignalCase {
  int sig;
  bool windowed;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << (c.sig == SIGTERM ? "Term" : "Int") << (c.windowed ? "Windowed" : "Headless");
}

class QuitSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(QuitSignal, QuitsLikeTheWindowsCloseWithTheQuitSave) {
  const SignalCase c = GetParam();
  std::optional<quiver_test::VirtualDisplay> x;
  std::vector<std::string> args;
  if (c.windowed) {
    x.emplace();
    if (x->display().empty()) GTEST_SKIP() << "no Xvfb to open a window on (install xvfb)";
    args = {"--render-driver", "software", "--mute"};
  } else {
    args = {"--headless"};
  }
  engine::testkit::TempDir dir;
  WriteRecord(dir.path(), Played());
  args.insert(args.end(), {"--data-dir", dir.path().string()});  // no --frames: until quit
  Process p(quiver_test::QuiverBinary(), args, dir.path() / "out.txt", x ? x->display() : "");
  ASSERT_TRUE(p.WaitForOutput("CallLoad", 60)) << p.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  p.Signal(c.sig);
  const std::optional<int> rc = p.Wait(30);
  ASSERT_TRUE(rc) << "still running after the signal";
  EXPECT_EQ(*rc, 0) << p.Output();
  EXPECT_NE(p.Output().find("Quitting on signal"), std::string::npos) << p.Output();
  std::optional<Data> saved = ReadRecord(dir.path());
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->EndDate, kNeverQuit) << "the quit save wrote the quit's date";
  EXPECT_TRUE(std::regex_match(saved->EndDate, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)"))) << saved->EndDate;
}

INSTANTIATE_TEST_SUITE_P(Runs, QuitSignal,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGINT, false},
                                           SignalCase{SIGTERM, true}, SignalCase{SIGINT, true}),
                         [](const auto& info) {
                           return std::string(info.param.sig == SIGTERM ? "Term" : "Int") +
                                  (info.param.windowed ? "Windowed" : "Headless");
                         });

// ---- one copy per data folder

TEST(DataFolderLock, ASecondCopyOnTheSameFolderSaysSoAndLeaves) {
  engine::testkit::TempDir dir;
  WriteRecord(dir.path(), Played());
  Process first(quiver_test::QuiverBinary(), {"--headless", "--data-dir", dir.path().string()}, dir.path() / "first.txt");
  ASSERT_TRUE(first.WaitForOutput("CallLoad", 60)) << first.Output();

  Process second(quiver_test::QuiverBinary(), {"--headless", "--frames", "5", "--data-dir", dir.path().string()},
                 dir.path() / "second.txt");
  const std::optional<int> rc = second.Wait(60);
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, 3);
  EXPECT_NE(second.Output().find("is in use by another running copy of the game (process " +
                                 std::to_string(first.pid()) + ")"),
            std::string::npos)
      << second.Output();
  EXPECT_EQ(second.Output().find("CallLoad"), std::string::npos) << "the second copy read nothing";

  first.Signal(SIGTERM);
  ASSERT_EQ(first.Wait(30), std::optional<int>(0));
  // Once the first has gone, the folder is free again.
  Process third(quiver_test::QuiverBinary(), {"--headless", "--frames", "5", "--data-dir", dir.path().string()},
                dir.path() / "third.txt");
  EXPECT_EQ(third.Wait(60), std::optional<int>(0)) << third.Output();
}

// The data folder may be one the player keeps other things in (home, Documents, a synced folder):
// a start removes what killed runs left of the game's own writes in the save folder, the one folder it
// lists, and leaves every other file, whatever its name and depth.
TEST(DataFolderLock, AStartRemovesOnlyTheLeftoversOfTheGamesOwnFiles) {
  engine::testkit::TempDir dir;
  const fs::path d = dir.path();
  WriteRecord(d, Played());
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string tmp = ".tmp-" + std::to_string(dead) + "-0";
  const fs::path removed[] = {
      d / "savefolder" / "SaveData.dat.tmp",
      d / "savefolder" / ("SaveData.dat" + tmp),
      d / "savefolder" / ("SaveData.dat.restored" + tmp),
      d / "savefolder" / ("SaveData.dat.damaged-20240501-210733" + tmp),
  };
  const fs::path kept[] = {
      // Folders the start does not use: their leftovers go at the run's first write there. An old-style
      // temporary of device_id (written now through one fixed name) may stay: the root is never listed.
      d / "savefolder5m" / ("SaveData.dat" + tmp),
      d / "savefolder5m" / ("SaveData.dat.ahead-20240501-210733-2" + tmp),
      d / "savefolder30m" / ("SaveData.dat.behind-20240501-210733" + tmp),
      d / "gameservices" / ("leaderboards.txt" + tmp),
      d / ("device_id" + tmp),
      d / "notes" / "report.tmp",
      d / "notes" / "deep" / "backup.tmp",
      d / "holiday.tmp-2024-07",
      d / "report.tmp",
      d / ("letter.odt" + tmp),
      d / ("SaveData.dat" + tmp),                                     // not the save folder
      d / "notes" / ("SaveData.dat" + tmp),
      d / "savefolder" / "old" / ("SaveData.dat" + tmp),              // a folder under the save folder
      d / "savefolder" / ("SaveData.dat.old" + tmp),                  // not a name the game writes
      d / "savefolder" / ("SaveData.dat.damaged-yesterday" + tmp),
      d / "savefolder5m" / ("SaveData.dat.restored" + tmp),           // restored records wait in savefolder only
      d / "gameservices" / ("scores.txt" + tmp),
  };
  auto put = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "someone's bytes";
  };
  for (const auto& p : removed) put(p);
  for (const auto& p : kept) put(p);

  Process run(quiver_test::QuiverBinary(), {"--headless", "--frames", "2", "--data-dir", d.string()}, d / "run.txt");
  ASSERT_EQ(run.Wait(60), std::optional<int>(0)) << run.Output();
  for (const auto& p : removed) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
  for (const auto& p : kept) {
    EXPECT_TRUE(fs::exists(p)) << p;
    std::ifstream in(p);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone's bytes") << p;
  }
}

// A folder that cannot be used is not a folder in use: exit 1 with the real reason and no advice to
// quit another copy; only a lock held by another process gets exit 3 and that advice.
TEST(DataFolderLock, AFolderThatCannotBeUsedIsNamedWithItsReasonAndOnlyALockHeldElsewhereIsInUse) {
  constexpr const char* kAdvice = "quit it first, or give this one another folder";
  engine::testkit::TempDir dir;
  const fs::path base = dir.path();
  std::ofstream(base / "a-file") << "not a folder";
  // A folder where no file can be made: its write bits taken away, or (for root, whom those do not
  // stop) a folder of the kernel's that takes no new files.
  const fs::path unwritable = ::geteuid() == 0 ? fs::path("/sys/kernel") : base / "read-only";
  if (::geteuid() != 0) {
    fs::create_directories(unwritable);
    fs::permissions(unwritable, fs::perms::owner_read | fs::perms::owner_exec);
  }
  fs::create_directories(base / "lock-link");
  std::ofstream(base / "elsewhere.txt") << "someone else's file";
  fs::create_symlink(base / "elsewhere.txt", base / "lock-link" / "quiver.lock");
  fs::create_directories(base / "lock-folder" / "quiver.lock");
  fs::create_directories(base / "held");
  auto held = engine::storage::FolderLock::Acquire(base / "held");  // this test's process holds it
  ASSERT_TRUE(held) << held.error();

  struct Case {
    const char* name;
    fs::path folder;
    int code;
    std::string reason;
  };
  const Case cases[] = {
      {"a file", base / "a-file", 1, "is not a folder"},
      {"/dev/null", "/dev/null", 1, "/dev/null is not a folder"},
      {"a folder where no file can be made", unwritable, 1, "Permission denied"},
      {"a name of 300 characters", base / std::string(300, 'q'), 1, "File name too long"},
      {"a lock file that is a link", base / "lock-link", 1, "is a symbolic link"},
      {"a lock file that is a folder", base / "lock-folder", 1, "Is a directory"},
      {"a lock held by another process", base / "held", 3,
       "is in use by another running copy of the game (process " + std::to_string(::getpid()) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Process p(quiver_test::QuiverBinary(), {"--headless", "--frames", "5", "--data-dir", c.folder.string()},
              base / "out.txt");
    const std::optional<int> rc = p.Wait(60);
    ASSERT_TRUE(rc);
    const std::string out = p.Output();
    EXPECT_EQ(*rc, c.code) << out;
    EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    EXPECT_EQ(out.find(kAdvice) != std::string::npos, c.code == 3) << out;
    EXPECT_EQ(out.find("CallLoad"), std::string::npos) << "nothing was read: " << out;
  }
  std::ifstream target(base / "elsewhere.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "someone else's file");
}

// ---- the data folder next to the executable

TEST(InstalledData, ACopyWithoutItsDataStopsAndNamesWhereItLooked) {
  engine::testkit::TempDir dir;
  const fs::path bin = dir.path() / "bin";
  fs::create_directories(bin);
  fs::copy_file(quiver_test::QuiverBinary(), bin / "quiver");
  Process p(bin / "quiver", {"--headless", "--frames", "5", "--data-dir", (dir.path() / "save").string()},
            dir.path() / "out.txt");
  const std::optional<int> rc = p.Wait(60);
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, 1);
  const std::string out = p.Output();
  EXPECT_NE(out.find("data folder was not found"), std::string::npos) << out;
  EXPECT_NE(out.find((dir.path() / "share" / "quiver").string()), std::string::npos) << out;
  EXPECT_NE(out.find((bin / "data").string()), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir.path() / "save" / "savefolder")) << "nothing was played";
}

TEST(InstalledData, AnInstalledCopyPlaysABattleOnItsOwnData) {
  const std::string cmake = test_programs::FindProgram("cmake");
  if (cmake.empty()) GTEST_SKIP() << "cmake is not on PATH";
  engine::testkit::TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  Process install(cmake, {"--install", quiver_test::BuildDir().string(), "--prefix", prefix.string()},
                  dir.path() / "install.txt");
  ASSERT_EQ(install.Wait(120), std::optional<int>(0)) << install.Output();
  ASSERT_TRUE(fs::exists(prefix / "bin" / "quiver"));
  ASSERT_TRUE(fs::exists(prefix / "share" / "quiver" / "tables" / "Xls_Arrow.csv"));
  ASSERT_TRUE(fs::exists(prefix / "share" / "quiver" / "services.cfg"));

  // The copy runs from elsewhere with the build tree out of its search: the only data it can find
  // is the installed one, and it plays a first launch through the battle tutorial and the lobby
  // tutorial's stage 1 into a won battle.
  const fs::path moved = dir.path() / "elsewhere";
  fs::rename(prefix, moved);
  Process p(moved / "bin" / "quiver", {"--headless", "--bot", "--frames", "7000", "--data-dir", (dir.path() / "save").string()},
            dir.path() / "out.txt");
  ASSERT_EQ(p.Wait(600), std::optional<int>(0)) << p.Output();
  const std::string out = p.Output();
  EXPECT_NE(out.find("Game data from " + (moved / "share" / "quiver").string()), std::string::npos) << out;
  EXPECT_NE(out.find("tables built from " + (moved / "share" / "quiver" / "tables").string() + ": 150 stages"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("stage 1 (Normal): victory"), std::string::npos) << out;
}

// ---- a headless screenshot

TEST(HeadlessScreenshot, TheLobbyIsDrawnOffScreen) {
  engine::testkit::TempDir dir;
  WriteRecord(dir.path(), Played());
  const fs::path png = dir.path() / "lobby.png";
  // A later launch: the start button, the loading bar, then the lobby from about frame 175, where
  // the bot looks for half a second before it taps anything (the run is deterministic).
  Process p(quiver_test::QuiverBinary(),
            {"--headless", "--bot", "--frames", "400", "--screenshot-frame", "190", "--screenshot", png.string(),
             "--data-dir", dir.path().string()},
            dir.path() / "out.txt");
  ASSERT_EQ(p.Wait(300), std::optional<int>(0)) << p.Output();
  ASSERT_TRUE(fs::exists(png)) << p.Output();
  // QUIVER_KEEP_SCREENSHOT=file.png keeps the picture to look at.
  if (const char* keep = std::getenv("QUIVER_KEEP_SCREENSHOT")) fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(quiver_test::ReadPng(png, &px, &w, &h));
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto at = [&](int x, int yFromTop) { return px[static_cast<size_t>(yFromTop) * 1280 + static_cast<size_t>(x)]; };
  auto rgb = [](engine::Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(v * 255 + 0.5f); };
    return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
  };
  auto near = [](uint32_t a, uint32_t b) {
    for (int s : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)) > 6) return false;
    return true;
  };
  // The lobby's Stage and Boss buttons (left, 210 x 84, their faces right of the labels) are the
  // buttons' orange, seen through what is left of the lobby's fade-in at this frame; the sky above
  // them is not.
  (void)near;
  (void)rgb;
  auto orange = [](uint32_t p) {
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    return r > 70 && r > g + 15 && g > b + 25;
  };
  EXPECT_TRUE(orange(at(212, 230))) << std::hex << at(212, 230);
  EXPECT_TRUE(orange(at(212, 330))) << std::hex << at(212, 330);
  EXPECT_FALSE(orange(at(320, 170))) << std::hex << at(320, 170);
}

// ---- the bot in the real executable

// `quiver --headless --bot --frames 100000`; the sanitizer build, some thirty times slower, plays
// the first 30,000 frames of the same run.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kBotFrames = "30000";
constexpr int kBattlesAtLeast = 4;
#else
constexpr const char* kBotFrames = "100000";
constexpr int kBattlesAtLeast = 10;
#endif

TEST(BotRun, PlaysAFirstLaunchThroughBattlesAndQuitsSaving) {
  engine::testkit::TempDir dir;  // empty: a first launch, both tutorials first
  Process p(quiver_test::QuiverBinary(), {"--headless", "--bot", "--frames", kBotFrames, "--data-dir", dir.path().string()},
            dir.path() / "out.txt");
  ASSERT_EQ(p.Wait(1200), std::optional<int>(0)) << p.Output();
  const std::string out = p.Output();
  std::smatch m;
  const std::regex line(R"(stage (\d+) \((Normal|Time|Target)\): (victory|defeat) after (\d+\.\d) s)");
  int battles = 0, wins = 0, highest = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    ++battles;
    if ((*it)[3] == "victory") ++wins;
    highest = std::max(highest, std::stoi((*it)[1]));
  }
  EXPECT_GE(battles, kBattlesAtLeast) << out;
  EXPECT_GE(wins, kBattlesAtLeast / 2) << out;
  EXPECT_GE(highest, kBattlesAtLeast / 2) << out;
  EXPECT_NE(out.find("quit: through the exit dialog"), std::string::npos) << out;
  std::optional<Data> saved = ReadRecord(dir.path());
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->EndDate, kNeverQuit);
  EXPECT_EQ(saved->Tutorial_State, 4) << "both tutorials played to their end";
  EXPECT_GE(saved->MyLastStage, highest) << "the progress reached the save";
}

}  // namespace
