#pragma once
// A record with a different value in every member, built from the member table by kind and position
// (DataPeer.cs builds the same one by reflection), and the canonical text form both sides print.
// Every seventh member that is a list is empty, unless `emptyLists` is false.
#include <fmt/format.h>

#include <bit>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/storage/nrbf.hpp"
#include "game/foundation/data.hpp"

namespace save_fixture {

inline Data SampleData(bool emptyLists = true) {
  Data d;
  int k = 0;
  for (const auto& field : DataMemberTable()) {
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(d.*member)>;
          T& v = d.*member;
          if constexpr (std::is_same_v<T, int32_t>) {
            v = (k % 2 ? -1 : 1) * (k * 1000 + 7);
          } else if constexpr (std::is_same_v<T, int64_t>) {
            v = k * 1000000000000LL - 5;
          } else if constexpr (std::is_same_v<T, bool>) {
            v = k % 2 == 0;
          } else if constexpr (std::is_same_v<T, std::string>) {
            v = "텍스트 " + std::to_string(k);
          } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
            const bool array = field.kind() == engine::storage::NrbfKind::ArrayInt32;
            const int n = array ? 20 : k % 7 + (emptyLists ? 0 : 1);
            v.clear();
            for (int j = 0; j < n; ++j) v.push_back(array ? k * 10 + j : k * 100 + j - 3);
          } else if constexpr (std::is_same_v<T, std::vector<float>>) {
            v.clear();
            for (int j = 0; j <= k % 5; ++j) v.push_back(static_cast<float>(j) * 0.25f + static_cast<float>(k) + 0.5f);
          }
        },
        field.pointer());
    ++k;
  }
  return d;
}

// One line per member: "name Kind value"; lists as "[n] e1 e2 ..."; floats as bit patterns; strings
// as "s:" and their UTF-8 bytes in hex.
inline std::string DumpElement(bool v) { return v ? "true" : "false"; }
inline std::string DumpElement(int32_t v) { return std::to_string(v); }
inline std::string DumpElement(int64_t v) { return std::to_string(v); }
inline std::string DumpElement(float v) { return fmt::format("0x{:08X}", std::bit_cast<uint32_t>(v)); }
inline std::string DumpElement(const std::string& v) {
  std::string out = "s:";
  for (unsigned char c : v) out += fmt::format("{:02x}", c);
  return out;
}

inline std::string DumpObject(const engine::storage::NrbfObject& o) {
  std::string out = "class " + o.className + "\n";
  for (const auto& m : o.members) {
    std::string value;
    if (m.value.isNull()) {
      value = "null";
    } else if (auto* i = m.value.get<int32_t>()) {
      value = DumpElement(*i);
    } else if (auto* l = m.value.get<int64_t>()) {
      value = DumpElement(*l);
    } else if (auto* b = m.value.get<bool>()) {
      value = DumpElement(*b);
    } else if (auto* f = m.value.get<float>()) {
      value = DumpElement(*f);
    } else if (auto* s = m.value.get<std::string>()) {
      value = DumpElement(*s);
    } else if (auto* vi = m.value.get<std::vector<int32_t>>()) {
      value = "[" + std::to_string(vi->size()) + "]";
      for (int32_t e : *vi) value += " " + DumpElement(e);
    } else if (auto* vf = m.value.get<std::vector<float>>()) {
      value = "[" + std::to_string(vf->size()) + "]";
      for (float e : *vf) value += " " + DumpElement(e);
    } else {
      value = "?";
    }
    out += m.name + " " + std::string(engine::storage::NrbfKindName(m.value.kind())) + " " + value + "\n";
  }
  return out;
}

inline std::string DumpData(const Data& d) { return DumpObject(DataToNrbfObject(d)); }

}  // namespace save_fixture
