// Same seed, same game, as a process: `quiver --headless --bot --seed S --frames N`, twice at once on
// two empty data folders (offline, as every game these tests start), prints the same lines (log
// lines but for their clock and the folder's path) and leaves the same files: every save record
// equal member by member but for its time stamps, every other file byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/testing/harness.hpp"
#include "game/foundation/data.hpp"
#include "quiver_process.hpp"
#include "support/record_diff.hpp"

namespace {

namespace fs = std::filesystem;
using quiver_test::Process;

// A first launch: the language, the story, the battle tutorial and, in the normal build, the lobby
// tutorial's stage 1. The sanitizer build, some thirty times slower, plays into the battle tutorial.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kFrames = "2400";
#else
constexpr const char* kFrames = "6000";
#endif
constexpr const char* kSeed = "424242";

// The output as lines, each log line without its clock, the data folder's path replaced.
std::vector<std::string> Lines(const std::string& out, const fs::path& dataDir) {
  static const std::regex clock(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] )");
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = std::regex_replace(out.substr(start, end - start), clock, "");
    for (size_t at; (at = line.find(dataDir.string())) != std::string::npos;)
      line.replace(at, dataDir.string().size(), "<data>");
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the data folder but its lock (which holds the process id), by relative path.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), dir).string();
    if (rel == "quiver.lock" || rel == "out.txt") continue;
    files[rel] = Bytes(e.path());
  }
  return files;
}

TEST(SameSeedProcess, TwoSeededBotRunsOnEmptyFoldersPrintAndSaveTheSame) {
  engine::testkit::TempDir a, b;
  const std::vector<std::string> args = {"--headless", "--bot", "--seed", kSeed, "--frames", kFrames, "--data-dir"};
  auto with = [&](const fs::path& dir) {
    std::vector<std::string> v = args;
    v.push_back(dir.string());
    return v;
  };
  Process first(quiver_test::QuiverBinary(), with(a.path()), a.path() / "out.txt");
  Process second(quiver_test::QuiverBinary(), with(b.path()), b.path() / "out.txt");
  ASSERT_EQ(first.Wait(900), std::optional<int>(0)) << first.Output();
  ASSERT_EQ(second.Wait(300), std::optional<int>(0)) << second.Output();

  const std::vector<std::string> one = Lines(first.Output(), a.path()), two = Lines(second.Output(), b.path());
  ASSERT_NE(first.Output().find("quit: through the exit dialog"), std::string::npos) << first.Output();
  for (size_t i = 0; i < std::max(one.size(), two.size()); ++i) {
    const std::string x = i < one.size() ? one[i] : "<no line>", y = i < two.size() ? two[i] : "<no line>";
    ASSERT_EQ(x, y) << "line " << i + 1 << " differs";
  }

  const auto filesA = Files(a.path()), filesB = Files(b.path());
  ASSERT_TRUE(filesA.count("savefolder/SaveData.dat")) << "the quit saved";
  std::vector<std::string> namesA, namesB;
  for (const auto& [name, bytes] : filesA) namesA.push_back(name);
  for (const auto& [name, bytes] : filesB) namesB.push_back(name);
  ASSERT_EQ(namesA, namesB);
  for (const auto& [name, bytes] : filesA) {
    const std::string& other = filesB.at(name);
    if (fs::path(name).extension() != ".dat") {
      EXPECT_EQ(bytes, other) << name;
      continue;
    }
    const std::vector<uint8_t> x(bytes.begin(), bytes.end()), y(other.begin(), other.end());
    auto ra = DecodeData(x, Data{}), rb = DecodeData(y, Data{});
    ASSERT_TRUE(ra) << name << ": " << ra.error();
    ASSERT_TRUE(rb) << name << ": " << rb.error();
    std::string differ;
    for (const std::string& d : game_test::RecordDifferences(ra.value(), rb.value())) differ += d + "\n";
    EXPECT_TRUE(differ.empty()) << name << " differs:\n" << differ;
  }
}

}  // namespace
