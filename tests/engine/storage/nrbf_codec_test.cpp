// The NRBF writer's bytes, round trips, what the reader accepts, and mapping by name.
#include <random>

#include "engine/storage/nrbf.hpp"
#include "engine/storage/nrbf_record.hpp"
#include "storage_test_support.hpp"

namespace storage_test {
namespace {

// Checks the NRBF writer against bytes laid out by hand, sends fixed and random objects through
// encode and decode, gives the reader legal streams in other layouts, and maps objects onto named
// members and a C++ struct. Expected streams are assembled record by record with the Stream
// helper, and decoded objects are compared whole or through their DumpNrbf text. This wrapper
// supplies Data as the expected root class, the name most convenient for the samples; the tests
// whose root is called T or Record pass that name to DecodeNrbf themselves.
Result<NrbfObject> Decode(const std::vector<uint8_t>& b, std::string_view root = "Data") { return DecodeNrbf(b, root); }

// Pins the exact bytes and not just a round trip, since a writer and a reader that share one
// mistake would still agree with each other. Another order of records or ids fails here even if it
// could be read back.
TEST(NrbfCodec, WritesTheStandardFormattersBytesForASmallObject) {
  NrbfObject o{"T", "L", {}};
  // The members cover an inline number, an inline string, lists of two classes, two equal empty
  // lists, a bare array and a null. The second empty list is what brings out the shared items
  // array.
  o.Add("a", NrbfValue::Int32(1))
      .Add("s", NrbfValue::String("hi"))
      .Add("l", NrbfValue::ListInt32({5}))
      .Add("e", NrbfValue::ListInt32({}))
      .Add("e2", NrbfValue::ListInt32({}))
      .Add("f", NrbfValue::ListSingle({1.0f}))
      .Add("arr", NrbfValue::ArrayInt32({7}))
      .Add("n", NrbfValue::Null(NrbfKind::String));
  auto bytes = EncodeNrbf(o);
  ASSERT_TRUE(bytes) << bytes.error();

  Stream x;
  x.Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});  // header: root 1, version 1.0
  x.Bytes({0x0C, 2, 0, 0, 0, 1, 'L'});                                             // library 2
  x.Bytes({0x05, 1, 0, 0, 0, 1, 'T', 8, 0, 0, 0});                                 // class T, 8 members
  x.Lps("a").Lps("s").Lps("l").Lps("e").Lps("e2").Lps("f").Lps("arr").Lps("n");
  x.Bytes({0, 1, 3, 3, 3, 3, 7, 1});  // Primitive String SystemClass x4 PrimitiveArray String
  // Extra type information follows in member order, for the types that have some: 8 (Int32) for a,
  // the class names of l, e, e2 and f, then 8 again for arr. The strings s and n add nothing.
  x.U8(8).Lps(kNrbfListInt32Class).Lps(kNrbfListInt32Class).Lps(kNrbfListInt32Class).Lps(kNrbfListSingleClass).U8(8);
  x.I32(2);                                                       // library id
  x.I32(1).Bytes({0x06, 3, 0, 0, 0, 2, 'h', 'i'});                // a, s inline as object 3
  // Lists and arrays are written as references (0x09) and follow after the root. Ids go to the
  // root's own members first, 4 to 8, and then to the items arrays, 9 to 11, so a change in
  // numbering shows up here.
  x.Bytes({0x09, 4, 0, 0, 0, 0x09, 5, 0, 0, 0, 0x09, 6, 0, 0, 0});  // l e e2
  x.Bytes({0x09, 7, 0, 0, 0, 0x09, 8, 0, 0, 0, 0x0A});              // f arr n
  // l: the first List<int>, with its metadata.
  x.U8(0x04).I32(4).Lps(kNrbfListInt32Class).I32(3).Lps("_items").Lps("_size").Lps("_version");
  // The type bytes 7, 0, 0 mean primitive array, primitive, primitive, and the three 8s make each
  // of them Int32. Then come the values: items in object 9, _size 1, _version 0.
  x.Bytes({7, 0, 0, 8, 8, 8}).Bytes({0x09, 9, 0, 0, 0}).I32(1).I32(0);
  // e and e2 reuse it and share one empty items array (object 10).
  x.Bytes({0x01, 5, 0, 0, 0, 4, 0, 0, 0, 0x09, 10, 0, 0, 0}).I32(0).I32(0);
  // Record 0x01 carries an object id and a metadata id and no member types: object 6 borrows the
  // layout that object 4 declared, so object 4 has to come earlier in the stream.
  x.Bytes({0x01, 6, 0, 0, 0, 4, 0, 0, 0, 0x09, 10, 0, 0, 0}).I32(0).I32(0);
  // f: the first List<float>.
  x.U8(0x04).I32(7).Lps(kNrbfListSingleClass).I32(3).Lps("_items").Lps("_size").Lps("_version");
  // Element type 11 is Single. The float list is another class, so it cannot borrow the layout of
  // object 4 and declares its own.
  x.Bytes({7, 0, 0, 11, 8, 8}).Bytes({0x09, 11, 0, 0, 0}).I32(1).I32(0);
  // An array record holds id, length, element type and elements: id 8, one element, type 8
  // (Int32), value 7. The arrays follow after the lists, in id order.
  x.Bytes({0x0F, 8, 0, 0, 0, 1, 0, 0, 0, 8, 7, 0, 0, 0});           // arr
  x.Bytes({0x0F, 9, 0, 0, 0, 1, 0, 0, 0, 8, 5, 0, 0, 0});           // l's items
  x.Bytes({0x0F, 10, 0, 0, 0, 0, 0, 0, 0, 8});                      // the shared empty items
  x.Bytes({0x0F, 11, 0, 0, 0, 1, 0, 0, 0, 11, 0x00, 0x00, 0x80, 0x3F});  // f's items
  x.U8(0x0B);
  EXPECT_EQ(*bytes, x.b);

  auto back = DecodeNrbf(*bytes, "T");
  ASSERT_TRUE(back) << back.error();
  // Sharing is a matter of the stream alone: e and e2 both point at object 10 and must still read
  // back as two empty lists.
  EXPECT_EQ(*back, o);
}

TEST(NrbfCodec, RoundTripsEveryKindValueForValue) {
  NrbfObject o = PeerSample();
  auto bytes = EncodeNrbf(o);
  ASSERT_TRUE(bytes) << bytes.error();
  auto back = Decode(*bytes);
  ASSERT_TRUE(back) << back.error();
  // Comparing the text first makes a failure print the members that differ. The dump does not show
  // the library name, so that has its own check.
  EXPECT_EQ(DumpNrbf(*back), DumpNrbf(o));
  EXPECT_EQ(back->libraryName, o.libraryName);
  EXPECT_EQ(*back, o);
}

// Draws a kind, then a value of it. The cast relies on the kinds being numbered from 0 without
// gaps up to ArrayDouble, so a kind added after that one would not be drawn.
NrbfValue RandomValue(std::mt19937& rng) {
  auto n = [&](int max) { return std::uniform_int_distribution<int>(0, max)(rng); };
  auto i32 = [&] { return static_cast<int32_t>(rng()); };
  // Any bit pattern can come out, NaNs and infinities included. Whole objects are compared
  // afterwards, so NrbfValue equality has to treat a NaN with the same bits as equal.
  auto f32 = [&] { return std::bit_cast<float>(static_cast<uint32_t>(rng())); };
  auto kind = static_cast<NrbfKind>(n(static_cast<int>(NrbfKind::ArrayDouble)));
  // Kinds that are stored as objects come out null about one time in ten; the other kinds have no
  // null form to try.
  if (NrbfKindIsObject(kind) && n(9) == 0) return NrbfValue::Null(kind);
  NrbfValue v = NrbfValue::Zero(kind);
  // A quarter of the lengths are forced to 0. Of the rest, one in six is drawn from 0 to 300 and
  // the others from 0 to 12, which keeps the objects small but still reaches long values.
  const int len = n(3) == 0 ? 0 : n(n(5) == 0 ? 300 : 12);
  switch (kind) {
    case NrbfKind::Bool: return NrbfValue::Bool(n(1));
    case NrbfKind::Byte: return NrbfValue::Byte(static_cast<uint8_t>(n(255)));
    case NrbfKind::Int32: return NrbfValue::Int32(i32());
    // The generator yields 32 bits a call, so two draws are joined to fill 64.
    case NrbfKind::Int64: return NrbfValue::Int64(static_cast<int64_t>((uint64_t{rng()} << 32) | rng()));
    case NrbfKind::Single: return NrbfValue::Single(f32());
    case NrbfKind::Double: return NrbfValue::Double(std::bit_cast<double>((uint64_t{rng()} << 32) | rng()));
    case NrbfKind::String: {
      // The pieces take one to four bytes in UTF-8. With up to 300 of them a string can pass 127
      // bytes, where its length prefix grows to a second byte.
      static const char* parts[] = {"a", "Z", " ", "é", "궁", "수", "🏹", "\"", "\\", "0"};
      std::string s;
      for (int i = 0; i < len; ++i) s += parts[n(9)];
      return NrbfValue::String(s);
    }
    case NrbfKind::ListInt32:
    case NrbfKind::ArrayInt32:
      // List and array of one element type share the same C++ vector, so one loop fills both;
      // Zero(kind) has already set which of the two it is.
      for (int i = 0; i < len; ++i) v.as<std::vector<int32_t>>().push_back(i32());
      return v;
    case NrbfKind::ListSingle:
    case NrbfKind::ArraySingle:
      for (int i = 0; i < len; ++i) v.as<std::vector<float>>().push_back(f32());
      return v;
    case NrbfKind::ArrayBool:
      for (int i = 0; i < len; ++i) v.as<std::vector<bool>>().push_back(n(1));
      return v;
    case NrbfKind::ArrayByte:
      for (int i = 0; i < len; ++i) v.as<std::vector<uint8_t>>().push_back(static_cast<uint8_t>(n(255)));
      return v;
    case NrbfKind::ArrayInt64:
      // Widened before the multiplication, so the product cannot overflow and often needs more
      // than 32 bits.
      for (int i = 0; i < len; ++i) v.as<std::vector<int64_t>>().push_back(static_cast<int64_t>(i32()) * 77777);
      return v;
    case NrbfKind::ArrayDouble:
      for (int i = 0; i < len; ++i) v.as<std::vector<double>>().push_back(std::bit_cast<double>((uint64_t{rng()} << 32) | rng()));
      return v;
  }
  // Each case above returns, so a kind without a case would come out as its zero value.
  return v;
}

TEST(NrbfCodec, RoundTripsRandomObjects) {
  // The fixed seed repeats the same objects on each run of a build, so the round number in a
  // failure message is enough to find the object again.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    NrbfObject o{"Data", "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", {}};
    // Every tenth round may have up to 300 members, the others up to 40; a count of 0 is possible
    // in both.
    const int members = std::uniform_int_distribution<int>(0, round % 10 == 0 ? 300 : 40)(rng);
    // The index keeps the names distinct, as the encoder refuses a repeated name. Every seventh
    // name also has a part outside ASCII.
    for (int i = 0; i < members; ++i) o.Add("m" + std::to_string(i) + (i % 7 == 0 ? "_필드" : ""), RandomValue(rng));
    auto bytes = EncodeNrbf(o);
    ASSERT_TRUE(bytes) << bytes.error();
    auto back = Decode(*bytes);
    ASSERT_TRUE(back) << "round " << round << ": " << back.error();
    ASSERT_EQ(*back, o) << "round " << round;
  }
}

TEST(NrbfCodec, EncodeRefusesWhatItCannotStoreFaithfully) {
  struct Case {
    const char* what;
    NrbfObject object;
    const char* error;
  };
  // Each object has one flaw, and the last column is a piece of the expected message. The byte FF
  // occurs nowhere in UTF-8, while ED A0 80 has the form of a three-byte character but stands for
  // the surrogate U+D800, which UTF-8 excludes.
  const Case cases[] = {
      {"no class name", NrbfObject{"", "L", {{"a", NrbfValue::Int32(1)}}}, "class name"},
      {"no library name", NrbfObject{"Data", "", {}}, "library name"},
      {"a member twice", NrbfObject{"Data", "L", {{"a", NrbfValue::Int32(1)}, {"a", NrbfValue::Bool(true)}}}, "twice"},
      {"an empty member name", NrbfObject{"Data", "L", {{"", NrbfValue::Int32(1)}}}, "member name"},
      {"text that is not UTF-8", NrbfObject{"Data", "L", {{"s", NrbfValue::String("ab\xff")}}}, "not UTF-8"},
      {"a lone surrogate", NrbfObject{"Data", "L", {{"s", NrbfValue::String("\xed\xa0\x80")}}}, "not UTF-8"},
  };
  for (const Case& c : cases) {
    auto bytes = EncodeNrbf(c.object);
    EXPECT_FALSE(bytes) << c.what;
    EXPECT_NE(bytes.error().find(c.error), std::string::npos) << c.what << ": " << bytes.error();
  }
}

// Streams that standard writers produce (or may produce) for the shape, each with the object it holds.
TEST(NrbfReader, AcceptsEveryFormOfTheShape) {
  const std::vector<M> members = {Prim("n", 8), Str("s"), Str("t"), ListI("l"), ListI("k"), PArr("a", 8)};
  struct Case {
    const char* what;
    Stream stream;
    std::string dump;
  };
  // An empty list means the six shared members, so a root without members cannot be asked for
  // through this helper.
  auto head = [&](const std::vector<M>& m = {}) {
    Stream s;
    s.Header().Library().Class(1, "Data", m.empty() ? members : m);
    return s;
  };
  std::vector<Case> cases;
  {
    // Forward references, a string shared by two members, one items array shared by two lists and longer
    // than their _size.
    Stream s = head();
    // Values follow the member order: n is 5, s holds string object 3 in place, t refers back to
    // it, and l, k and a refer to objects that come later.
    s.I32(5).String(3, "x").Ref(3).Ref(4).Ref(6).Ref(7);
    // Objects 4 and 6 both take their items from object 8, which has four. Their _size cuts that
    // down: 2 gives 10 11 and 1 gives 10.
    s.ListRecord(4, 8, 2).ListWithId(6, 4, 8, 1).IntArray(7, {9}).IntArray(8, {10, 11, 12, 13}).End();
    cases.push_back({"shared objects and spare capacity", s,
                     "n Int32 5\ns String s:78\nt String s:78\nl List<Int32> [2] 10 11\nk List<Int32> [1] 10\n"
                     "a Int32[] [1] 9\n"});
  }
  {
    // Objects written before the root refers to them, and objects written in place of a reference.
    Stream s;
    s.Header().IntArray(8, {1, 2}).Library().Class(1, "Data", members);
    s.I32(0).Null().Null();
    s.ListRecord(4, 8, 2);                                      // in place, items written earlier
    // The list class declares its members as _version, _size, _items, so the reader has to go by
    // name: read by position, the 3 that follows would be taken for the items.
    s.SystemClass(5, kNrbfListInt32Class, {Prim("_version", 8), Prim("_size", 8), PArr("_items", 8)});
    s.I32(3).I32(0).IntArray(9, {}).Null().End();               // members in another order, items in place
    cases.push_back({"backward references and records in place", s,
                     "n Int32 0\ns String null\nt String null\nl List<Int32> [2] 1 2\nk List<Int32> [0]\n"
                     "a Int32[] null\n"});
  }
  for (uint8_t form : {13, 14}) {
    // A run of nulls standing for several members.
    Stream s = head();
    // The run of three nulls stands for t, l and k, so the next value belongs to a.
    s.I32(1).Ref(3).U8(form);
    // Record 13 holds its count in one byte, record 14 in four.
    form == 13 ? s.U8(3) : s.I32(3);
    s.Ref(5).String(3, "y").IntArray(5, {}).End();
    cases.push_back({form == 13 ? "ObjectNullMultiple256" : "ObjectNullMultiple", s,
                     "n Int32 1\ns String s:79\nt String null\nl List<Int32> null\nk List<Int32> null\n"
                     "a Int32[] [0]\n"});
  }
  {
    // Single-dimension BinaryArray records for an array and for a list's items; a library record in
    // front of a member value.
    Stream s = head();
    s.I32(2).Null().Null().Ref(4).Null();
    // After the library record comes a's array: record 7, object 5, array type 0 (single), rank 1,
    // length 2, item type 0 (primitive) of type 8 (Int32), then -1 and -2.
    s.Library(7, "Other").U8(7).I32(5).U8(0).I32(1).I32(2).U8(0).U8(8).I32(-1).I32(-2);
    s.ListRecord(4, 6, 3).U8(7).I32(6).U8(0).I32(1).I32(3).U8(0).U8(8).I32(30).I32(31).I32(32).End();
    cases.push_back({"BinaryArray", s,
                     "n Int32 2\ns String null\nt String null\nl List<Int32> [3] 30 31 32\nk List<Int32> null\n"
                     "a Int32[] [2] -1 -2\n"});
  }
  {
    // Every primitive kind and array kind, and float lists.
    std::vector<M> m = {Prim("b", 1), Prim("u", 2), Prim("d", 6), Prim("g", 9), Prim("f", 11), ListF("lf"),
                        PArr("ab", 1), PArr("au", 2), PArr("ad", 6), PArr("ag", 9), PArr("af", 11)};
    Stream s = head(m);
    // The bytes of the double 1.0 are given with their count because they contain zeros, which
    // would end a plain C string.
    s.U8(1).U8(250).Raw("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8).I64(-3).F32(0.5f);
    s.Ref(3).Ref(4).Ref(5).Ref(6).Ref(7).Ref(8);
    // Two floats are stored but _size is 1, so only 2.0 (0x40000000) belongs to the list.
    s.ListRecord(3, 9, 1, true).FloatArray(9, {2.0f, 0.0f});
    s.U8(15).I32(4).I32(2).U8(1).U8(0).U8(1);
    s.U8(15).I32(5).I32(1).U8(2).U8(9);
    s.U8(15).I32(6).I32(1).U8(6).Raw("\x00\x00\x00\x00\x00\x00\x00\x40", 8);
    s.U8(15).I32(7).I32(1).U8(9).I64(1LL << 40);
    s.FloatArray(8, {-1.0f}).End();
    cases.push_back({"every primitive", s,
                     "b Boolean true\nu Byte 250\nd Double 0x3FF0000000000000\ng Int64 -3\nf Single 0x3F000000\n"
                     "lf List<Single> [1] 0x40000000\nab Boolean[] [2] false true\nau Byte[] [1] 9\n"
                     "ad Double[] [1] 0x4000000000000000\nag Int64[] [1] 1099511627776\naf Single[] [1] 0xBF800000\n"});
  }
  for (const Case& c : cases) {
    auto o = Decode(c.stream.b);
    ASSERT_TRUE(o) << c.what << ": " << o.error();
    // The dump leaves out the library name, so the next line checks it for each form.
    EXPECT_EQ(DumpNrbf(*o), "class Data\n" + c.dump) << c.what;
    EXPECT_EQ(o->libraryName, "Lib, Version=1.0.0.0") << c.what;
  }
}

TEST(NrbfReader, BindsMembersByNameWhateverTheirOrder) {
  NrbfObject stored{"Data", "L", {}};
  stored.Add("extra", NrbfValue::String("ignored")).Add("b", NrbfValue::ListInt32({1})).Add("a", NrbfValue::Int32(3));
  auto decoded = Decode(*EncodeNrbf(stored));
  ASSERT_TRUE(decoded) << decoded.error();

  // The specs ask in another order than the object stores, leave out extra, and name a member c
  // that the object does not have.
  const NrbfMemberSpec specs[] = {{"a", NrbfKind::Int32}, {"b", NrbfKind::ListInt32}, {"c", NrbfKind::Int64}};
  auto bound = BindNrbfMembers(*decoded, specs);
  ASSERT_TRUE(bound) << bound.error();
  ASSERT_EQ(bound->values.size(), 3u);
  EXPECT_EQ(*bound->values[0], NrbfValue::Int32(3));
  EXPECT_EQ(*bound->values[1], NrbfValue::ListInt32({1}));
  // Values line up with the specs by index. An absent member is a null pointer at its place and a
  // name in missing, not an error, so callers must test before they dereference.
  EXPECT_EQ(bound->values[2], nullptr);
  EXPECT_EQ(bound->missing, std::vector<std::string>{"c"});

  // The member exists with another kind. That is an error, not a missing member, and no widening
  // from Int32 to Int64 takes place.
  const NrbfMemberSpec wrong[] = {{"a", NrbfKind::Int64}};
  auto bad = BindNrbfMembers(*decoded, wrong);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("'a'"), std::string::npos) << bad.error();
  EXPECT_NE(bad.error().find("Int32"), std::string::npos) << bad.error();
}

// Has a field for each C++ type the table maps. Two of them, scores and slots, have the same type
// on purpose, so the type alone cannot tell a list from an array.
struct Record {
  int32_t level = 0;
  int64_t coins = 0;
  float speed = 0;
  double ratio = 0;
  bool flag = false;
  uint8_t small = 0;
  std::string name;
  std::vector<int32_t> scores;
  std::vector<float> xs;
  std::vector<int32_t> slots;
  std::vector<bool> seen;
  bool operator==(const Record&) const = default;
};

// Of takes the stored kind from the field's type, which makes a vector a List; ArrayOf is needed
// where the stream holds a plain array.
const NrbfField<Record> kRecordTable[] = {
    NrbfField<Record>::Of("level", &Record::level),      NrbfField<Record>::Of("coins", &Record::coins),
    NrbfField<Record>::Of("speed", &Record::speed),      NrbfField<Record>::Of("ratio", &Record::ratio),
    NrbfField<Record>::Of("flag", &Record::flag),        NrbfField<Record>::Of("small", &Record::small),
    NrbfField<Record>::Of("name", &Record::name),        NrbfField<Record>::Of("scores", &Record::scores),
    NrbfField<Record>::Of("xs", &Record::xs),            NrbfField<Record>::ArrayOf("slots", &Record::slots),
    NrbfField<Record>::ArrayOf("seen", &Record::seen),
};

TEST(NrbfRecord, MapsARecordThroughOneMemberTable) {
  // The coins value does not fit in 32 bits, so it would be changed if it passed through an Int32
  // on the way.
  Record r{7, -9000000000, 2.5f, 0.125, true, 9, "궁수", {1, 2, 3}, {0.5f}, std::vector<int32_t>(20, 4), {true, false}};
  NrbfObject o = ToNrbfObject<Record>(r, kRecordTable, "Record", kPeerLibrary);
  EXPECT_EQ(o.members.size(), std::size(kRecordTable));
  EXPECT_EQ(o.Find("scores")->kind(), NrbfKind::ListInt32);
  EXPECT_EQ(o.Find("slots")->kind(), NrbfKind::ArrayInt32);
  auto decoded = DecodeNrbf(*EncodeNrbf(o), "Record");
  ASSERT_TRUE(decoded) << decoded.error();
  Record back;
  // Starts with an entry so that the check below shows the call clears the list and does not just
  // append to it.
  std::vector<std::string> missing{"stale"};
  ASSERT_TRUE(FromNrbfObject<Record>(*decoded, kRecordTable, back, &missing));
  EXPECT_EQ(back, r);
  EXPECT_TRUE(missing.empty());

  // A missing member keeps the record's value and is named; a null list becomes empty.
  NrbfObject partial{"Record", "L", {}};
  partial.Add("level", NrbfValue::Int32(3)).Add("scores", NrbfValue::Null(NrbfKind::ListInt32));
  Record defaults;
  // Values other than the defaults make the difference visible: coins has to stay 300, while the
  // null list has to empty scores.
  defaults.coins = 300;
  defaults.scores = {9};
  ASSERT_TRUE(FromNrbfObject<Record>(partial, kRecordTable, defaults, &missing));
  EXPECT_EQ(defaults.level, 3);
  EXPECT_EQ(defaults.coins, 300);
  EXPECT_TRUE(defaults.scores.empty());
  // The table has 11 entries and the object 2 of them, so 9 names are expected; the null scores
  // member counts as present.
  EXPECT_EQ(missing.size(), std::size(kRecordTable) - 2);

  // A member of the wrong kind fails and leaves the record as it was.
  NrbfObject wrong{"Record", "L", {}};
  // The valid level comes before the bad name, so a mapping that wrote fields as it went would
  // already have changed level from 7 to 5.
  wrong.Add("level", NrbfValue::Int32(5)).Add("name", NrbfValue::Int32(1));
  Record untouched = r;
  auto s = FromNrbfObject<Record>(wrong, kRecordTable, untouched);
  EXPECT_FALSE(s);
  EXPECT_NE(s.error().find("'name'"), std::string::npos) << s.error();
  EXPECT_EQ(untouched, r);
}

}  // namespace
}  // namespace storage_test
