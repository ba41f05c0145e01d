#include "game/foundation/save_n_load.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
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
#include "game/foundation/progress_records.hpp"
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

template <typename T>
void CheckRows(const Data& d, const RowList<T>& list, const DataBaseManager& db, std::vector<std::string>& faults) {
  if (list.asset.empty()) return;
  const std::string file = std::string(list.asset) + ".csv";
  for (const std::string& f : faults)
    if (f.rfind(file, 0) == 0) return;  // one line per file
  if (const DataBaseManager::TableFault* fault = db.FaultOf(list.asset)) {
    faults.push_back(file + ": " + fault->why);
  } else if (list.rows(db) == 0) {
    faults.push_back(file + ": the table has no rows");
  } else if ((d.*list.member).size() > list.rows(db)) {
    faults.push_back(fmt::format("{}: the table has {} rows but the save holds {} for them ({})", file, list.rows(db),
                                 (d.*list.member).size(), list.name));
  }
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

// The name a damaged file is kept under: beside itself, with the time it was found; never another
// file's name.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::time_t secs = std::chrono::system_clock::to_time_t(engine::WallClock::Now());
  std::tm tm{};
  localtime_r(&secs, &tm);
  const std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                                        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::filesystem::path target = file;
  target += std::string(".damaged-") + stamp;
  for (int i = 2; DataFolder::Look(target).presence != DataFolder::Presence::Absent && i < 1000; ++i) {
    target = file;
    target += std::string(".damaged-") + stamp + "-" + std::to_string(i);
  }
  return target;
}

// Renames a damaged file aside (see AsideName). True when it was.
bool MoveAside(const std::filesystem::path& file) {
  const std::filesystem::path target = AsideName(file);
  if (auto s = DataFolder::Rename(file, target); !s) {
    engine::LogError("the damaged save file {} could not be moved aside: {}", file.string(), s.error());
    return false;
  }
  engine::LogWarn("the damaged save file is kept as {}", target.string());
  return true;
}

// Keeps a copy of a file aside (see AsideName), leaving the file itself in place.
void CopyAside(const std::filesystem::path& file) {
  const std::filesystem::path target = AsideName(file);
  auto bytes = DataFolder::ReadAll(file, kMaxSaveFileBytes);
  auto s = bytes ? DataFolder::WriteAtomic(target, *bytes) : bytes.status();
  if (!s) {
    engine::LogError("no copy of the save file {} could be kept: {}", file.string(), s.error());
  } else {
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
  if (d.language != EnumValue(GameLanguage::English) && d.language != EnumValue(GameLanguage::Korean)) {
    engine::LogWarn("saved language {} is neither English nor Korean: English", d.language);
    d.language = EnumValue(GameLanguage::English);
    ++changed;
  }
  return changed;
}

std::string TablesUnfitFor(const Data& d, const DataBaseManager& db) {
  std::vector<std::string> faults;
  for (const auto& list : kIntRows) CheckRows(d, list, db, faults);
  for (const auto& list : kFloatRows) CheckRows(d, list, db, faults);
  std::string out;
  for (const std::string& f : faults) out += (out.empty() ? "" : "; ") + f;
  return out;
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

SaveNLoad::ReadOutcome SaveNLoad::ReadFile(std::string_view file) const {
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
    return out;
  }
  out.data = std::move(*data);
  out.state = ReadOutcome::Whole;
  if (!out.missing.empty()) {
    // The members it lacks take their new-game values.
    out.state = ReadOutcome::InPart;
    out.error = "it has no " + Join(out.missing);
    Data fresh;
    BuildNewGame(fresh, theDatabase);
    CopyMembers(out.data, fresh, out.missing);
  }
  return out;
}

void SaveNLoad::CallLoad() {
  engine::LogInfo("CallLoad");
  FindDatabase();
  const auto mainPath = DataFolder::Path(kSaveFile);
  const auto restoredPath = DataFolder::Path(kRestoredFile);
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
    myData = std::move(main.data);
    origin_ = Origin::SaveFile;
    std::error_code ec;
    std::filesystem::remove(restoredPath, ec);  // left by a recovery stopped before it was needed
  } else {
    engine::LogError("the save file {} cannot be read: {}", mainPath.string(), main.error);
    struct Fallback {
      std::string_view file;
      Origin origin;
      int32_t popup;
    };
    bool recovered = false;
    for (const Fallback& b : {Fallback{kBackup5mFile, Origin::Backup5m, kTextRestored5m},
                              Fallback{kBackup30mFile, Origin::Backup30m, kTextRestored30m}}) {
      const auto path = DataFolder::Path(b.file);
      ReadOutcome backup = ReadFile(b.file);
      if (backup.state == ReadOutcome::Absent) continue;
      if (backup.state != ReadOutcome::Whole) {
        engine::LogError("the backup {} cannot be used either: {}", path.string(), backup.error);
        continue;
      }
      if (backup.data.Tutorial_State <= 0) {
        engine::LogWarn("the backup {} was taken during the battle tutorial: it counts as no save file", path.string());
        continue;
      }
      engine::LogWarn("the record is restored from {}", path.string());
      Recover(std::move(backup.data), b.origin, b.popup);
      recovered = true;
      break;
    }
    if (!recovered && main.state == ReadOutcome::InPart) {
      engine::LogWarn("no backup could be used: the save file is taken as it is, {} at new-game values",
                      Join(main.missing));
      CopyAside(mainPath);
      myData = std::move(main.data);
      origin_ = Origin::SaveFileInPart;
      Notices::Popup(Text(kTextTakenInPart));
    } else if (!recovered) {
      engine::LogWarn("no backup could be used: a new game starts");
      MoveAside(mainPath);
      NewGame();
      origin_ = Origin::NewGame;
      Notices::Popup(Text(kTextRestoredNewGame));
    }
  }

  CheckTables();
  if (theDatabase) FitToTables(myData, *theDatabase);
}

void SaveNLoad::Recover(Data restored, Origin origin, int32_t popup) {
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
    if (MoveAside(mainPath)) {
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
  Notices::Popup(Text(popup));
}

void SaveNLoad::CheckTables() {
  writeBlocked_.clear();
  if (!theDatabase) return;
  writeBlocked_ = TablesUnfitFor(myData, *theDatabase);
  if (writeBlocked_.empty()) return;
  engine::LogError("a game table the save record is fitted to cannot be used ({}): the save record is not written "
                   "in this run, so that no saved list is cut",
                   writeBlocked_);
  // The first fault names its file: "Xls_Arrow.csv: the file is missing".
  const std::string first = writeBlocked_.substr(0, writeBlocked_.find("; "));
  const size_t colon = first.find(": ");
  std::string text = Text(kTextTablesBroken);
  auto fill = [&](std::string_view key, const std::string& value) {
    if (size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  };
  fill("{file}", first.substr(0, colon));
  fill("{why}", colon == std::string::npos ? std::string() : first.substr(colon + 2));
  Notices::Popup(text);
}

bool SaveNLoad::Write(std::string_view file) {
  const auto path = DataFolder::Path(file);
  if (!writeBlocked_.empty()) {
    lastWriteError_ = writeBlocked_;
    engine::LogError("{} is not written: {}", path.string(), writeBlocked_);
    return false;
  }
  auto fail = [&](const std::string& why) {
    lastWriteError_ = why;
    engine::LogError("the game could not be saved to {}: {}", path.string(), why);
    if (!failureShown_) {
      failureShown_ = true;
      Notices::Popup(Text(kTextSaveFailed));
    }
    return false;
  };
  if (auto s = DataFolder::EnsureDir(path.parent_path()); !s) return fail(s.error());
  auto bytes = EncodeData(myData);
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

bool SaveNLoad::BackupHoldsMore(std::string_view file) const {
  if (myData.Tutorial_State > 0) return false;
  ReadOutcome held = ReadFile(file);
  if ((held.state != ReadOutcome::Whole && held.state != ReadOutcome::InPart) || held.data.Tutorial_State <= 0)
    return false;
  // Perhaps the only copy of the player's progress left: a record of the battle tutorial never replaces it.
  engine::LogWarn("the backup {} holds a record past the battle tutorial: the tutorial's record does not replace it",
                  DataFolder::Path(file).string());
  return true;
}

bool SaveNLoad::CallSave_Backup_5m() {
  if (BackupHoldsMore(kBackup5mFile) || !Write(kBackup5mFile)) return false;
  engine::LogInfo("{}의 위치에 저장했습니다.", DataFolder::Root().string());
  return true;
}

bool SaveNLoad::CallSave_Backup_30m() {
  if (BackupHoldsMore(kBackup30mFile) || !Write(kBackup30mFile)) return false;
  engine::LogInfo("{}의 위치에 저장했습니다.", DataFolder::Root().string());
  return true;
}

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
  myData = std::move(backup.data);
  if (theDatabase) {
    if (writeBlocked_.empty()) CheckTables();
    FitToTables(myData, *theDatabase);
  }
  // Everyone who copied values from the old record reads the new one, so that the restored values
  // are the ones saved next.
  if (DataBaseManager::instance) {
    DataBaseManager::instance->Tutorial_State = myData.Tutorial_State;
    LoadProgress(*DataBaseManager::instance, myData);
  }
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
