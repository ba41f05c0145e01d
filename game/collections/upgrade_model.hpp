#pragma once
// The stat upgrades as numbers, apart from any panel: which level row a slot stands on, what the
// row writes into the blackboard, and how its value label reads. The three upgrade managers load
// the saved levels through here when "Main" loads, whether or not their panels are open, and the
// slots only draw what this computes.
//
// Level rows: the current row of a slot is the last row with its number and level; a level the
// table lacks (a saved level past the table, or a gap) falls back to the highest row of the slot
// below that level (or the lowest row when there is none below), with a log line. The next row is
// the last row with level + 1; a priced row without one counts as the top level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/data_base_manager.hpp"

namespace upgrades {

enum class Kind { Fight, Ally, Item };

// A level row reduced to what every kind shares.
struct LevelRow {
  int32_t slot = 0;
  int32_t level = 0;
  float value = 0;
  int64_t price = 0;  // the price of the next level; 0 at the top
};

// The current and next rows of a slot at a level. `current` is empty only when the table has no
// row at all for the slot.
struct SlotRows {
  std::optional<LevelRow> current;
  std::optional<LevelRow> next;
  bool clamped = false;  // the level had no row of its own
  // True when the slot can go up a level: a priced current row with a next row.
  bool upgradable() const { return current && current->price != 0 && next.has_value(); }
};

SlotRows FindRows(const DataBaseManager& db, Kind kind, int32_t slot, int32_t level);

// The float's shortest text that reads back as the same float, at most seven significant digits.
std::string Shortest(float v);
// The value with exactly one decimal.
std::string OneDecimal(float v);
// A float stat truncated toward zero into a whole number (saturating).
int64_t Whole(float v);

// The three derived item values (32-bit float arithmetic throughout).
float ReloadFrom(float v, float base);  // (v x 0.01 + 1) x base
float GhostMakeTimeFrom(float v);       // 1 / ((v x 0.01 + 1) x 0.58823526)

// Writes the value of slot `slot` at row value `v` into the blackboard; false for the slots that
// write nothing. The capacity slot does not redraw the board here (the caller does).
bool Apply(DataBaseManager& db, Kind kind, int32_t slot, float v);

// The value label: `w` empty gives the top form. `unit` is the capacity's unit (text 10192) and
// `seconds` the seconds unit; unused by other slots. Empty for the slots without a label.
std::optional<std::string> Label(Kind kind, int32_t slot, float v, std::optional<float> w, const std::string& unit,
                                 const std::string& seconds);

// Saved levels into the catalogue records (element i to record i; a missing element keeps the
// catalogue's level, with a log line), then every slot's value into the blackboard.
void LoadLevels(DataBaseManager& db, Kind kind, const std::vector<int32_t>& saved);
void ApplyAll(DataBaseManager& db, Kind kind);
// The catalogue's levels, in catalogue order.
std::vector<int32_t> Levels(const DataBaseManager& db, Kind kind);
int32_t LevelOf(const DataBaseManager& db, Kind kind, size_t i);
void SetLevelOf(DataBaseManager& db, Kind kind, size_t i, int32_t level);
int32_t SlotNumberOf(const DataBaseManager& db, Kind kind, size_t i);
int32_t NameIndexOf(const DataBaseManager& db, Kind kind, size_t i);
purchasing_type PriceTypeOf(const DataBaseManager& db, Kind kind, size_t i);
size_t CatalogueSize(const DataBaseManager& db, Kind kind);

// Table check made when the tables load: item rows whose value would divide by zero (auto merge
// at v = 0) or give no positive ghost time (ghost time at v <= -100) are taken out of the level
// table, each with a log line. Returns how many were refused.
int RefuseUnusableItemRows(RecordList<ItemContent>& rows);

}  // namespace upgrades
