#include "game/battle/archer/skill_tables.hpp"

#include <gtest/gtest.h>

namespace {

using skill_tables::DamageInputs;

TEST(SkillTables, CooldownByElement) {
  const std::pair<ElementType, float> rows[] = {{ElementType::Fire, 30}, {ElementType::Wood, 15},
                                                {ElementType::Earth, 15}, {ElementType::Thunder, 12},
                                                {ElementType::Ice, 12}, {ElementType::Wind, 20}};
  for (auto [e, t] : rows) EXPECT_EQ(skill_tables::Cooltime(e), t) << EnumValue(e);
  EXPECT_FALSE(skill_tables::Cooltime(ElementType::None).has_value());
  EXPECT_FALSE(skill_tables::Cooltime(static_cast<ElementType>(10)).has_value());
}

// One row per grade column; GOD and values without a name take the last.
TEST(SkillTables, StrengthByGrade) {
  struct Row {
    int grade;
    float fire;
    int earthSeconds;
    float earth;
    int ice;
    float wind;
  };
  const Row rows[] = {{0, 1.5f, 2, 0.3f, 5, 0.1f},  {1, 1.8f, 2, 0.3f, 6, 0.1f},  {2, 2.2f, 3, 0.3f, 6, 0.1f},
                      {3, 2.5f, 4, 0.3f, 8, 0.1f},  {4, 3.0f, 4, 0.3f, 8, 0.12f}, {5, 3.5f, 4, 0.3f, 8, 0.15f},
                      {6, 2.5f, 4, 4.0f, 8, 0.1f},  {42, 2.5f, 4, 4.0f, 8, 0.1f}, {-1, 2.5f, 4, 4.0f, 8, 0.1f}};
  for (const Row& r : rows) {
    const auto g = static_cast<BowGrade>(r.grade);
    EXPECT_EQ(skill_tables::FireFactor(g), r.fire) << r.grade;
    EXPECT_EQ(skill_tables::EarthSeconds(g), r.earthSeconds) << r.grade;
    EXPECT_EQ(skill_tables::EarthFactor(g), r.earth) << r.grade;
    EXPECT_EQ(skill_tables::IceTicks(g), r.ice) << r.grade;
    EXPECT_EQ(skill_tables::WindFactor(g), r.wind) << r.grade;
  }
}

// factor x ((Atk + BowDmg) + best arrow) x (1 + skin %), truncated; then the advert buff, truncated.
TEST(SkillTables, Damage) {
  struct Row {
    float factor;
    DamageInputs in;
    int64_t d;
  };
  const Row rows[] = {
      {3.5f, {100, 50, 50, 0, false, 0}, 700},      // a Mythic fire bow: the projectile carries 4 x 700
      {3.5f, {100, 50, 50, 0, true, 20}, 840},      // with the advert buff of 20 %
      {4.0f, {100, 50, 50, 0, false, 0}, 800},      // a GOD bow's earth burst
      {0.3f, {10, 0, 7, 0, false, 0}, 5},           // 0.3 x 17 = 5.1, truncated
      {0.1f, {100, 0, 0, 50, false, 0}, 15},        // skin bonus 50 %
      {0.3f, {10, 0, 7, 0, true, 50}, 7},           // 5 x 1.5 = 7.5, truncated after the buff
      {1.5f, {0, 0, 0, 0, true, 100}, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(skill_tables::Damage(r.factor, r.in), r.d) << r.factor << " " << r.in.Atk;
}

}  // namespace
