#pragma once
// Table assets and their loader.
//
// Each table asset type `Xls_<Table>` holds `sheets`, and sheet 0's `list` holds the rows, one
// `Param` per row with one field per column. The rows come from `<folder>/Xls_<Table>.csv`:
// UTF-8, RFC 4180, the first row naming the columns in the order below.
//
// Loading never throws and never stops the game: a missing or unreadable file, or one whose
// header does not match, leaves the asset without sheets (one log line); a cell that is not of
// its column's type, or a row that is short, gets one log line naming the file, row, column and
// value, and the row is kept with that cell at zero (or empty), so that row i of the file stays
// row i of every list the save record keeps parallel to it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

enum class ColumnType { Int, Float, String };

// One parsed cell: the member of its column's type is set.
struct ParsedCell {
  int32_t i = 0;
  float f = 0;
  std::string s;
};

template <typename T>
constexpr ColumnType ColumnTypeOf() {
  if constexpr (std::is_same_v<T, int32_t>) return ColumnType::Int;
  else if constexpr (std::is_same_v<T, float>) return ColumnType::Float;
  else {
    static_assert(std::is_same_v<T, std::string>, "table columns are int32_t, float or std::string");
    return ColumnType::String;
  }
}

template <typename P, auto Member>
void SetColumn(P& p, ParsedCell& cell) {
  using T = std::remove_reference_t<decltype(p.*Member)>;
  if constexpr (std::is_same_v<T, int32_t>) p.*Member = cell.i;
  else if constexpr (std::is_same_v<T, float>) p.*Member = cell.f;
  else p.*Member = std::move(cell.s);
}

template <typename P>
struct Column {
  std::string_view name;
  ColumnType type;
  void (*set)(P&, ParsedCell&);
};

template <typename P>
struct XlsSheet {
  std::string name;
  std::vector<P> list;
};

#define QUIVER_XLS_FIELD(type, field) type field{};
#define QUIVER_XLS_COLUMN(type, field) Column<Param>{#field, ColumnTypeOf<type>(), &SetColumn<Param, &Param::field>},
// Declares a table asset type from its column list: COLUMNS(C) expands C(type, name) per column.
#define QUIVER_XLS_TABLE(Asset, COLUMNS)                                              \
  struct Asset {                                                                      \
    static constexpr std::string_view kName = #Asset;                                 \
    struct Param {                                                                    \
      COLUMNS(QUIVER_XLS_FIELD)                                                       \
    };                                                                                \
    using Sheet = XlsSheet<Param>;                                                    \
    std::vector<Sheet> sheets;                                                        \
    static const std::vector<Column<Param>>& Columns() {                              \
      static const std::vector<Column<Param>> columns{COLUMNS(QUIVER_XLS_COLUMN)};    \
      return columns;                                                                 \
    }                                                                                 \
  };

#define QUIVER_COLUMNS_LANGUAGE(C) C(int32_t, Index) C(std::string, Korean) C(std::string, English)
#define QUIVER_COLUMNS_ARROW(C)                                                                       \
  C(int32_t, ArrowNumber) C(std::string, ArrowName) C(std::string, ArrowDescription) C(int32_t, translateName) \
  C(int32_t, translateDes) C(int32_t, ArrowAtk) C(int32_t, specialPower) C(float, SpecialDegree)              \
  C(float, ActivePercent) C(int32_t, newArrow) C(int32_t, Locked)
#define QUIVER_COLUMNS_SLOT_CONTENT(C) \
  C(int32_t, SlotNumber) C(int32_t, SlotLevel) C(float, value) C(int32_t, UpgradePrice)
#define QUIVER_COLUMNS_BOW(C)                                                                            \
  C(int32_t, Index) C(int32_t, bowDmg) C(std::string, bowName) C(int32_t, translate) C(int32_t, bowCardCount) \
  C(int32_t, Equip) C(int32_t, Lock) C(int32_t, bowtype) C(int32_t, attribute) C(int32_t, SuccessPercnet)      \
  C(int32_t, CombinationStone)
#define QUIVER_COLUMNS_BOW_COMBINATION(C)                                                                  \
  C(int32_t, Index) C(int32_t, bow1) C(int32_t, bow2) C(int32_t, bow3) C(int32_t, bow4) C(int32_t, bow5)     \
  C(int32_t, bow6) C(int32_t, count1) C(int32_t, count2) C(int32_t, count3) C(int32_t, count4)               \
  C(int32_t, count5) C(int32_t, count6)
#define QUIVER_COLUMNS_ITEM_CONTENT(C) \
  C(int32_t, ItemNumber) C(int32_t, ItemLevel) C(float, ItemValue) C(int32_t, UpgradePrice)
#define QUIVER_COLUMNS_STAGE(C)                                                                           \
  C(int32_t, StageNumber) C(int32_t, RewardType) C(int32_t, RewardCount) C(int32_t, StageRewardAccept)      \
  C(int32_t, Lock) C(int32_t, ClearCount) C(int32_t, GameRewardCount) C(int32_t, StageElementType)          \
  C(int32_t, StageMode)
#define QUIVER_COLUMNS_STAGE_INFO(C) \
  C(int32_t, StageNumber) C(int32_t, WaveCount) C(float, WaitTime) C(int32_t, ElementType) C(int32_t, EnemyType)
#define QUIVER_COLUMNS_ENEMY(C)                                                                    \
  C(int32_t, EnemyNumber) C(int32_t, EnemyLevel) C(std::string, SlotName) C(float, WalkSpeed)        \
  C(float, Scale) C(float, AttackDistance) C(float, AtkPercent) C(float, HpPercent)
#define QUIVER_COLUMNS_ENEMY_INFO(C) \
  C(int32_t, StageNumber) C(int32_t, WaveNumber) C(int32_t, Atk) C(int32_t, Hp) C(int32_t, CoinReward)
#define QUIVER_COLUMNS_SKIN_INFO(C)                                                                        \
  C(int32_t, SkinNumber) C(int32_t, SkinPart) C(std::string, SkinName) C(int32_t, TranslatorIndex)          \
  C(std::string, SkinDescription) C(int32_t, SkinValue) C(int32_t, PurchasingType) C(float, Price)          \
  C(int32_t, Equiped) C(int32_t, Have)
#define QUIVER_COLUMNS_BOSS_MONSTER(C)                                                                  \
  C(int32_t, Index) C(std::string, bossName) C(int32_t, translateName) C(float, AttackDmg) C(float, Hp)   \
  C(float, WalkSpeed) C(float, Scale) C(float, AttackDistance) C(int32_t, rewardCount_Dia)                \
  C(int32_t, rewardCount_Soul) C(int32_t, waitTime) C(int32_t, Lock)
#define QUIVER_COLUMNS_SKIN_CONTENT(C) C(int32_t, SkinNumber) C(int32_t, SkinPart)
#define QUIVER_COLUMNS_PET(C)                                                                         \
  C(int32_t, Index) C(int32_t, Level) C(int32_t, PetDmg) C(std::string, PetName) C(int32_t, TranslatorIndex) \
  C(int32_t, PetCardCount) C(int32_t, Equip) C(int32_t, Lock) C(int32_t, petGrade) C(int32_t, elementType)    \
  C(int32_t, SuccessPercnet)
#define QUIVER_COLUMNS_ARTIFACTS(C) C(int32_t, Index) C(int32_t, Count)
#define QUIVER_COLUMNS_EVENT_REWARD(C) C(int32_t, Index) C(int32_t, RewardAccept)
#define QUIVER_COLUMNS_INDEX_LEVEL(C) C(int32_t, Index) C(int32_t, Level)
#define QUIVER_COLUMNS_BOW_CONTENT(C)                                                                 \
  C(int32_t, SlotNumber) C(int32_t, BowLevel) C(int32_t, AddDmgPercent) C(int32_t, BowDmg)              \
  C(int32_t, attribute) C(int32_t, MaxCount) C(int32_t, UpgradePrice)
#define QUIVER_COLUMNS_ACHIEVEMENT_CONTENT(C)                                                          \
  C(int32_t, number) C(int32_t, CurrentProgress) C(std::string, ContentText) C(std::string, RewardID)   \
  C(int32_t, RewardCount) C(int32_t, AchievementMaxCount)

QUIVER_XLS_TABLE(Xls_Language, QUIVER_COLUMNS_LANGUAGE)
QUIVER_XLS_TABLE(Xls_Arrow, QUIVER_COLUMNS_ARROW)
QUIVER_XLS_TABLE(Xls_AllyContent, QUIVER_COLUMNS_SLOT_CONTENT)
QUIVER_XLS_TABLE(Xls_Bow, QUIVER_COLUMNS_BOW)
QUIVER_XLS_TABLE(Xls_BowCombination, QUIVER_COLUMNS_BOW_COMBINATION)
QUIVER_XLS_TABLE(Xls_FightStatContent, QUIVER_COLUMNS_SLOT_CONTENT)
QUIVER_XLS_TABLE(Xls_ItemContent, QUIVER_COLUMNS_ITEM_CONTENT)
QUIVER_XLS_TABLE(Xls_Stage, QUIVER_COLUMNS_STAGE)
QUIVER_XLS_TABLE(Xls_StageInfo, QUIVER_COLUMNS_STAGE_INFO)
QUIVER_XLS_TABLE(Xls_Enemy, QUIVER_COLUMNS_ENEMY)
QUIVER_XLS_TABLE(Xls_EnemyInfo, QUIVER_COLUMNS_ENEMY_INFO)
QUIVER_XLS_TABLE(Xls_SkinInfo, QUIVER_COLUMNS_SKIN_INFO)
QUIVER_XLS_TABLE(Xls_BossMonster, QUIVER_COLUMNS_BOSS_MONSTER)
QUIVER_XLS_TABLE(Xls_SkinContent, QUIVER_COLUMNS_SKIN_CONTENT)
QUIVER_XLS_TABLE(Xls_Pet, QUIVER_COLUMNS_PET)
QUIVER_XLS_TABLE(Xls_Artifacts, QUIVER_COLUMNS_ARTIFACTS)
QUIVER_XLS_TABLE(Xls_EventReward, QUIVER_COLUMNS_EVENT_REWARD)
QUIVER_XLS_TABLE(Xls_ArrowHyperUpgrade, QUIVER_COLUMNS_INDEX_LEVEL)
QUIVER_XLS_TABLE(Xls_SkillUpgrade, QUIVER_COLUMNS_INDEX_LEVEL)
QUIVER_XLS_TABLE(Xls_BowContent, QUIVER_COLUMNS_BOW_CONTENT)
// Exists as a type; the game keeps no asset of it (mission texts are set on the lobby's rows).
QUIVER_XLS_TABLE(Xls_AchievementContent, QUIVER_COLUMNS_ACHIEVEMENT_CONTENT)

// ---- CSV reading (RFC 4180, through libcsv)

struct CsvDocument {
  bool ok = false;
  std::string error;                           // why reading failed, when !ok
  std::vector<std::vector<std::string>> rows;  // every record, the header included
};

// Parses CSV text. Quoted fields may hold commas, quotes ("") and line breaks; spaces are kept
// as they are; empty lines are skipped; a leading UTF-8 byte-order mark is ignored.
CsvDocument ParseCsv(std::string_view text);
// Reads and parses a file; a missing or unreadable file is a failed document.
CsvDocument ReadCsvFile(const std::filesystem::path& path);

// ---- typed loading

struct ColumnSpec {
  std::string_view name;
  ColumnType type;
};

// Reads <folder>/<table>.csv against the columns (see the top of this file for what happens to
// bad input). Returns false, with one log line, when there is no usable file. `fault`, when given,
// receives the first thing that was wrong with the file (empty when nothing was): no usable file, or
// a bad cell or short row that was read as zero.
bool ReadTableRows(const std::filesystem::path& folder, std::string_view table, const std::vector<ColumnSpec>& columns,
                   std::vector<std::vector<ParsedCell>>& rows, std::string* fault = nullptr);

// Loads one asset: its sheets become one sheet of the file's rows, or none when the file is not usable.
template <typename Asset>
bool LoadTable(const std::filesystem::path& folder, Asset& asset, std::string* fault = nullptr) {
  using Param = typename Asset::Param;
  const auto& columns = Asset::Columns();
  std::vector<ColumnSpec> specs;
  specs.reserve(columns.size());
  for (const auto& c : columns) specs.push_back({c.name, c.type});
  asset.sheets.clear();
  std::vector<std::vector<ParsedCell>> rows;
  if (!ReadTableRows(folder, Asset::kName, specs, rows, fault)) return false;
  typename Asset::Sheet sheet;
  sheet.name = std::string(Asset::kName);
  sheet.list.reserve(rows.size());
  for (auto& row : rows) {
    Param p{};
    for (size_t j = 0; j < columns.size(); ++j) columns[j].set(p, row[j]);
    sheet.list.push_back(std::move(p));
  }
  asset.sheets.push_back(std::move(sheet));
  return true;
}
