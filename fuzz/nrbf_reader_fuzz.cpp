// libFuzzer target for the NRBF reader (built and run by scripts/fuzz-nrbf, with clang).
//
// Every input must either be refused with an "NRBF error at byte ..." message, or decode to an object
// that our writer stores and our reader reads back unchanged. Crashes, leaks, sanitizer reports and
// timeouts are findings too.
//
// With QUIVER_FUZZ_SEEDS=<folder> in the environment the binary instead writes its seed corpus (valid
// streams of every form the reader accepts) into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/nrbf.hpp"

using namespace engine::storage;

namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "nrbf fuzz finding: %s: %s\n", what, detail.c_str());
  std::abort();
}

// ---- the seed corpus ----
class Stream {
 public:
  Stream& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& I32(int32_t v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + 4);
    return *this;
  }
  Stream& Lps(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  std::vector<uint8_t> b;
};

NrbfObject Sample(int lists, int listLength) {
  NrbfObject o{"Data", "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", {}};
  o.Add("Tutorial_State", NrbfValue::Int32(4));
  for (int i = 0; i < lists; ++i) {
    std::vector<int32_t> v(static_cast<size_t>(listLength));
    for (int j = 0; j < listLength; ++j) v[static_cast<size_t>(j)] = i * j - 3;
    o.Add("list" + std::to_string(i), NrbfValue::ListInt32(v));
  }
  o.Add("SpecialDegree", NrbfValue::ListSingle({0.5f, 1.25f, -2.0f}))
      .Add("ActivePercent", NrbfValue::ListSingle({}))
      .Add("EquipArrowNumber", NrbfValue::ListInt32({}))
      .Add("TotalCoin", NrbfValue::Int64(300))
      .Add("FirstDate", NrbfValue::String("2019/02/04 08:00"))
      .Add("EndDate", NrbfValue::String("2019/02/015 08:00"))
      .Add("UserName", NrbfValue::String("궁수"))
      .Add("UserPW", NrbfValue::Null(NrbfKind::String))
      .Add("Dummy_1", NrbfValue::ArrayInt32(std::vector<int32_t>(20, 0)))
      .Add("Dummy_2", NrbfValue::Null(NrbfKind::ArrayInt32))
      .Add("adsDelted", NrbfValue::Bool(false))
      .Add("ratio", NrbfValue::Double(0.75))
      .Add("speed", NrbfValue::Single(9.5f))
      .Add("small", NrbfValue::Byte(3))
      .Add("flags", NrbfValue::ArrayBool({true, false}))
      .Add("bytes", NrbfValue::ArrayByte({1, 2, 3}))
      .Add("longs", NrbfValue::ArrayInt64({-1, 1}))
      .Add("floats", NrbfValue::ArraySingle({1.0f}))
      .Add("doubles", NrbfValue::ArrayDouble({2.0}))
      .Add("language", NrbfValue::Int32(1));
  return o;
}

// Forms a standard writer may use that our writer does not: null runs, BinaryArray records, records in
// place of references, a shared items array longer than the lists.
std::vector<uint8_t> HandMade() {
  const std::string listClass(kNrbfListInt32Class);
  Stream s;
  s.U8(0).I32(1).I32(-1).I32(1).I32(0);
  s.U8(12).I32(2).Lps("Lib");
  s.U8(5).I32(1).Lps("Data").I32(6);
  for (const char* n : {"n", "s", "t", "l", "k", "a"}) s.Lps(n);
  s.U8(0).U8(1).U8(1).U8(3).U8(3).U8(7);
  s.U8(8).Lps(listClass).Lps(listClass).U8(8).I32(2);
  s.I32(7).U8(13).U8(2);                                     // n, then s and t null
  s.U8(4).I32(3).Lps(listClass).I32(3).Lps("_items").Lps("_size").Lps("_version");
  s.U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
  s.U8(7).I32(4).U8(0).I32(1).I32(4).U8(0).U8(8).I32(1).I32(2).I32(3).I32(4);  // items in place
  s.I32(2).I32(5);
  s.U8(1).I32(5).I32(3).U8(9).I32(4).I32(3).I32(0);          // k shares l's items
  s.U8(14).I32(1);                                           // a null
  s.U8(11);
  return s.b;
}

void WriteSeeds(const char* dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::vector<uint8_t>> seeds;
  for (auto [lists, length] : {std::pair{0, 0}, {1, 1}, {3, 5}, {25, 150}}) {
    auto bytes = EncodeNrbf(Sample(lists, length));
    if (!bytes) Finding("seed", bytes.error());
    seeds.push_back(*bytes);
  }
  seeds.push_back(HandMade());
  int i = 0;
  for (const auto& seed : seeds) {
    if (!DecodeNrbf(seed, "Data")) Finding("seed does not decode", DecodeNrbf(seed, "Data").error());
    std::ofstream(std::filesystem::path(dir) / ("seed-" + std::to_string(i++) + ".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("QUIVER_FUZZ_SEEDS")) {
    WriteSeeds(dir);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto decoded = DecodeNrbf({data, size}, "Data");
  if (!decoded) {
    if (decoded.error().rfind("NRBF error at byte ", 0) != 0) Finding("unexpected error text", decoded.error());
    return 0;
  }
  auto encoded = EncodeNrbf(*decoded);
  if (!encoded) Finding("a decoded object does not encode", encoded.error());
  if (encoded->size() > NrbfLimits{}.maxInputBytes) return 0;
  auto back = DecodeNrbf(*encoded, "Data");
  if (!back) Finding("our own stream does not decode", back.error());
  if (!(*back == *decoded)) Finding("the round trip changed the object", decoded->className);
  return 0;
}
