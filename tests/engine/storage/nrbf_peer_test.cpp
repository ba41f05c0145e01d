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

using test_programs::Quote;

class MonoPeer : public test_programs::MonoPeerFixture {
 protected:
  std::string PeerSource() const override { return "tests/engine/storage/peer/Peer.cs"; }
  std::string Purpose() const override { return "the codec"; }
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
