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

using test_programs::Quote;

class DataPeer : public test_programs::MonoPeerFixture {
 protected:
  std::string PeerSource() const override { return "tests/game/foundation/save/DataPeer.cs"; }
  std::string Purpose() const override { return "the save record"; }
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
