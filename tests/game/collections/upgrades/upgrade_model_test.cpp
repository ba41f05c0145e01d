// The upgrade numbers: each slot's formula in 32-bit floats, its labels, the level rows it stands
// on (clamped where the table has a gap), and the table rows refused because they would divide by
// zero.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "tables_fixture.hpp"

using upgrades::Kind;

namespace {

// One purchase effect: Apply gets `v`, then `field` reads back the stat the slot should have
// written. Floats widen to double without loss, so the comparison stays exact.
struct EffectCase {
  Kind kind;
  int slot;
  float v;
  std::function<double(const DataBaseManager&)> field;
  // Fractions are given as float literals: 5.2f widened to double is not the double 5.2, and the
  // plain literal would fail the exact check.
  double expected;
};

}  // namespace

// Whole-number stats drop the fraction, so 35.9 attack becomes 35. Item slot 5 follows 1.7 / (1 +
// v / 100): v = 100 gives 0.85, and v = 70 gives 1.0000001 instead of 1 because of float rounding.
// Item slot 10 is 1 / v, so 2 gives 0.5.
TEST(UpgradeModel, EachSlotWritesItsFormulaInFloats) {
  // The shared manager is written to directly, so the values of the last cases stay in it for
  // tests that run later in the same binary.
  DataBaseManager& db = Tables();
  const EffectCase cases[] = {
      {Kind::Fight, 1, 35.9f, [](const DataBaseManager& d) { return double(d.Atk); }, 35},
      {Kind::Fight, 2, 315.f, [](const DataBaseManager& d) { return double(d.PlayerHp); }, 315},
      {Kind::Fight, 3, 5.2f, [](const DataBaseManager& d) { return d.CriticalPercent; }, 5.2f},
      {Kind::Fight, 4, 55.f, [](const DataBaseManager& d) { return d.CriticalDmg; }, 55},
      {Kind::Fight, 5, 50.f, [](const DataBaseManager& d) { return d.PlayerReloadTime; }, 0.495f},
      {Kind::Ally, 1, 7.5f, [](const DataBaseManager& d) { return double(d.Ally_Atk); }, 7},
      {Kind::Ally, 2, 130.f, [](const DataBaseManager& d) { return double(d.Ally_Hp); }, 130},
      {Kind::Ally, 3, 3.5f, [](const DataBaseManager& d) { return d.Ally_CriticalPercent; }, 3.5f},
      {Kind::Ally, 4, 60.f, [](const DataBaseManager& d) { return d.Ally_CriticalDmg; }, 60},
      {Kind::Item, 1, 30.f, [](const DataBaseManager& d) { return d.ArrowHavingMaxCount; }, 30},
      {Kind::Item, 2, 0.f, [](const DataBaseManager& d) { return d.GhostShot_ReloadTime; }, 0.2f},
      {Kind::Item, 3, 0.f, [](const DataBaseManager& d) { return d.rotationSpeed; }, 0.8f},
      {Kind::Item, 4, 0.f, [](const DataBaseManager& d) { return d.WispArrowScale; }, 0.5f},
      {Kind::Item, 5, 0.f, [](const DataBaseManager& d) { return d.GhostMakeTime; }, 1.7f},
      {Kind::Item, 5, 70.f, [](const DataBaseManager& d) { return d.GhostMakeTime; }, 1.0000001f},
      {Kind::Item, 5, 100.f, [](const DataBaseManager& d) { return d.GhostMakeTime; }, 0.85f},
      {Kind::Item, 6, 21.f, [](const DataBaseManager& d) { return d.AppearPercent_Ghost2; }, 21},
      {Kind::Item, 9, 0.6f, [](const DataBaseManager& d) { return d.AppearPercent_Ghost5; }, 0.6f},
      {Kind::Item, 10, 2.f, [](const DataBaseManager& d) { return d.AutoMergeTime; }, 0.5f},
      {Kind::Item, 11, 3.f, [](const DataBaseManager& d) { return d.AutoShotTime; }, 3},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " slot " << c.slot << " v " << c.v);
    EXPECT_TRUE(upgrades::Apply(db, c.kind, c.slot, c.v));
    EXPECT_EQ(c.field(db), c.expected);  // exact: the float arithmetic of the formulas
  }
  // Slots beyond the effect tables write nothing.
  EXPECT_FALSE(upgrades::Apply(db, Kind::Fight, 6, 99));
  EXPECT_FALSE(upgrades::Apply(db, Kind::Ally, 7, 99));
  EXPECT_FALSE(upgrades::Apply(db, Kind::Item, 12, 99));
}

// With a next value the label shows both sides of the arrow sign; without one, at the top level,
// only the current value. "T" and "S" are passed in as the unit texts, so they show up in the
// expected labels as they are.
TEST(UpgradeModel, LabelsInTheirUpgradableAndTopForms) {
  struct Case {
    Kind kind;
    int slot;
    float v;
    // Empty stands for the top level, where there is nothing further to buy.
    std::optional<float> w;
    const char* label;
  };
  // Precision depends on the slot: archer slot 1 prints 12 as "12", slot 3 prints 5 as "5.0%", and
  // item slot 10 prints 5 as "5.0S" but keeps both decimals of 4.75.
  const Case cases[] = {
      {Kind::Fight, 1, 12, 15.f, "12 \u25B6 15"},        {Kind::Fight, 1, 12, {}, "12"},
      {Kind::Fight, 3, 1.5f, 2.f, "1.5% \u25B6 2.0%"},    {Kind::Fight, 3, 5, {}, "5.0%"},
      {Kind::Fight, 4, 50, 55.f, "50% \u25B6 55%"},      {Kind::Fight, 5, 0, 5.f, "0% \u25B6 5%"},
      {Kind::Ally, 2, 120, 126.5f, "120 \u25B6 126.5"},  {Kind::Ally, 5, 1, 2.f, ""},
      {Kind::Item, 1, 30, 35.f, "30T \u25B6 35T"},        {Kind::Item, 1, 30, {}, "30T"},
      {Kind::Item, 6, 20, 21.f, "20.0% \u25B6 21.0%"},   {Kind::Item, 10, 0.5f, 0.6f, "0.5S \u25B6 0.6S"},
      {Kind::Item, 10, 5, 4.75f, "5.0S \u25B6 4.75S"},   {Kind::Item, 11, 3, {}, "3.0S"},
      {Kind::Item, 12, 1, 2.f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " slot " << c.slot);
    auto label = upgrades::Label(c.kind, c.slot, c.v, c.w, "T", "S");
    // A slot without a stat has no label at all; value_or turns that into the empty text the table
    // expects.
    EXPECT_EQ(label.value_or(""), c.label);
  }
}

// Shortest prints whole numbers without a decimal point, while OneDecimal keeps one place even for
// them: 10 becomes "10", but 20 becomes "20.0".
TEST(UpgradeModel, ShortestFloatTextAsTheGameShowsIt) {
  EXPECT_EQ(upgrades::Shortest(10), "10");
  EXPECT_EQ(upgrades::Shortest(300), "300");
  EXPECT_EQ(upgrades::Shortest(0.495f), "0.495");
  EXPECT_EQ(upgrades::Shortest(1.0000001f), "1");  // eight digits: the seven-digit text
  EXPECT_EQ(upgrades::Shortest(33336), "33336");
  EXPECT_EQ(upgrades::Shortest(-2.5f), "-2.5");
  EXPECT_EQ(upgrades::OneDecimal(0.5f), "0.5");
  EXPECT_EQ(upgrades::OneDecimal(20), "20.0");
}

// FindRows gives the row of a level and the one after it. Price 0 marks the top, and a level above
// the table falls back to the highest row there is, so a saved level that is too high still yields
// a usable value.
TEST(UpgradeModel, LevelRowsAreTheLastMatchAndClampToTheHighestBelow) {
  DataBaseManager& db = Tables();
  // Capacity: level 0 is 15 at a price, level 15 is the top (30, price 0).
  upgrades::SlotRows start = upgrades::FindRows(db, Kind::Item, 1, 0);
  ASSERT_TRUE(start.current && start.next);
  EXPECT_EQ(start.current->value, 15);
  EXPECT_EQ(start.next->value, 16);
  // Upgradable here because level 0 has a price and a next row; level 15 is not, as its price is
  // 0.
  EXPECT_TRUE(start.upgradable());
  upgrades::SlotRows top = upgrades::FindRows(db, Kind::Item, 1, 15);
  ASSERT_TRUE(top.current);
  EXPECT_EQ(top.current->price, 0);
  EXPECT_FALSE(top.upgradable());

  // Capturing starts only now, so the line looked for below comes from the lookup of level 40.
  engine::LogCapture log;
  upgrades::SlotRows beyond = upgrades::FindRows(db, Kind::Item, 1, 40);  // a saved level past the table
  ASSERT_TRUE(beyond.current);
  EXPECT_TRUE(beyond.clamped);
  // Level 40 falls back to level 15, the top row, and so brings its value of 30 and cannot be
  // upgraded.
  EXPECT_EQ(beyond.current->level, 15);
  EXPECT_EQ(beyond.current->value, 30);
  EXPECT_FALSE(beyond.upgradable());
  EXPECT_TRUE(log.Contains("no row for level 40"));
  // Clamping needs at least one row of the slot; with none, `current` stays empty and a caller has
  // to check it before use.
  EXPECT_FALSE(upgrades::FindRows(db, Kind::Item, 99, 0).current);  // no rows at all
}

// The constructor takes slot, level, value and price. Of the seven rows four are refused: slot 10
// with 0 and with NAN, and slot 5 with -100 and -150. Value 0 is refused only where the slot's
// formula divides by it.
TEST(UpgradeModel, RowsThatWouldDivideByZeroAreRefusedAtLoad) {
  RecordList<ItemContent> rows;
  rows.push_back(std::make_unique<ItemContent>(10, 0, 5.f, 10));
  rows.push_back(std::make_unique<ItemContent>(10, 1, 0.f, 15));      // 1 / 0
  rows.push_back(std::make_unique<ItemContent>(5, 0, 0.f, 5));        // a normal start
  // 1 + -100 / 100 is 0, so the wait would be 1.7 / 0.
  rows.push_back(std::make_unique<ItemContent>(5, 1, -100.f, 10));    // 1 / 0 after the factor
  // 1 + -150 / 100 is -0.5, which would give a wait of -3.4.
  rows.push_back(std::make_unique<ItemContent>(5, 2, -150.f, 10));    // a negative wait
  rows.push_back(std::make_unique<ItemContent>(1, 0, 0.f, 0));        // value 0, price 0 elsewhere: fine
  // NAN fails every ordered comparison, so a plain check for values at or below zero would not
  // catch it.
  rows.push_back(std::make_unique<ItemContent>(10, 2, NAN, 0));       // unreadable
  engine::LogCapture log;
  // The list is changed in place and the number of removed rows returned; the three that stay keep
  // their order.
  EXPECT_EQ(upgrades::RefuseUnusableItemRows(rows), 4);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->ItemValue, 5);
  EXPECT_EQ(rows[1]->ItemNumber, 5);
  EXPECT_EQ(rows[2]->ItemNumber, 1);
  EXPECT_EQ(log.Count("Xls_ItemContent: the row of item"), 4u);
}

// LoadLevels turns saved levels straight into stats: it looks up each slot's row and applies its
// value, which is why no panel has to be opened first.
TEST(UpgradeModel, SavedLevelsReachTheBlackboardWithoutAnyPanel) {
  DataBaseManager& db = Tables();
  std::vector<int32_t> fight = upgrades::Levels(db, Kind::Fight);
  // The list counts from 0 and slots from 1, so entry 0 is slot 1 and entry 4 is slot 5.
  fight[0] = 3;   // attack
  fight[4] = 10;  // reload, level 10: v = 50
  upgrades::LoadLevels(db, Kind::Fight, fight);
  // Attack is a whole number, so the row's value goes through Whole before the comparison.
  EXPECT_EQ(db.Atk, upgrades::Whole(upgrades::FindRows(db, Kind::Fight, 1, 3).current->value));
  EXPECT_EQ(db.PlayerReloadTime, 0.495f);
  // A short saved list keeps the catalogue's levels for the rest, with a log line.
  engine::LogCapture log;
  // One entry for twenty slots: slot 1 takes level 15, whose row holds 30.
  upgrades::LoadLevels(db, Kind::Item, {15});
  EXPECT_EQ(db.ArrowHavingMaxCount, 30);
  EXPECT_TRUE(log.Contains("saved item upgrade levels hold 1 of 20"));
  // Low levels are loaded again at the end, since the manager is shared and would otherwise keep
  // this test's attack, reload time and capacity.
  upgrades::LoadLevels(db, Kind::Fight, std::vector<int32_t>(12, 1));
  upgrades::LoadLevels(db, Kind::Item, std::vector<int32_t>{0});
}
