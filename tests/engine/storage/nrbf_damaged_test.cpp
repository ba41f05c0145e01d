// Damaged and hostile input: every such stream is refused with an error that names the byte offset and
// the record, and never yields a partial object.
#include <string>

#include "engine/storage/nrbf.hpp"
#include "storage_test_support.hpp"

namespace storage_test {
namespace {

// Feeds the reader cut, altered and hand-built streams and checks that it refuses them with a
// message that can be located, or, where a changed byte still leaves a valid stream, that the
// object survives another round trip. Two tests start from the encoded PeerSample, the table of
// cases from the short streams of Valid and Head, and the last test lowers one limit at a time.
// This helper reads the byte offset out of a message; it returns npos when the message does not
// begin with the agreed words, so changing that wording breaks the tests here.
size_t ReportedOffset(const std::string& error) {
  const std::string tag = "NRBF error at byte ";
  if (error.rfind(tag, 0) != 0) return std::string::npos;
  return std::stoul(error.substr(tag.size()));
}

TEST(NrbfDamaged, TruncationAnywhereIsRefused) {
  // Every prefix of a valid stream, so every record boundary and every point inside a record.
  auto bytes = EncodeNrbf(PeerSample());
  ASSERT_TRUE(bytes) << bytes.error();
  // Starts with the empty input and stops one byte short of the whole, which is valid and would be
  // accepted.
  for (size_t n = 0; n < bytes->size(); ++n) {
    std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(n));
    auto r = DecodeNrbf(cut, "Data");
    ASSERT_FALSE(r) << "a prefix of " << n << " bytes was accepted";
    size_t at = ReportedOffset(r.error());
    ASSERT_NE(at, std::string::npos) << r.error();
    // The offset may equal n, where the input ends, but not pass it: the reader must not report a
    // position in bytes it was never given.
    ASSERT_LE(at, n) << r.error();
  }
}

// Changes one byte at a time. No outcome is fixed for a given byte, since a flip in a number is
// harmless and one in a record type is not; what must hold is that a refusal has an offset and an
// accepted object is stable.
TEST(NrbfDamaged, FlippedBytesAreRefusedOrDecodeToAStableObject) {
  auto bytes = EncodeNrbf(PeerSample());
  ASSERT_TRUE(bytes) << bytes.error();
  size_t refused = 0, tried = 0;
  for (size_t i = 0; i < bytes->size(); ++i) {
    // FF inverts the whole byte and gives far-off values such as huge lengths. 01 moves it to a
    // neighbour, such as the next id or type, which is more likely to pass for valid.
    for (uint8_t mask : {0xFF, 0x01}) {
      // A fresh copy for each try, so that flips do not add up.
      std::vector<uint8_t> b = *bytes;
      b[i] ^= mask;
      ++tried;
      auto r = DecodeNrbf(b, "Data");
      if (!r) {
        ++refused;
        ASSERT_NE(ReportedOffset(r.error()), std::string::npos) << r.error();
        continue;
      }
      // A flip inside a value yields another valid object; it must survive our own round trip.
      auto again = EncodeNrbf(*r);
      // The encoder refuses empty or repeated member names and text that is not UTF-8, so this
      // also shows that the reader let none of those through.
      ASSERT_TRUE(again) << "byte " << i << ": " << again.error();
      auto back = DecodeNrbf(*again, "Data");
      ASSERT_TRUE(back) << "byte " << i << ": " << back.error();
      // Compared with the object read from the altered bytes, not with the sample, which it may
      // rightly differ from.
      ASSERT_EQ(*back, *r) << "byte " << i;
    }
  }
  // Without a lower bound, a reader that accepted nearly everything would pass. There are two
  // tries for each byte, and more than a quarter of them must be refused.
  EXPECT_GT(refused, tried / 4);
}

// A valid stream to damage: Data { n: Int32, s: String, l: List<int>, a: Int32[] }.
const std::vector<M> kMembers = {Prim("n", 8), Str("s"), ListI("l"), PArr("a", 8)};

Stream Valid() {
  Stream s;
  s.Header().Library().Class(1, "Data", kMembers);
  // The string is written in place as object 3, while l and a refer ahead to objects 4 and 5. The
  // list in turn takes its two items from object 6.
  s.I32(5).String(3, "x").Ref(4).Ref(5);
  s.ListRecord(4, 6, 2).IntArray(5, {1}).IntArray(6, {7, 8}).End();
  return s;
}

// The same up to the root's member values, for cases that write their own.
Stream Head(const std::vector<M>& members = kMembers) {
  // Leaves the stream open: the caller adds one value for each member, then any objects they refer
  // to, then the end record.
  Stream s;
  s.Header().Library().Class(1, "Data", members);
  return s;
}

TEST(NrbfDamaged, RefusesEveryDamagedOrForeignStream) {
  // The undamaged stream has to be accepted first; otherwise the cases made from it could be
  // refused for a reason other than the damage they carry.
  ASSERT_TRUE(DecodeNrbf(Valid().b, "Data")) << DecodeNrbf(Valid().b, "Data").error();
  struct Case {
    const char* what;
    Stream stream;
    // A piece of the expected message. It ties the refusal to the intended check, so a stream
    // turned down earlier for something else fails the test.
    const char* error;
  };
  // Overwrites bytes without changing the length, so everything behind them keeps its place. The
  // offset plus the number of new bytes must stay inside the stream.
  auto patched = [](size_t at, std::initializer_list<uint8_t> with) {
    Stream s = Valid();
    std::copy(with.begin(), with.end(), s.b.begin() + static_cast<std::ptrdiff_t>(at));
    return s;
  };
  // Works on a copy and returns it, so a stream built inside a case can be closed there. With the
  // end record in place, its absence cannot be what the reader complains about.
  auto end = [](Stream s) { return s.End(); };
  // One byte of record type and four 32-bit numbers: root id, header id, major and minor version.
  const size_t headerEnd = 17;
  // Record type, library id, one length byte and the 20 characters of the name: 17 + 1 + 4 + 1 +
  // 20 = 43. One length byte is enough only while the name is shorter than 128 bytes.
  const size_t libraryEnd = headerEnd + 1 + 4 + 1 + std::string("Lib, Version=1.0.0.0").size();
  // The 5 is a length byte and the four letters, so the member count starts at 43 + 10 = 53. The
  // offsets depend on the start of Valid and must change together with it.
  const size_t classCount = libraryEnd + 1 + 4 + 5;  // record, id, "Data"

  // Where a message has numbers, they follow from the stream. 2147483647 Int32 elements need four
  // times that, 8589934588 bytes, and 2^30 elements need 2^32 bytes, a product that would wrap to
  // 0 in 32 bits. A run of 2147483647 nulls over a class with one member leaves 2147483646 too
  // many. String lengths come in groups of seven bits, low group first, so FF FF FF FF 07 is 2^31
  // - 1 and a last byte of 08 makes it 2^31, one more than fits.
  std::vector<Case> cases = {
      // Framing.
      {"empty input", Stream{}, "ends inside the header"},
      {"no header", Stream{}.Library().End(), "does not start with a header (found a BinaryLibrary record)"},
      {"format 2.0", Stream{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "format version 2.0"},
      {"root id 0", Stream{}.Header(0).End(), "not a positive id"},
      {"no end record", [] { Stream s = Valid(); s.b.pop_back(); return s; }(), "ends before its MessageEnd record"},
      {"bytes after the end", Stream(Valid()).U8(0), "1 bytes follow the end"},
      {"a second header", end(Stream{}.Header().Header()), "a second header"},
      {"a reference outside any object", end(Stream{}.Header().Ref(1)), "outside any object"},
      {"members without types", end(Stream{}.Header().U8(3).I32(1)), "without member types"},
      {"MemberPrimitiveTyped", end(Stream{}.Header().U8(8)), "MemberPrimitiveTyped records are not accepted"},
      {"ArraySingleObject", end(Stream{}.Header().U8(16)), "ArraySingleObject records are not accepted"},
      {"ArraySingleString", end(Stream{}.Header().U8(17)), "ArraySingleString records are not accepted"},
      {"a method call", end(Stream{}.Header().U8(21)), "BinaryMethodCall records are not accepted"},
      {"unknown record type", end(Stream{}.Header().U8(0x42)), "unknown record type 66"},
      // The root.
      {"wrong root class", end(Stream{}.Header().Library().Class(1, "Other", {})), "the root is of class 'Other', expected 'Data'"},
      {"the root is a string", end(Stream{}.Header(3).String(3, "Data")), "the root object is a BinaryObjectString record"},
      {"the root is a list", end(Stream{}.Header(3).ListRecord(3, 4, 0).IntArray(4, {})), "the root object is a SystemClassWithMembersAndTypes"},
      {"the root is missing", end(Stream{}.Header(9).String(3, "x")), "the root object 9 is not in the stream"},
      {"another object of a library class", end(Stream{}.Header().Library().Class(2, "Data", {})), "only the root may be of a library class"},
      {"a second object of the root class",
       end(Stream{}.Header().Library().Class(1, "Data", {Prim("n", 8)}).I32(0).U8(1).I32(7).I32(1).I32(0)), "a second object of class 'Data'"},
      {"an undefined library", end(Stream{}.Header().Class(1, "Data", {}, 5)), "library id 5 names no earlier library record"},
      {"undefined class metadata", end(Stream{}.Header().U8(1).I32(3).I32(40)), "metadata id 40 names no earlier class record"},
      {"an object id used twice", end(Stream{}.Header().String(3, "a").String(3, "b")), "object id 3 is used twice"},
      {"a negative object id", end(Stream{}.Header().U8(6).Bytes({0, 0, 0, 0x80}).Lps("x")), "-2147483648 is not a positive id"},
      // Member types.
      {"a member of a library class", end(Head({{"o", 4, -1, {}}})), "member type 4, which is not accepted"},
      {"a member of type object", end(Head({{"o", 2, -1, {}}})), "member type 2, which is not accepted"},
      {"a Decimal member", end(Head({Prim("d", 5)})), "primitive type 5, which is not accepted"},
      {"an array of Char", end(Head({PArr("c", 3)})), "primitive type 3, which is not accepted"},
      {"a dictionary member",
       end(Head({Sys("d", "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.Int32, mscorlib]]")})),
       "which is not accepted"},
      {"a list of strings", end(Head({Sys("l", "System.Collections.Generic.List`1[[System.String, mscorlib]]")})), "which is not accepted"},
      {"an empty member name", end(Head({Prim("", 8)}).I32(0)), "member name is empty"},
      {"a member twice", end(Head({Prim("a", 8), Prim("a", 8)}).I32(0).I32(0)), "member 'a' appears twice"},
      {"a list class with another member",
       end(Head({ListI("l")}).Ref(3).SystemClass(3, kNrbfListInt32Class, {PArr("_items", 8), Prim("_size", 8), Prim("_version", 8), Prim("_x", 8)})),
       "unexpected member '_x'"},
      {"a list class without _version",
       end(Head({ListI("l")}).Ref(3).SystemClass(3, kNrbfListInt32Class, {PArr("_items", 8), Prim("_size", 8)})), "lacks _items, _size or _version"},
      {"a list class whose items are floats",
       end(Head({ListI("l")}).Ref(3).SystemClass(3, kNrbfListInt32Class, {PArr("_items", 11), Prim("_size", 8), Prim("_version", 8)})),
       "unexpected member '_items'"},
      {"a system class that is no list", end(Head({ListI("l")}).Ref(3).SystemClass(3, "System.Version", {})), "system class 'System.Version' is not accepted"},
      // Values.
      {"Boolean 2", end(Head({Prim("b", 1)}).U8(2)), "the Boolean value 2"},
      {"Boolean array element 7", end(Head({PArr("b", 1)}).Ref(3).U8(15).I32(3).I32(2).U8(1).U8(1).U8(7)), "Boolean element 1 has the value 7"},
      {"text that is not UTF-8", end(Head({Str("s")}).U8(6).I32(3).Lps("a\xc3")), "string is not UTF-8"},
      {"an overlong UTF-8 form", end(Head({Str("s")}).U8(6).I32(3).Lps("\xc0\xaf")), "string is not UTF-8"},
      {"a run of nulls over a primitive", end(Head({Str("s"), Prim("n", 8)}).U8(13).U8(2)), "covers the primitive member 'n'"},
      {"a run of nulls past the last member", end(Head({Str("s"), Str("t")}).U8(13).U8(3)), "covers 1 members more than the class has"},
      {"a run of no nulls", end(Head({Str("s")}).U8(14).I32(0)), "null count 0"},
      {"a jagged array", end(Head({PArr("a", 8)}).U8(7).I32(3).U8(1).I32(1).I32(0).U8(0).U8(8)), "array type 1"},
      {"a two-dimensional array", end(Head({PArr("a", 8)}).U8(7).I32(3).U8(2).I32(2).I32(0).I32(0).U8(0).U8(8)), "array type 2"},
      {"a single array of rank 2", end(Head({PArr("a", 8)}).U8(7).I32(3).U8(0).I32(2).I32(0).I32(0).U8(0).U8(8)), "rank 2"},
      {"a BinaryArray of strings", end(Head({PArr("a", 8)}).U8(7).I32(3).U8(0).I32(1).I32(0).U8(1)), "item type 1"},
      {"a list whose _size passes its items", end(Head({ListI("l")}).Ref(3).ListRecord(3, 4, 3).IntArray(4, {1, 2})), "list _size 3 is larger than its 2 items"},
      {"a negative list _size", end(Head({ListI("l")}).Ref(3).ListRecord(3, 4, -1).IntArray(4, {})), "list _size -1 is negative"},
      {"a list without items", end(Head({ListI("l")}).Ref(3).ListRecord(3, 4, 0).Bytes({})), "which is not in the stream"},
      {"a list with null items",
       end(Head({ListI("l")}).Ref(3).SystemClass(3, kNrbfListInt32Class, {PArr("_items", 8), Prim("_size", 8), Prim("_version", 8)}).Null().I32(0).I32(0)),
       "the list has no _items array"},
      {"a list of ints with float items", end(Head({ListI("l")}).Ref(3).ListRecord(3, 4, 0).FloatArray(4, {})), "_items refers to object 4, which is a ArraySinglePrimitive"},
      {"a reference to nothing", end(Head({Str("s")}).Ref(30)), "member 's' refers to object 30, which is not in the stream"},
      {"a string member holding a list", end(Head({Str("s")}).Ref(3).ListRecord(3, 4, 0).IntArray(4, {})), "member 's' of type String refers to object 3"},
      {"an int array member holding floats", end(Head({PArr("a", 8)}).Ref(3).FloatArray(3, {1})), "member 'a' of type Int32[] refers to object 3"},
      {"a float list member holding an int list", end(Head({ListF("f")}).Ref(3).ListRecord(3, 4, 0).IntArray(4, {})), "member 'f' of type List<Single>"},
      // Lengths near 2^31.
      {"array length 2^31 - 1", end(Head({PArr("a", 8)}).Ref(3).U8(15).I32(3).I32(0x7FFFFFFF).U8(8)), "needs 8589934588 bytes"},
      {"array length 2^30 (2^32 bytes)", end(Head({PArr("a", 8)}).Ref(3).U8(15).I32(3).I32(0x40000000).U8(8)), "needs 4294967296 bytes"},
      {"array length -2^31", end(Head({PArr("a", 8)}).Ref(3).U8(15).I32(3).I32(std::numeric_limits<int32_t>::min()).U8(8)), "is negative"},
      {"BinaryArray length 2^31 - 1", end(Head({PArr("a", 8)}).Ref(3).U8(7).I32(3).U8(0).I32(1).I32(0x7FFFFFFF).U8(0).U8(8)), "needs 8589934588 bytes"},
      {"member count 2^31 - 1", patched(classCount, {0xFF, 0xFF, 0xFF, 0x7F}), "member count 2147483647 needs"},
      {"member count -1", patched(classCount, {0xFF, 0xFF, 0xFF, 0xFF}), "member count -1 is negative"},
      {"string length 2^31 - 1", end(Head({Str("s")}).U8(6).I32(3).Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})), "string is 2147483647 bytes long"},
      {"string length 2^31", end(Head({Str("s")}).U8(6).I32(3).Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08})), "does not fit in 31 bits"},
      {"a six-byte length", end(Head({Str("s")}).U8(6).I32(3).Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})), "does not fit in 31 bits"},
      {"a run of 2^31 - 1 nulls", end(Head({Str("s")}).U8(14).I32(0x7FFFFFFF)), "covers 2147483646 members more"},
      {"list _size 2^31 - 1", end(Head({ListI("l")}).Ref(3).ListRecord(3, 4, 0x7FFFFFFF).IntArray(4, {1})), "list _size 2147483647 is larger"},
      // Cycles.
      {"a list member referring to the root", end(Head({ListI("l")}).Ref(1)), "member 'l' of type List<Int32> refers to object 1, which is a ClassWithMembersAndTypes"},
      {"a string member referring to the root", end(Head({Str("s")}).Ref(1)), "refers to object 1, which is a ClassWithMembersAndTypes"},
      {"a list holding itself", end(Head({ListI("l")}).Ref(3).ListRecord(3, 3, 0)), "_items refers to object 3, which is a SystemClassWithMembersAndTypes"},
      {"two lists holding each other", end(Head({ListI("l"), ListI("k")}).Ref(3).Ref(4).ListRecord(3, 4, 0).ListWithId(4, 3, 3, 0)),
       "_items refers to object 4, which is a ClassWithId"},
      {"the root written in place of a list's items",
       end(Stream{}.Header().Library().SystemClass(3, kNrbfListInt32Class, {PArr("_items", 8), Prim("_size", 8), Prim("_version", 8)})
               .Class(1, "Data", {ListI("l")}).Ref(3).I32(0).I32(0)),
       "_items refers to object 1, which is a ClassWithMembersAndTypes"},
  };
  {
    // Lists written in place inside lists' items, deeper than any stream of the shape.
    Stream s = Head({ListI("l")});
    // This list stands in place of the member l, and its first member is _items, so the next
    // record is read as the value of _items, one level further down.
    s.SystemClass(3, kNrbfListInt32Class, {PArr("_items", 8), Prim("_size", 8), Prim("_version", 8)});
    // Each round opens another list, ids 4 to 15, with the layout of object 3. None is finished
    // before the next begins, so the depth grows by one each time.
    for (int k = 0; k < 12; ++k) s.U8(1).I32(4 + k).I32(3);
    // Ends the chain: the innermost list has null for its _items.
    s.Null();
    // Object 3 and the twelve lists inside it make 13, and each still owes its _size and _version.
    // Supplying them leaves no truncated record, so the nesting is what gets reported.
    for (int k = 0; k < 13; ++k) s.I32(0).I32(0);
    cases.push_back({"lists nested in place", end(s), "records nested more than 8 deep"});
  }
  // Each refusal is checked for three things: the reason, an offset that can be read, and the word
  // record, which shows that the message says where in the structure the reader was.
  for (const Case& c : cases) {
    auto r = DecodeNrbf(c.stream.b, "Data");
    // Stops at the first stream that is accepted, because there would be no error text for the
    // checks below.
    ASSERT_FALSE(r) << c.what << " was accepted";
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.what << ": " << r.error();
    EXPECT_NE(ReportedOffset(r.error()), std::string::npos) << c.what << ": " << r.error();
    EXPECT_NE(r.error().find(" record"), std::string::npos) << c.what << ": " << r.error();
  }
}

// Each limit is lowered on its own against a stream that passes with the default limits, so a
// refusal can only come from the limit under test.
TEST(NrbfDamaged, LimitsCapSizesAndCounts) {
  auto sample = EncodeNrbf(PeerSample());
  ASSERT_TRUE(sample);
  // Forty members all referring to one array of 64 ints: 10 KiB of values from a small stream.
  std::vector<M> many;
  // Forty Int32 arrays by declared type; the names differ because a repeated member name would be
  // refused.
  for (int i = 0; i < 40; ++i) many.push_back(PArr("a" + std::to_string(i), 8));
  Stream shared = Head(many);
  // Each reference takes five bytes and stands for 256 bytes of values, which is how a small input
  // grows when it is decoded.
  for (int i = 0; i < 40; ++i) shared.Ref(3);
  // 64 ints of 4 bytes are 256 bytes. Sixteen of the forty members already make up 4096, so the
  // decoded size passes the limit used below although the array is stored once.
  shared.IntArray(3, std::vector<int32_t>(64, 1)).End();
  // Sharing as such is allowed; this shows that the refusal further down is due to the lowered
  // limit and not to the shape of the stream.
  ASSERT_TRUE(DecodeNrbf(shared.b, "Data"));

  struct Case {
    const char* what;
    NrbfLimits limits;
    // A reference, so the bytes are not copied. The two named streams outlive the table, and the
    // temporary behind Valid().b lives as long as the table because the entry is initialised with
    // braces; a constructor taking the reference would not extend it.
    const std::vector<uint8_t>& stream;
    const char* error;
  };
  // Starts from the default limits and lets the caller change one, so the others stay wide enough
  // not to interfere.
  auto with = [](auto set) {
    NrbfLimits l;
    set(l);
    return l;
  };
  // The last entry is the odd one: it expects success, and its empty error text is not used.
  const Case cases[] = {
      {"input size", with([](NrbfLimits& l) { l.maxInputBytes = 100; }), *sample, "larger than the limit of 100"},
      {"records", with([](NrbfLimits& l) { l.maxRecords = 5; }), *sample, "more than 5 records"},
      {"members", with([](NrbfLimits& l) { l.maxMembers = 3; }), *sample, "more than 3"},
      {"decoded bytes", with([](NrbfLimits& l) { l.maxDecodedBytes = 4096; }), shared.b, "more than 4096 bytes"},
      {"depth", with([](NrbfLimits& l) { l.maxDepth = 0; }), Valid().b, ""},
  };
  for (const Case& c : cases) {
    auto r = DecodeNrbf(c.stream, "Data", c.limits);
    // Depth counts records written inside one another. In Valid the list and the arrays stand at
    // the top level and are only referred to, so even a limit of 0 accepts the stream.
    if (std::string_view(c.what) == "depth") {
      EXPECT_TRUE(r) << "references are not nesting: " << r.error();
      // Skips the refusal checks below, which would fail for a stream that is meant to be
      // accepted.
      continue;
    }
    ASSERT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.what << ": " << r.error();
  }
}

}  // namespace
}  // namespace storage_test
