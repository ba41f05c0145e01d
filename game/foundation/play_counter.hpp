#pragma once
// The saved play counters (deaths, defeats, kills, killshots, clears, merges, crafts, boxes opened,
// adverts watched ...) count up one event at a time and are stored as 32-bit ints. A counter that
// has reached the largest value stays there, as the play clock does, instead of turning negative in
// the save file.
#include <cstdint>
#include <limits>

// Adds `by` (which may be negative, for a refund) to the counter, stopping at the ends of int32.
inline void CountUp(int32_t& counter, int32_t by = 1) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  const int64_t sum = int64_t{counter} + by;
  counter = static_cast<int32_t>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}
