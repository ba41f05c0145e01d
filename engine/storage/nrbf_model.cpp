// The object model of the NRBF codec: kinds, values, lookup and binding by name.
#include <bit>
#include <cstring>

#include "engine/storage/nrbf.hpp"
#include "engine/storage/nrbf_format.hpp"

namespace engine::storage {

// Gives the object model its kind names, zero and null values, bitwise equality and lookup by
// name, plus the UTF-8 check declared for the codec. A null is built from a zero value and then
// flagged, so it still holds data of its kind's type. Binding goes through Find for each expected
// member and uses the kind names for its mismatch error.
std::string_view NrbfKindName(NrbfKind kind) {
  switch (kind) {
    case NrbfKind::Bool: return "Boolean";
    case NrbfKind::Byte: return "Byte";
    case NrbfKind::Int32: return "Int32";
    case NrbfKind::Int64: return "Int64";
    case NrbfKind::Single: return "Single";
    case NrbfKind::Double: return "Double";
    case NrbfKind::String: return "String";
    case NrbfKind::ListInt32: return "List<Int32>";
    case NrbfKind::ListSingle: return "List<Single>";
    case NrbfKind::ArrayBool: return "Boolean[]";
    case NrbfKind::ArrayByte: return "Byte[]";
    case NrbfKind::ArrayInt32: return "Int32[]";
    case NrbfKind::ArrayInt64: return "Int64[]";
    case NrbfKind::ArraySingle: return "Single[]";
    case NrbfKind::ArrayDouble: return "Double[]";
  }
  return "?";
}

// Relies on the order of NrbfKind: the primitives come before String, the object kinds from String
// on.
bool NrbfKindIsObject(NrbfKind kind) { return kind >= NrbfKind::String; }

NrbfValue NrbfValue::Zero(NrbfKind kind) {
  switch (kind) {
    case NrbfKind::Bool: return Bool(false);
    case NrbfKind::Byte: return Byte(0);
    case NrbfKind::Int32: return Int32(0);
    case NrbfKind::Int64: return Int64(0);
    case NrbfKind::Single: return Single(0);
    case NrbfKind::Double: return Double(0);
    case NrbfKind::String: return String({});
    case NrbfKind::ListInt32: return ListInt32({});
    case NrbfKind::ListSingle: return ListSingle({});
    case NrbfKind::ArrayBool: return ArrayBool({});
    case NrbfKind::ArrayByte: return ArrayByte({});
    case NrbfKind::ArrayInt32: return ArrayInt32({});
    case NrbfKind::ArrayInt64: return ArrayInt64({});
    case NrbfKind::ArraySingle: return ArraySingle({});
    case NrbfKind::ArrayDouble: return ArrayDouble({});
  }
  return Int32(0);
}

// The flag stays false for primitive kinds, so Null(Int32) equals Zero(Int32), while a null string
// differs from an empty one.
NrbfValue NrbfValue::Null(NrbfKind kind) {
  NrbfValue v = Zero(kind);
  v.null_ = NrbfKindIsObject(kind);
  return v;
}

namespace {
// Comparing bits makes a NaN equal to an identical NaN and keeps 0.0 apart from -0.0, which ==
// would do the other way round.
template <typename T>
bool SameBits(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  } else if constexpr (std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<double>>) {
    // An empty vector may have a null data(), so memcmp is skipped for it.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  } else {
    return a == b;
  }
}
}  // namespace

bool operator==(const NrbfValue& a, const NrbfValue& b) {
  if (a.kind_ != b.kind_ || a.null_ != b.null_ || a.data_.index() != b.data_.index()) return false;
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // The index check above guarantees that b holds the same alternative, so this get cannot
        // throw.
        return SameBits(x, std::get<T>(b.data_));
      },
      a.data_);
}

// Linear search; with duplicate names the first member wins.
const NrbfValue* NrbfObject::Find(std::string_view name) const {
  for (const NrbfMember& m : members) {
    if (m.name == name) return &m.value;
  }
  return nullptr;
}

// The returned pointers point into object.members, so the object must outlive the binding and get
// no further members meanwhile.
Result<NrbfBinding> BindNrbfMembers(const NrbfObject& object, std::span<const NrbfMemberSpec> specs) {
  NrbfBinding binding;
  binding.values.reserve(specs.size());
  for (const NrbfMemberSpec& spec : specs) {
    const NrbfValue* v = object.Find(spec.name);
    if (v && v->kind() != spec.kind) {
      return Result<NrbfBinding>::Error("member '" + std::string(spec.name) + "' of class '" + object.className +
                                        "' is stored as " + std::string(NrbfKindName(v->kind())) + ", expected " +
                                        std::string(NrbfKindName(spec.kind)));
    }
    if (!v) binding.missing.emplace_back(spec.name);
    // Pushed even when null, which keeps values parallel to specs.
    binding.values.push_back(v);
  }
  return binding;
}

namespace nrbf {
bool IsUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    unsigned c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int n;
    uint32_t cp;
    // C0 and C1 could only start overlong forms, so two-byte sequences need no range check later.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte and n continuation bytes must all be present.
    if (end - p <= n) return false;
    for (int i = 1; i <= n; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // E2 82 AC decodes to 0x20AC and passes; F4 90 80 80 gives 0x110000 and is refused.
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    p += n + 1;
  }
  return true;
}
}  // namespace nrbf

}  // namespace engine::storage
