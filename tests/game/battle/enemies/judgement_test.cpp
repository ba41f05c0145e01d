// What an arrow deals where it hits: head or body, the element pair, a critical or not, and the
// special powers, with the rolls scripted in the order the judges make them.
#include "enemy_fixture.hpp"

namespace {

using namespace enemy_test;

// Deals one arrow hit per table row and compares everything it leaves behind: Hp, text, killshot
// count, streak, enemy state and the arrow itself. Each row becomes a test of its own with a fresh
// battle. The random rolls are scripted from the row, and the test fails if the judge makes fewer
// or more of them, so the rows also fix which rolls are made and in what order.
constexpr int64_t kDamage = 100;  // critical: +50 %
constexpr int64_t kToughHp = 100000;

struct Case {
  const char* name;
  bool head;
  ElementType arrow, enemy;
  SpecialPower power;
  // Only the rolls that apply are listed: the first only for an Explosion arrow, the second only
  // on the body, the last only for Knockback and Ice. The same {false, true} thus means a missed
  // explosion with a critical in one row and a plain hit that knocks back in another.
  std::vector<bool> rolls;  // explosion chance, critical (body), knockback/ice chance
  int64_t dealt;
  std::string text;
  // Also the expected streak, since each row starts with a new bow.
  int killshots = 0;                            // DataBaseManager::KillShotCount added
  CharacterState state = CharacterState::Move;  // the archer stands on the ray, out of reach
  bool frozen = false;
};

const ElementType Fire = ElementType::Fire, Wood = ElementType::Wood, Earth = ElementType::Earth,
                  Wind = ElementType::Wind, None = ElementType::None;
const SpecialPower Plain = SpecialPower::Default, Blast = SpecialPower::Explosion, Push = SpecialPower::Knockback,
                   Frost = SpecialPower::Ice;

// The factors multiply: strong 2, weak 0.4, head 3, critical 1.5, and an explosion first cuts the
// damage to 20 %. A strong explosion on the head is 100 x 0.2 x 2 x 3 = 120, and so is a None
// arrow on a Wind head, 100 x 0.4 x 3.
const Case kCases[] = {
    {"body neutral", false, Fire, Earth, Plain, {false}, 100, "100"},
    {"body neutral critical", false, Fire, Earth, Plain, {true}, 150, "CRITICAL\n150"},
    {"body strong", false, Fire, Wood, Plain, {false}, 200, "200"},
    {"body strong critical", false, Fire, Wood, Plain, {true}, 300, "CRITICAL\n300"},
    {"body weak", false, Fire, Wind, Plain, {false}, 40, "40"},
    {"body None arrow on Wind", false, None, Wind, Plain, {false}, 40, "40"},
    {"body Wind arrow on None", false, Wind, None, Plain, {false}, 100, "100"},
    {"head neutral", true, Fire, Earth, Plain, {}, 300, "KILLSHOT +1\n300", 1},
    {"head strong", true, Fire, Wood, Plain, {}, 600, "KILLSHOT +1\n600", 1},
    {"head None arrow on Wind", true, None, Wind, Plain, {}, 120, "KILLSHOT +1\n120", 1},
    {"body knockback", false, Fire, Earth, Push, {false, true}, 100, "100", 0, CharacterState::KnockBack},
    {"body knockback missed", false, Fire, Earth, Push, {false, false}, 100, "100"},
    {"body ice", false, Fire, Earth, Frost, {false, true}, 100, "100", 0, CharacterState::Stop, true},
    {"head ice", true, Fire, Earth, Frost, {true}, 300, "KILLSHOT +1\n300", 1, CharacterState::Stop, true},
    {"body explosion missed, critical", false, Fire, Earth, Blast, {false, true}, 150, "CRITICAL\n150"},
    {"body explosion", false, Fire, Earth, Blast, {true, false}, 20, "20"},
    {"body explosion critical", false, Fire, Earth, Blast, {true, true}, 30, "CRITICAL\n30"},
    {"head explosion", true, Fire, Earth, Blast, {true}, 60, "KILLSHOT +1\n60", 1},
    {"head explosion strong", true, Fire, Wood, Blast, {true}, 120, "KILLSHOT +1\n120", 1},
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes, so it
// has to stay in the same namespace as Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Judgement : public ::testing::TestWithParam<Case> {};

TEST_P(Judgement, DealsWhatTheTableSays) {
  const Case& c = GetParam();
  Battle b;
  FSM_Enemy* e = b.Spawn(kSlime, 0, c.enemy);
  ASSERT_NE(e, nullptr);
  EnemyCharacter* unit = Battle::Unit(e);
  unit->Stat.Hp_max = unit->Stat.Hp_cur = kToughHp;
  const Vec2 at = c.head ? Battle::HeadPoint(e) : Battle::BodyPoint(e);
  ArrowStat* a = b.Arrow(at, 1, kDamage, c.arrow);
  a->specialPower = c.power;
  // For an explosion the degree is a percentage of the damage; the other powers get 1.5.
  a->SpecialDegree = c.power == Blast ? 20 : 1.5f;
  a->ActivePercent = 30;
  const int killshots = b.db->KillShotCount;
  // Created after the spawn, so that a roll made while spawning cannot use up an entry meant for
  // the hit.
  Rolls rolls(c.rolls);
  if (c.head) {
    Battle::Head(e)->OnTriggerEnter2D(Battle::Col(a));
  } else {
    Battle::Body(e)->OnTriggerEnter2D(Battle::Col(a));
  }
  EXPECT_EQ(rolls.left(), 0u) << "rolls not made";
  EXPECT_EQ(rolls.extra(), 0) << "rolls beyond the script";
  EXPECT_EQ(kToughHp - unit->Stat.Hp_cur, c.dealt);
  const auto texts = Battle::Texts(unit);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), c.text);
  EXPECT_EQ(b.db->KillShotCount - killshots, c.killshots);
  EXPECT_EQ(b.bow->KillshotCountFactor, c.killshots) << "the streak grows on a head hit with no earlier contact";
  EXPECT_EQ(e->state, c.state);
  EXPECT_EQ(e->IceState, c.frozen);
  EXPECT_EQ(a->count, -1) << "the budget is spent";
  EXPECT_EQ(a->transform()->parent(), (c.head ? e->MyHeadCol : e->MyBodyCol)->transform()) << "the arrow sticks";
}

INSTANTIATE_TEST_SUITE_P(Table, Judgement, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in these names, and they must differ,
  // so two rows may not differ in punctuation alone.
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
