// The element rule in its three copies: a projectile against an enemy, an enemy against an ally,
// an ally against an enemy.
#include "game/battle/enemies/element_rule.hpp"

#include <gtest/gtest.h>

namespace {

using element_rule::BlowCheck;
using element_rule::JudgeCheck;

constexpr int kN = 7;  // Fire .. None
// kCycle[a][d]: the attacker's element a against the defender's d on the bare cycle.
constexpr int kCycle[kN][kN] = {
    //  Fi  Wo  Ea  Th  Ic  Wi  No
    {0, 1, 0, 0, 0, -1, 0},  // Fire
    {-1, 0, 1, 0, 0, 0, 0},  // Wood
    {0, -1, 0, 1, 0, 0, 0},  // Earth
    {0, 0, -1, 0, 1, 0, 0},  // Thunder
    {0, 0, 0, -1, 0, 1, 0},  // Ice
    {1, 0, 0, 0, -1, 0, 0},  // Wind
    {0, 0, 0, 0, 0, 0, 0},   // None
};

ElementType E(int i) { return static_cast<ElementType>(i); }

TEST(ElementRule, TheJudgesCopyMakesANoneProjectileWeakAgainstWindAndNothingElse) {
  for (int a = 0; a < kN; ++a)
    for (int d = 0; d < kN; ++d) {
      const int want = (E(a) == ElementType::None && E(d) == ElementType::Wind) ? -1 : kCycle[a][d];
      EXPECT_EQ(JudgeCheck(E(a), E(d)), want) << "projectile " << a << " enemy " << d;
    }
}

TEST(ElementRule, TheBlowsCopyMakesAWindEnemyStrongAgainstANoneAllyAndNothingElse) {
  for (int a = 0; a < kN; ++a)
    for (int d = 0; d < kN; ++d) {
      const int want = (E(a) == ElementType::Wind && E(d) == ElementType::None) ? 1 : kCycle[a][d];
      EXPECT_EQ(BlowCheck(E(a), E(d)), want) << "enemy " << a << " ally " << d;
    }
}

TEST(ElementRule, TheAlliesCopyIsTheBareCycle) {
  for (int a = 0; a < kN; ++a)
    for (int d = 0; d < kN; ++d)
      EXPECT_EQ(element_rule::AllyCheck(E(a), E(d)), kCycle[a][d]) << "ally " << a << " enemy " << d;
  // Values with no element name, on either side, are neutral.
  for (int e = -1; e < kN; ++e) {
    EXPECT_EQ(element_rule::AllyCheck(E(e), static_cast<ElementType>(7)), 0) << e;
    EXPECT_EQ(element_rule::AllyCheck(static_cast<ElementType>(8), E(e)), 0) << e;
  }
}

TEST(ElementRule, ElementsWithoutANameAreNeutral) {
  const ElementType item = static_cast<ElementType>(10);
  for (int e = 0; e < kN; ++e) {
    EXPECT_EQ(JudgeCheck(item, E(e)), 0);
    EXPECT_EQ(JudgeCheck(E(e), item), 0);
    EXPECT_EQ(BlowCheck(item, E(e)), 0);
  }
  EXPECT_EQ(JudgeCheck(static_cast<ElementType>(7), static_cast<ElementType>(8)), 0);
}

TEST(ElementRule, FactorsDoubleOrShrinkAndTruncate) {
  EXPECT_EQ(element_rule::Apply(101, 1, 0.4f), 202);
  EXPECT_EQ(element_rule::Apply(101, -1, 0.4f), 40);  // 40.4
  EXPECT_EQ(element_rule::Apply(101, -1, 0.3f), 30);
  EXPECT_EQ(element_rule::Apply(101, 0, 0.4f), 101);
  EXPECT_EQ(element_rule::Apply(INT64_MAX, 1, 0.4f), INT64_MAX) << "saturates, never wraps";
}

}  // namespace
