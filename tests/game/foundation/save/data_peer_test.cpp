// The save record against an independent implementation: the runtime's own BinaryFormatter on Mono,
// with a class Data of the same 100 members (DataPeer.cs, compiled into a fresh temporary folder by
// each test). Without Mono the tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/programs.hpp"

#include "data_sample.hpp"
#include "engine/testing/harness.hpp"
#include "save_fixture.hpp"

namespace {

using namespace save_fixture;

using test_programs::FindProgram;
using test_programs::Quote;

std::string ReadText(const std::filesystem::path& p) {
  auto b = ReadBytes(p);
  return std::string(b.begin(), b.end());
}

class DataPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    mcs_ = FindProgram("mcs");
    mono_ = FindProgram("mono");
    if (mcs_.empty() || mono_.empty()) {
      GTEST_SKIP() << "Mono is not installed (mcs and mono not on PATH): install mono-mcs and mono-runtime "
                      "(scripts/deps does) to check the save record against the runtime's own formatter";
    }
    const std::string source = std::string(QUIVER_SOURCE_DIR) + "/tests/game/foundation/save/DataPeer.cs";
    exe_ = File("Assembly-CSharp.exe");
    int rc = std::system((Quote(mcs_) + " -nologo -out:" + Quote(exe_) + " " + Quote(source) + " > " +
                          Quote(File("mcs.log")) + " 2>&1")
                             .c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "mcs failed:\n" << ReadText(File("mcs.log"));
  }

  void Peer(const std::string& args, std::string* out = nullptr) {
    int rc = std::system((Quote(mono_) + " " + Quote(exe_) + " " + args + " > " + Quote(File("peer.out")) + " 2> " +
                          Quote(File("peer.err")))
                             .c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "peer " << args << " failed:\n" << ReadText(File("peer.err"));
    if (out) *out = ReadText(File("peer.out"));
  }

  std::string File(const std::string& name) const { return (dir_.path() / name).string(); }

  engine::testkit::TempDir dir_;
  std::string mcs_, mono_, exe_;
};

TEST_F(DataPeer, WeReadTheFormattersRecordMemberForMember) {
  for (bool emptyLists : {true, false}) {
    SCOPED_TRACE(emptyLists ? "with empty lists" : "no empty list");
    Peer(std::string(emptyLists ? "write " : "write-full ") + Quote(File("mono.dat")));
    auto decoded = DecodeData(ReadBytes(File("mono.dat")), Data{});
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(DumpData(*decoded), DumpData(SampleData(emptyLists)));
  }
}

TEST_F(DataPeer, TheFormatterReadsOurRecordIntoItsClass) {
  auto bytes = EncodeData(SampleData());
  ASSERT_TRUE(bytes) << bytes.error();
  WriteBytes(File("ours.dat"), *bytes);
  std::string dump;
  Peer("read " + Quote(File("ours.dat")), &dump);
  EXPECT_EQ(dump, DumpData(SampleData()));
}

TEST_F(DataPeer, OurBytesAreTheFormattersBytes) {
  // Lists exactly as long as their contents and no shared strings: the formatter's stream is fixed by
  // the values, and ours must be the same byte for byte. (Empty lists are left out: the formatter
  // shares one empty items array among them and spends an object id each time it meets that array
  // again after another object, which our writer does not copy; both readers take either stream.)
  Peer("write-full " + Quote(File("mono.dat")));
  std::vector<uint8_t> mono = ReadBytes(File("mono.dat"));
  auto ours = EncodeData(SampleData(false));
  ASSERT_TRUE(ours) << ours.error();
  ASSERT_EQ(ours->size(), mono.size());
  for (size_t i = 0; i < mono.size(); ++i) ASSERT_EQ((*ours)[i], mono[i]) << "first difference at byte " << i;
}

}  // namespace
