#pragma once
// A writer and a strict reader of the .NET binary serialisation format (MS-NRBF) for one shape of
// stream: a root object of a named class whose members are primitives, strings, the runtime's
// List<int> and List<float>, and single-dimension arrays of primitives.
//
// The writer emits what the runtime's own binary formatter emits for such an object (header, library,
// class record with member names and types, inline strings, lists as system-class records that share
// their metadata, primitive arrays, end record). The reader accepts every stream such a formatter
// writes for the shape and rejects everything else with an error naming the byte offset and the
// record. It never builds anything the stream names beyond those shapes, checks every length against
// the bytes left, caps sizes and counts, and never returns a partial result.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/result.hpp"

namespace engine::storage {

enum class NrbfKind : uint8_t {
  // Primitives, stored inline in the object.
  Bool,
  Byte,
  Int32,
  Int64,
  Single,
  Double,
  // A string (may be null).
  String,
  // System.Collections.Generic.List`1 of Int32 / Single (may be null).
  ListInt32,
  ListSingle,
  // Single-dimension arrays of primitives (may be null).
  ArrayBool,
  ArrayByte,
  ArrayInt32,
  ArrayInt64,
  ArraySingle,
  ArrayDouble,
};

// "Int32", "String", "List<Int32>", "Int32[]" ...
std::string_view NrbfKindName(NrbfKind kind);
// Strings, lists and arrays are objects of their own in the stream and may be null.
bool NrbfKindIsObject(NrbfKind kind);

// One member value. The kind says what it is; lists and arrays of the same element type share the
// vector type (List<Int32> and Int32[] both hold std::vector<int32_t>).
class NrbfValue {
 public:
  using Data = std::variant<bool, uint8_t, int32_t, int64_t, float, double, std::string, std::vector<bool>,
                            std::vector<uint8_t>, std::vector<int32_t>, std::vector<int64_t>, std::vector<float>,
                            std::vector<double>>;

  NrbfValue() : NrbfValue(NrbfKind::Int32, int32_t{0}) {}

  static NrbfValue Bool(bool v) { return {NrbfKind::Bool, v}; }
  static NrbfValue Byte(uint8_t v) { return {NrbfKind::Byte, v}; }
  static NrbfValue Int32(int32_t v) { return {NrbfKind::Int32, v}; }
  static NrbfValue Int64(int64_t v) { return {NrbfKind::Int64, v}; }
  static NrbfValue Single(float v) { return {NrbfKind::Single, v}; }
  static NrbfValue Double(double v) { return {NrbfKind::Double, v}; }
  static NrbfValue String(std::string v) { return {NrbfKind::String, std::move(v)}; }
  static NrbfValue ListInt32(std::vector<int32_t> v) { return {NrbfKind::ListInt32, std::move(v)}; }
  static NrbfValue ListSingle(std::vector<float> v) { return {NrbfKind::ListSingle, std::move(v)}; }
  static NrbfValue ArrayBool(std::vector<bool> v) { return {NrbfKind::ArrayBool, std::move(v)}; }
  static NrbfValue ArrayByte(std::vector<uint8_t> v) { return {NrbfKind::ArrayByte, std::move(v)}; }
  static NrbfValue ArrayInt32(std::vector<int32_t> v) { return {NrbfKind::ArrayInt32, std::move(v)}; }
  static NrbfValue ArrayInt64(std::vector<int64_t> v) { return {NrbfKind::ArrayInt64, std::move(v)}; }
  static NrbfValue ArraySingle(std::vector<float> v) { return {NrbfKind::ArraySingle, std::move(v)}; }
  static NrbfValue ArrayDouble(std::vector<double> v) { return {NrbfKind::ArrayDouble, std::move(v)}; }
  // A null string, list or array (for a primitive kind: its zero value).
  static NrbfValue Null(NrbfKind kind);
  // The zero value of a kind: 0, false, "", or an empty list or array.
  static NrbfValue Zero(NrbfKind kind);

  NrbfKind kind() const { return kind_; }
  bool isNull() const { return null_; }

  // The value as its C++ type (see Data); the type must be the one the kind holds.
  template <typename T>
  const T& as() const {
    return std::get<T>(data_);
  }
  template <typename T>
  T& as() {
    return std::get<T>(data_);
  }
  template <typename T>
  const T* get() const {
    return std::get_if<T>(&data_);
  }
  const Data& data() const { return data_; }

  // Same kind, same nullness and the same values; floating-point values compare by their bits.
  friend bool operator==(const NrbfValue& a, const NrbfValue& b);

 private:
  template <typename T>
  NrbfValue(NrbfKind kind, T&& v) : kind_(kind), data_(std::in_place_type<std::decay_t<T>>, std::forward<T>(v)) {}
  NrbfKind kind_;
  bool null_ = false;
  Data data_;
};

struct NrbfMember {
  std::string name;
  NrbfValue value;
  friend bool operator==(const NrbfMember&, const NrbfMember&) = default;
};

// The root object of a stream: its class, the library (assembly) that declares the class, and its
// members in stored order.
struct NrbfObject {
  std::string className;
  std::string libraryName;
  std::vector<NrbfMember> members;

  NrbfObject& Add(std::string name, NrbfValue value) {
    members.push_back({std::move(name), std::move(value)});
    return *this;
  }
  // The member of that name, or nullptr.
  const NrbfValue* Find(std::string_view name) const;
  friend bool operator==(const NrbfObject&, const NrbfObject&) = default;
};

// The runtime's names of the two list classes (what its own formatter writes; the reader accepts any
// assembly-qualified element type name of System.Int32 / System.Single).
inline constexpr std::string_view kNrbfListInt32Class =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kNrbfListSingleClass =
    "System.Collections.Generic.List`1[[System.Single, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// The whole stream for the object. Fails (writing nothing) when the object cannot be stored faithfully:
// an empty or duplicate name, text that is not UTF-8, or more members than the reader accepts.
Result<std::vector<uint8_t>> EncodeNrbf(const NrbfObject& object);

struct NrbfLimits {
  size_t maxInputBytes = size_t{16} << 20;
  size_t maxRecords = 100000;
  size_t maxMembers = 4096;  // per class record
  // Everything handed back (strings and elements, each time a shared object is met), in bytes.
  size_t maxDecodedBytes = size_t{64} << 20;
  int maxDepth = 8;  // records nested inline in other records
};

// Reads a stream whose root must be an object of class `rootClass` (the library name is not checked).
// Members come back in stored order, each with the kind the stream gave it.
Result<NrbfObject> DecodeNrbf(std::span<const uint8_t> bytes, std::string_view rootClass,
                              const NrbfLimits& limits = {});

// Maps decoded members onto expected ones by name. values[i] is the member named specs[i].name, or
// nullptr when the stream has no such member (the caller keeps its default; `missing` lists those names).
// Members the stream has beyond the specs are ignored. A member of the expected name with another kind is
// an error.
struct NrbfMemberSpec {
  std::string_view name;
  NrbfKind kind;
};
struct NrbfBinding {
  std::vector<const NrbfValue*> values;
  std::vector<std::string> missing;
};
Result<NrbfBinding> BindNrbfMembers(const NrbfObject& object, std::span<const NrbfMemberSpec> specs);

}  // namespace engine::storage
