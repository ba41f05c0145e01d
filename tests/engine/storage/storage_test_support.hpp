/*
 * Builds and renders test data for the NRBF codec in two independent ways. PeerSample gives an
 * object made of typed values, and DumpNrbf turns any such object into text that can be compared
 * line by line. Stream works below that level: it appends raw records to a byte vector through
 * chained calls, so a caller lays out a stream record by record, in the order of the calls. The
 * file functions carry whole byte vectors to and from disk.
 */
#pragma once
// Helpers shared by the storage tests: temporary folders, a canonical text form of decoded objects
// (the same form the Mono peer prints), the sample object the peer also builds, and a builder for
// hand-made NRBF streams.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/nrbf.hpp"

namespace storage_test {

using namespace engine::storage;

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at scope exit.
class TempDir {
 public:
  // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the trailing XXXXXX in place, so
  // it needs a writable, null-terminated buffer rather than the string itself. A constructor
  // cannot use the fatal ASSERT macros, hence ADD_FAILURE.
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quiver-storage-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = buf.data();
  }
  ~TempDir() {
    // The error_code overload reports failure without a filesystem exception, which would end the
    // program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Each folder has one owner; a copy would delete it while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& sub) const { return path_ / sub; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& p) {
  // A file that cannot be opened reads as an empty vector, not as an error.
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileText(const std::filesystem::path& p) {
  auto b = ReadFileBytes(p);
  return std::string(b.begin(), b.end());
}

// ---- canonical text: one line per member, "name Kind value"; floats as bit patterns ----
inline std::string DumpElement(bool v) { return v ? "true" : "false"; }
// to_string takes the byte as an integer, so 200 gives "200" and not a character.
inline std::string DumpElement(uint8_t v) { return std::to_string(v); }
inline std::string DumpElement(int32_t v) { return std::to_string(v); }
inline std::string DumpElement(int64_t v) { return std::to_string(v); }
inline std::string DumpElement(float v) { return fmt::format("0x{:08X}", std::bit_cast<uint32_t>(v)); }
inline std::string DumpElement(double v) { return fmt::format("0x{:016X}", std::bit_cast<uint64_t>(v)); }
// Each byte becomes two hex digits, so "Qu" gives "s:5175". The prefix keeps an empty string
// ("s:") distinct from a null one ("null").
inline std::string DumpElement(const std::string& v) {
  std::string out = "s:";
  for (unsigned char c : v) out += fmt::format("{:02x}", c);
  return out;
}

inline std::string DumpValue(const NrbfValue& v) {
  if (v.isNull()) return "null";
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        // std::string also has begin(), so it is excluded here and dumped as one value instead of
        // a list of characters.
        if constexpr (requires { x.begin(); } && !std::is_same_v<T, std::string>) {
          std::string out = "[" + std::to_string(x.size()) + "]";
          // The cast picks the DumpElement overload by the container's element type, even where
          // iteration yields a proxy, as vector<bool> does. The integers 1 and -2 come out as "[2]
          // 1 -2".
          for (auto e : x) out += " " + DumpElement(static_cast<typename T::value_type>(e));
          return out;
        } else {
          return DumpElement(x);
        }
      },
      v.data());
}

// Members keep their stored order, so a reordering shows as a difference. The library name is not
// in the text and has to be compared separately.
inline std::string DumpNrbf(const NrbfObject& o) {
  std::string out = "class " + o.className + "\n";
  for (const NrbfMember& m : o.members) {
    out += m.name + " " + std::string(NrbfKindName(m.value.kind())) + " " + DumpValue(m.value) + "\n";
  }
  return out;
}

inline constexpr const char* kPeerLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline float Bits32(uint32_t b) { return std::bit_cast<float>(b); }
inline double Bits64(uint64_t b) { return std::bit_cast<double>(b); }

// The values of the peer's class Data (tests/engine/storage/peer/Peer.cs, Sample()), member for member.
inline NrbfObject PeerSample() {
  const int32_t imin = std::numeric_limits<int32_t>::min(), imax = std::numeric_limits<int32_t>::max();
  const int64_t lmin = std::numeric_limits<int64_t>::min(), lmax = std::numeric_limits<int64_t>::max();
  NrbfObject o{"Data", kPeerLibrary, {}};
  // Names, kinds, values and order must change together with the peer's Sample(). The NaN is given
  // by its bits because its sign and payload show in the dump.
  o.Add("I32", NrbfValue::Int32(-123456789))
      .Add("I32Max", NrbfValue::Int32(imax))
      .Add("I64", NrbfValue::Int64(lmin))
      .Add("I64Big", NrbfValue::Int64(1234567890123456789))
      .Add("F32", NrbfValue::Single(1.5f))
      .Add("F32NegZero", NrbfValue::Single(-0.0f))
      .Add("F32NaN", NrbfValue::Single(Bits32(0xFFC00000u)))
      .Add("F32Tiny", NrbfValue::Single(Bits32(0x00000001u)))
      .Add("F64", NrbfValue::Double(Bits64(0x400921FB54442D18ull)))
      .Add("B", NrbfValue::Bool(true))
      .Add("B2", NrbfValue::Bool(false))
      .Add("U8", NrbfValue::Byte(200))
      .Add("S", NrbfValue::String("Quiver"))
      .Add("SKorean", NrbfValue::String("튜토리얼을 진행하지 않았음"))
      .Add("SEmpty", NrbfValue::String(""))
      .Add("SNull", NrbfValue::Null(NrbfKind::String))
      .Add("SShared1", NrbfValue::String("shared text"))
      .Add("SShared2", NrbfValue::String("shared text"))
      .Add("SLong", NrbfValue::String(std::string(300, 'q')))
      .Add("LI", NrbfValue::ListInt32({1, -2, imax, imin}))
      .Add("LICap", NrbfValue::ListInt32({7, 8, 9}))
      .Add("LIEmpty", NrbfValue::ListInt32({}))
      .Add("LIEmpty2", NrbfValue::ListInt32({}))
      .Add("LINull", NrbfValue::Null(NrbfKind::ListInt32))
      .Add("LIShared1", NrbfValue::ListInt32({42}))
      .Add("LIShared2", NrbfValue::ListInt32({42}))
      .Add("LF", NrbfValue::ListSingle({1.5f, -0.0f, Bits32(0xFFC00000u), std::numeric_limits<float>::infinity()}))
      .Add("LFEmpty", NrbfValue::ListSingle({}))
      .Add("AI", NrbfValue::ArrayInt32({5, -6, 7}))
      .Add("AIEmpty", NrbfValue::ArrayInt32({}))
      .Add("AINull", NrbfValue::Null(NrbfKind::ArrayInt32))
      .Add("AB", NrbfValue::ArrayBool({true, false, true}))
      .Add("AL", NrbfValue::ArrayInt64({lmin, 0, lmax}))
      .Add("AF", NrbfValue::ArraySingle({0.1f, -3.25f}))
      .Add("AD", NrbfValue::ArrayDouble({1.0 / 3.0, -std::numeric_limits<double>::infinity()}))
      .Add("AU8", NrbfValue::ArrayByte({0, 255, 128}))
      .Add("Last", NrbfValue::Int32(77));
  return o;
}

// ---- hand-made streams ----
// Member descriptions for class records: name, member type and its additional information.
struct M {
  std::string name;
  uint8_t type;      // BinaryTypeEnumeration
  // Stays -1 for member types that carry no primitive type; ClassRecord writes it only for types 0
  // and 7.
  int prim = -1;     // Primitive / PrimitiveArray: PrimitiveTypeEnumeration
  std::string cls;   // SystemClass: class name
};
inline M Prim(std::string n, int prim) { return {std::move(n), 0, prim, {}}; }
inline M Str(std::string n) { return {std::move(n), 1, -1, {}}; }
inline M Sys(std::string n, std::string cls) { return {std::move(n), 3, -1, std::move(cls)}; }
inline M PArr(std::string n, int prim) { return {std::move(n), 7, prim, {}}; }
inline M ListI(std::string n) { return Sys(std::move(n), std::string(kNrbfListInt32Class)); }
inline M ListF(std::string n) { return Sys(std::move(n), std::string(kNrbfListSingleClass)); }

// Nothing is checked: ids, counts and record order are written as given, so malformed streams can
// be built as easily as valid ones.
class Stream {
 public:
  Stream& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& I32(int32_t v) { return Raw(&v, 4); }
  Stream& I64(int64_t v) { return Raw(&v, 8); }
  Stream& F32(float v) { return Raw(&v, 4); }
  // Copies bytes as they lie in memory, so I32, I64 and F32 give the little-endian form NRBF uses
  // when the host is little-endian.
  Stream& Raw(const void* p, size_t n) {
    auto* s = static_cast<const uint8_t*>(p);
    b.insert(b.end(), s, s + n);
    return *this;
  }
  Stream& Bytes(std::initializer_list<uint8_t> v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  // The length goes first, seven bits per byte, lowest group first, with the high bit set while
  // more follow. A length of 300 is written as AC 02; an empty string is a single 00.
  Stream& Lps(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    return Raw(s.data(), s.size());
  }
  // The root id must match the id of the record meant as the top object; -1 is the header id, then
  // come major version 1 and minor version 0.
  Stream& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  // The default id 2 is the one Class refers to by default.
  Stream& Library(int32_t id = 2, std::string_view name = "Lib, Version=1.0.0.0") { return U8(12).I32(id).Lps(name); }
  // The head of a class record; the member values follow.
  Stream& Class(int32_t id, std::string_view name, const std::vector<M>& members, int32_t library = 2) {
    return ClassRecord(5, id, name, members, library);
  }
  Stream& SystemClass(int32_t id, std::string_view name, const std::vector<M>& members) {
    // The 0 is a placeholder: ClassRecord writes a library id only for record type 5.
    return ClassRecord(4, id, name, members, 0);
  }
  // A List<int> / List<float> record with its three values (_items referring to `items`).
  Stream& ListRecord(int32_t id, int32_t items, int32_t size, bool single = false) {
    // The three values must follow in the order declared here. The size is independent of the
    // array's length, so a list with spare capacity is an array of 4 with size 3.
    SystemClass(id, single ? kNrbfListSingleClass : kNrbfListInt32Class,
                {PArr("_items", single ? 11 : 8), Prim("_size", 8), Prim("_version", 8)});
    return Ref(items).I32(size).I32(0);
  }
  // Record type 1 repeats no member names or types; it borrows them from the record whose id is
  // `metadata`, which must describe the same three list members.
  Stream& ListWithId(int32_t id, int32_t metadata, int32_t items, int32_t size) {
    return U8(1).I32(id).I32(metadata).Ref(items).I32(size).I32(0);
  }
  Stream& String(int32_t id, std::string_view s) { return U8(6).I32(id).Lps(s); }
  Stream& Ref(int32_t id) { return U8(9).I32(id); }
  Stream& Null() { return U8(10); }
  Stream& IntArray(int32_t id, const std::vector<int32_t>& v) {
    // Length and element type precede the bare values. Id 3 holding {7} gives 0F, 03 00 00 00, 01
    // 00 00 00, 08, 07 00 00 00.
    U8(15).I32(id).I32(static_cast<int32_t>(v.size())).U8(8);
    for (int32_t x : v) I32(x);
    return *this;
  }
  Stream& FloatArray(int32_t id, const std::vector<float>& v) {
    U8(15).I32(id).I32(static_cast<int32_t>(v.size())).U8(11);
    for (float x : v) F32(x);
    return *this;
  }
  Stream& End() { return U8(11); }
  size_t size() const { return b.size(); }

  std::vector<uint8_t> b;

 private:
  Stream& ClassRecord(uint8_t type, int32_t id, std::string_view name, const std::vector<M>& members, int32_t library) {
    // The format groups by column, not by member: all names, then all type bytes, then the
    // additional information. For the list head that is 07 00 00 followed by 08 08 08 when the
    // items are int32. String members add nothing to the last group.
    U8(type).I32(id).Lps(name).I32(static_cast<int32_t>(members.size()));
    for (const M& m : members) Lps(m.name);
    for (const M& m : members) U8(m.type);
    for (const M& m : members) {
      if (m.type == 0 || m.type == 7) U8(static_cast<uint8_t>(m.prim));
      if (m.type == 3) Lps(m.cls);
    }
    if (type == 5) I32(library);
    return *this;
  }
};

}  // namespace storage_test
