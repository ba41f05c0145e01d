#pragma once
// One member table maps a C++ record onto the NRBF object model, for writing and for reading:
//
//   struct Save { int32_t level; std::string name; std::vector<int32_t> scores; std::vector<int32_t> slots; };
//   const engine::storage::NrbfField<Save> kSaveTable[] = {
//       NrbfField<Save>::Of("level", &Save::level),
//       NrbfField<Save>::Of("name", &Save::name),
//       NrbfField<Save>::Of("scores", &Save::scores),          // List<int>
//       NrbfField<Save>::ArrayOf("slots", &Save::slots),       // int[]
//   };
//   auto bytes = EncodeNrbf(ToNrbfObject(save, kSaveTable, "Save", "Assembly-CSharp, ..."));
//   Status s = FromNrbfObject(decoded, kSaveTable, save, &missing);
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/nrbf.hpp"

namespace engine::storage {

template <typename R>
class NrbfField {
 public:
  using Pointer = std::variant<bool R::*, uint8_t R::*, int32_t R::*, int64_t R::*, float R::*, double R::*,
                               std::string R::*, std::vector<bool> R::*, std::vector<uint8_t> R::*,
                               std::vector<int32_t> R::*, std::vector<int64_t> R::*, std::vector<float> R::*,
                               std::vector<double> R::*>;

  // A primitive, a string, or a list (std::vector<int32_t> / std::vector<float>); any other vector is an array.
  template <typename T>
  static constexpr NrbfField Of(std::string_view name, T R::*member) {
    return NrbfField(name, DefaultKind<T>(), Pointer(member));
  }
  // An array (int[], float[] ...) rather than a list.
  template <typename T>
  static constexpr NrbfField ArrayOf(std::string_view name, std::vector<T> R::*member) {
    return NrbfField(name, ArrayKind<T>(), Pointer(member));
  }

  std::string_view name() const { return name_; }
  NrbfKind kind() const { return kind_; }
  const Pointer& pointer() const { return pointer_; }

 private:
  constexpr NrbfField(std::string_view name, NrbfKind kind, Pointer p) : name_(name), kind_(kind), pointer_(p) {}

  template <typename T>
  static constexpr NrbfKind ArrayKind() {
    if constexpr (std::is_same_v<T, bool>) return NrbfKind::ArrayBool;
    else if constexpr (std::is_same_v<T, uint8_t>) return NrbfKind::ArrayByte;
    else if constexpr (std::is_same_v<T, int32_t>) return NrbfKind::ArrayInt32;
    else if constexpr (std::is_same_v<T, int64_t>) return NrbfKind::ArrayInt64;
    else if constexpr (std::is_same_v<T, float>) return NrbfKind::ArraySingle;
    else if constexpr (std::is_same_v<T, double>) return NrbfKind::ArrayDouble;
    else static_assert(sizeof(T) == 0, "no NRBF array of this element type");
  }
  template <typename T>
  static constexpr NrbfKind DefaultKind() {
    if constexpr (std::is_same_v<T, bool>) return NrbfKind::Bool;
    else if constexpr (std::is_same_v<T, uint8_t>) return NrbfKind::Byte;
    else if constexpr (std::is_same_v<T, int32_t>) return NrbfKind::Int32;
    else if constexpr (std::is_same_v<T, int64_t>) return NrbfKind::Int64;
    else if constexpr (std::is_same_v<T, float>) return NrbfKind::Single;
    else if constexpr (std::is_same_v<T, double>) return NrbfKind::Double;
    else if constexpr (std::is_same_v<T, std::string>) return NrbfKind::String;
    else if constexpr (std::is_same_v<T, std::vector<int32_t>>) return NrbfKind::ListInt32;
    else if constexpr (std::is_same_v<T, std::vector<float>>) return NrbfKind::ListSingle;
    else return ArrayKind<typename T::value_type>();
  }

  std::string_view name_;
  NrbfKind kind_;
  Pointer pointer_;
};

// The record as an object of the class, members in table order.
template <typename R>
NrbfObject ToNrbfObject(const R& record, std::span<const NrbfField<R>> table, std::string className,
                        std::string libraryName) {
  NrbfObject o{std::move(className), std::move(libraryName), {}};
  o.members.reserve(table.size());
  for (const NrbfField<R>& f : table) {
    NrbfValue v = NrbfValue::Zero(f.kind());
    std::visit([&](auto p) { v.template as<std::decay_t<decltype(record.*p)>>() = record.*p; }, f.pointer());
    o.members.push_back({std::string(f.name()), std::move(v)});
  }
  return o;
}

// Copies the object's members into the record by name. A member the object lacks keeps the record's
// value (its name is added to *missing); a member of the object that the table lacks is ignored; a null
// string, list or array becomes empty. A member stored with another kind fails the whole call and leaves
// the record untouched.
template <typename R>
Status FromNrbfObject(const NrbfObject& object, std::span<const NrbfField<R>> table, R& record,
                      std::vector<std::string>* missing = nullptr) {
  std::vector<NrbfMemberSpec> specs;
  specs.reserve(table.size());
  for (const NrbfField<R>& f : table) specs.push_back({f.name(), f.kind()});
  Result<NrbfBinding> bound = BindNrbfMembers(object, specs);
  if (!bound) return bound.status();
  R out = record;
  for (size_t i = 0; i < table.size(); ++i) {
    const NrbfValue* v = bound->values[i];
    if (!v) continue;
    std::visit(
        [&](auto p) {
          using T = std::decay_t<decltype(out.*p)>;
          out.*p = v->isNull() ? T{} : v->template as<T>();
        },
        table[i].pointer());
  }
  record = std::move(out);
  if (missing) *missing = std::move(bound->missing);
  return Status::Ok();
}

}  // namespace engine::storage
