// The level rows of the game's upgrade tables, every row of every slot: a level that costs
// something must give something. Buying it moves the stat the slot writes, in the slot's good
// direction, and the value the panel prints for the slot changes at the precision it prints.
#include <gtest/gtest.h>

#include <string>

#include "game/collections/upgrade_model.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "tables_fixture.hpp"

using upgrades::Kind;

namespace {

// The blackboard field a slot writes, as a number.
double Field(const DataBaseManager& d, Kind kind, int slot) {
  switch (kind) {
    case Kind::Fight:
      switch (slot) {
        case 1: return double(d.Atk);
        case 2: return double(d.PlayerHp);
        case 3: return d.CriticalPercent;
        case 4: return d.CriticalDmg;
        case 5: return d.PlayerReloadTime;
      }
      break;
    case Kind::Ally:
      switch (slot) {
        case 1: return double(d.Ally_Atk);
        case 2: return double(d.Ally_Hp);
        case 3: return d.Ally_CriticalPercent;
        case 4: return d.Ally_CriticalDmg;
      }
      break;
    case Kind::Item:
      switch (slot) {
        case 1: return d.ArrowHavingMaxCount;
        case 2: return d.GhostShot_ReloadTime;
        case 3: return d.rotationSpeed;
        case 4: return d.WispArrowScale;
        case 5: return d.GhostMakeTime;
        case 6: return d.AppearPercent_Ghost2;
        case 7: return d.AppearPercent_Ghost3;
        case 8: return d.AppearPercent_Ghost4;
        case 9: return d.AppearPercent_Ghost5;
        case 10: return d.AutoMergeTime;
        case 11: return d.AutoShotTime;
      }
      break;
  }
  ADD_FAILURE() << "no field for kind " << int(kind) << " slot " << slot;
  return 0;
}

// +1 when a level must raise the field, -1 when it must lower it (a time between ghosts or
// between automatic shots is better shorter).
int Better(Kind kind, int slot) { return kind == Kind::Item && (slot == 5 || slot == 11) ? -1 : 1; }

const char* Name(Kind kind) { return kind == Kind::Fight ? "archer" : kind == Kind::Ally ? "ally" : "item"; }

}  // namespace

TEST(UpgradeLevelRows, EveryPricedLevelRaisesItsStatByWhatThePanelShows) {
  DataBaseManager& db = Tables();
  DataBaseManager scratch;  // the writes go here, away from the shared tables
  struct Panel {
    Kind kind;
    int slots;
  };
  for (const Panel p : {Panel{Kind::Fight, 12}, Panel{Kind::Ally, 12}, Panel{Kind::Item, 20}}) {
    for (int slot = 1; slot <= p.slots; ++slot) {
      // The catalogue's starting level of the slot, then every level up to the top.
      int32_t level = -1;
      for (size_t i = 0; i < upgrades::CatalogueSize(db, p.kind); ++i)
        if (upgrades::SlotNumberOf(db, p.kind, i) == slot) level = upgrades::LevelOf(db, p.kind, i);
      ASSERT_GE(level, 0) << Name(p.kind) << " slot " << slot << " is in the catalogue";
      const bool hasStat = upgrades::Label(p.kind, slot, 0, std::nullopt, "T", "S").has_value();
      for (;; ++level) {
        const upgrades::SlotRows rows = upgrades::FindRows(db, p.kind, slot, level);
        ASSERT_TRUE(rows.current) << Name(p.kind) << " slot " << slot;
        ASSERT_FALSE(rows.clamped) << Name(p.kind) << " slot " << slot << " has a row for level " << level;
        if (rows.current->price == 0) break;  // the top
        SCOPED_TRACE(testing::Message() << Name(p.kind) << " slot " << slot << " level " << level << " -> "
                                        << level + 1);
        ASSERT_TRUE(rows.next) << "a priced level has a next row";
        ASSERT_TRUE(hasStat) << "a slot that writes nothing sells no level";
        const float v = rows.current->value, w = rows.next->value;
        // The current value as the panel prints it, before and after the purchase.
        const std::string shownBefore = *upgrades::Label(p.kind, slot, v, std::nullopt, "T", "S");
        const std::string shownAfter = *upgrades::Label(p.kind, slot, w, std::nullopt, "T", "S");
        EXPECT_NE(shownBefore, shownAfter) << "v " << v << " w " << w;
        ASSERT_TRUE(upgrades::Apply(scratch, p.kind, slot, v));
        const double before = Field(scratch, p.kind, slot);
        ASSERT_TRUE(upgrades::Apply(scratch, p.kind, slot, w));
        const double after = Field(scratch, p.kind, slot);
        EXPECT_GT(Better(p.kind, slot) * (after - before), 0) << "the stat goes from " << before << " to " << after;
      }
    }
  }
}
