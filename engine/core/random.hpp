#pragma once
// The random source: seeded and injectable. Integer ranges exclude the top (and return the bottom
// when both ends are equal); float ranges include both ends.
#include <cstdint>
#include <functional>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  // Replaces the source (tests script the draws); an empty function restores the seeded one.
  // The function gets the range and must return a value inside it.
  static void SetIntSource(std::function<int(int, int)> f);
  static void SetFloatSource(std::function<float(float, float)> f);
  static std::mt19937_64& engine();
};

}  // namespace engine
