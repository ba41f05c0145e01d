// Against an independent implementation: the runtime's own BinaryFormatter, run on Mono. The peer
// (peer/Peer.cs) is compiled into a fresh temporary folder by each test; without Mono the tests skip.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/programs.hpp"

#include "engine/storage/nrbf.hpp"
#include "storage_test_support.hpp"

namespace storage_test {
namespace {

using test_programs::FindProgram;
using test_programs::Quote;

class MonoPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    mcs_ = FindProgram("mcs");
    mono_ = FindProgram("mono");
    if (mcs_.empty() || mono_.empty()) {
      GTEST_SKIP() << "Mono is not installed (mcs and mono not on PATH): install mono-mcs and mono-runtime "
                      "(scripts/deps does) to check the codec against the runtime's own formatter";
    }
    const std::string source = std::string(QUIVER_SOURCE_DIR) + "/tests/engine/storage/peer/Peer.cs";
    exe_ = (dir_ / "Assembly-CSharp.exe").string();
    std::string log = (dir_ / "mcs.log").string();
    int rc = std::system((Quote(mcs_) + " -nologo -out:" + Quote(exe_) + " " + Quote(source) + " > " + Quote(log) + " 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "mcs failed:\n" << ReadFileText(log);
  }

  // Runs the peer; its standard output comes back in *out.
  void Peer(const std::string& args, std::string* out = nullptr) {
    std::string stdoutFile = (dir_ / "peer.out").string(), stderrFile = (dir_ / "peer.err").string();
    int rc = std::system(
        (Quote(mono_) + " " + Quote(exe_) + " " + args + " > " + Quote(stdoutFile) + " 2> " + Quote(stderrFile)).c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "peer " << args << " failed:\n" << ReadFileText(stderrFile);
    if (out) *out = ReadFileText(stdoutFile);
  }

  std::string File(const std::string& name) const { return (dir_ / name).string(); }

  TempDir dir_;
  std::string mcs_, mono_, exe_;
};

TEST_F(MonoPeer, OurReaderDecodesWhatTheFormatterWrites) {
  // "write" shares a string and a list between two members and leaves spare list capacity; "write-plain"
  // holds the same values without either.
  for (const char* mode : {"write", "write-plain"}) {
    SCOPED_TRACE(mode);
    Peer(std::string(mode) + " " + Quote(File("mono.dat")));
    auto decoded = DecodeNrbf(ReadFileBytes(File("mono.dat")), "Data");
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->libraryName, kPeerLibrary);
    EXPECT_EQ(DumpNrbf(*decoded), DumpNrbf(PeerSample()));
    EXPECT_EQ(*decoded, PeerSample());
  }
}

TEST_F(MonoPeer, TheFormatterReadsWhatOurWriterWrites) {
  auto bytes = EncodeNrbf(PeerSample());
  ASSERT_TRUE(bytes) << bytes.error();
  WriteFileBytes(File("ours.dat"), *bytes);
  std::string dump;
  Peer("read " + Quote(File("ours.dat")), &dump);
  EXPECT_EQ(dump, DumpNrbf(PeerSample()));
}

TEST_F(MonoPeer, OurWriterEmitsTheFormattersBytes) {
  // With nothing shared and lists exactly as long as their contents, the formatter's stream is fixed by
  // the values alone: ours must be the same, byte for byte.
  Peer("write-plain " + Quote(File("mono.dat")));
  std::vector<uint8_t> mono = ReadFileBytes(File("mono.dat"));
  auto ours = EncodeNrbf(PeerSample());
  ASSERT_TRUE(ours) << ours.error();
  ASSERT_EQ(ours->size(), mono.size());
  for (size_t i = 0; i < mono.size(); ++i) ASSERT_EQ((*ours)[i], mono[i]) << "first difference at byte " << i;
}

}  // namespace
}  // namespace storage_test
