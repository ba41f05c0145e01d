/*
 * Draws random numbers from one process-wide generator, unless an injected function stands in for
 * integer or float ranges.
 */
#include "engine/core/random.hpp"

namespace engine {
namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 g(12345);
  return g;
}
std::function<int(int, int)> g_int;
std::function<float(float, float)> g_float;
}  // namespace

std::mt19937_64& Random::engine() { return Gen(); }
void Random::InitState(uint64_t seed) { Gen().seed(seed); }
void Random::SetIntSource(std::function<int(int, int)> f) { g_int = std::move(f); }
void Random::SetFloatSource(std::function<float(float, float)> f) { g_float = std::move(f); }

int Random::Range(int lo, int hi) {
  // Returns before any draw, so an empty range neither advances the generator nor calls an
  // injected source.
  if (hi <= lo) return lo;
  if (g_int) return g_int(lo, hi);
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(Gen());
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  if (g_float) return g_float(lo, hi);
  // Inclusive of both ends: draw over 2^24 + 1 evenly spaced steps.
  constexpr uint32_t kSteps = 1u << 24;
  // Float holds 2^24 exactly, so t can reach 1; for Range(2, 4), a draw of 2^23 gives t = 0.5 and
  // returns 3.
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  float t = static_cast<float>(d(Gen())) / static_cast<float>(kSteps);
  return lo + (hi - lo) * t;
}

float Random::value() { return Range(0.f, 1.f); }

}  // namespace engine
