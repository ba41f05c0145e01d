#pragma once
// Numbers of the MS-NRBF format shared by the writer and the reader (not part of the storage API).
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/storage/nrbf.hpp"

namespace engine::storage::nrbf {

// Record types.
enum Record : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
  kMethodCall = 21,
  kMethodReturn = 22,
};

// Member types (BinaryTypeEnumeration).
enum BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

// Primitive types (PrimitiveTypeEnumeration); only the ones the object model holds are listed.
enum PrimitiveType : uint8_t {
  kPrimBoolean = 1,
  kPrimByte = 2,
  kPrimDouble = 6,
  kPrimInt32 = 8,
  kPrimInt64 = 9,
  kPrimSingle = 11,
};

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

inline int PrimitiveSize(uint8_t prim) {
  switch (prim) {
    case kPrimBoolean:
    case kPrimByte: return 1;
    case kPrimInt32:
    case kPrimSingle: return 4;
    case kPrimInt64:
    case kPrimDouble: return 8;
    default: return 0;
  }
}

// The primitive type of a primitive kind or of an array's or list's elements.
inline uint8_t ElementPrimitive(NrbfKind kind) {
  switch (kind) {
    case NrbfKind::Bool:
    case NrbfKind::ArrayBool: return kPrimBoolean;
    case NrbfKind::Byte:
    case NrbfKind::ArrayByte: return kPrimByte;
    case NrbfKind::Int32:
    case NrbfKind::ListInt32:
    case NrbfKind::ArrayInt32: return kPrimInt32;
    case NrbfKind::Int64:
    case NrbfKind::ArrayInt64: return kPrimInt64;
    case NrbfKind::Single:
    case NrbfKind::ListSingle:
    case NrbfKind::ArraySingle: return kPrimSingle;
    case NrbfKind::Double:
    case NrbfKind::ArrayDouble: return kPrimDouble;
    case NrbfKind::String: return 0;
  }
  return 0;
}

inline std::optional<NrbfKind> PrimitiveKind(uint8_t prim) {
  switch (prim) {
    case kPrimBoolean: return NrbfKind::Bool;
    case kPrimByte: return NrbfKind::Byte;
    case kPrimInt32: return NrbfKind::Int32;
    case kPrimInt64: return NrbfKind::Int64;
    case kPrimSingle: return NrbfKind::Single;
    case kPrimDouble: return NrbfKind::Double;
    default: return std::nullopt;
  }
}

inline std::optional<NrbfKind> ArrayKind(uint8_t prim) {
  switch (prim) {
    case kPrimBoolean: return NrbfKind::ArrayBool;
    case kPrimByte: return NrbfKind::ArrayByte;
    case kPrimInt32: return NrbfKind::ArrayInt32;
    case kPrimInt64: return NrbfKind::ArrayInt64;
    case kPrimSingle: return NrbfKind::ArraySingle;
    case kPrimDouble: return NrbfKind::ArrayDouble;
    default: return std::nullopt;
  }
}

inline bool IsList(NrbfKind k) { return k == NrbfKind::ListInt32 || k == NrbfKind::ListSingle; }
inline bool IsArray(NrbfKind k) { return k >= NrbfKind::ArrayBool && k <= NrbfKind::ArrayDouble; }

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view s);

}  // namespace engine::storage::nrbf
