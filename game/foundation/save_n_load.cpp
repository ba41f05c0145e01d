#include "game/foundation/save_n_load.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <ctime>
#include <limits>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <variant>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/game_files.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/progress_records.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/texts.hpp"
#include "game/foundation/time_manager.hpp"

using engine::storage::DataFolder;

namespace {

// The stored password field holds this placeholder; there is no account behind it.
constexpr const char* kUserPWPlaceholder = "-";
// A save file is a few kilobytes; anything near this is not ours.
constexpr size_t kMaxSaveFileBytes = size_t{4} << 20;
// Elements 1 to 3 of EventRewardAccept are read by the lobby.
constexpr size_t kMinEventRewards = 4;

// A list of the record that holds one element per row of a table, and the new-game value of a row.
template <typename T>
struct RowList {
  std::string_view name;
  std::string_view asset;  // the table file's asset type, or empty for a catalogue written in code
  std::vector<T> Data::*member;
  size_t (*rows)(const DataBaseManager&);
  T (*value)(const DataBaseManager&, size_t row);
};

#define QUIVER_ROWS(T, member, asset, list, expr)                                            \
  RowList<T> {                                                                               \
    #member, asset, &Data::member, [](const DataBaseManager& db) { return db.list.size(); }, \
        [](const DataBaseManager& db, size_t i) -> T {                                       \
          const auto& r = *db.list[i];                                                       \
          return expr;                                                                       \
        }                                                                                    \
  }

const RowList<int32_t> kIntRows[] = {
    QUIVER_ROWS(int32_t, bowCardCount, "Xls_Bow", BowList, r.bowCardCount),
    QUIVER_ROWS(int32_t, bowLock, "Xls_Bow", BowList, r.Lock),
    QUIVER_ROWS(int32_t, bowEquip, "Xls_Bow", BowList, r.Equip),
    QUIVER_ROWS(int32_t, SuccessPercent, "Xls_Bow", BowList, r.SuccessPercent),
    QUIVER_ROWS(int32_t, PetCardCount, "Xls_Pet", PetList, r.PetCardCount),
    QUIVER_ROWS(int32_t, PetLevel, "Xls_Pet", PetList, r.Level),
    QUIVER_ROWS(int32_t, PetLock, "Xls_Pet", PetList, r.Lock),
    QUIVER_ROWS(int32_t, PetEquip, "Xls_Pet", PetList, r.Equip),
    QUIVER_ROWS(int32_t, specialPower, "Xls_Arrow", ArrowList, EnumValue(r.specialPower)),
    QUIVER_ROWS(int32_t, newArrow, "Xls_Arrow", ArrowList, r.newArrow),
    QUIVER_ROWS(int32_t, MergeLocked, "Xls_Arrow", ArrowList, r.MergeLocked),
    QUIVER_ROWS(int32_t, SlotLevel_Fight, "", FightStatList, r.SlotLevel),
    QUIVER_ROWS(int32_t, SlotLevel_Item, "", ItemList, r.ItemLevel),
    QUIVER_ROWS(int32_t, SlotLevel_Wraith, "", AllyList, r.SlotLevel),
    QUIVER_ROWS(int32_t, SkinNumber, "Xls_SkinInfo", SkinInfoList, r.SkinNumber),
    QUIVER_ROWS(int32_t, SkinPart, "Xls_SkinInfo", SkinInfoList, r.SkinPart),
    QUIVER_ROWS(int32_t, SkinEquip, "Xls_SkinInfo", SkinInfoList, r.Equiped),
    QUIVER_ROWS(int32_t, SkinHave, "Xls_SkinInfo", SkinInfoList, r.Have),
    QUIVER_ROWS(int32_t, CurrentProgress, "", AchievementList, r.CurrentProgress),
    QUIVER_ROWS(int32_t, CurrentAchievementAmount, "", AchievementList, r.CurrentAchievementAmount),
    QUIVER_ROWS(int32_t, StageLock, "Xls_Stage", StageList, r.Lock),
    QUIVER_ROWS(int32_t, StageRewardAccept, "Xls_Stage", StageList, r.StageRewardAccept),
    QUIVER_ROWS(int32_t, ClearCount, "Xls_Stage", StageList, r.ClearCount),
    QUIVER_ROWS(int32_t, ArtifactsCount, "Xls_Artifacts", ArtifactsList, r.Count),
    QUIVER_ROWS(int32_t, ArrowHyperLevel, "Xls_ArrowHyperUpgrade", ArrowHyperUpgradeList, r.Level),
    QUIVER_ROWS(int32_t, SkillUpgradeLevel, "Xls_SkillUpgrade", SkillUpgradeList, r.Level),
    QUIVER_ROWS(int32_t, EventRewardAccept, "Xls_EventReward", EventRewardList, r.RewardAccept),
};

const RowList<float> kFloatRows[] = {
    QUIVER_ROWS(float, SpecialDegree, "Xls_Arrow", ArrowList, r.SpecialDegree),
    QUIVER_ROWS(float, ActivePercent, "Xls_Arrow", ArrowList, r.ActivePercent),
};

#undef QUIVER_ROWS

template <typename T>
void AppendRows(Data& d, const RowList<T>& list, const DataBaseManager& db) {
  std::vector<T>& v = d.*list.member;
  const size_t n = list.rows(db);
  v.reserve(v.size() + n);
  for (size_t i = 0; i < n; ++i) v.push_back(list.value(db, i));
}

template <typename T>
bool FitRows(Data& d, const RowList<T>& list, const DataBaseManager& db) {
  std::vector<T>& v = d.*list.member;
  const size_t n = list.rows(db);
  if (n == 0 || v.size() >= n) return false;
  engine::LogWarn("saved list {} has {} elements for {} table rows: the new rows take their new-game values",
                  list.name, v.size(), n);
  for (size_t i = v.size(); i < n; ++i) v.push_back(list.value(db, i));
  return true;
}

// The table of a list can be judged (it loaded cleanly and has rows).
bool TableUsable(std::string_view asset, size_t rows, const DataBaseManager& db) {
  return rows > 0 && (asset.empty() || db.FaultOf(asset) == nullptr);
}

template <typename T>
void CheckRows(const Data& d, const RowList<T>& list, const DataBaseManager& db, std::vector<DataFileFault>& faults) {
  if (list.asset.empty()) return;
  const std::string file = std::string(list.asset) + ".csv";
  for (const DataFileFault& f : faults)
    if (f.file == file) return;  // one line per file
  if (db.FaultOf(list.asset)) return;  // reported with the load's own reason
  if (list.rows(db) == 0) {
    faults.push_back({file, "the table has no rows"});
  } else if ((d.*list.member).size() > list.rows(db)) {
    faults.push_back({file, fmt::format("the table has {} rows but the save holds {} for them ({})", list.rows(db),
                                        (d.*list.member).size(), list.name)});
  }
}

template <typename T>
void CheckLength(const Data& d, const RowList<T>& list, const DataBaseManager& db, std::vector<std::string>& out) {
  const size_t rows = list.rows(db);
  const size_t n = (d.*list.member).size();
  if (!TableUsable(list.asset, rows, db) || n <= rows) return;
  out.push_back(fmt::format("{} holds {} elements for {} table rows", list.name, n, rows));
}

template <typename T>
bool FitLength(std::vector<T>& v, size_t n, std::string_view name) {
  if (v.size() == n) return false;
  engine::LogWarn("saved list {} has {} elements, expected {}: fitted", name, v.size(), n);
  v.resize(n, T{});
  return true;
}

// Copies the named members from one record to the other.
void CopyMembers(Data& to, const Data& from, const std::vector<std::string>& names) {
  for (const auto& field : DataMemberTable()) {
    bool wanted = false;
    for (const std::string& n : names) wanted = wanted || n == field.name();
    if (!wanted) continue;
    std::visit([&](auto member) { to.*member = from.*member; }, field.pointer());
  }
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The name a file is kept under: beside itself, with a tag ("damaged", "ahead", "behind") and the time it was
// set aside; never another file's name.
std::filesystem::path AsideName(const std::filesystem::path& file, std::string_view tag) {
  std::time_t secs = std::chrono::system_clock::to_time_t(engine::WallClock::Now());
  std::tm tm{};
  localtime_r(&secs, &tm);
  const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                                        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  const std::string base = fmt::format(".{}-{}", tag, stamp);
  std::filesystem::path target = file;
  target += base;
  for (int i = 2; DataFolder::Look(target).presence != DataFolder::Presence::Absent && i < 1000; ++i) {
    target = file;
    target += base + "-" + std::to_string(i);
  }
  return target;
}

// Whether a name in a save folder is a copy of `file` set aside, named as AsideName names it
// ("SaveData.dat.damaged-20240501-210733").
bool IsAsideCopyOf(const std::filesystem::path& file, const std::string& name) {
  return game_files::IsAsideCopyName(file.filename().string(), name);
}

// During a start, the copies of the save file set aside beside it, from the start's one listing of the
// save folder, kept up to date as the start sets copies aside; null outside a start, when a look for a
// copy lists the folder.
std::vector<std::filesystem::path>* g_startAside = nullptr;

bool FromStartListing(const std::filesystem::path& file) {
  return g_startAside && file == DataFolder::Path(SaveNLoad::kSaveFile);
}

// The copies of `file` set aside beside it.
std::vector<std::filesystem::path> AsideCopies(const std::filesystem::path& file) {
  if (FromStartListing(file)) return *g_startAside;
  std::vector<std::filesystem::path> out;
  DataFolder::List(file.parent_path(), [&](const std::filesystem::path& p) {
    if (IsAsideCopyOf(file, p.filename().string())) out.push_back(p);
  });
  return out;
}

void NoteAside(const std::filesystem::path& file, const std::filesystem::path& copy) {
  if (FromStartListing(file)) g_startAside->push_back(copy);
}

// The copy set aside beside `file` that holds the same record as `bytes` (the file's own, or a record
// about to be kept under its name) in everything but the first-launch and end dates (FirstDate, EndDate,
// which differ between two new games and between two saves of one game), or the same bytes when they do
// not decode; empty when there is none. A player who starts again and again from a missing save file
// would otherwise pile up one copy of the same backup for each start.
std::filesystem::path AlreadyAside(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  auto undated = [](std::span<const uint8_t> b) -> std::optional<Data> {
    auto d = DecodeData(b, Data{});
    if (!d) return std::nullopt;
    d->FirstDate.clear();
    d->EndDate.clear();
    return std::move(*d);
  };
  const std::optional<Data> mine = undated(bytes);
  for (const std::filesystem::path& copy : AsideCopies(file)) {
    auto other = DataFolder::ReadAll(copy, kMaxSaveFileBytes);
    if (!other) continue;
    if (std::equal(other->begin(), other->end(), bytes.begin(), bytes.end())) return copy;
    if (mine) {
      if (std::optional<Data> theirs = undated(*other); theirs && *theirs == *mine) return copy;
    }
  }
  return {};
}

std::filesystem::path AlreadyAside(const std::filesystem::path& file) {
  auto bytes = DataFolder::ReadAll(file, kMaxSaveFileBytes);
  if (!bytes) return {};
  return AlreadyAside(file, *bytes);
}

// Renames a save file aside (see AsideName) with a tag that says why ("damaged": it cannot be used;
// "behind": a backup of the same game had played longer). When a copy of its record is aside already
// the file simply leaves its place: that copy keeps it. True when it has left its place.
bool MoveAside(const std::filesystem::path& file, std::string_view tag = "damaged") {
  const char* what = tag == "damaged" ? "the damaged save file" : "the older save file";
  if (const std::filesystem::path kept = AlreadyAside(file); !kept.empty()) {
    if (::unlink(file.c_str()) != 0) {
      engine::LogError("{} {} could not be removed: {}", what, file.string(), std::strerror(errno));
      return false;
    }
    engine::LogWarn("{} {} is kept already as {}: no other copy is set aside", what, file.string(), kept.string());
    return true;
  }
  const std::filesystem::path target = AsideName(file, tag);
  if (auto s = DataFolder::Rename(file, target); !s) {
    engine::LogError("{} {} could not be moved aside: {}", what, file.string(), s.error());
    return false;
  }
  NoteAside(file, target);
  engine::LogWarn("{} is kept as {}", what, target.string());
  return true;
}

// Keeps a copy of a file aside (see AsideName), leaving the file itself in place.
void CopyAside(const std::filesystem::path& file) {
  if (const std::filesystem::path kept = AlreadyAside(file); !kept.empty()) {
    engine::LogWarn("the save file {} as it was is kept already as {}", file.string(), kept.string());
    return;
  }
  const std::filesystem::path target = AsideName(file, "damaged");
  auto bytes = DataFolder::ReadAll(file, kMaxSaveFileBytes);
  auto s = bytes ? DataFolder::WriteAtomic(target, *bytes) : bytes.status();
  if (!s) {
    engine::LogError("no copy of the save file {} could be kept: {}", file.string(), s.error());
  } else {
    NoteAside(file, target);
    engine::LogWarn("a copy of the save file as it was is kept as {}", target.string());
  }
}

std::function<void(std::string_view)>& RecoveryProbe() {
  static std::function<void(std::string_view)> probe;
  return probe;
}

void Probe(std::string_view step) {
  if (RecoveryProbe()) RecoveryProbe()(step);
}

bool Saturating(int32_t& counter) {
  if (counter == std::numeric_limits<int32_t>::max()) return false;
  ++counter;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- new game and fitting

void BuildNewGame(Data& d, const DataBaseManager* db) {
  d = Data{};
  d.Tutorial_State = 0;
  if (db) {
    for (const auto& list : kIntRows) AppendRows(d, list, *db);
    for (const auto& list : kFloatRows) AppendRows(d, list, *db);
  } else {
    engine::LogError("a new game without DataBaseManager: every table list stays empty");
  }
  d.CombinationCount = d.CombinationFailCount = d.CombinationSuccessCount = 0;
  d.AutoMergeOn = 0;

  d.ArrowBestLevel = 1;
  if (db) {
    d.MergeCount = db->MergeCount;
    d.GhostKillCount = db->GhostKillCount;
    d.MonsterKillCount = db->MonsterKillCount;
    d.KillShotCount = db->KillShotCount;
    d.MyLastStage = db->MyLastStage;
  } else {
    d.MyLastStage = 1;
  }

  d.TotalCoin = 300;
  d.tmpCoin = 300;

  // Five level-1 arrows scattered on the board.
  d.EquipArrowNumber.clear();
  for (int i = 0; i < 5; ++i) {
    d.MainArrowNumber.push_back(1);
    d.MainArrow_x.push_back(static_cast<float>(engine::Random::Range(-223, 258)));
    d.MainArrow_y.push_back(static_cast<float>(engine::Random::Range(-160, 196)));
  }

  d.TimeCount = d.AdTime_BowBox = d.AdTime_PerentUp = d.AD_Atk_CurrentCount = 0;
  d.AD_Atk_Level = 1;
  d.DeadCount = d.DefeatCount = 0;

  d.First = 1;
  d.FirstDate = std::string(kNewGameFirstDate);
  d.EndDate = std::string(kNewGameEndDate);

  d.LastStage_1 = d.LastStage_2 = d.LastStage_3 = d.LastStage_4 = 1;
  d.LastStage_5 = d.LastStage_6 = d.LastStage_7 = d.LastStage_8 = 1;

  d.UserName = "UserName";
  d.UserID = "UserID";
  d.UserPW = kUserPWPlaceholder;

  d.Dummy_1.assign(kDataTimerCount, 0);
  d.Dummy_2.assign(kDataTimerCount, 0);
  d.adsDelted = false;
  d.language = EnumValue(GameLanguage::English);
}

int FitToTables(Data& d, const DataBaseManager& db) {
  int changed = 0;
  for (const auto& list : kIntRows) changed += FitRows(d, list, db);
  for (const auto& list : kFloatRows) changed += FitRows(d, list, db);
  if (d.EventRewardAccept.size() < kMinEventRewards) changed += FitLength(d.EventRewardAccept, kMinEventRewards, "EventRewardAccept");
  changed += FitLength(d.Dummy_1, kDataTimerCount, "Dummy_1");
  changed += FitLength(d.Dummy_2, kDataTimerCount, "Dummy_2");
  changed += FitLength(d.MainArrow_x, d.MainArrowNumber.size(), "MainArrow_x");
  changed += FitLength(d.MainArrow_y, d.MainArrowNumber.size(), "MainArrow_y");
  if (TableUsable("Xls_Stage", db.StageList.size(), db)) {
    // The newest stage is one whose lock is open: a later one could be entered without being unlocked.
    const int32_t newest = NewestOpenStage(d, db);
    if (newest >= 1 && d.MyLastStage > newest) {
      engine::LogWarn("saved MyLastStage {} lies beyond the newest open stage {}: {} is the last stage unlocked",
                      d.MyLastStage, newest, newest);
      d.MyLastStage = newest;
      ++changed;
    } else if (d.MyLastStage < 1) {
      // No stage is numbered below 1: the features would take it as stage 1 and replay from there.
      const int32_t fitted = std::max(newest, 1);
      engine::LogWarn("saved MyLastStage {} is below the first stage: {} is the last stage unlocked", d.MyLastStage,
                      fitted);
      d.MyLastStage = fitted;
      ++changed;
    }
  }
  if (d.language != EnumValue(GameLanguage::English) && d.language != EnumValue(GameLanguage::Korean)) {
    engine::LogWarn("saved language {} is neither English nor Korean: English", d.language);
    d.language = EnumValue(GameLanguage::English);
    ++changed;
  }
  return changed;
}

namespace {

// The saved values that the features fit to a data file: copied from its rows, or checked and cut
// against them when they are loaded (the board's levels and size, the upgrade levels, the stage locks
// and the newest stage, the boss timers). Lists parallel to a table are taken from kIntRows/kFloatRows.
struct FittedExtra {
  std::string_view file;
  std::string_view member;
};
constexpr FittedExtra kFittedExtras[] = {
    {"Xls_Arrow.csv", "EquipArrowNumber"},      {"Xls_Arrow.csv", "MainArrowNumber"},
    {"Xls_Arrow.csv", "MainArrow_x"},           {"Xls_Arrow.csv", "MainArrow_y"},
    {"Xls_Arrow.csv", "ArrowBestLevel"},        {"Xls_ItemContent.csv", "EquipArrowNumber"},
    {"Xls_ItemContent.csv", "MainArrowNumber"}, {"Xls_ItemContent.csv", "MainArrow_x"},
    {"Xls_ItemContent.csv", "MainArrow_y"},     {"Xls_ItemContent.csv", "SlotLevel_Item"},
    {"Xls_Stage.csv", "EquipArrowNumber"},      {"Xls_Stage.csv", "MainArrowNumber"},
    {"Xls_Stage.csv", "MainArrow_x"},           {"Xls_Stage.csv", "MainArrow_y"},
    {"Xls_Stage.csv", "MyLastStage"},           {"Xls_FightStatContent.csv", "SlotLevel_Fight"},
    {"Xls_AllyContent.csv", "SlotLevel_Wraith"}, {"Xls_BossMonster.csv", "Dummy_1"},
    {"Xls_BossMonster.csv", "LastStage_7"},
};

// The animator controllers the game plays with (data/anim/<name>.controller).
constexpr std::string_view kGameControllers[] = {
    "Ally",  "Archer",       "ArrowBox", "Boss",       "BowMerge", "Card",         "CoinAni",  "Enemy",
    "FloatingText", "IceWall", "MenuArcher", "StageClaim", "TipBox", "TutorialHand", "WaveBase",
};

template <typename T>
void AddFitted(const RowList<T>& list, std::string_view file, std::vector<std::string>& out) {
  if (list.asset.empty() || file.size() != list.asset.size() + 4 || file.compare(0, list.asset.size(), list.asset) != 0)
    return;
  out.emplace_back(list.name);
}

}  // namespace

std::vector<std::string> MembersFittedTo(std::string_view file) {
  std::vector<std::string> out;
  for (const auto& list : kIntRows) AddFitted(list, file, out);
  for (const auto& list : kFloatRows) AddFitted(list, file, out);
  for (const FittedExtra& e : kFittedExtras)
    if (e.file == file) out.emplace_back(e.member);
  return out;
}

std::vector<DataFileFault> BrokenDataFiles(const Data& d, const DataBaseManager& db) {
  std::vector<DataFileFault> faults;
  for (const DataBaseManager::TableFault& f : db.tableFaults()) faults.push_back({f.file, f.why});
  for (const auto& list : kIntRows) CheckRows(d, list, db, faults);
  for (const auto& list : kFloatRows) CheckRows(d, list, db, faults);
  for (std::string_view name : kGameControllers) {
    if (engine::AnimatorController::Load(std::string(name))) continue;
    const auto path = engine::AnimatorController::Directory() / (std::string(name) + ".controller");
    faults.push_back({std::string(name) + ".controller",
                      std::filesystem::exists(path) ? "it holds no state the game can play" : "the file is missing"});
  }
  return faults;
}

std::string ListsTooLong(const Data& d, const DataBaseManager& db) {
  std::vector<std::string> out;
  for (const auto& list : kIntRows) CheckLength(d, list, db, out);
  for (const auto& list : kFloatRows) CheckLength(d, list, db, out);
  // The board: the item upgrades give its capacity and the stage rewards what comes beyond it.
  if (TableUsable("Xls_ItemContent", db.ItemContentList.size(), db) && TableUsable("Xls_Stage", db.StageList.size(), db) &&
      TableUsable("Xls_Arrow", db.ArrowList.size(), db)) {
    const size_t arrows = d.MainArrowNumber.size() + d.EquipArrowNumber.size();
    const size_t cap = BoardLoadCapacity(db);
    if (arrows > cap)
      out.push_back(fmt::format("the board holds {} arrows, more than the {} the game can give it", arrows, cap));
  }
  return Join(out);
}

namespace {

using Growth = GrowingMember::Growth;

// The members of the record that only grow with play, in the order a difference is told. A copy that
// is ahead of the record in any of them holds something the record lacks.
constexpr GrowingMember kGrowingMembers[] = {
    {"Tutorial_State", Growth::Value, "tutorial state"},
    {"TimeCount", Growth::Value, "TimeCount"},
    {"StageLock", Growth::Open, "stage {} open"},
    {"MyLastStage", Growth::Value, "MyLastStage"},
    {"ArrowBestLevel", Growth::Value, "best arrow level"},
    {"bowLock", Growth::Open, "bow {} owned"},
    // 1 while a level is undiscovered: a reward may give a high level directly, so the best level does
    // not tell which levels were found.
    {"newArrow", Growth::Open, "arrow level {} found"},
    // Bought with diamonds or adverts, never taken back.
    {"SkinHave", Growth::Levels, "skin {} owned"},
    {"StageRewardAccept", Growth::Levels, "stage reward {} claimed"},
    {"EventRewardAccept", Growth::Levels, "coupon {} redeemed"},
    {"SlotLevel_Fight", Growth::Levels, "archer upgrade {}"},
    {"SlotLevel_Item", Growth::Levels, "item upgrade {}"},
    {"SlotLevel_Wraith", Growth::Levels, "ally upgrade {}"},
    {"AD_Atk_Level", Growth::Value, "attack-buff level"},
    // The missions' levels and the counters they read (a claim takes nothing off these).
    {"CurrentProgress", Growth::Levels, "mission {} level"},
    {"MergeCount", Growth::Value, "MergeCount"},
    {"GhostKillCount", Growth::Value, "GhostKillCount"},
    {"MonsterKillCount", Growth::Value, "MonsterKillCount"},
    {"KillShotCount", Growth::Value, "KillShotCount"},
    {"CombinationCount", Growth::Value, "CombinationCount"},
    // The play counters.
    {"ClearCount", Growth::Levels, "stage {} clears"},
    {"DeadCount", Growth::Value, "DeadCount"},
    {"DefeatCount", Growth::Value, "DefeatCount"},
    {"LastStage_7", Growth::Value, "boss best level"},
    {"Gacha_Count", Growth::Value, "Gacha_Count"},
    {"AD_Use_Count", Growth::Value, "AD_Use_Count"},
    {"CombinationStone_Use_Count", Growth::Value, "CombinationStone_Use_Count"},
};

// Every other member, and why a copy with more of it holds nothing the record lacks. Taking one of
// these for a growing member would be worse than leaving it out: a member that falls in play would
// make every backup write set the backup before it aside, a new copy each time, which nothing trims.
constexpr const char* kSpent = "a currency: play spends it";
constexpr const char* kNewGameOnly = "set by the new-game values only: play never changes it";
constexpr const char* kNeverChanged = "stored, but no feature changes it";
constexpr const char* kToggled = "switched on and off by the player";
constexpr const char* kTimer = "a timer: it runs down";
constexpr const char* kBoard = "the arrow board: arrows merge into fewer, move and change slots";
constexpr const char* kRerolled = "a special power: a re-roll may lower it";
constexpr MemberLeftOut kMembersLeftOut[] = {
    {"bowCardCount", "bow cards are spent in crafting and selling"},
    {"bowEquip", kToggled},
    {"SuccessPercent", "copied from the bow table; no feature changes it"},
    {"CombinationFailCount", kNewGameOnly},
    {"CombinationSuccessCount", kNewGameOnly},
    {"PetCardCount", "no feature gives pet cards (nothing calls GetPet): play never changes it"},
    {"PetLevel", kNewGameOnly},
    {"PetLock", "a pet opens only with cards, which play never gives: play never changes it"},
    {"PetEquip", kToggled},
    {"specialPower", kRerolled},
    {"SpecialDegree", kRerolled},
    {"ActivePercent", kRerolled},
    {"MergeLocked", kToggled},
    {"AutoMergeOn", kToggled},
    {"SkinNumber", "names the skin of its element; no feature changes it"},
    {"SkinPart", "names the skin of its element; no feature changes it"},
    {"SkinEquip", kToggled},
    {"CurrentAchievementAmount", "a mission's counter drops when its reward is claimed"},
    {"TotalCoin", kSpent},
    {"TotalDia", kSpent},
    {"TotalSoul", kSpent},
    {"TotalCombiStone", kSpent},
    {"tmpCoin", kNewGameOnly},
    {"tmpDia", kNewGameOnly},
    {"tmpSoul", kNewGameOnly},
    {"tmpCombiStone", kNewGameOnly},
    {"TotalRuvy_1", kSpent},
    {"TotalRuvy_2", kSpent},
    {"TotalRuvy_3", kSpent},
    {"tmpRuvy_1", kNewGameOnly},
    {"tmpRuvy_2", kNewGameOnly},
    {"tmpRuvy_3", kNewGameOnly},
    {"EquipArrowNumber", kBoard},
    {"MainArrowNumber", kBoard},
    {"MainArrow_x", kBoard},
    {"MainArrow_y", kBoard},
    {"AdTime_BowBox", kTimer},
    {"AdTime_PerentUp", kTimer},
    {"AD_Atk_CurrentCount", "the attack buff's count starts again at each level"},
    {"First", "dated once, at the first launch, with FirstDate"},
    {"FirstDate", "tells which game the record is; where that matters it is compared on its own"},
    {"EndDate", "the time of the last write, not of play"},
    {"PurchasingCount_Dia_0", kNeverChanged},
    {"PurchasingCount_Dia_1", kNeverChanged},
    {"PurchasingCount_Dia_2", kNeverChanged},
    {"PurchasingCount_Dia_3", kNeverChanged},
    {"PurchasingCount_Dia_4", kNeverChanged},
    {"PurchasingCount_Dia_5", kNeverChanged},
    {"PurchasingCount_Package_1", kNeverChanged},
    {"PurchasingCount_Package_2", kNeverChanged},
    {"PurchasingCount_Package_3", kNeverChanged},
    {"PurchasingCount_Package_4", kNeverChanged},
    {"PurchasingCount_Package_5", kNeverChanged},
    {"PurchasingCount_Package_6", kNeverChanged},
    {"PurchasingCount_Package_7", kNeverChanged},
    {"PurchasingCount_Package_8", kNeverChanged},
    {"LastStage_1", kNewGameOnly},
    {"LastStage_2", kNewGameOnly},
    {"LastStage_3", kNewGameOnly},
    {"LastStage_4", kNewGameOnly},
    {"LastStage_5", kNewGameOnly},
    {"LastStage_6", kNewGameOnly},
    {"LastStage_8", kTimer},
    {"ArtifactsCount", kNewGameOnly},
    {"ArrowHyperLevel", kNewGameOnly},
    {"SkillUpgradeLevel", kNewGameOnly},
    {"UserName", kNewGameOnly},
    {"UserID", kNewGameOnly},
    {"UserPW", kNewGameOnly},
    {"Dummy_1", "the boss waits: timers that run down"},
    {"Dummy_2", kNewGameOnly},
    {"adsDelted", "no feature sets it"},
    {"language", "the player's choice of language, switched either way"},
};

// What `held` has beyond `record` in one growing member, or "".
std::string GrownIn(const GrowingMember& g, const Data& held, const Data& record) {
  const engine::storage::NrbfField<Data>* field = nullptr;
  for (const auto& f : DataMemberTable())
    if (f.name() == g.member) field = &f;
  if (!field) return "";
  auto told = [&](size_t i) { return fmt::format(fmt::runtime(g.what), i + 1); };
  return std::visit(
      [&](auto member) -> std::string {
        using T = std::decay_t<decltype(held.*member)>;
        const T& a = held.*member;
        const T& b = record.*member;
        if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
          if (a > b) return fmt::format("{} {} against {}", g.what, a, b);
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
          // Element by element, whatever the totals. An element the record has no room for counts as
          // closed, or level 0.
          for (size_t i = 0; i < a.size(); ++i) {
            if (g.growth == Growth::Open) {
              if (a[i] == 0 && !(i < b.size() && b[i] == 0)) return told(i);
            } else {
              const int32_t other = i < b.size() ? b[i] : 0;
              if (a[i] > other) return fmt::format("{}: {} against {}", told(i), a[i], other);
            }
          }
        }
        return "";
      },
      field->pointer());
}

}  // namespace

std::span<const GrowingMember> GrowingMembers() { return kGrowingMembers; }
std::span<const MemberLeftOut> MembersLeftOut() { return kMembersLeftOut; }

std::string GrownBeyond(const Data& copy, const Data& record) {
  std::vector<std::string> more;
  for (const GrowingMember& g : kGrowingMembers)
    if (std::string m = GrownIn(g, copy, record); !m.empty()) more.push_back(std::move(m));
  return Join(more);
}

int32_t NewestOpenStage(const Data& d, const DataBaseManager& db) {
  int32_t newest = 0;
  const size_t n = std::min(db.StageList.size(), d.StageLock.size());
  for (size_t i = 0; i < n; ++i)
    if (db.StageList[i] && d.StageLock[i] == 0) newest = std::max(newest, db.StageList[i]->StageNumber);
  return newest;
}

size_t BoardLoadCapacity(const DataBaseManager& db) {
  // The board's capacity is the value of item-upgrade slot 1.
  float capacity = static_cast<float>(std::max(db.ArrowHavingMaxCount, 0));
  for (const auto& row : db.ItemContentList)
    if (row && row->ItemNumber == 1 && std::isfinite(row->ItemValue)) capacity = std::max(capacity, row->ItemValue);
  capacity = std::min(capacity, 100000.0f);
  // Arrow rewards ignore the capacity; each stage's is claimed once.
  int64_t rewards = 0;
  for (const auto& stage : db.StageList) {
    if (!stage) continue;
    const int32_t type = EnumValue(stage->rewardType);
    if (type >= EnumValue(RewardType::Arrow_basic) && type <= EnumValue(RewardType::Arrow_24))
      rewards += std::clamp<int64_t>(stage->RewardCount, 0, 1000);
  }
  return static_cast<size_t>(capacity) + static_cast<size_t>(rewards);
}

// ---------------------------------------------------------------- SaveNLoad

SaveNLoad* SaveNLoad::instance = nullptr;

SaveNLoad::~SaveNLoad() {
  if (instance == this) instance = nullptr;
}

void SaveNLoad::SetRecoveryProbe(std::function<void(std::string_view)> probe) { RecoveryProbe() = std::move(probe); }

void SaveNLoad::Awake() {
  if (instance != nullptr && instance != this) {
    // A later copy (a scene that carries its own) goes without reading the save file again: the file
    // may be older than the record in memory, and reading it would let its tutorial state overwrite the
    // live one (and its progress the progress since).
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  CallLoad();
  if (DataBaseManager::instance) {
    DataBaseManager::instance->Tutorial_State = myData.Tutorial_State;
    LoadProgress(*DataBaseManager::instance, myData);
  } else {
    engine::LogError("SaveNLoad was created before DataBaseManager: the tutorial state is not handed over");
  }
}

void SaveNLoad::Start() {
  if (instance != this) return;  // a duplicate on its way out
  StartCoroutine(BackupClock());
  if (!gathered_.empty()) StartCoroutine(LaterNotices());
}

void SaveNLoad::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SaveNLoad::FindDatabase() {
  theDatabase = DataBaseManager::instance ? DataBaseManager::instance : engine::FindObjectOfType<DataBaseManager>(true);
  if (!theDatabase) engine::LogError("SaveNLoad found no DataBaseManager: the tables cannot shape the record");
}

void SaveNLoad::NewGame() { BuildNewGame(myData, theDatabase); }

std::string SaveNLoad::Text(int32_t id) const {
  if (!theDatabase) return MissingTextFallback(id);
  const GameLanguage language =
      myData.language == EnumValue(GameLanguage::Korean) ? GameLanguage::Korean : GameLanguage::English;
  return TranslateText(theDatabase->GameLanguageList, language, id, missingTextIds_);
}

SaveNLoad::ReadOutcome SaveNLoad::ReadFile(std::string_view file, bool fillMissing) const {
  ReadOutcome out;
  const auto path = DataFolder::Path(file);
  const DataFolder::Lookup look = DataFolder::Look(path);
  if (look.presence == DataFolder::Presence::Absent) return out;
  out.state = ReadOutcome::Unreadable;
  if (look.presence == DataFolder::Presence::Unknown) {
    out.error = look.error;
    return out;
  }
  auto bytes = DataFolder::ReadAll(path, kMaxSaveFileBytes);
  if (!bytes) {
    out.error = bytes.error();
    return out;
  }
  auto data = DecodeData(*bytes, Data{}, &out.missing);
  if (!data) {
    out.error = data.error();
    out.undecodable = true;
    return out;
  }
  out.data = std::move(*data);
  out.state = ReadOutcome::Whole;
  std::vector<std::string> faults;
  if (!out.missing.empty()) {
    faults.push_back("it has no " + Join(out.missing));
    if (fillMissing) {
      // The members it lacks take their new-game values.
      Data fresh;
      BuildNewGame(fresh, theDatabase);
      CopyMembers(out.data, fresh, out.missing);
    }
  }
  if (theDatabase) {
    // More than any play can give: a damaged record (its lists are kept as they are).
    if (std::string longer = ListsTooLong(out.data, *theDatabase); !longer.empty()) {
      out.tooLong = true;
      faults.push_back(longer);
    }
  }
  if (!faults.empty()) {
    out.state = ReadOutcome::InPart;
    out.error = Join(faults);
  }
  return out;
}

void SaveNLoad::Notice(const std::string& text) {
  if (gathering_) {
    gathered_.push_back(text);
  } else {
    Notices::Popup(text);
  }
}

void SaveNLoad::CallLoad() {
  engine::LogInfo("CallLoad");
  FindDatabase();
  // What the start finds is told in one pop-up: the notice window shows one text at a time.
  gathering_ = true;
  gathered_.clear();
  const auto mainPath = DataFolder::Path(kSaveFile);
  const auto restoredPath = DataFolder::Path(kRestoredFile);
  // The start lists the save folder once: the temporary files of killed runs go in the same pass, and
  // the copies set aside there are what the start compares with and trims.
  std::vector<std::filesystem::path> aside = AsideCopies(mainPath);
  struct StartListing {
    explicit StartListing(std::vector<std::filesystem::path>* a) { g_startAside = a; }
    ~StartListing() { g_startAside = nullptr; }
  } listing(&aside);
  ReadOutcome main = ReadFile(kSaveFile);

  if (main.state == ReadOutcome::Absent) {
    // A recovery stopped after the damaged file went aside leaves the restored record beside it.
    ReadOutcome restored = ReadFile(kRestoredFile);
    if (restored.state == ReadOutcome::Whole && restored.data.Tutorial_State > 0) {
      engine::LogWarn("the save file is missing but a restored record waits as {}: it becomes the save file",
                      restoredPath.string());
      if (auto s = DataFolder::Rename(restoredPath, mainPath); !s) engine::LogError("{}", s.error());
      myData = std::move(restored.data);
      origin_ = Origin::SaveFile;
    } else {
      NewGame();
      origin_ = Origin::NewGame;
    }
  } else if (main.state == ReadOutcome::Whole) {
    if (!TakeNewerBackup(main.data)) {
      myData = std::move(main.data);
      origin_ = Origin::SaveFile;
      std::error_code ec;
      std::filesystem::remove(restoredPath, ec);  // left by a recovery stopped before it was needed
    }
  } else {
    engine::LogError("the save file {} cannot be {}: {}", mainPath.string(),
                     main.state == ReadOutcome::InPart ? "used whole" : "read", main.error);
    struct Backup {
      std::string_view file;
      Origin whole, inPart;
      int32_t popupWhole, popupInPart;
      ReadOutcome read;
      bool usable = false;  // past the battle tutorial, and read whole or in part
    };
    Backup backups[] = {
        {kBackup5mFile, Origin::Backup5m, Origin::Backup5mInPart, kTextRestored5m, kTextRestored5mInPart, {}},
        {kBackup30mFile, Origin::Backup30m, Origin::Backup30mInPart, kTextRestored30m, kTextRestored30mInPart, {}},
    };
    for (Backup& b : backups) {
      const auto path = DataFolder::Path(b.file);
      b.read = ReadFile(b.file);
      if (b.read.state == ReadOutcome::Absent) continue;
      if (b.read.state == ReadOutcome::Unreadable) {
        engine::LogError("the backup {} cannot be read either: {}", path.string(), b.read.error);
        continue;
      }
      if (b.read.data.Tutorial_State <= 0) {
        engine::LogWarn("the backup {} was taken during the battle tutorial: it counts as no save file", path.string());
        continue;
      }
      if (b.read.state == ReadOutcome::InPart)
        engine::LogWarn("the backup {} can be used only in part: {}", path.string(), b.read.error);
      b.usable = true;
    }
    // The whole backups first, then the save file's own partial record, then a backup's partial record.
    bool recovered = false;
    for (Backup& b : backups) {
      if (!b.usable || b.read.state != ReadOutcome::Whole) continue;
      engine::LogWarn("the record is restored from {}", DataFolder::Path(b.file).string());
      Recover(std::move(b.read.data), b.whole, b.popupWhole);
      recovered = true;
      break;
    }
    if (!recovered && main.state == ReadOutcome::InPart) {
      engine::LogWarn("no whole backup could be used: the save file is taken as it is ({})", main.error);
      CopyAside(mainPath);
      const bool tooLong = main.tooLong && main.missing.empty();
      myData = std::move(main.data);
      origin_ = Origin::SaveFileInPart;
      Notice(Text(tooLong ? kTextTakenTooLong : kTextTakenInPart));
      recovered = true;
    }
    for (Backup& b : backups) {
      if (recovered) break;
      if (!b.usable) continue;
      const auto path = DataFolder::Path(b.file);
      engine::LogWarn("no whole record could be used: the record is restored in part from {} ({})", path.string(),
                      b.read.error);
      CopyAside(path);
      Recover(std::move(b.read.data), b.inPart, b.popupInPart);
      recovered = true;
    }
    if (!recovered) {
      engine::LogWarn("no backup could be used: a new game starts");
      MoveAside(mainPath);
      NewGame();
      origin_ = Origin::NewGame;
      Notice(Text(kTextRestoredNewGame));
    }
  }

  if (theDatabase) FitToTables(myData, *theDatabase);
  CheckTables();
  TrimBehindCopies(myData, aside);
  gathering_ = false;
  // The notice window holds one text: the first is shown now, each other once the one before is closed.
  if (!gathered_.empty()) {
    Notices::Popup(gathered_.front());
    gathered_.erase(gathered_.begin());
  }
}

engine::Routine SaveNLoad::LaterNotices() {
  static constexpr auto shown = [] {
    AlarmManager* alarm = AlarmManager::instance;
    return alarm && alarm->popupAlarmObj && alarm->popupAlarmObj->activeInHierarchy();
  };
  while (!gathered_.empty()) {
    co_await engine::WaitUntil(shown);
    co_await engine::WaitWhile(shown);
    const std::string text = gathered_.front();
    gathered_.erase(gathered_.begin());
    engine::LogInfo("the next notice of the start: {}", text.substr(0, text.find('.')));
    Notices::Popup(text);
  }
}

void SaveNLoad::NoticeInLobby(const std::string& text) {
  if (std::find(lobbyNotices_.begin(), lobbyNotices_.end(), text) != lobbyNotices_.end()) return;
  lobbyNotices_.push_back(text);
  if (lobbyNoticesRunning_) return;
  lobbyNoticesRunning_ = true;
  StartCoroutine(LobbyNotices());
}

engine::Routine SaveNLoad::LobbyNotices() {
  // A pop-up in the middle of a battle would cover the fight; the lobby has time for it.
  static constexpr auto inLobby = [] {
    const SceneMng* scene = SceneMng::instance;
    const engine::GameObject* lobby = scene ? scene->MainUI.get() : nullptr;
    const engine::GameObject* battle = scene ? scene->GameWindow.get() : nullptr;
    return lobby && lobby->activeInHierarchy() && !(battle && battle->activeInHierarchy());
  };
  while (!lobbyNotices_.empty()) {
    co_await engine::WaitUntil(inLobby);
    const std::string text = lobbyNotices_.front();
    lobbyNotices_.erase(lobbyNotices_.begin());
    Notices::Popup(text);
  }
  lobbyNoticesRunning_ = false;
}

void SaveNLoad::TrimBehindCopies(const Data& loaded, const std::vector<std::filesystem::path>& aside) {
  // Every start after a kill that followed a backup sets one more stale save file aside; most of them are
  // earlier states of the record loaded. Such a copy goes once the record holds all it held, past the
  // few of it that have played longest. A copy of another game, one that holds more of anything that
  // only grows with play, or one that cannot be read whole stays.
  const auto mainPath = DataFolder::Path(kSaveFile);
  const std::string prefix = mainPath.filename().string() + ".behind-";
  struct Covered {
    std::filesystem::path path;
    int32_t timeCount;
  };
  std::vector<Covered> covered;
  for (const std::filesystem::path& path : aside) {
    const std::string name = path.filename().string();
    if (name.rfind(prefix, 0) != 0) continue;  // `aside` holds copies of the save file only
    auto bytes = DataFolder::ReadAll(path, kMaxSaveFileBytes);
    if (!bytes) continue;
    std::vector<std::string> missing;
    auto copy = DecodeData(*bytes, Data{}, &missing);
    if (!copy || !missing.empty() || copy->FirstDate != loaded.FirstDate) continue;
    if (std::string more = GrownBeyond(*copy, loaded); !more.empty()) {
      engine::LogDebug("the older save file {} is kept: it holds more than the record loaded ({})", path.string(),
                       more);
      continue;
    }
    covered.push_back({path, copy->TimeCount});
  }
  if (covered.size() <= kBehindCopiesKept) return;
  std::sort(covered.begin(), covered.end(), [](const Covered& a, const Covered& b) {
    return a.timeCount != b.timeCount ? a.timeCount > b.timeCount : a.path.filename() > b.path.filename();
  });
  for (size_t i = kBehindCopiesKept; i < covered.size(); ++i) {
    if (::unlink(covered[i].path.c_str()) != 0) {
      engine::LogWarn("the older save file {} could not be removed: {}", covered[i].path.string(), std::strerror(errno));
      continue;
    }
    engine::LogInfo("the older save file {} (TimeCount {}) is removed: the record loaded holds all it held, and {} "
                    "later copies of it are kept",
                    covered[i].path.string(), covered[i].timeCount, kBehindCopiesKept);
  }
}

bool SaveNLoad::TakeNewerBackup(const Data& main) {
  // The save file is written at the save points and on pause and quit; the backups on their own
  // periods of play. When the save file's writes failed (its folder could not be searched or written)
  // or the game was killed after a backup, a backup of the same game (the same first-launch date) has
  // played longer and holds what the save file lacks: the one that has played longest is the record.
  struct Candidate {
    std::string_view file;
    Origin origin;
  };
  const Candidate candidates[] = {{kBackup5mFile, Origin::Backup5m}, {kBackup30mFile, Origin::Backup30m}};
  std::optional<Data> best;
  const Candidate* from = nullptr;
  for (const Candidate& c : candidates) {
    ReadOutcome b = ReadFile(c.file);
    if (b.state != ReadOutcome::Whole || b.data.Tutorial_State <= 0 || b.data.FirstDate != main.FirstDate) continue;
    if (b.data.TimeCount <= (best ? best->TimeCount : main.TimeCount)) continue;
    best = std::move(b.data);
    from = &c;
  }
  if (!best) return false;
  engine::LogWarn("the save file {} is older than the backup {} of the same game (TimeCount {} against {}): the "
                  "backup is loaded and the save file is kept aside",
                  DataFolder::Path(kSaveFile).string(), DataFolder::Path(from->file).string(), best->TimeCount,
                  main.TimeCount);
  Recover(std::move(*best), from->origin, kTextNewerBackup, "behind");
  return true;
}

void SaveNLoad::Recover(Data restored, Origin origin, int32_t popup, std::string_view asideTag) {
  const auto mainPath = DataFolder::Path(kSaveFile);
  const auto restoredPath = DataFolder::Path(kRestoredFile);
  Probe("chosen");
  // The restored record is complete on disk before the damaged file leaves its place, and the damaged
  // file is aside before the restored record takes its name: a save file is there at every moment,
  // or a restored record that the next start puts there.
  auto bytes = EncodeData(restored);
  engine::storage::Status staged = bytes ? DataFolder::EnsureDir(restoredPath.parent_path()) : bytes.status();
  if (staged) staged = DataFolder::WriteAtomic(restoredPath, *bytes);
  if (!staged) {
    engine::LogError("the restored record cannot be written: {}; the damaged file stays where it is", staged.error());
  } else {
    Probe("staged");
    if (MoveAside(mainPath, asideTag)) {
      Probe("kept");
      if (auto s = DataFolder::Rename(restoredPath, mainPath); !s) {
        engine::LogError("the restored record cannot take the save file's place: {}", s.error());
      } else {
        Probe("placed");
      }
    }
  }
  myData = std::move(restored);
  origin_ = origin;
  Notice(Text(popup));
}

void SaveNLoad::CheckTables() {
  const std::string known = std::move(brokenFiles_);
  brokenFiles_.clear();
  heldMembers_.clear();
  loaded_ = myData;
  if (!theDatabase) return;
  const std::vector<DataFileFault> faults = BrokenDataFiles(myData, *theDatabase);
  if (faults.empty()) return;
  std::vector<std::string> lines, files;
  for (const DataFileFault& f : faults) {
    lines.push_back(f.file + ": " + f.why);
    files.push_back(f.file);
    for (std::string& m : MembersFittedTo(f.file))
      if (std::find(heldMembers_.begin(), heldMembers_.end(), m) == heldMembers_.end()) heldMembers_.push_back(std::move(m));
  }
  for (const std::string& l : lines) brokenFiles_ += (brokenFiles_.empty() ? "" : "; ") + l;
  if (brokenFiles_ == known) return;  // already told (a backup swapped in later in the run)
  if (heldMembers_.empty()) {
    engine::LogError("a game data file cannot be used ({}); no saved value depends on it", brokenFiles_);
  } else {
    engine::LogError("a game data file cannot be used ({}): {} are saved as they were loaded, the rest as usual",
                     brokenFiles_, Join(heldMembers_));
  }
  std::string text = Text(kTextTablesBroken);
  if (text.find("{file}") == std::string::npos) {
    // The texts themselves may be what is broken: the notice's own words, in the record's language.
    text = myData.language == EnumValue(GameLanguage::Korean)
               ? "게임 파일이 손상되었습니다: {file} ({why}). 이 파일에 딸린 진행 상황은 불러온 그대로 보관되고, 나머지 "
                 "진행 상황은 평소처럼 저장됩니다. 게임을 다시 설치하면 고쳐집니다."
               : "A game file is damaged: {file} ({why}). What depends on it is kept as it was loaded; the rest of "
                 "your progress is saved as usual. Installing the game again mends it.";
  }
  auto fill = [&](std::string_view key, const std::string& value) {
    if (size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  };
  fill("{file}", Join(files));
  fill("{why}", faults.front().why);
  Notice(text);
}

Data SaveNLoad::RecordToWrite() const {
  Data out = myData;
  if (!heldMembers_.empty()) CopyMembers(out, loaded_, heldMembers_);
  return out;
}

bool SaveNLoad::Write(std::string_view file) {
  const auto path = DataFolder::Path(file);
  auto fail = [&](const std::string& why) {
    lastWriteError_ = why;
    engine::LogError("the game could not be saved to {}: {}", path.string(), why);
    if (!failureShown_) {
      failureShown_ = true;
      Notices::Popup(Text(kTextSaveFailed));
    }
    return false;
  };
  // The time away from the game counts from this save.
  myData.EndDate = TimeManager::NowDateTime();
  if (auto s = DataFolder::EnsureDir(path.parent_path()); !s) return fail(s.error());
  auto bytes = EncodeData(RecordToWrite());
  if (!bytes) return fail(bytes.error());
  if (auto s = DataFolder::WriteAtomic(path, *bytes); !s) return fail(s.error());
  lastWriteError_.clear();
  failureShown_ = false;
  return true;
}

bool SaveNLoad::CallSave() {
  if (myData.Tutorial_State <= 0) {
    engine::LogDebug("튜토리얼을 진행하지 않았음");
    return false;
  }
  return Write(kSaveFile);
}

bool SaveNLoad::KeepBackupAside(std::string_view file, const Data& record, bool restoring) {
  const auto path = DataFolder::Path(file);
  ReadOutcome held = ReadFile(file, false);
  if (restoring && held.state == ReadOutcome::Unreadable && !held.undecodable) {
    // A backup the system will not let the game read (its file or its folder refused) may have played
    // longer than the restored record: once it reads again, the next start would take it and undo the
    // restore. It goes aside like one that holds more. One that reads but is no record stays: no start
    // ever takes it.
    const auto target = AsideName(path, "ahead");
    if (auto s = DataFolder::Rename(path, target); !s) {
      engine::LogError("the backup {} cannot be read ({}), so it may hold more than the restored record, and it "
                       "cannot be moved aside: {}; it is not replaced",
                       path.string(), held.error, s.error());
      return false;
    }
    engine::LogWarn("the backup {} cannot be read ({}), so it may hold more than the restored record: it is kept as {}",
                    path.string(), held.error, target.string());
    return true;
  }
  if (held.state != ReadOutcome::Whole && held.state != ReadOutcome::InPart) return true;
  // Perhaps the only copy of the player's progress left (or of the play since the save file's writes
  // failed): it goes aside, never away.
  const std::string why = GrownBeyond(held.data, record);
  if (why.empty()) return true;
  const char* than = restoring ? "the restored record" : "the record being written";
  if (const auto kept = AlreadyAside(path); !kept.empty()) {
    if (!restoring) {
      engine::LogWarn("the backup {} holds more progress than {} ({}); it is kept already as {}", path.string(), than,
                      why, kept.string());
      return true;
    }
    // Nothing overwrites it after a restore: left in its place, it would be taken at the next start over
    // the record restored on purpose.
    if (::unlink(path.c_str()) != 0) {
      engine::LogError("the backup {} holds more progress than {} ({}) and is kept already as {}, but cannot leave "
                       "its place: {}",
                       path.string(), than, why, kept.string(), std::strerror(errno));
      return false;
    }
    engine::LogWarn("the backup {} holds more progress than {} ({}); it is kept already as {} and leaves its place",
                    path.string(), than, why, kept.string());
    return true;
  }
  const auto target = AsideName(path, "ahead");
  if (auto s = DataFolder::Rename(path, target); !s) {
    engine::LogError("the backup {} holds more progress than {} ({}) and cannot be moved aside: {}; it is not replaced",
                     path.string(), than, why, s.error());
    return false;
  }
  engine::LogWarn("the backup {} holds more progress than {} ({}): it is kept as {}", path.string(), than, why,
                  target.string());
  const bool dated = std::find(held.missing.begin(), held.missing.end(), "FirstDate") == held.missing.end();
  if (!restoring && dated && held.data.FirstDate != record.FirstDate) {
    // Another game's (a save copied in, or one that replaced the old game): the player may want it back,
    // and nothing else says where it went.
    std::string text = Text(kTextOtherGameKept);
    auto fill = [&](std::string_view key, const std::string& value) {
      if (size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
    };
    fill("{folder}", path.parent_path().filename().string());
    fill("{file}", target.filename().string());
    NoticeInLobby(text);
  }
  return true;
}

bool SaveNLoad::KeepReplacedAside(const Data& replaced, const Data& restored) {
  const std::string why = GrownBeyond(replaced, restored);
  if (why.empty()) return true;
  // The record in memory, not the save file: the file may be older than the play it is replaced in.
  const auto mainPath = DataFolder::Path(kSaveFile);
  auto bytes = EncodeData(replaced);
  engine::storage::Status s = bytes ? DataFolder::EnsureDir(mainPath.parent_path()) : bytes.status();
  if (s) {
    if (const auto kept = AlreadyAside(mainPath, *bytes); !kept.empty()) {
      engine::LogWarn("the record the restore replaces holds more than the restored one ({}); it is kept already as {}",
                      why, kept.string());
      return true;
    }
  }
  const auto target = AsideName(mainPath, "ahead");
  if (s) s = DataFolder::WriteAtomic(target, *bytes);
  if (!s) {
    engine::LogError("the record the restore replaces holds more than the restored one ({}) and cannot be kept: {}",
                     why, s.error());
    return false;
  }
  engine::LogWarn("the record the restore replaces holds more than the restored one ({}): it is kept as {}", why,
                  target.string());
  return true;
}

bool SaveNLoad::WriteBackup(std::string_view file) {
  if (!KeepBackupAside(file, RecordToWrite())) return false;
  if (!Write(file)) return false;
  engine::LogInfo("{}의 위치에 저장했습니다.", DataFolder::Root().string());
  return true;
}

bool SaveNLoad::CallSave_Backup_5m() { return WriteBackup(kBackup5mFile); }
bool SaveNLoad::CallSave_Backup_30m() { return WriteBackup(kBackup30mFile); }

bool SaveNLoad::RestoreBackup(std::string_view file, bool popupWhenLoaded) {
  engine::LogInfo("CallLoad");
  FindDatabase();
  const auto path = DataFolder::Path(file);
  ReadOutcome backup = ReadFile(file);
  if (backup.state == ReadOutcome::Absent) {
    Notices::Popup(std::string(kText_NoSaveFile));
    return false;
  }
  if (backup.state == ReadOutcome::Unreadable) {
    engine::LogError("the backup {} cannot be read: {}", path.string(), backup.error);
    Notices::Popup(std::string(kText_NoSaveFile));
    return false;
  }
  if (backup.state == ReadOutcome::InPart) engine::LogWarn("the backup {}: {}; new-game values are used", path.string(), backup.error);
  if (backup.data.Tutorial_State <= 0) {
    engine::LogWarn("the backup {} was taken during the battle tutorial: it counts as no save file", path.string());
    Notices::Popup(std::string(kText_NoSaveFile));
    return false;
  }
  // The cooldowns run on from where they are: a restore brings back progress, not the waits the
  // player has sat through since the backup was written (played or closed). TimeCount stays the
  // backup's, so that the restored record is the one that has played longest from now on.
  if (PlayTime* clock = PlayTime::instance) clock->SaveTime();
  // The record replaced, as the next save would write it.
  Data replaced = RecordToWrite();
  replaced.EndDate = TimeManager::NowDateTime();
  Data restored = std::move(backup.data);
  restored.Dummy_1 = myData.Dummy_1;
  restored.AdTime_BowBox = myData.AdTime_BowBox;
  restored.LastStage_8 = myData.LastStage_8;
  restored.AdTime_PerentUp = myData.AdTime_PerentUp;
  if (theDatabase) FitToTables(restored, *theDatabase);
  // Nothing the restore replaces is lost: the record of before (of this game or another) and the backups
  // that have played longer than the restored record (which the next start would take in its place) go
  // aside first. When one of them cannot, nothing is restored: the player keeps what they have and is
  // told, rather than a restore that loses progress or that the next start undoes.
  bool kept = KeepReplacedAside(replaced, restored);
  for (std::string_view other : {kBackup5mFile, kBackup30mFile}) kept = kept && KeepBackupAside(other, restored, true);
  if (!kept) {
    engine::LogError("the backup {} is not restored: a record that holds more could not be kept aside", path.string());
    Notices::Popup(Text(kTextRestoreStopped));
    return false;
  }
  myData = std::move(restored);
  CheckTables();
  // Everyone who copied values from the old record reads the new one, so that the restored values
  // are the ones saved next.
  if (DataBaseManager::instance) {
    DataBaseManager::instance->Tutorial_State = myData.Tutorial_State;
    LoadProgress(*DataBaseManager::instance, myData);
  }
  if (CoinManager::instance) CoinManager::instance->LoadCoin();
  if (PlayTime::instance) PlayTime::instance->LoadTime();
  if (TimeManager::instance) TimeManager::instance->LoadTime();
  // The restore stays after a relaunch: the save file holds it now.
  CallSave();
  if (popupWhenLoaded) Notices::Popup(std::string(kText_Loaded));
  return true;
}

bool SaveNLoad::CallLoad5m() { return RestoreBackup(kBackup5mFile, true); }
bool SaveNLoad::CallLoad30m() { return RestoreBackup(kBackup30mFile, false); }

engine::Routine SaveNLoad::BackupClock() {
  TimeCount_5m = 0;
  TimeCount_30m = 0;
  for (;;) {
    co_await engine::WaitForSeconds(1);
    Saturating(TimeCount_5m);
    Saturating(TimeCount_30m);
    // One backup per second at most: when both fall due together the 30-minute one waits a second.
    if (TimeCount_5m >= kBackup5mSeconds) {
      CallSave_Backup_5m();
      TimeCount_5m = 0;
    } else if (TimeCount_30m >= kBackup30mSeconds) {
      CallSave_Backup_30m();
      TimeCount_30m = 0;
    }
  }
}

void SaveNLoad::OnApplicationPause(bool paused) {
  if (instance != this) return;
  if (!paused) {
    bPaused = false;
    return;
  }
  bPaused = true;
  myData.EndDate = TimeManager::NowDateTime();
  CallSave();
}

void SaveNLoad::OnApplicationQuit() {
  if (instance != this) return;
  myData.EndDate = TimeManager::NowDateTime();
  CallSave();
}
