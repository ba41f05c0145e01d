// The NRBF writer: the stream the runtime's binary formatter writes for an object of this shape.
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/storage/nrbf.hpp"
#include "engine/storage/nrbf_format.hpp"

namespace engine::storage {
namespace {
using namespace nrbf;

static_assert(std::endian::native == std::endian::little, "the writer copies little-endian values as they are");

// Ids 1 and 2 are taken here, so strings, arrays and lists are numbered from 3 upwards.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

class Out {
 public:
  explicit Out(size_t reserve) { b_.reserve(reserve); }
  void U8(uint8_t v) { b_.push_back(v); }
  void I32(int32_t v) { Raw(&v, 4); }
  void Raw(const void* p, size_t n) {
    const auto* s = static_cast<const uint8_t*>(p);
    b_.insert(b_.end(), s, s + n);
  }
  // LengthPrefixedString: the UTF-8 byte length in 7-bit groups, low group first, then the bytes.
  void Lps(std::string_view s) {
    // A length of 300 (0x12C) goes out as 0xAC, the low seven bits with the continuation bit set,
    // then 0x02. The loop stops below 0x80, so an empty string still writes one zero byte.
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    Raw(s.data(), s.size());
  }
  std::vector<uint8_t> Take() { return std::move(b_); }

 private:
  std::vector<uint8_t> b_;
};

// For a string this is the length in UTF-8 bytes, not in characters; a vector gives its element
// count and a scalar counts as 1.
size_t ElementCount(const NrbfValue& v) {
  return std::visit(
      [](const auto& x) -> size_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return x.size();
        } else if constexpr (requires { x.size(); }) {
          return x.size();
        } else {
          return 1;
        }
      },
      v.data());
}

// The raw elements of an array or of a list's items.
void WriteElements(Out& out, const NrbfValue& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // std::vector<bool> packs its elements and has no data(), so it can't be copied as a
        // block; each element becomes one byte. Strings get an empty branch of their own because
        // they would otherwise match the data() test below.
        if constexpr (std::is_same_v<T, std::vector<bool>>) {
          for (bool b : x) out.U8(b ? 1 : 0);
        } else if constexpr (std::is_same_v<T, std::string>) {
        } else if constexpr (requires { x.data(); }) {
          out.Raw(x.data(), x.size() * sizeof(x[0]));
        }
      },
      v.data());
}

void WritePrimitive(Out& out, const NrbfValue& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // bool must be tested before is_arithmetic_v, which is true for it as well; strings and
        // vectors write nothing here.
        if constexpr (std::is_same_v<T, bool>) {
          out.U8(x ? 1 : 0);
        } else if constexpr (std::is_arithmetic_v<T>) {
          out.Raw(&x, sizeof x);
        }
      },
      v.data());
}

// Runs before the first byte is written, so a rejected object yields an error and no partial
// stream. The narrowing of element counts to int32_t in EncodeNrbf relies on the length test here.
Status Check(const NrbfObject& object) {
  auto bad = [&](const std::string& what) {
    return Status::Error("cannot encode object of class '" + object.className + "': " + what);
  };
  if (object.className.empty() || !IsUtf8(object.className)) return bad("the class name is empty or not UTF-8");
  if (object.libraryName.empty() || !IsUtf8(object.libraryName)) return bad("the library name is empty or not UTF-8");
  if (object.members.size() > NrbfLimits{}.maxMembers) {
    return bad(std::to_string(object.members.size()) + " members, more than " + std::to_string(NrbfLimits{}.maxMembers));
  }
  // The views refer to the names inside the object, which outlives the set, so no name is copied.
  std::unordered_set<std::string_view> names;
  names.reserve(object.members.size());
  for (const NrbfMember& m : object.members) {
    if (m.name.empty() || !IsUtf8(m.name)) return bad("a member name is empty or not UTF-8");
    if (!names.insert(m.name).second) return bad("member '" + m.name + "' appears twice");
    const NrbfValue& v = m.value;
    if (v.isNull()) continue;
    if (v.kind() == NrbfKind::String && !IsUtf8(v.as<std::string>())) return bad("member '" + m.name + "' is not UTF-8");
    if (ElementCount(v) > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      return bad("member '" + m.name + "' is too long");
    }
  }
  return Status::Ok();
}

}  // namespace

// Writes the root record first, with strings and primitives inline and references in place of
// arrays and lists, then works through a queue that writes the referenced objects.
Result<std::vector<uint8_t>> EncodeNrbf(const NrbfObject& object) {
  if (Status s = Check(object); !s) return s;

  // Only a reservation: too low a guess costs a reallocation, not correctness. Eight bytes per
  // element covers the widest element types, int64_t and double.
  size_t estimate = 64 + object.className.size() + object.libraryName.size();
  for (const NrbfMember& m : object.members) {
    estimate += m.name.size() + 16;
    if (NrbfKindIsObject(m.value.kind())) estimate += 32 + ElementCount(m.value) * 8;
  }
  Out out(estimate);

  // Header: root object 1, no headers, format 1.0.
  out.U8(kHeader);
  out.I32(kRootId);
  out.I32(-1);
  out.I32(1);
  out.I32(0);

  out.U8(kBinaryLibrary);
  out.I32(kLibraryId);
  out.Lps(object.libraryName);

  out.U8(kClassWithMembersAndTypes);
  out.I32(kRootId);
  out.Lps(object.className);
  out.I32(static_cast<int32_t>(object.members.size()));
  for (const NrbfMember& m : object.members) out.Lps(m.name);
  // The type codes of all members come first and their details follow in a second pass, matched by
  // position. An int, a string and a List<int> give three codes, but only two details: the int's
  // primitive code and the list's class name.
  for (const NrbfMember& m : object.members) {
    NrbfKind k = m.value.kind();
    out.U8(k == NrbfKind::String ? kString : IsList(k) ? kSystemClass : IsArray(k) ? kPrimitiveArray : kPrimitive);
  }
  for (const NrbfMember& m : object.members) {
    NrbfKind k = m.value.kind();
    if (k == NrbfKind::ListInt32) {
      out.Lps(kNrbfListInt32Class);
    } else if (k == NrbfKind::ListSingle) {
      out.Lps(kNrbfListSingleClass);
    } else if (k != NrbfKind::String) {
      out.U8(ElementPrimitive(k));
    }
  }
  out.I32(kLibraryId);

  // Objects other than strings follow the root, first referenced first written; a list's items array
  // gets its id when the list is written. Ids are given in the order objects are met.
  struct Pending {
    int32_t id;
    // Points into the caller's object and owns nothing; a list and its items array share the same
    // value.
    const NrbfValue* value;
    bool items;  // the items array of a list rather than the list itself
  };
  std::vector<Pending> queue;
  // A member queues at most two entries, itself and an items array.
  queue.reserve(object.members.size() * 2);
  int32_t nextId = kLibraryId + 1;

  // With an int, a string, a List<int> and an int[] in that order, the string takes id 3, the list
  // 4 and the array 5. The list's items array gets 6 later, when the queue reaches the list. Null
  // members take no id.
  for (const NrbfMember& m : object.members) {
    const NrbfValue& v = m.value;
    if (!NrbfKindIsObject(v.kind())) {
      WritePrimitive(out, v);
    } else if (v.isNull()) {
      out.U8(kObjectNull);
    } else if (v.kind() == NrbfKind::String) {
      out.U8(kBinaryObjectString);
      out.I32(nextId++);
      out.Lps(v.as<std::string>());
    } else {
      out.U8(kMemberReference);
      out.I32(nextId);
      queue.push_back({nextId++, &v, false});
    }
  }

  // Per element type (0 Int32, 1 Single): the first list record, whose metadata later lists reuse, and
  // the one empty items array that all empty lists share (as the runtime's lists share theirs).
  int32_t listMetadata[2] = {0, 0};
  // Zero means none written yet, which can't clash with a real id.
  int32_t emptyItems[2] = {0, 0};
  // The body appends to the queue, so the size is read again on each pass and the entry is copied
  // rather than held by reference.
  for (size_t head = 0; head < queue.size(); ++head) {
    const Pending p = queue[head];
    const NrbfValue& v = *p.value;
    const uint8_t prim = ElementPrimitive(v.kind());
    const auto count = static_cast<int32_t>(ElementCount(v));
    // An items entry still carries the list's kind, so p.items has to be tested too; otherwise it
    // would be written as another list.
    if (p.items || IsArray(v.kind())) {
      out.U8(kArraySinglePrimitive);
      out.I32(p.id);
      out.I32(count);
      out.U8(prim);
      WriteElements(out, v);
      continue;
    }
    // Only lists get this far: arrays have just been handled, and strings and nulls were never
    // queued.
    const int t = v.kind() == NrbfKind::ListInt32 ? 0 : 1;
    if (listMetadata[t] == 0) {
      out.U8(kSystemClassWithMembersAndTypes);
      out.I32(p.id);
      out.Lps(t == 0 ? kNrbfListInt32Class : kNrbfListSingleClass);
      // The three names, their type codes and the details after them share one order, which the
      // values written at the end of the loop body must follow.
      out.I32(3);
      out.Lps("_items");
      out.Lps("_size");
      out.Lps("_version");
      out.U8(kPrimitiveArray);
      out.U8(kPrimitive);
      out.U8(kPrimitive);
      out.U8(prim);
      out.U8(kPrimInt32);
      out.U8(kPrimInt32);
      listMetadata[t] = p.id;
    } else {
      // Refers back to the first list of this element type, which is already in the stream because
      // the queue is written in order.
      out.U8(kClassWithId);
      out.I32(p.id);
      out.I32(listMetadata[t]);
    }
    int32_t itemsId;
    // If lists 3 and 4 are both empty List<int>, list 3 queues an empty array as id 5 and list 4
    // refers to 5 without queuing anything. A list with elements gets an array of its own.
    if (count == 0 && emptyItems[t] != 0) {
      itemsId = emptyItems[t];
    } else {
      itemsId = nextId++;
      if (count == 0) emptyItems[t] = itemsId;
      queue.push_back({itemsId, &v, true});
    }
    out.U8(kMemberReference);
    out.I32(itemsId);
    // Equals the length of the items array, so the list is stored without spare capacity.
    out.I32(count);  // _size
    out.I32(0);      // _version
  }

  out.U8(kMessageEnd);
  return out.Take();
}

}  // namespace engine::storage
