#pragma once
// The wall clock (dates of the save record, offline time); tests replace it.
#include <chrono>
#include <functional>

namespace engine {

class WallClock {
 public:
  using time_point = std::chrono::system_clock::time_point;
  static time_point Now();
  static void SetOverride(std::function<time_point()> f);  // empty restores the system clock
};

}  // namespace engine
