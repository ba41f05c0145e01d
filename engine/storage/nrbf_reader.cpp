// The NRBF reader: strict and data-only. It reads the whole stream into a table of records, then
// resolves the root's members; only the shapes of the object model are ever accepted.
#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <limits>
#include <algorithm>
#include <map>

#include "engine/storage/nrbf.hpp"
#include "engine/storage/nrbf_format.hpp"

namespace engine::storage {
namespace {
using namespace nrbf;

// Decodes a stream in two passes. ReadStream walks the records once, checking each as it goes, and
// fills tables of libraries, class layouts and objects keyed by id; primitive root members are
// stored at once, object members only as ids. Resolve then follows those ids, which may point
// forward in the stream, and copies strings and elements into the result. All methods share one
// cursor, pos_, and report problems through Fail, which records the message and returns false so
// that callers can stop at once. Values are copied byte for byte, hence the endianness check here.
static_assert(std::endian::native == std::endian::little, "the reader copies little-endian values as they are");

// Used for error messages only; it also names record types that the reader refuses.
std::string_view RecordName(uint8_t type) {
  switch (type) {
    case kHeader: return "SerializationHeader";
    case kClassWithId: return "ClassWithId";
    case kSystemClassWithMembers: return "SystemClassWithMembers";
    case kClassWithMembers: return "ClassWithMembers";
    case kSystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case kClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case kBinaryObjectString: return "BinaryObjectString";
    case kBinaryArray: return "BinaryArray";
    case kMemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case kMemberReference: return "MemberReference";
    case kObjectNull: return "ObjectNull";
    case kMessageEnd: return "MessageEnd";
    case kBinaryLibrary: return "BinaryLibrary";
    case kObjectNullMultiple256: return "ObjectNullMultiple256";
    case kObjectNullMultiple: return "ObjectNullMultiple";
    case kArraySinglePrimitive: return "ArraySinglePrimitive";
    case kArraySingleObject: return "ArraySingleObject";
    case kArraySingleString: return "ArraySingleString";
    case kMethodCall: return "BinaryMethodCall";
    case kMethodReturn: return "BinaryMethodReturn";
    default: return "unknown";
  }
}

// The name is a view into the input bytes, as are the other views kept in these tables; text is
// copied only when it enters the result or an error.
struct MemberInfo {
  std::string_view name;
  uint8_t binaryType = 0;
  uint8_t prim = 0;      // Primitive and PrimitiveArray members
  NrbfKind kind{};       // what the member holds (root members)
};

// The layout a class record declares. Later ClassWithId records reuse it, so it is kept apart from
// the objects.
struct ClassMeta {
  bool isRoot = false;
  NrbfKind listKind{};  // lists only
  std::string_view name;
  size_t offset = 0;
  std::vector<MemberInfo> members;
  // Lists: where _items, _size and _version are among the members.
  int items = -1, size = -1, version = -1;
};

// One table entry for each object with an id. Which fields mean something depends on type; string
// text and array elements stay in the input until Resolve copies them.
struct Object {
  enum Type : uint8_t { Root, List, String, Array };
  explicit Object(Type t) : type(t) {}
  Type type;
  uint8_t record = 0;   // record type, for messages
  uint8_t prim = 0;     // arrays: element type
  size_t offset = 0;    // where the record starts
  uint32_t meta = 0;    // root and lists: their class metadata
  int32_t itemsRef = 0; // lists: the items array (0 null)
  int32_t size = 0;     // lists: _size
  std::string_view text;     // strings
  size_t count = 0;          // arrays: element count
  size_t dataOffset = 0;     // arrays: where the elements start
};

// Meant for a single Run: the cursor, tables and counters are never reset. The bytes, class name
// and limits are referenced, not copied, and must outlive it.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, std::string_view rootClass, const NrbfLimits& limits)
      : b_(bytes), rootClass_(rootClass), limits_(limits) {}

  Result<NrbfObject> Run() {
    if (b_.size() > limits_.maxInputBytes) {
      return Result<NrbfObject>::Error(fmt::format("NRBF error at byte 0: the stream of {} bytes is larger than the limit of {}",
                                                   b_.size(), limits_.maxInputBytes));
    }
    // On failure result_ may be partly filled; only the error leaves the reader then.
    if (!ReadStream() || !Resolve()) return Result<NrbfObject>::Error(std::move(error_));
    // A member is not moved implicitly on return, so without the move the whole object would be
    // copied.
    return std::move(result_);
  }

 private:
  // ---- errors ----
  template <typename... Args>
  bool Fail(fmt::format_string<Args...> f, Args&&... args) {
    // The first error is kept; a later Fail cannot replace it with a less precise one.
    if (error_.empty()) {
      std::string what = fmt::format(f, std::forward<Args>(args)...);
      // A negative type means that no record is being read, so the message names just the offset.
      if (recordType_ < 0) {
        error_ = fmt::format("NRBF error at byte {}: {}", pos_, what);
      } else {
        error_ = fmt::format("NRBF error at byte {} in the {} record at byte {}: {}", pos_,
                             RecordName(static_cast<uint8_t>(recordType_)), recordStart_, what);
      }
    }
    return false;
  }
  // Errors found after the whole stream is read name the record they concern.
  template <typename... Args>
  bool FailAt(const Object& o, fmt::format_string<Args...> f, Args&&... args) {
    // Moves the cursor, so this may be used only once reading is over.
    pos_ = o.offset;
    recordStart_ = o.offset;
    recordType_ = o.record;
    // The text is already formatted and goes in as an argument, so braces in a name from the
    // stream are not taken as placeholders.
    return Fail("{}", fmt::format(f, std::forward<Args>(args)...));
  }

  // ---- primitive reads ----
  size_t Left() const { return b_.size() - pos_; }
  // Steps back to the start of a field just read, so that an error about it names its offset.
  void Back(size_t n) { pos_ -= n; }
  // Compares with the bytes left instead of adding n to pos_, so a huge n cannot wrap around. The
  // rule behind Left() is that pos_ never passes the end.
  bool Need(size_t n, std::string_view what) {
    if (Left() < n) return Fail("the stream ends inside {} ({} bytes needed, {} left)", what, n, Left());
    return true;
  }
  bool U8(uint8_t& v, std::string_view what) {
    if (!Need(1, what)) return false;
    v = b_[pos_++];
    return true;
  }
  bool I32(int32_t& v, std::string_view what) {
    if (!Need(4, what)) return false;
    // memcpy because fields lie at arbitrary offsets and may be unaligned.
    std::memcpy(&v, b_.data() + pos_, 4);
    pos_ += 4;
    return true;
  }
  // Refusing 0 and negative ids lets the rest of the reader use 0 to mean null.
  bool Id(int32_t& v, std::string_view what) {
    if (!I32(v, what)) return false;
    // The comma operator steps the cursor back before Fail formats the message, so the offset is
    // that of the id itself.
    if (v <= 0) return Back(4), Fail("{} {} is not a positive id", what, v);
    return true;
  }
  // A count or length: non-negative and, at `unit` bytes per item, within the bytes left.
  bool Count(int32_t& v, std::string_view what, size_t unit) {
    if (!I32(v, what)) return false;
    if (v < 0) return Back(4), Fail("{} {} is negative", what, v);
    // The product is taken in 64 bits and so cannot overflow. Left() is saved first because
    // Back(4) would add the count's own four bytes to it. With unit 2 and 9 bytes left, a count of
    // 4 passes and 5 fails; unit 0 skips the test.
    if (const size_t left = Left(); unit > 0 && static_cast<uint64_t>(v) * unit > left) {
      Back(4);
      return Fail("{} {} needs {} bytes, {} left", what, v, static_cast<uint64_t>(v) * unit, left);
    }
    return true;
  }
  // Reads a string with a length prefix of 7-bit groups, lowest first, where the high bit says
  // that another byte follows. The bytes AC 02 give 44 + (2 << 7) = 300. The result is a view into
  // the input.
  bool Lps(std::string_view& s, std::string_view what) {
    const size_t start = pos_;
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t byte;
      if (!U8(byte, what)) return false;
      // The fifth byte supplies bits 28 to 30, so it may be 7 at most. This also refuses a
      // continuation bit there, which ends the loop after five bytes at the latest.
      if (i == 4 && byte > 0x07) return pos_ = start, Fail("the length of {} does not fit in 31 bits", what);
      len |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
      if (!(byte & 0x80)) break;
    }
    if (len > Left()) return Fail("{} is {} bytes long, only {} left", what, len, Left());
    s = std::string_view(reinterpret_cast<const char*>(b_.data() + pos_), len);
    if (!IsUtf8(s)) return pos_ = start, Fail("{} is not UTF-8", what);
    pos_ += len;
    return true;
  }
  // For names that must not be empty; string values go through Lps directly and may be.
  bool Name(std::string_view& s, std::string_view what) {
    if (!Lps(s, what)) return false;
    if (s.empty()) return Fail("{} is empty", what);
    return true;
  }

  // ---- records ----
  struct RecordScope {
    Reader& r;
    int savedType;
    size_t savedStart;
    // Makes errors name the record being read. Records nest, so the outer record's type and start
    // are saved and come back when the scope ends, on early returns too.
    RecordScope(Reader& reader, uint8_t type, size_t start) : r(reader), savedType(reader.recordType_), savedStart(reader.recordStart_) {
      r.recordType_ = type;
      r.recordStart_ = start;
    }
    ~RecordScope() {
      r.recordType_ = savedType;
      r.recordStart_ = savedStart;
    }
  };

  // Counts top-level and inline records alike, but not the header. With a limit of 100000, the
  // 100001st record fails.
  bool CountRecord() {
    if (++records_ > limits_.maxRecords) return Fail("more than {} records", limits_.maxRecords);
    return true;
  }

  bool AddObject(int32_t id, Object o) {
    if (objects_.size() >= limits_.maxRecords) return Fail("too many objects");
    // The index is the size before the push, which is where the object lands. Entries are never
    // removed, so an index stays valid while pointers into objects_ may not.
    auto [it, fresh] = index_.try_emplace(id, static_cast<uint32_t>(objects_.size()));
    if (!fresh) return Fail("object id {} is used twice", id);
    objects_.push_back(o);
    return true;
  }

  // Reads the header, then top-level records until MessageEnd. Strings, arrays and lists may stand
  // here as well as inline in a member; both ways end in the same tables.
  bool ReadStream() {
    uint8_t type;
    {
      RecordScope scope(*this, kHeader, 0);
      if (!U8(type, "the header")) return false;
      if (type != kHeader) {
        return Fail("the stream does not start with a header (found a {} record)", RecordName(type));
      }
      int32_t headerId, major, minor;
      // The header id is read to move past it and is not checked; the root id decides which object
      // Resolve starts from.
      if (!Id(rootId_, "root id") || !I32(headerId, "header id") || !I32(major, "major version") ||
          !I32(minor, "minor version")) {
        return false;
      }
      if (major != 1 || minor != 0) return Fail("format version {}.{} (expected 1.0)", major, minor);
    }
    for (;;) {
      size_t start = pos_;
      // Tested before the scope is opened, so this error is not attributed to a record.
      if (Left() == 0) return Fail("the stream ends before its MessageEnd record");
      if (!U8(type, "the next record")) return false;
      if (!CountRecord()) return false;
      RecordScope scope(*this, type, start);
      int32_t id = 0;
      switch (type) {
        case kBinaryLibrary:
          if (!ReadLibrary()) return false;
          break;
        case kClassWithId:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes:
          if (!ReadClass(type, start, 0, id)) return false;
          break;
        case kBinaryObjectString:
          if (!ReadString(start, id)) return false;
          break;
        case kArraySinglePrimitive:
        case kBinaryArray:
          if (!ReadArray(type, start, id)) return false;
          break;
        case kMessageEnd:
          // MessageEnd must be the last byte of the input; trailing data is an error, not ignored.
          if (pos_ != b_.size()) return Fail("{} bytes follow the end of the stream", Left());
          return true;
        default: return Unaccepted(type);
      }
    }
  }

  // Always returns false, after choosing a message for the refused type. Top-level reading and
  // ReadObjectSlot share it; references and nulls get here only from the top level, since the slot
  // reader handles them itself.
  bool Unaccepted(uint8_t type) {
    switch (type) {
      case kHeader: return Fail("a second header");
      case kMemberReference:
      case kObjectNull:
      case kObjectNullMultiple:
      case kObjectNullMultiple256: return Fail("a member value outside any object");
      case kSystemClassWithMembers:
      case kClassWithMembers: return Fail("class records without member types are not accepted");
      case kMemberPrimitiveTyped:
      case kArraySingleObject:
      case kArraySingleString:
      case kMethodCall:
      case kMethodReturn: return Fail("{} records are not accepted", RecordName(type));
      default: return Fail("unknown record type {}", type);
    }
  }

  bool ReadLibrary() {
    int32_t id;
    std::string_view name;
    if (!Id(id, "library id") || !Name(name, "library name")) return false;
    // Library ids have a map of their own, so a library and an object may carry the same number.
    if (!libraries_.try_emplace(id, name).second) return Fail("library id {} is used twice", id);
    return true;
  }

  bool ReadString(size_t start, int32_t& id) {
    Object o{Object::String};
    o.record = kBinaryObjectString;
    o.offset = start;
    // An empty string is valid here. The id also goes back to the caller, which uses it as a
    // reference to the inline string.
    if (!Id(id, "object id") || !Lps(o.text, "string")) return false;
    return AddObject(id, o);
  }

  // Handles two layouts for the same data. ArraySinglePrimitive has id, length and element type;
  // BinaryArray puts array type and rank before the length and an item type after it. The elements
  // are checked and skipped here, and copied in Resolve.
  bool ReadArray(uint8_t type, size_t start, int32_t& id) {
    Object o{Object::Array};
    o.record = type;
    o.offset = start;
    if (!Id(id, "object id")) return false;
    int32_t length;
    if (type == kArraySinglePrimitive) {
      // Unit 0, because the element type comes after the length; the size is checked once that
      // type is known.
      if (!Count(length, "array length", 0) || !U8(o.prim, "element type")) return false;
    } else {
      uint8_t arrayType, itemType;
      int32_t rank;
      if (!U8(arrayType, "array type")) return false;
      if (arrayType != 0) return Fail("array type {} (only single-dimension arrays are accepted)", arrayType);
      if (!I32(rank, "rank")) return false;
      if (rank != 1) return Fail("rank {} (only single-dimension arrays are accepted)", rank);
      if (!Count(length, "array length", 0) || !U8(itemType, "item type")) return false;
      if (itemType != kPrimitive) return Fail("item type {} (only arrays of primitives are accepted)", itemType);
      if (!U8(o.prim, "element type")) return false;
    }
    int size = PrimitiveSize(o.prim);
    if (size == 0) return Fail("element type {} is not accepted", o.prim);
    // 64-bit arithmetic: the largest length times 8 still fits. For Int32, a length of 10 needs 40
    // bytes left.
    if (static_cast<uint64_t>(length) * static_cast<uint64_t>(size) > Left()) {
      return Fail("array of {} elements needs {} bytes, {} left", length, static_cast<uint64_t>(length) * size, Left());
    }
    o.count = static_cast<size_t>(length);
    o.dataOffset = pos_;
    // A Boolean byte must be 0 or 1. Checking it here covers arrays that no member refers to as
    // well.
    if (o.prim == kPrimBoolean) {
      for (size_t i = 0; i < o.count; ++i) {
        if (b_[pos_ + i] > 1) {
          // Moves the cursor to the bad element so that the error gives its own offset.
          pos_ += i;
          return Fail("Boolean element {} has the value {}", i, b_[pos_]);
        }
      }
    }
    pos_ += o.count * static_cast<size_t>(size);
    return AddObject(id, o);
  }

  // The member list of a class record: names, types and the types' additional information.
  bool ReadMembers(ClassMeta& meta) {
    int32_t count;
    // Each member needs at least a length byte and one character for its name, so 2 bytes per
    // member bounds the count before anything is allocated.
    if (!Count(count, "member count", 2)) return false;
    if (static_cast<size_t>(count) > limits_.maxMembers) return Fail("{} members, more than {}", count, limits_.maxMembers);
    meta.members.resize(static_cast<size_t>(count));
    // Sorting views brings equal names together, which avoids comparing each pair of up to
    // maxMembers names.
    std::vector<std::string_view> names;
    names.reserve(meta.members.size());
    for (MemberInfo& m : meta.members) {
      if (!Name(m.name, "member name")) return false;
      names.push_back(m.name);
    }
    std::sort(names.begin(), names.end());
    if (auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
      return Fail("member '{}' appears twice", *twice);
    }
    // The record stores all names, then all type bytes, then the additional information, hence
    // separate passes over the members.
    for (MemberInfo& m : meta.members) {
      if (!U8(m.binaryType, "member type")) return false;
    }
    // What follows depends on the type: primitives and primitive arrays have one more byte, a
    // system class has its name, and a string has nothing.
    for (MemberInfo& m : meta.members) {
      switch (m.binaryType) {
        case kPrimitive:
        case kPrimitiveArray: {
          if (!U8(m.prim, "primitive type")) return false;
          auto kind = m.binaryType == kPrimitive ? PrimitiveKind(m.prim) : ArrayKind(m.prim);
          if (!kind) return Fail("member '{}' has primitive type {}, which is not accepted", m.name, m.prim);
          m.kind = *kind;
          break;
        }
        case kString: m.kind = NrbfKind::String; break;
        case kSystemClass: {
          std::string_view cls;
          if (!Name(cls, "class name")) return false;
          auto kind = ListKind(cls);
          if (!kind) return Fail("member '{}' has class '{}', which is not accepted", m.name, cls);
          m.kind = *kind;
          break;
        }
        default:
          return Fail("member '{}' has member type {}, which is not accepted", m.name, m.binaryType);
      }
    }
    return true;
  }

  // Matches the generic prefix and the element type up to its comma, so any assembly version is
  // accepted. The comma also stops a longer type name that merely begins with System.Int32.
  static std::optional<NrbfKind> ListKind(std::string_view cls) {
    if (!cls.starts_with(kListPrefix)) return std::nullopt;
    cls.remove_prefix(kListPrefix.size());
    if (cls.starts_with("System.Int32,")) return NrbfKind::ListInt32;
    if (cls.starts_with("System.Single,")) return NrbfKind::ListSingle;
    return std::nullopt;
  }

  // Reads a class record and the values after it. ClassWithId borrows the layout of an earlier
  // record; the other two types define a new one. The depth limit bounds the recursion through
  // ReadObjectSlot, which passes depth + 1 for each inline class record: with a limit of 8, depth
  // 9 fails.
  bool ReadClass(uint8_t type, size_t start, int depth, int32_t& id) {
    if (depth > limits_.maxDepth) return Fail("records nested more than {} deep", limits_.maxDepth);
    if (!Id(id, "object id")) return false;
    uint32_t metaIndex;
    if (type == kClassWithId) {
      int32_t metadataId;
      if (!Id(metadataId, "metadata id")) return false;
      // Holds just the ids of records that defined a layout, so naming an object that itself came
      // from ClassWithId fails.
      auto it = metaById_.find(metadataId);
      if (it == metaById_.end()) return Fail("metadata id {} names no earlier class record", metadataId);
      metaIndex = it->second;
      // One root is allowed, so its layout can never be reused.
      if (metas_[metaIndex].isRoot) return Fail("a second object of class '{}'", metas_[metaIndex].name);
    } else {
      ClassMeta meta;
      meta.offset = start;
      if (!Name(meta.name, "class name")) return false;
      if (type == kClassWithMembersAndTypes) {
        // Library classes are accepted for the root alone; lists arrive as system classes.
        if (id != rootId_) return Fail("object {} of class '{}': only the root may be of a library class", id, meta.name);
        if (meta.name != rootClass_) return Fail("the root is of class '{}', expected '{}'", meta.name, rootClass_);
        meta.isRoot = true;
        if (!ReadMembers(meta)) return false;
        int32_t libraryId;
        if (!Id(libraryId, "library id")) return false;
        // The library record must come before the class that names it.
        auto lib = libraries_.find(libraryId);
        if (lib == libraries_.end()) return Fail("library id {} names no earlier library record", libraryId);
        result_.className = std::string(meta.name);
        result_.libraryName = std::string(lib->second);
      } else {
        auto kind = ListKind(meta.name);
        if (!kind) return Fail("system class '{}' is not accepted", meta.name);
        meta.listKind = *kind;
        if (!ReadMembers(meta) || !CheckListMembers(meta)) return false;
      }
      metaIndex = static_cast<uint32_t>(metas_.size());
      metas_.push_back(std::move(meta));
      // Registered before the values are read, because a record nested in them may already refer
      // to this layout.
      metaById_.emplace(id, metaIndex);
    }
    const ClassMeta& meta = metas_[metaIndex];
    Object o{meta.isRoot ? Object::Root : Object::List};
    o.record = type;
    o.offset = start;
    o.meta = metaIndex;
    // Added before its values, so a nested record that reuses the id is caught as a duplicate.
    if (!AddObject(id, o)) return false;
    // An index rather than a pointer, since reading nested records may grow objects_.
    const uint32_t self = index_[id];
    return meta.isRoot ? ReadRootValues(metaIndex, depth) : ReadListValues(self, metaIndex, depth);
  }

  // Accepts exactly _items, _size and _version, in any order. ReadMembers has already refused
  // duplicate names, so finding all three means that there are no others.
  bool CheckListMembers(ClassMeta& meta) {
    const uint8_t prim = ElementPrimitive(meta.listKind);
    for (size_t i = 0; i < meta.members.size(); ++i) {
      const MemberInfo& m = meta.members[i];
      // The items array must have the element type that the list's class name promises.
      if (m.name == "_items" && m.binaryType == kPrimitiveArray && m.prim == prim) {
        meta.items = static_cast<int>(i);
      } else if (m.name == "_size" && m.binaryType == kPrimitive && m.prim == kPrimInt32) {
        meta.size = static_cast<int>(i);
      } else if (m.name == "_version" && m.binaryType == kPrimitive && m.prim == kPrimInt32) {
        meta.version = static_cast<int>(i);
      } else {
        return Fail("list class '{}' has an unexpected member '{}'", meta.name, m.name);
      }
    }
    if (meta.items < 0 || meta.size < 0 || meta.version < 0) {
      return Fail("list class '{}' lacks _items, _size or _version", meta.name);
    }
    return true;
  }

  // A member value that is an object: a reference, a null (or a run of them), or a record written in
  // place. `ref` is the id of the object, 0 for null; `nulls` how many following members a null run
  // also covers.
  bool ReadObjectSlot(int depth, int32_t& ref, int32_t& nulls) {
    // Only a library record repeats the loop. Each pass counts a record, so a chain of libraries
    // still meets the limit.
    for (;;) {
      size_t start = pos_;
      uint8_t type;
      if (!U8(type, "a member value")) return false;
      if (!CountRecord()) return false;
      RecordScope scope(*this, type, start);
      switch (type) {
        // The id may belong to an object that comes later, so whether it exists is left to
        // Resolve.
        case kMemberReference: return Id(ref, "referenced id");
        case kObjectNull: ref = 0; return true;
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
          int32_t count;
          if (type == kObjectNullMultiple256) {
            uint8_t c;
            if (!U8(c, "null count")) return false;
            count = c;
          } else if (!I32(count, "null count")) {
            return false;
          }
          if (count < 1) return Fail("null count {}", count);
          ref = 0;
          // The run includes the current member: a count of 3 makes this one null and leaves 2 for
          // the members after it.
          nulls = count - 1;
          return true;
        }
        case kBinaryObjectString: return ReadString(start, ref);
        case kArraySinglePrimitive:
        case kBinaryArray: return ReadArray(type, start, ref);
        case kClassWithId:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes: return ReadClass(type, start, depth + 1, ref);
        case kBinaryLibrary:
          if (!ReadLibrary()) return false;
          continue;  // the value itself follows
        default: return Unaccepted(type);
      }
    }
  }

  // ReadMembers has already limited the primitive type to those handled here, so the size is never
  // 0. The cursor moves only after the value is accepted.
  bool ReadPrimitive(const MemberInfo& m, NrbfValue& v) {
    const uint8_t* p = b_.data() + pos_;
    if (!Need(static_cast<size_t>(PrimitiveSize(m.prim)), "a primitive value")) return false;
    switch (m.prim) {
      case kPrimBoolean:
        if (*p > 1) return Fail("member '{}' has the Boolean value {}", m.name, *p);
        v = NrbfValue::Bool(*p != 0);
        break;
      case kPrimByte: v = NrbfValue::Byte(*p); break;
      case kPrimInt32: v = NrbfValue::Int32(Load<int32_t>(p)); break;
      case kPrimInt64: v = NrbfValue::Int64(Load<int64_t>(p)); break;
      case kPrimSingle: v = NrbfValue::Single(Load<float>(p)); break;
      case kPrimDouble: v = NrbfValue::Double(Load<double>(p)); break;
      default: return Fail("primitive type {}", m.prim);
    }
    pos_ += static_cast<size_t>(PrimitiveSize(m.prim));
    return true;
  }

  // Copies bytes because the source may be unaligned; this also keeps the exact bits of
  // floating-point values.
  template <typename T>
  static T Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  // Goes through the members in stored order. Primitives go straight into the result, while object
  // members leave an id in rootRefs_ at the same index for Resolve.
  bool ReadRootValues(uint32_t metaIndex, int depth) {
    if (haveRoot_) return Fail("a second root object");
    haveRoot_ = true;
    const size_t n = metas_[metaIndex].members.size();
    result_.members.resize(n);
    // Starting from 0 means that members covered by a run of nulls need no further work.
    rootRefs_.assign(n, 0);
    int32_t nulls = 0;
    for (size_t i = 0; i < n; ++i) {
      const MemberInfo& m = metas_[metaIndex].members[i];
      result_.members[i].name = std::string(m.name);
      if (!NrbfKindIsObject(m.kind)) {
        // A run may span only neighbouring object members; a primitive has its bytes in the stream
        // and cannot be skipped.
        if (nulls > 0) return Fail("a run of nulls covers the primitive member '{}'", m.name);
        if (!ReadPrimitive(m, result_.members[i].value)) return false;
      } else if (nulls > 0) {
        --nulls;
      } else if (!ReadObjectSlot(depth, rootRefs_[i], nulls)) {
        return false;
      }
    }
    // A run must end with the last member: a count of 3 that starts at the last but one leaves 1
    // over and fails.
    if (nulls > 0) return Fail("a run of nulls covers {} members more than the class has", nulls);
    return true;
  }

  bool ReadListValues(uint32_t self, uint32_t metaIndex, int depth) {
    // Copies: reading the items may define further classes and move metas_.
    const ClassMeta& meta = metas_[metaIndex];
    const int itemsAt = meta.items, sizeAt = meta.size, count = static_cast<int>(meta.members.size());
    int32_t items = 0, size = 0, version = 0, nulls = 0;
    for (int at = 0; at < count; ++at) {
      if (at == itemsAt) {
        if (!ReadObjectSlot(depth, items, nulls)) return false;
        // _items is the list's one object member, so a run longer than 1 would reach into an
        // integer.
        if (nulls > 0) return Fail("a run of nulls covers the list's _size or _version");
      } else if (!I32(at == sizeAt ? size : version, at == sizeAt ? "list _size" : "list _version")) {
        return false;
      }
    }
    if (size < 0) return Fail("list _size {} is negative", size);
    // Looked up by index only now, after nested records may have moved the table. _size is
    // compared with the array in Resolve, as the array may come later.
    objects_[self].itemsRef = items;
    objects_[self].size = size;
    return true;
  }

  // ---- resolution ----
  bool Budget(size_t bytes) {
    // Called before each copy, so the limit is met before memory is taken. A short stream can
    // refer to one array many times: three members sharing 1000 Int32 elements count as 12000
    // bytes.
    decoded_ += bytes;
    if (decoded_ > limits_.maxDecodedBytes) {
      return Fail("the values take more than {} bytes (shared objects count each time)", limits_.maxDecodedBytes);
    }
    return true;
  }

  // The pointer stays valid during Resolve because no objects are added by then.
  const Object* Target(int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &objects_[it->second];
  }

  std::string Describe(const Object& o) const {
    return fmt::format("a {} record at byte {}", RecordName(o.record), o.offset);
  }

  template <typename T>
  void CopyElements(const Object& a, size_t count, NrbfValue& out) {
    auto& vec = out.as<T>();
    using E = typename T::value_type;
    // std::vector<bool> packs its elements and has no plain array to copy into, so they are set
    // one at a time.
    if constexpr (std::is_same_v<E, bool>) {
      vec.resize(count);
      for (size_t i = 0; i < count; ++i) vec[i] = b_[a.dataOffset + i] != 0;
    } else {
      vec.resize(count);
      if (count > 0) std::memcpy(vec.data(), b_.data() + a.dataOffset, count * sizeof(E));
    }
  }

  // The kind decides between list and array, the primitive type decides the vector; callers must
  // have checked that they agree, or as() would throw. For a list, count may be less than the
  // array holds.
  void FillArray(const Object& a, size_t count, NrbfKind kind, NrbfValue& out) {
    out = NrbfValue::Zero(kind);
    switch (a.prim) {
      case kPrimBoolean: CopyElements<std::vector<bool>>(a, count, out); break;
      case kPrimByte: CopyElements<std::vector<uint8_t>>(a, count, out); break;
      case kPrimInt32: CopyElements<std::vector<int32_t>>(a, count, out); break;
      case kPrimInt64: CopyElements<std::vector<int64_t>>(a, count, out); break;
      case kPrimSingle: CopyElements<std::vector<float>>(a, count, out); break;
      case kPrimDouble: CopyElements<std::vector<double>>(a, count, out); break;
      default: break;
    }
  }

  // Fills in the object members, and must run after ReadStream has succeeded. Objects that the
  // root does not reach are not copied and do not count towards the budget.
  bool Resolve() {
    recordType_ = -1;
    const Object* root = Target(rootId_);
    if (!root) {
      // The root id follows the one-byte record type of the header, so the error points at byte 1.
      pos_ = 1;
      recordType_ = kHeader;
      recordStart_ = 0;
      return Fail("the root object {} is not in the stream", rootId_);
    }
    // The id may belong to a string, array or list, so its type is checked before meta is used.
    if (root->type != Object::Root) {
      return FailAt(*root, "the root object is {}, not an object of class '{}'", Describe(*root), rootClass_);
    }
    const ClassMeta& meta = metas_[root->meta];
    for (size_t i = 0; i < meta.members.size(); ++i) {
      const MemberInfo& m = meta.members[i];
      // Primitive members were stored while reading.
      if (!NrbfKindIsObject(m.kind)) continue;
      NrbfValue& out = result_.members[i].value;
      const int32_t ref = rootRefs_[i];
      if (ref == 0) {
        out = NrbfValue::Null(m.kind);
        continue;
      }
      const Object* o = Target(ref);
      if (!o) return FailAt(*root, "member '{}' refers to object {}, which is not in the stream", m.name, ref);
      // Reported at the root record, where the member is, while the text says where the unsuitable
      // object was found.
      auto wrong = [&] {
        return FailAt(*root, "member '{}' of type {} refers to object {}, which is {}", m.name, NrbfKindName(m.kind), ref,
                      Describe(*o));
      };
      if (m.kind == NrbfKind::String) {
        if (o->type != Object::String) return wrong();
        if (!Budget(o->text.size())) return false;
        out = NrbfValue::String(std::string(o->text));
      } else if (IsList(m.kind)) {
        // The list kind is compared too, so a List<Single> cannot fill a List<Int32> member.
        if (o->type != Object::List || metas_[o->meta].listKind != m.kind) return wrong();
        // Even an empty list needs an items array; a null one is refused.
        if (o->itemsRef == 0) return FailAt(*o, "the list has no _items array");
        const Object* items = Target(o->itemsRef);
        if (!items) return FailAt(*o, "the list's _items refers to object {}, which is not in the stream", o->itemsRef);
        if (items->type != Object::Array || items->prim != ElementPrimitive(m.kind)) {
          return FailAt(*o, "the list's _items refers to object {}, which is {}", o->itemsRef, Describe(*items));
        }
        // The array is the list's capacity and may be longer than _size: with 8 items and _size 5,
        // the first 5 are returned. A negative _size was refused earlier, so the cast keeps its
        // value.
        if (static_cast<size_t>(o->size) > items->count) {
          return FailAt(*o, "list _size {} is larger than its {} items", o->size, items->count);
        }
        if (!Budget(static_cast<size_t>(o->size) * static_cast<size_t>(PrimitiveSize(items->prim)))) return false;
        FillArray(*items, static_cast<size_t>(o->size), m.kind, out);
      } else {
        // Arrays are returned whole, so the budget takes their full element count.
        if (o->type != Object::Array || o->prim != ElementPrimitive(m.kind)) return wrong();
        if (!Budget(o->count * static_cast<size_t>(PrimitiveSize(o->prim)))) return false;
        FillArray(*o, o->count, m.kind, out);
      }
    }
    return true;
  }

  std::span<const uint8_t> b_;
  std::string_view rootClass_;
  const NrbfLimits& limits_;
  // Offset of the next unread byte; on errors it is moved to the place to report.
  size_t pos_ = 0;
  // Type of the record being read, or -1 between records; an int so that -1 is distinct from each
  // byte value.
  int recordType_ = -1;
  size_t recordStart_ = 0;
  size_t records_ = 0;
  // Bytes of strings and elements handed out so far, checked by Budget.
  size_t decoded_ = 0;
  int32_t rootId_ = 0;
  bool haveRoot_ = false;
  std::string error_;
  std::map<int32_t, std::string_view> libraries_;
  // Ordered maps: their cost does not depend on which ids a stream chooses.
  std::map<int32_t, uint32_t> index_;  // object id -> objects_
  // Grows while reading and is fixed during Resolve.
  std::vector<Object> objects_;
  std::map<int32_t, uint32_t> metaById_;  // class record's object id -> metas_
  std::vector<ClassMeta> metas_;
  // Parallel to the root's members: the id each object member refers to, 0 for null and for
  // primitives.
  std::vector<int32_t> rootRefs_;
  NrbfObject result_;
};

}  // namespace

// The reader lives just for this call, so its references to the arguments hold, and the returned
// object owns copies of its text and values.
Result<NrbfObject> DecodeNrbf(std::span<const uint8_t> bytes, std::string_view rootClass, const NrbfLimits& limits) {
  return Reader(bytes, rootClass, limits).Run();
}

}  // namespace engine::storage
