/*
 * Looks up the element skills' numbers by bow grade and works out skill damage. Each strength
 * getter turns the grade into a table column through one shared helper, and Damage takes the
 * factor as a plain number. No state is kept between calls.
 */
#include "game/battle/archer/skill_tables.hpp"

#include "engine/core/math.hpp"

namespace skill_tables {
namespace {

// Columns: Normal, Rare, Unique, Epic, Legend, Mythic, then GOD and every other value.
constexpr float kFire[7] = {1.5f, 1.8f, 2.2f, 2.5f, 3.0f, 3.5f, 2.5f};
constexpr int kEarthSeconds[7] = {2, 2, 3, 4, 4, 4, 4};
constexpr float kEarth[7] = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 4.0f};
constexpr int kIce[7] = {5, 6, 6, 8, 8, 8, 8};
constexpr float kWind[7] = {0.1f, 0.1f, 0.1f, 0.1f, 0.12f, 0.15f, 0.1f};

// The grade's value is itself the index, so the tables hold only while Normal to Mythic count 0 to
// 5 in column order.
int Column(BowGrade g) {
  const int v = EnumValue(g);
  return v >= 0 && v <= EnumValue(BowGrade::Mythic) ? v : 6;
}

}  // namespace

std::optional<float> Cooltime(ElementType e) {
  switch (e) {
    case ElementType::Fire: return 30.0f;
    case ElementType::Wood: return 15.0f;
    case ElementType::Earth: return 15.0f;
    case ElementType::Thunder: return 12.0f;
    case ElementType::Ice: return 12.0f;
    case ElementType::Wind: return 20.0f;
    default: return std::nullopt;
  }
}

float FireFactor(BowGrade g) { return kFire[Column(g)]; }
int EarthSeconds(BowGrade g) { return kEarthSeconds[Column(g)]; }
float EarthFactor(BowGrade g) { return kEarth[Column(g)]; }
int IceTicks(BowGrade g) { return kIce[Column(g)]; }
float WindFactor(BowGrade g) { return kWind[Column(g)]; }

int64_t Damage(float factor, const DamageInputs& in) {
  const float base = static_cast<float>(in.Atk + in.BowDmg) + in.bestArrowAtk;
  const float boost = static_cast<float>(in.skinWraithPower) * 0.01f + 1;
  // With factor 1.5, Atk 100, BowDmg 50, arrow 10 and 50 percent wraith power, base is 160, boost
  // 1.5 and d 360; an advert buff of 50 percent then makes it 540.
  int64_t d = engine::mathf::ClampToInt64(factor * (base * boost));
  if (in.advertBuff)
    d = engine::mathf::ClampToInt64(static_cast<float>(d) * (static_cast<float>(in.advertPercent) * 0.01f + 1));
  return d;
}

}  // namespace skill_tables
