/*
 * Decides who wins between two elements and turns that verdict into damage. Check settles the None
 * and Wind exceptions first, because the cycle test after them makes every pair with an off-cycle
 * value neutral.
 */
#include "game/battle/enemies/element_rule.hpp"

#include "engine/core/math.hpp"

namespace element_rule {

namespace {
constexpr int kCycle = 6;  // Fire .. Wind
bool OnCycle(int e) { return e >= 0 && e < kCycle; }
}  // namespace

int Check(ElementType attacker, ElementType defender, NoneMeetsWind variant) {
  const int a = EnumValue(attacker), d = EnumValue(defender);
  if (variant == NoneMeetsWind::NoneWeakAgainstWind && attacker == ElementType::None && defender == ElementType::Wind)
    return -1;
  if (variant == NoneMeetsWind::WindStrongAgainstNone && attacker == ElementType::Wind && defender == ElementType::None)
    return 1;
  if (!OnCycle(a) || !OnCycle(d)) return 0;
  // The modulo closes the ring: Wind at 5 gives (5 + 1) % 6 = 0, so it beats Fire.
  if (d == (a + 1) % kCycle) return 1;
  if (a == (d + 1) % kCycle) return -1;
  return 0;
}

int64_t Apply(int64_t d, int check, float inferior) {
  // Doubling in double and clamping avoids integer overflow on huge damage.
  if (check > 0) return engine::mathf::ClampToInt64(static_cast<double>(d) * 2);
  if (check < 0) return engine::mathf::ClampToInt64(static_cast<float>(d) * inferior);
  return d;
}

}  // namespace element_rule
