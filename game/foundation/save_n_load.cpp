#include "game/foundation/save_n_load.hpp"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <variant>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/play_time.hpp"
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
  std::vector<T> Data::*member;
  size_t (*rows)(const DataBaseManager&);
  T (*value)(const DataBaseManager&, size_t row);
};

#define QUIVER_ROWS(T, member, list, expr)                                                   \
  RowList<T> {                                                                               \
    #member, &Data::member, [](const DataBaseManager& db) { return db.list.size(); },        \
        [](const DataBaseManager& db, size_t i) -> T {                                       \
          const auto& r = *db.list[i];                                                       \
          return expr;                                                                       \
        }                                                                                    \
  }

const RowList<int32_t> kIntRows[] = {
    QUIVER_ROWS(int32_t, bowCardCount, BowList, r.bowCardCount),
    QUIVER_ROWS(int32_t, bowLock, BowList, r.Lock),
    QUIVER_ROWS(int32_t, bowEquip, BowList, r.Equip),
    QUIVER_ROWS(int32_t, SuccessPercent, BowList, r.SuccessPercent),
    QUIVER_ROWS(int32_t, PetCardCount, PetList, r.PetCardCount),
    QUIVER_ROWS(int32_t, PetLevel, PetList, r.Level),
    QUIVER_ROWS(int32_t, PetLock, PetList, r.Lock),
    QUIVER_ROWS(int32_t, PetEquip, PetList, r.Equip),
    QUIVER_ROWS(int32_t, specialPower, ArrowList, EnumValue(r.specialPower)),
    QUIVER_ROWS(int32_t, newArrow, ArrowList, r.newArrow),
    QUIVER_ROWS(int32_t, MergeLocked, ArrowList, r.MergeLocked),
    QUIVER_ROWS(int32_t, SlotLevel_Fight, FightStatList, r.SlotLevel),
    QUIVER_ROWS(int32_t, SlotLevel_Item, ItemList, r.ItemLevel),
    QUIVER_ROWS(int32_t, SlotLevel_Wraith, AllyList, r.SlotLevel),
    QUIVER_ROWS(int32_t, SkinNumber, SkinInfoList, r.SkinNumber),
    QUIVER_ROWS(int32_t, SkinPart, SkinInfoList, r.SkinPart),
    QUIVER_ROWS(int32_t, SkinEquip, SkinInfoList, r.Equiped),
    QUIVER_ROWS(int32_t, SkinHave, SkinInfoList, r.Have),
    QUIVER_ROWS(int32_t, CurrentProgress, AchievementList, r.CurrentProgress),
    QUIVER_ROWS(int32_t, CurrentAchievementAmount, AchievementList, r.CurrentAchievementAmount),
    QUIVER_ROWS(int32_t, StageLock, StageList, r.Lock),
    QUIVER_ROWS(int32_t, StageRewardAccept, StageList, r.StageRewardAccept),
    QUIVER_ROWS(int32_t, ClearCount, StageList, r.ClearCount),
    QUIVER_ROWS(int32_t, ArtifactsCount, ArtifactsList, r.Count),
    QUIVER_ROWS(int32_t, ArrowHyperLevel, ArrowHyperUpgradeList, r.Level),
    QUIVER_ROWS(int32_t, SkillUpgradeLevel, SkillUpgradeList, r.Level),
    QUIVER_ROWS(int32_t, EventRewardAccept, EventRewardList, r.RewardAccept),
};

const RowList<float> kFloatRows[] = {
    QUIVER_ROWS(float, SpecialDegree, ArrowList, r.SpecialDegree),
    QUIVER_ROWS(float, ActivePercent, ArrowList, r.ActivePercent),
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
  if (n == 0 || v.size() == n) return false;
  engine::LogWarn("saved list {} has {} elements for {} table rows: {}", list.name, v.size(), n,
                  v.size() < n ? "the new rows take their new-game values" : "the extra elements are dropped");
  if (v.size() > n) {
    v.resize(n);
  } else {
    for (size_t i = v.size(); i < n; ++i) v.push_back(list.value(db, i));
  }
  return true;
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

// Renames a damaged file beside itself with the time it was found; never over another file.
void MoveAside(const std::filesystem::path& file) {
  std::time_t secs = std::chrono::system_clock::to_time_t(engine::WallClock::Now());
  std::tm tm{};
  localtime_r(&secs, &tm);
  const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                                        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::filesystem::path target = file;
  target += std::string(".damaged-") + stamp;
  for (int i = 2; DataFolder::Exists(target) && i < 1000; ++i) {
    target = file;
    target += std::string(".damaged-") + stamp + "-" + std::to_string(i);
  }
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    engine::LogError("the damaged save file {} could not be moved aside: {}", file.string(), ec.message());
  } else {
    engine::LogWarn("the damaged save file is kept as {}", target.string());
  }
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
  if (d.language != EnumValue(GameLanguage::English) && d.language != EnumValue(GameLanguage::Korean)) {
    engine::LogWarn("saved language {} is neither English nor Korean: English", d.language);
    d.language = EnumValue(GameLanguage::English);
    ++changed;
  }
  return changed;
}

// ---------------------------------------------------------------- SaveNLoad

SaveNLoad* SaveNLoad::instance = nullptr;

SaveNLoad::~SaveNLoad() {
  if (instance == this) instance = nullptr;
}

void SaveNLoad::Awake() {
  if (instance != nullptr && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  CallLoad();
  if (DataBaseManager::instance) {
    DataBaseManager::instance->Tutorial_State = myData.Tutorial_State;
  } else {
    engine::LogError("SaveNLoad was created before DataBaseManager: the tutorial state is not handed over");
  }
}

void SaveNLoad::Start() {
  if (instance != this) return;  // a duplicate on its way out
  StartCoroutine(BackupClock());
}

void SaveNLoad::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SaveNLoad::FindDatabase() {
  theDatabase = DataBaseManager::instance ? DataBaseManager::instance : engine::FindObjectOfType<DataBaseManager>(true);
  if (!theDatabase) engine::LogError("SaveNLoad found no DataBaseManager: the tables cannot shape the record");
}

void SaveNLoad::NewGame() { BuildNewGame(myData, theDatabase); }

engine::storage::Result<Data> SaveNLoad::Read(std::string_view file) const {
  auto bytes = DataFolder::ReadAll(DataFolder::Path(file), kMaxSaveFileBytes);
  if (!bytes) return bytes.status();
  std::vector<std::string> missing;
  auto data = DecodeData(*bytes, Data{}, &missing);
  if (!data) return data.status();
  if (!missing.empty()) {
    // An older layout: the members it lacks take their new-game values.
    engine::LogWarn("{} has no {}: new-game values are used", std::string(file), Join(missing));
    Data fresh;
    BuildNewGame(fresh, theDatabase);
    CopyMembers(*data, fresh, missing);
  }
  if (theDatabase) FitToTables(*data, *theDatabase);
  return data;
}

void SaveNLoad::CallLoad() {
  engine::LogInfo("CallLoad");
  FindDatabase();
  const auto main = DataFolder::Path(kSaveFile);
  if (!DataFolder::Exists(main)) {
    NewGame();
    origin_ = Origin::NewGame;
    return;
  }
  auto loaded = Read(kSaveFile);
  if (loaded) {
    myData = std::move(*loaded);
    origin_ = Origin::SaveFile;
    return;
  }

  engine::LogError("the save file {} cannot be read: {}", main.string(), loaded.error());
  MoveAside(main);
  struct Fallback {
    std::string_view file;
    Origin origin;
    std::string_view popup;
  };
  for (const Fallback& b : {Fallback{kBackup5mFile, Origin::Backup5m, kText_Restored5m},
                            Fallback{kBackup30mFile, Origin::Backup30m, kText_Restored30m}}) {
    if (!DataFolder::Exists(DataFolder::Path(b.file))) continue;
    auto backup = Read(b.file);
    if (!backup) {
      engine::LogError("the backup {} cannot be read either: {}", DataFolder::Path(b.file).string(), backup.error());
      continue;
    }
    if (backup->Tutorial_State <= 0) {
      engine::LogWarn("the backup {} was taken during the battle tutorial: it counts as no save file",
                      DataFolder::Path(b.file).string());
      continue;
    }
    myData = std::move(*backup);
    origin_ = b.origin;
    engine::LogWarn("the record was restored from {}", DataFolder::Path(b.file).string());
    Notices::Popup(std::string(b.popup));
    // The save file is gone (moved aside): put the restored record in its place at once.
    CallSave();
    return;
  }
  engine::LogWarn("no backup could be used: a new game starts");
  NewGame();
  origin_ = Origin::NewGame;
  Notices::Popup(std::string(kText_RestoredNewGame));
}

bool SaveNLoad::Write(std::string_view file) {
  const auto path = DataFolder::Path(file);
  auto fail = [&](const std::string& why) {
    lastWriteError_ = why;
    engine::LogError("the game could not be saved to {}: {}", path.string(), why);
    return false;
  };
  if (auto s = DataFolder::EnsureDir(path.parent_path()); !s) return fail(s.error());
  auto bytes = EncodeData(myData);
  if (!bytes) return fail(bytes.error());
  if (auto s = DataFolder::WriteAtomic(path, *bytes); !s) return fail(s.error());
  lastWriteError_.clear();
  return true;
}

bool SaveNLoad::CallSave() {
  if (myData.Tutorial_State <= 0) {
    engine::LogDebug("튜토리얼을 진행하지 않았음");
    return false;
  }
  return Write(kSaveFile);
}

bool SaveNLoad::CallSave_Backup_5m() {
  if (!Write(kBackup5mFile)) return false;
  engine::LogInfo("{}의 위치에 저장했습니다.", DataFolder::Root().string());
  return true;
}

bool SaveNLoad::CallSave_Backup_30m() {
  if (!Write(kBackup30mFile)) return false;
  engine::LogInfo("{}의 위치에 저장했습니다.", DataFolder::Root().string());
  return true;
}

bool SaveNLoad::RestoreBackup(std::string_view file, bool popupWhenLoaded) {
  engine::LogInfo("CallLoad");
  FindDatabase();
  const auto path = DataFolder::Path(file);
  if (!DataFolder::Exists(path)) {
    Notices::Popup(std::string(kText_NoSaveFile));
    return false;
  }
  auto backup = Read(file);
  if (!backup) {
    engine::LogError("the backup {} cannot be read: {}", path.string(), backup.error());
    Notices::Popup(std::string(kText_NoSaveFile));
    return false;
  }
  if (backup->Tutorial_State <= 0) {
    engine::LogWarn("the backup {} was taken during the battle tutorial: it counts as no save file", path.string());
    Notices::Popup(std::string(kText_NoSaveFile));
    return false;
  }
  myData = std::move(*backup);
  // Everyone who copied values from the old record reads the new one, so that the restored values
  // are the ones saved next.
  if (DataBaseManager::instance) DataBaseManager::instance->Tutorial_State = myData.Tutorial_State;
  if (CoinManager::instance) CoinManager::instance->LoadCoin();
  if (PlayTime::instance) PlayTime::instance->LoadTime();
  if (TimeManager::instance) TimeManager::instance->LoadTime();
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
    ++TimeCount_5m;
    ++TimeCount_30m;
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
