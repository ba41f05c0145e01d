/*
 * Carries stage progress between the save record, the database's stages and the buttons of the
 * stage map. Start loads the record into the stages, then lists them, then pairs the list with the
 * buttons; each step relies on the one before. A won battle goes through StageClear, which changes
 * the stages and the database in memory, and SaveStage copies that state back into the record.
 * Single stages and buttons are looked up by StageNumber, not by their position.
 */
#include "game/lobby/stage_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/selected_stage.hpp"
#include "game/lobby/stage_rewards.hpp"
#include "game/lobby/stage_slot.hpp"
#include "game/foundation/play_counter.hpp"

StageManager* StageManager::instance = nullptr;

// Awake takes the shared pointer without a check, so a newer manager may already hold it. Clearing
// it only when it still points here keeps an old manager's late end from blanking out its
// successor.
StageManager::~StageManager() {
  if (instance == this) instance = nullptr;
}

void StageManager::Awake() { instance = this; }

void StageManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Fills only links that are still empty, so it can be called repeatedly. LoadStage, SaveStage and
// StageClear call it themselves and so do not depend on Start having run.
void StageManager::FindLinks() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theSaveNLoad) theSaveNLoad = SaveNLoad::instance;
}

void StageManager::Start() {
  FindLinks();
  // The buttons' words come from the cached translations.
  if (UsefulManager::instance) UsefulManager::instance->GetTranslates();
  // The saved locks and counts must be in the stages before StageSetting hands those stages to the
  // buttons.
  LoadStage();
  InvenSetting();
  StageSetting();
}

void StageManager::LoadStage() {
  FindLinks();
  if (!theDatabase || !theSaveNLoad) {
    engine::LogError("StageManager has no database or save record; the stages keep their table values");
    return;
  }
  const Data& d = theSaveNLoad->myData;
  auto& list = theDatabase->StageList;
  for (size_t i = 0; i < list.size(); ++i) {
    Stage* s = list[i].get();
    if (!s) continue;
    // Each saved list is tested on its own, as a record may hold fewer entries than there are
    // stages. With 10 saved locks and 12 stages, the stages at index 10 and 11 keep the lock from
    // their table.
    if (i < d.StageLock.size()) s->Lock = d.StageLock[i];
    if (i < d.StageRewardAccept.size()) s->StageRewardAccept = d.StageRewardAccept[i];
    if (i < d.ClearCount.size()) s->ClearCount = d.ClearCount[i];
  }
  // A record whose newest stage lies outside the list (damaged, or a blank value) would leave the
  // stage panel with no stage to show.
  int32_t last = d.MyLastStage;
  // The outer max keeps top at 1 even for an empty list; std::clamp needs its lower bound not to
  // exceed the upper one. A saved 0 becomes 1, and a number above top becomes top.
  const int32_t top = std::max<int32_t>(1, std::min<int32_t>(kLastStage, static_cast<int32_t>(list.size())));
  if (last < 1 || last > top) {
    engine::LogWarn("The saved newest stage {} lies outside 1..{}; {} is used", last, top, std::clamp(last, 1, top));
    last = std::clamp(last, 1, top);
  }
  theDatabase->MyLastStage = last;
  theDatabase->DeadCount = d.DeadCount;
  theDatabase->DefeatCount = d.DefeatCount;
}

// The list holds plain pointers to stages that DataBaseManager keeps, so it must be built again if
// those stages are ever replaced.
void StageManager::InvenSetting() {
  inventoryStageList.clear();
  if (!theDatabase) return;
  for (const auto& s : theDatabase->StageList)
    if (s) inventoryStageList.push_back(s.get());
}

void StageManager::StageSetting() {
  slots.clear();
  engine::GameObject* parent = SlotParentTrasform.get();
  if (!parent) {
    engine::LogError("StageManager has no parent of stage buttons");
    return;
  }
  for (StageSlot* s : parent->GetComponentsInChildren<StageSlot>(true)) slots.emplace_back(s);
  if (slots.size() != inventoryStageList.size())
    engine::LogWarn("The stage map has {} buttons for {} stages; the extra ones stay blank", slots.size(),
                    inventoryStageList.size());
  // Buttons and stages are matched by position: the first button found gets the first stage. The
  // loop ends with the shorter of the two lists.
  for (size_t i = 0; i < slots.size() && i < inventoryStageList.size(); ++i)
    if (StageSlot* s = slots[i].get()) s->AddStage(inventoryStageList[i]);
}

// InvenSetting must have filled inventoryStageList first: the three saved lists are emptied and
// rebuilt from it alone. This only refreshes myData; it does not ask for a write to the file.
void StageManager::SaveStage() {
  FindLinks();
  if (!theDatabase || !theSaveNLoad) return;
  Data& d = theSaveNLoad->myData;
  d.StageLock.clear();
  d.StageRewardAccept.clear();
  d.ClearCount.clear();
  for (const Stage* s : inventoryStageList) {
    d.StageLock.push_back(s->Lock);
    d.StageRewardAccept.push_back(s->StageRewardAccept);
    d.ClearCount.push_back(s->ClearCount);
  }
  d.MyLastStage = theDatabase->MyLastStage;
  d.DeadCount = theDatabase->DeadCount;
  d.DefeatCount = theDatabase->DefeatCount;
}

// Searches at most the first kLastStage entries and returns the first match, or null for an
// unknown number, which StageClear treats as a clear it cannot record.
Stage* StageManager::StageRecord(int32_t stageNumber) const {
  for (size_t i = 0; i < inventoryStageList.size() && i < static_cast<size_t>(kLastStage); ++i)
    if (inventoryStageList[i]->StageNumber == stageNumber) return inventoryStageList[i];
  return nullptr;
}

StageSlot* StageManager::SlotOf(int32_t stageNumber) const {
  for (const auto& h : slots)
    if (StageSlot* s = h.get(); s && s->StageNumber == stageNumber) return s;
  return nullptr;
}

void StageManager::LastStageCheck() {
  engine::GameObject* marker = myLastStageEffect.get();
  if (!marker || !theDatabase) return;
  StageSlot* slot = SlotOf(theDatabase->MyLastStage);
  if (!slot) return;
  engine::Transform* t = slot->transform();
  // The marker hangs under the button's first child if there is one, else under the button itself.
  // Position zero then puts it at the origin of that new parent, wherever it was before.
  engine::Transform* under = t->childCount() > 0 ? t->GetChild(0) : t;
  marker->transform()->SetParent(under, false);
  marker->transform()->SetLocalPosition({0, 0, 0});
  marker->SetActive(true);
}

void StageManager::SelectStage(int32_t stageNumber) {
  if (SelectedStage* panel = selectedStage.get()) panel->SelectStage(stageNumber);
}

// Returns true only when the win moved the newest stage forward. Say MyLastStage is 7 and lies
// below kLastStage: winning 7 unlocks 8, sets MyLastStage to 8 and returns true. Winning 7 again
// only raises its clear count and returns false, since 7 is no longer the newest.
bool StageManager::StageClear(int32_t stageNumber) {
  FindLinks();
  if (!theDatabase) return false;
  Stage* won = StageRecord(stageNumber);
  if (!won) {
    engine::LogError("Stage {} is not on the stage map; its clear is not recorded", stageNumber);
    return false;
  }
  CountUp(won->ClearCount);
  bool first = false;
  if (stageNumber == theDatabase->MyLastStage && stageNumber < kLastStage) {
    if (Stage* next = StageRecord(stageNumber + 1)) {
      next->Lock = 0;
      // The button has to check again after Lock was set to 0, or it would go on showing the old
      // state.
      if (StageSlot* s = SlotOf(stageNumber + 1)) s->ClearCheck();
    }
    theDatabase->MyLastStage = stageNumber + 1;
    first = true;
  }
  // The button keeps its own copy of the clear count, so the copy is renewed before its reward
  // check runs.
  if (StageSlot* s = SlotOf(stageNumber)) {
    s->StageClearCount = won->ClearCount;
    s->RewardAcceptCheck();
  }
  return first;
}

bool StageManager::GetReward(RewardType stageReward, int32_t count) {
  return stage_rewards::Grant(*this, stageReward, count);
}

// Reaches whichever button SelectedStageSlot points to at this moment; with none, nothing happens.
void StageManager::RewardAccept_Complete_Stageslot() {
  if (StageSlot* s = SelectedStageSlot.get()) s->RewardAccept_Complete();
}
