#pragma once
// Finding and quoting outside programs, and a fixture that compiles and runs a C# peer on Mono, for
// the tests that check our files against the runtime's own formatter.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/testing/harness.hpp"

namespace test_programs {

// The full path of an executable on PATH, or "" when there is none.
inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// One shell word: single-quoted, with embedded quotes escaped.
inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Compiles the C# program PeerSource() (relative to the source folder) into a fresh temporary folder
// as Assembly-CSharp.exe; Peer() runs it. Without Mono the tests skip, saying what they would check.
class MonoPeerFixture : public ::testing::Test {
 protected:
  virtual std::string PeerSource() const = 0;
  virtual std::string Purpose() const = 0;

  void SetUp() override {
    mcs_ = FindProgram("mcs");
    mono_ = FindProgram("mono");
    if (mcs_.empty() || mono_.empty()) {
      GTEST_SKIP() << "Mono is not installed (mcs and mono not on PATH): install mono-mcs and mono-runtime "
                      "(scripts/deps does) to check "
                   << Purpose() << " against the runtime's own formatter";
    }
    const std::string source = std::string(QUIVER_SOURCE_DIR) + "/" + PeerSource();
    exe_ = File("Assembly-CSharp.exe");
    int rc = std::system(
        (Quote(mcs_) + " -nologo -out:" + Quote(exe_) + " " + Quote(source) + " > " + Quote(File("mcs.log")) + " 2>&1")
            .c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "mcs failed:\n" << ReadText(File("mcs.log"));
  }

  // Runs the peer; its standard output comes back in *out.
  void Peer(const std::string& args, std::string* out = nullptr) {
    int rc = std::system(
        (Quote(mono_) + " " + Quote(exe_) + " " + args + " > " + Quote(File("peer.out")) + " 2> " + Quote(File("peer.err")))
            .c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "peer " << args << " failed:\n" << ReadText(File("peer.err"));
    if (out) *out = ReadText(File("peer.out"));
  }

  std::string File(const std::string& name) const { return (dir_.path() / name).string(); }

 private:
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  engine::testkit::TempDir dir_;
  std::string mcs_, mono_, exe_;
};

}  // namespace test_programs
