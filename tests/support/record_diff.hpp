#pragma once
// Two save records compared member by member, for the runs that must repeat: every member that
// differs, named with both values ("MyLastStage: 4 vs 5"). The time stamps (the first launch's
// date and the last pause or quit) follow the wall clock and are left out.
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "game/foundation/data.hpp"

namespace game_test {

// The members that hold wall-clock dates.
inline bool IsTimeStampMember(std::string_view name) { return name == "FirstDate" || name == "EndDate"; }

namespace record_diff_detail {
template <typename T>
std::string Show(const T& v) {
  std::ostringstream out;
  if constexpr (std::is_same_v<T, std::string>) {
    out << '"' << v << '"';
  } else if constexpr (std::is_arithmetic_v<T>) {
    out << +v;
  } else {
    out << '[';
    for (size_t i = 0; i < v.size(); ++i) out << (i ? "," : "") << +v[i];
    out << ']';
  }
  return out.str();
}
}  // namespace record_diff_detail

// The members (but the time stamps) in which `a` and `b` differ; empty when they are equal.
inline std::vector<std::string> RecordDifferences(const Data& a, const Data& b) {
  std::vector<std::string> out;
  for (const auto& field : DataMemberTable()) {
    if (IsTimeStampMember(field.name())) continue;
    std::visit(
        [&](auto member) {
          if (a.*member == b.*member) return;
          out.push_back(std::string(field.name()) + ": " + record_diff_detail::Show(a.*member) + " vs " +
                        record_diff_detail::Show(b.*member));
        },
        field.pointer());
  }
  return out;
}

}  // namespace game_test
