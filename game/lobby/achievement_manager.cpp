/*
 * Carries mission progress between the database's records, the save data and the rows of the
 * mission list. Start loads the saved levels and counts into the records, then binds each row to
 * the record of the same index. Raise and Put feed counts through a bound row if there is one,
 * otherwise straight into the database record and the save data. SaveAchievement copies the
 * records and the running totals back. Saved values are matched to missions by position, so the
 * order of the missions must not change.
 */
#include "game/lobby/achievement_manager.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/achievement_slot.hpp"

AchievementManager* AchievementManager::instance = nullptr;

AchievementManager::~AchievementManager() {
  // A newer manager may already have taken `instance`, so only its current holder clears it.
  if (instance == this) instance = nullptr;
}

// The feeders reach the rows through `instance` while the list's panel is hidden, so it is set as
// soon as the manager exists; the rows are bound at its start.
void AchievementManager::Awake() { instance = this; }

void AchievementManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Links already set are kept; load and save call this again, so a singleton that appeared after
// Start is still found.
void AchievementManager::FindLinks() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theSaveNLoad) theSaveNLoad = SaveNLoad::instance;
}

void AchievementManager::Start() {
  instance = this;
  FindLinks();
  inventoryAchievementList.clear();
  // Loading comes before the rows are bound, so the records already hold the saved values when the
  // rows receive them.
  LoadAchievement();
  if (!theDatabase) return;
  // The pointers are borrowed from the database's list, which owns the records. Null records are
  // kept as well, so that row and mission indices stay in step.
  for (const auto& record : theDatabase->AchievementList) inventoryAchievementList.push_back(record.get());
  for (size_t i = 0; i < slots.size(); ++i) {
    AchievementSlot* row = slots[i].get();
    if (!row) continue;
    if (i >= inventoryAchievementList.size() || !inventoryAchievementList[i]) {
      engine::LogError("Mission row {} has no mission record; it stays empty", i);
      continue;
    }
    row->theAchieveManager = this;
    row->AddAchievement(inventoryAchievementList[i]);
  }
}

void AchievementManager::LoadAchievement() {
  FindLinks();
  if (!theDatabase || !theSaveNLoad) {
    engine::LogError("The mission list has no database or save record; the missions keep their first values");
    return;
  }
  LoadMissionsFrom(*theDatabase, theSaveNLoad->myData);
}

void LoadMissionsFrom(DataBaseManager& db, const Data& d) {
  auto& list = db.AchievementList;
  // A save shorter than the list leaves the remaining missions untouched: with 8 missions and 6
  // saved levels, the levels at indices 6 and 7 keep their values. Surplus saved entries are
  // ignored.
  for (size_t i = 0; i < list.size(); ++i) {
    Achievement* a = list[i].get();
    if (!a) continue;
    if (i < d.CurrentProgress.size()) {
      a->CurrentProgress = d.CurrentProgress[i];
      // A level below the first (a damaged record) would make a target of 0 or less that pays at once.
      if (a->CurrentProgress < 1) {
        engine::LogWarn("Mission {} has the saved level {}; it starts again at level 1", a->number, a->CurrentProgress);
        a->CurrentProgress = 1;
      }
    }
    if (i < d.CurrentAchievementAmount.size()) {
      a->CurrentAchievementAmount = d.CurrentAchievementAmount[i];
      if (a->CurrentAchievementAmount < 0) {
        engine::LogWarn("Mission {} has the saved count {}; it counts from 0", a->number, a->CurrentAchievementAmount);
        a->CurrentAchievementAmount = 0;
      }
    }
  }
  db.ArrowBestLevel = d.ArrowBestLevel;
  db.MergeCount = d.MergeCount;
  db.GhostKillCount = d.GhostKillCount;
  db.MonsterKillCount = d.MonsterKillCount;
  db.KillShotCount = d.KillShotCount;
  db.CombinationCount = d.CombinationCount;
}

namespace {

// Rebuilds both saved lists from scratch. A null record still writes level 1 and count 0, because
// leaving it out would shift each later mission to the wrong index at the next load.
void WriteLists(const std::vector<const Achievement*>& records, const DataBaseManager& db, Data& d) {
  d.CurrentProgress.clear();
  d.CurrentAchievementAmount.clear();
  for (const Achievement* a : records) {
    d.CurrentProgress.push_back(a ? a->CurrentProgress : 1);
    d.CurrentAchievementAmount.push_back(a ? a->CurrentAchievementAmount : 0);
  }
  d.ArrowBestLevel = db.ArrowBestLevel;
  d.MergeCount = db.MergeCount;
  d.GhostKillCount = db.GhostKillCount;
  d.MonsterKillCount = db.MonsterKillCount;
  d.KillShotCount = db.KillShotCount;
  d.CombinationCount = db.CombinationCount;
}

}  // namespace

// Reads the database's own list, so it works without a manager or rows in the scene.
void WriteMissionsInto(const DataBaseManager& db, SaveNLoad& save) {
  std::vector<const Achievement*> records;
  for (const auto& a : db.AchievementList) records.push_back(a.get());
  WriteLists(records, db, save.myData);
}

void AchievementManager::SaveAchievement() {
  FindLinks();
  if (!theDatabase || !theSaveNLoad) return;
  // The list is empty until Start has filled it. Writing it as it stands would clear the saved
  // levels and counts, so the database's records are written instead.
  if (inventoryAchievementList.empty()) {
    WriteMissionsInto(*theDatabase, *theSaveNLoad);
    return;
  }
  std::vector<const Achievement*> records(inventoryAchievementList.begin(), inventoryAchievementList.end());
  WriteLists(records, *theDatabase, theSaveNLoad->myData);
}

// A row counts when it has a record and is not locked. The badge is set on each call, so it also
// goes dark again once no row qualifies.
void AchievementManager::Acheivement_Notice() {
  bool any = false;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (static_cast<int>(i) == MissionSlot::Merges) continue;  // a claimable merge mission never lights it
    if (const AchievementSlot* row = slots[i].get(); row && row->AchievementInfo && !row->locked) any = true;
  }
  if (engine::GameObject* badge = NoticeObj.get()) badge->SetActive(any);
}

// Gives null for an index out of range, a lost row or a row with no record bound, which sends Feed
// to its database path.
AchievementSlot* AchievementManager::Row(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= slots.size()) return nullptr;
  AchievementSlot* row = slots[static_cast<size_t>(index)].get();
  return row && row->AchievementInfo ? row : nullptr;
}

// Counts stages, not clears: clear counts of 3, 0 and 1 give 2.
int32_t AchievementManager::StagesCleared(const DataBaseManager& db) {
  int32_t n = 0;
  for (const auto& s : db.StageList)
    if (s && s->ClearCount > 0) ++n;
  return n;
}

void AchievementManager::Raise(int index) { Feed(index, true, 0); }
void AchievementManager::Put(int index, int32_t value) { Feed(index, false, value); }

// Tries the bound row first, changes its record and refreshes the row. If the manager, the row or
// its record is missing, the database record at the same index takes the change. The early return
// keeps one raise from counting twice.
void AchievementManager::Feed(int index, bool raise, int32_t value) {
  if (AchievementManager* m = instance) {
    if (AchievementSlot* row = m->Row(index)) {
      int32_t& a = row->AchievementInfo->CurrentAchievementAmount;
      if (raise) {
        // The count stops at the largest value, since overflowing a signed integer is undefined.
        if (a < INT32_MAX) ++a;
      } else {
        a = value;
      }
      row->Initialize();
      return;
    }
  }
  // No mission list in the scene: the record and the save record still take the count.
  DataBaseManager* db = DataBaseManager::instance;
  if (!db) return;
  // An index outside the list changes no record, though the save data is still rewritten below.
  if (index >= 0 && static_cast<size_t>(index) < db->AchievementList.size())
    if (Achievement* a = db->AchievementList[static_cast<size_t>(index)].get()) {
      if (raise) {
        if (a->CurrentAchievementAmount < INT32_MAX) ++a->CurrentAchievementAmount;
      } else {
        a->CurrentAchievementAmount = value;
      }
    }
  // Copies all missions and totals, not just the one changed, since the saved lists are rebuilt
  // whole.
  if (SaveNLoad::instance) WriteMissionsInto(*db, *SaveNLoad::instance);
}
