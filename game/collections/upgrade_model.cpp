/*
 * Turns the level of an upgrade slot into the value the battle uses and the text its card shows.
 * The three kinds keep their rows in different record types, so they are first brought to one
 * LevelRow shape, and FindRows picks the current and next row from that. Apply writes a row's
 * value into the database field of its slot, converting it where the slot holds a time or a scale;
 * Label formats the same table values for display. LoadLevels and ApplyAll run this over a whole
 * catalogue, and RefuseUnusableItemRows removes item rows whose value would break a conversion.
 */
#include "game/collections/upgrade_model.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"

namespace upgrades {

namespace {

constexpr float kPercent = 0.01f;
constexpr float kPlayerReloadBase = 0.33f;
constexpr float kGhostShotBase = 0.2f, kRotationBase = 0.8f, kWispScaleBase = 0.5f;
constexpr float kGhostMakeFactor = 0.58823526f;
constexpr const char* kArrowRight = " \u25B6 ";

// These overloads hide the differing field names of the record types. A new kind needs one here, a
// case in SlotTable and a case in each catalogue switch below.
LevelRow RowOf(const FightStatContent& r) { return {r.SlotNumber, r.SlotLevel, r.value, r.UpgradePrice}; }
LevelRow RowOf(const AllyContent& r) { return {r.SlotNumber, r.SlotLevel, r.value, r.UpgradePrice}; }
LevelRow RowOf(const ItemContent& r) { return {r.ItemNumber, r.ItemLevel, r.ItemValue, r.UpgradePrice}; }

template <typename C>
std::vector<LevelRow> RowsOf(const RecordList<C>& list, int32_t slot) {
  // Table order is kept, since LastAt relies on it when a level appears twice.
  std::vector<LevelRow> out;
  for (const auto& r : list)
    if (r && RowOf(*r).slot == slot) out.push_back(RowOf(*r));
  return out;
}

std::vector<LevelRow> SlotTable(const DataBaseManager& db, Kind kind, int32_t slot) {
  switch (kind) {
    case Kind::Fight: return RowsOf(db.FightStatContentList, slot);
    case Kind::Ally: return RowsOf(db.AllyContentList, slot);
    case Kind::Item: return RowsOf(db.ItemContentList, slot);
  }
  // Reached only by a Kind value outside the enumerators; the empty table makes FindRows return no
  // rows.
  return {};
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Fight: return "archer";
    case Kind::Ally: return "ally";
    case Kind::Item: return "item";
  }
  return "?";
}

// Keeps searching after a match, so the last of several rows for one level counts.
std::optional<LevelRow> LastAt(const std::vector<LevelRow>& rows, int32_t level) {
  std::optional<LevelRow> found;
  for (const LevelRow& r : rows)
    if (r.level == level) found = r;
  return found;
}

// "v ▶ w" with the same text form on both sides and a suffix after each.
std::string Pair(const std::string& v, const std::optional<std::string>& w, const std::string& suffix) {
  // Without a next value, as at the top level, only the current one is shown.
  if (!w) return v + suffix;
  return v + suffix + kArrowRight + *w + suffix;
}

}  // namespace

// Returns no current row only when the slot has no rows at all. Otherwise a missing level is
// replaced: with rows for levels 1, 2 and 5, level 4 stands on row 2 and level 0 on row 1, both
// with clamped set.
SlotRows FindRows(const DataBaseManager& db, Kind kind, int32_t slot, int32_t level) {
  SlotRows out;
  const std::vector<LevelRow> rows = SlotTable(db, kind, slot);
  if (rows.empty()) return out;
  out.current = LastAt(rows, level);
  if (!out.current) {
    // The highest row below the level, else the lowest row of the slot.
    std::optional<LevelRow> below, lowest;
    for (const LevelRow& r : rows) {
      // The >= lets a later row of the same level replace an earlier one, the same rule as in
      // LastAt.
      if (r.level < level && (!below || r.level >= below->level)) below = r;
      if (!lowest || r.level < lowest->level) lowest = r;
    }
    out.current = below ? below : lowest;
    out.clamped = true;
    engine::LogWarn("The {} upgrade slot {} has no row for level {}; it stands on the row of level {}",
                    KindName(kind), slot, level, out.current->level);
  }
  // Counted from the row found, not from the level asked for. In the case above, level 4 stands on
  // row 2, so the next row sought is 3; there is none, and the slot counts as being at its top.
  out.next = LastAt(rows, out.current->level + 1);
  if (out.current->price != 0 && !out.next)
    engine::LogWarn("The {} upgrade slot {} has a price at level {} but no row for level {}; it counts as the top",
                    KindName(kind), slot, out.current->level, out.current->level + 1);
  return out;
}

// Writes a float with no more digits than it needs. For 150 one digit fails to read back and two
// succeed ("1.5e+02"), so digits is 2, the exponent 2 and the decimals max(0, 2 - 1 - 2) = 0,
// giving "150". For 0.1 one digit is enough, the exponent is -1 and one decimal gives "0.1".
std::string Shortest(float v) {
  if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
  // Negative zero compares equal to zero, so it also becomes "0" and never "-0".
  if (v == 0) return "0";
  char buf[64];
  // The fewest significant digits (at most seven) that read back as the same float.
  int digits = 7;
  // A float can need up to nine digits to read back exactly; when none of the seven tries does,
  // digits keeps its starting value of 7.
  for (int d = 1; d <= 7; ++d) {
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) {
      digits = d;
      break;
    }
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
  const char* e = std::strchr(buf, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  // So 1000000 is still written out in full, while 10000000 comes back as "1e+07".
  if (exponent < -5 || exponent >= 7) return buf;  // the float's own text turns scientific there
  const int decimals = std::max(0, digits - 1 - exponent);
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  std::string out = buf;
  // Seven digits that do not read back exactly drop their trailing zeros ("1.000000" is "1").
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

// Always keeps one decimal, so 5 gives "5.0", where Shortest would give "5".
std::string OneDecimal(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

// Clamped because converting a float beyond the integer's range is undefined in C++.
int64_t Whole(float v) { return engine::mathf::ClampToInt64(static_cast<double>(v)); }

// Raises the base by v percent: v = 50 with base 0.2 gives 1.5 * 0.2 = 0.3, and v = 0 gives the
// base itself.
float ReloadFrom(float v, float base) {
  const float factor = v * kPercent + 1.0f;
  return factor * base;
}

// The percentage works on the rate and the result is its reciprocal, so a larger v gives a shorter
// time: v = 0 gives about 1.7 and v = 100 about 0.85. At v = -100 the factor is zero, which is why
// RefuseUnusableItemRows turns such rows away.
float GhostMakeTimeFrom(float v) {
  const float factor = v * kPercent + 1.0f;
  const float product = factor * kGhostMakeFactor;
  return 1.0f / product;
}

// Here slot is the number stored in the records, not a position in the catalogue. A number without
// a field returns false and leaves the database unchanged.
bool Apply(DataBaseManager& db, Kind kind, int32_t slot, float v) {
  switch (kind) {
    case Kind::Fight:
      switch (slot) {
        case 1: db.Atk = Whole(v); return true;
        case 2: db.PlayerHp = Whole(v); return true;
        case 3: db.CriticalPercent = v; return true;
        case 4: db.CriticalDmg = v; return true;
        case 5: db.PlayerReloadTime = ReloadFrom(v, kPlayerReloadBase); return true;
        default: return false;
      }
    case Kind::Ally:
      switch (slot) {
        case 1: db.Ally_Atk = Whole(v); return true;
        case 2: db.Ally_Hp = Whole(v); return true;
        case 3: db.Ally_CriticalPercent = v; return true;
        case 4: db.Ally_CriticalDmg = v; return true;
        default: return false;
      }
    case Kind::Item:
      switch (slot) {
        case 1: db.ArrowHavingMaxCount = engine::mathf::ClampToInt32(static_cast<double>(v)); return true;
        case 2: db.GhostShot_ReloadTime = ReloadFrom(v, kGhostShotBase); return true;
        case 3: db.rotationSpeed = ReloadFrom(v, kRotationBase); return true;
        case 4: db.WispArrowScale = ReloadFrom(v, kWispScaleBase); return true;
        case 5: db.GhostMakeTime = GhostMakeTimeFrom(v); return true;
        case 6: db.AppearPercent_Ghost2 = v; return true;
        case 7: db.AppearPercent_Ghost3 = v; return true;
        case 8: db.AppearPercent_Ghost4 = v; return true;
        case 9: db.AppearPercent_Ghost5 = v; return true;
        // The table holds a rate and the field its reciprocal: a value of 4 stores 0.25. A zero
        // must have been refused beforehand.
        case 10: db.AutoMergeTime = 1.0f / v; return true;
        case 11: db.AutoShotTime = v; return true;
        default: return false;
      }
  }
  return false;
}

// Gives the text for value v, with w as the next level's value when there is one, and nothing for
// a slot number it does not know. Fight slot 3 with 5 and 5.5 reads "5.0% ▶ 5.5%".
std::optional<std::string> Label(Kind kind, int32_t slot, float v, std::optional<float> w, const std::string& unit,
                                 const std::string& seconds) {
  auto shortest = [&](std::optional<float> x) -> std::optional<std::string> {
    if (!x) return std::nullopt;
    return Shortest(*x);
  };
  auto oneDecimal = [&](std::optional<float> x) -> std::optional<std::string> {
    if (!x) return std::nullopt;
    return OneDecimal(*x);
  };
  const bool statKind = kind == Kind::Fight || kind == Kind::Ally;
  if (statKind) {
    if (slot == 1 || slot == 2) return Pair(Shortest(v), shortest(w), "");
    if (slot == 3) return Pair(OneDecimal(v), oneDecimal(w), "%");
    if (slot == 4 || (kind == Kind::Fight && slot == 5)) return Pair(Shortest(v), shortest(w), "%");
    return std::nullopt;
  }
  if (slot == 1) return Pair(Shortest(v), shortest(w), unit);
  // These show the percentage from the table, not what Apply makes of it: at a value of 50, slot 2
  // reads "50%" while the stored time is 0.3.
  if (slot >= 2 && slot <= 5) return Pair(Shortest(v), shortest(w), "%");
  if (slot >= 6 && slot <= 9) return Pair(OneDecimal(v), oneDecimal(w), "%");
  // Written out instead of using Pair because the two sides differ in form: the current value
  // keeps one decimal and the next is in its shortest text, so 2 and 3 show as 2.0 and 3.
  if (slot == 10) {
    if (!w) return OneDecimal(v) + seconds;
    return OneDecimal(v) + seconds + kArrowRight + Shortest(*w) + seconds;
  }
  if (slot == 11) return Pair(OneDecimal(v), oneDecimal(w), seconds);
  return std::nullopt;
}

size_t CatalogueSize(const DataBaseManager& db, Kind kind) {
  switch (kind) {
    case Kind::Fight: return db.FightStatList.size();
    case Kind::Ally: return db.AllyList.size();
    case Kind::Item: return db.ItemList.size();
  }
  return 0;
}

// In this and the following accessors i is a position in the catalogue list. It must be below
// CatalogueSize and the entry must not be null, as neither is tested.
int32_t LevelOf(const DataBaseManager& db, Kind kind, size_t i) {
  switch (kind) {
    case Kind::Fight: return db.FightStatList[i]->SlotLevel;
    case Kind::Ally: return db.AllyList[i]->SlotLevel;
    case Kind::Item: return db.ItemList[i]->ItemLevel;
  }
  return 0;
}

// Changes only the level; the battle value stays as it was until Apply or ApplyAll runs.
void SetLevelOf(DataBaseManager& db, Kind kind, size_t i, int32_t level) {
  switch (kind) {
    case Kind::Fight: db.FightStatList[i]->SlotLevel = level; break;
    case Kind::Ally: db.AllyList[i]->SlotLevel = level; break;
    case Kind::Item: db.ItemList[i]->ItemLevel = level; break;
  }
}

int32_t SlotNumberOf(const DataBaseManager& db, Kind kind, size_t i) {
  switch (kind) {
    case Kind::Fight: return db.FightStatList[i]->SlotNumber;
    case Kind::Ally: return db.AllyList[i]->SlotNumber;
    case Kind::Item: return db.ItemList[i]->ItemNumber;
  }
  return 0;
}

int32_t NameIndexOf(const DataBaseManager& db, Kind kind, size_t i) {
  switch (kind) {
    case Kind::Fight: return db.FightStatList[i]->SlotNameIndex;
    case Kind::Ally: return db.AllyList[i]->SlotNameIndex;
    case Kind::Item: return db.ItemList[i]->ItemNameIndex;
  }
  return 0;
}

purchasing_type PriceTypeOf(const DataBaseManager& db, Kind kind, size_t i) {
  switch (kind) {
    case Kind::Fight: return db.FightStatList[i]->PriceType;
    case Kind::Ally: return db.AllyList[i]->PriceType;
    case Kind::Item: return db.ItemList[i]->PriceType;
  }
  return purchasing_type::useGold;
}

// Gives the levels in catalogue order, the form LoadLevels reads back. The position alone ties a
// level to its slot, so reordering the catalogue would hand saved levels to other slots.
std::vector<int32_t> Levels(const DataBaseManager& db, Kind kind) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < CatalogueSize(db, kind); ++i) out.push_back(LevelOf(db, kind, i));
  return out;
}

void LoadLevels(DataBaseManager& db, Kind kind, const std::vector<int32_t>& saved) {
  const size_t n = CatalogueSize(db, kind);
  if (saved.size() < n)
    engine::LogWarn("The saved {} upgrade levels hold {} of {} slots; the rest keep their first level", KindName(kind),
                    saved.size(), n);
  // Stops at the shorter of the two, so surplus saved levels are ignored.
  for (size_t i = 0; i < n && i < saved.size(); ++i) SetLevelOf(db, kind, i, saved[i]);
  ApplyAll(db, kind);
}

void ApplyAll(DataBaseManager& db, Kind kind) {
  for (size_t i = 0; i < CatalogueSize(db, kind); ++i) {
    const int32_t slot = SlotNumberOf(db, kind, i);
    SlotRows rows = FindRows(db, kind, slot, LevelOf(db, kind, i));
    // A slot without rows keeps the value it had. When FindRows falls back to another row, that
    // row's value is applied but the stored level is not changed.
    if (rows.current) Apply(db, kind, slot, rows.current->value);
  }
}

// Has to run before the item values are applied, since Apply divides without testing. Null rows
// are passed over and stay in the list; the return value is the number of rows removed.
int RefuseUnusableItemRows(RecordList<ItemContent>& rows) {
  int refused = 0;
  for (auto it = rows.begin(); it != rows.end();) {
    const ItemContent* r = it->get();
    const char* why = nullptr;
    // The isfinite tests are needed besides the comparisons because NaN is neither equal to 0 nor
    // below -100.
    if (r && r->ItemNumber == 10 && (r->ItemValue == 0 || !std::isfinite(r->ItemValue)))
      why = "the auto-merge time is 1 / value";
    else if (r && r->ItemNumber == 5 && (r->ItemValue <= -100 || !std::isfinite(r->ItemValue)))
      why = "the ghost time needs a value above -100";
    if (why) {
      // Logged before the erase, since r points at the record the erase removes.
      engine::LogError("Xls_ItemContent: the row of item {} level {} with value {} is refused ({})", r->ItemNumber,
                       r->ItemLevel, r->ItemValue, why);
      // erase returns the iterator to the following row, so only the other branch steps forward;
      // stepping here too would skip a row.
      it = rows.erase(it);
      ++refused;
    } else {
      ++it;
    }
  }
  return refused;
}

}  // namespace upgrades
