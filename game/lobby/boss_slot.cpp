/*
 * Runs the lobby's boss list, from the saved best level through to the reward of a won fight. On
 * Awake the manager turns the saved level into a Lock mark on each boss row, then hands the rows
 * to the buttons in order. A once-a-second tick copies the remaining cooldowns from PlayTime into
 * the buttons and reopens those that have run out. Starting a fight leaves the boss's Index in the
 * database as BossNumber, and BossClear later reads it back to know which boss was beaten. The
 * rows are shared by pointer, so a Lock changed by the manager is seen by the button at once.
 */
#include "game/lobby/boss_slot.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/sound_manager.hpp"

BossSlotManager* BossSlotManager::instance = nullptr;

namespace {
// Remaining cooldown in seconds for a boss Index. With no clock, or an Index outside its table
// (such as the -1 of a button without a boss), it answers 0, which callers read as no cooldown.
int32_t WaitOf(int32_t index) {
  PlayTime* clock = PlayTime::instance;
  if (!clock || index < 0 || static_cast<size_t>(index) >= clock->BossWaitTime.size()) return 0;
  return clock->BossWaitTime[static_cast<size_t>(index)];
}
}  // namespace

// ---- one boss button

int32_t BossSlot::Index() const { return theBoss ? theBoss->Index : -1; }

void BossSlot::Awake() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theSceneMng) theSceneMng = SceneMng::instance ? SceneMng::instance : engine::FindObjectOfType<SceneMng>(true);
  if (!theBossSlotManager) theBossSlotManager = BossSlotManager::instance;
  LockCheck();
}

void BossSlot::Start() { StartPossibleCheck(); }

void BossSlot::AddBoss(BossMonster* monster) {
  theBoss = monster;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!monster) return;
  if (BossName && theDatabase) BossName->text = theDatabase->TranslateFunc(monster->translateName);
  if (DiaRewardCount) DiaRewardCount->text = "X " + std::to_string(1) + "~" + std::to_string(monster->rewardCount_Dia);
  // The stone reward is shown as a range from the row's count to its double: a count of 5 gives "X
  // 5~10".
  const int32_t c = monster->rewardCount_CombiStone;
  if (CombistoneRewardCount) CombistoneRewardCount->text = "X " + std::to_string(c) + "~" + std::to_string(2 * c);
  if (BossImg && !monster->bossIcon.empty())
    BossImg->sprite = engine::Sprites()->Load(monster->bossIcon.folder, monster->bossIcon.name);
  LockCheck();
}

void BossSlot::LockCheck() {
  const bool locked = !theBoss || theBoss->Lock == 1;
  if (StartButton) StartButton->interactable = !locked;
  if (LockedObject) LockedObject->SetActive(locked);
}

// A button without a boss also comes out as possible here, because its wait is 0; GameStart_Boss
// therefore tests theBoss and Lock as well.
void BossSlot::StartPossibleCheck() { StartPossible = WaitOf(Index()) <= 0; }

void BossSlot::GameStart_Boss() {
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;
  if (!theSceneMng) theSceneMng = SceneMng::instance;
  if (db && theBoss && theBoss->Lock == 0 && StartPossible && theSceneMng) {
    // The number and rewards are stored before BossSelect is called, and BossClear depends on this
    // BossNumber to find the beaten boss.
    db->BossNumber = theBoss->Index;
    db->DiaRewardCount_Boss = theBoss->rewardCount_Dia;
    db->CombistoneRewardCount_Boss = theBoss->rewardCount_CombiStone;
    theSceneMng->BossSelect();
    if (SoundManager* sound = SoundManager::instance) {
      sound->BGM_Main_GoStop(false);
      sound->BGM_Battle_GoStop(true);
    }
  }
  if (BattleManager* bm = BattleManager::instance; bm && bm->StartText) {
    if (auto* t = bm->StartText->GetComponentInChildren<engine::Text>(true)) t->text = kFightBanner;
  }
}

// ---- the list

BossSlotManager::~BossSlotManager() {
  // Cleared only while it still points here, so destroying an old manager cannot wipe the pointer
  // of a newer one.
  if (instance == this) instance = nullptr;
}

void BossSlotManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BossSlotManager::Awake() {
  instance = this;
  theDatabase = DataBaseManager::instance;
  theSaveNLoad = SaveNLoad::instance;
  // The order matters: the best level decides the locks, and the buttons are filled from the list
  // those locks were set on.
  LoadBossMonster();
  InvenSetting();
  BossSlotSetting();
}

void BossSlotManager::LoadBossMonster() {
  if (!theDatabase || !theSaveNLoad) return;
  int32_t best = theSaveNLoad->myData.LastStage_7;
  if (best < 1) {
    // The first boss is always open: a record without a best level would lock every boss for good.
    engine::LogWarn("The saved boss best level {} is below 1; the boss list opens the first boss", best);
    best = 1;
  }
  theDatabase->BossBestLevel = best;
}

void BossSlotManager::InvenSetting() {
  inventroyBossMonsterList.clear();
  if (!theDatabase) return;
  for (const auto& row : theDatabase->BossMonsterList) {
    if (!row) continue;
    // With a best level of 3, Index 0, 1 and 2 are open and 3 onwards are locked; the lowest
    // level, 1, opens Index 0 alone.
    row->Lock = row->Index >= theDatabase->BossBestLevel ? 1 : 0;
    // The list only borrows the rows; the database keeps owning them, so they must outlive this
    // list and the buttons.
    inventroyBossMonsterList.push_back(row.get());
  }
}

void BossSlotManager::BossSlotSetting() {
  slots.clear();
  if (SlotParentTrasform)
    for (BossSlot* s : SlotParentTrasform->GetComponentsInChildren<BossSlot>(true)) slots.emplace_back(s);
  // The clock holds kMaxBosses places: rows beyond them, or beyond the buttons, are left out.
  const size_t shown = std::min({slots.size(), inventroyBossMonsterList.size(), kMaxBosses});
  if (inventroyBossMonsterList.size() > shown)
    engine::LogError("The boss list shows {} of the {} boss rows ({} buttons, at most {})", shown,
                     inventroyBossMonsterList.size(), slots.size(), kMaxBosses);
  // Cutting the list to the shown count keeps every slot position inside TimeInt, minute and
  // second, which TickClock indexes without a check.
  slots.resize(shown);
  for (size_t i = 0; i < shown; ++i) {
    slots[i]->theBossSlotManager = this;
    slots[i]->AddBoss(inventroyBossMonsterList[i]);
  }
}

void BossSlotManager::OnEnable() {
  // Any earlier clock is stopped first, so repeated enabling never leaves two running. Pausing
  // loses nothing, since each tick reads the cooldown afresh.
  StopCoroutine(timeSetting);
  timeSetting = StartCoroutine(TimeSetting());
}

void BossSlotManager::OnDisable() { StopCoroutine(timeSetting); }

std::string BossSlotManager::ClockText(int32_t seconds) {
  // Whole hours are dropped: 3725 seconds leaves 125 after the hour, shown as "02 : 05".
  const int32_t m = seconds % 3600 / 60, s = seconds % 60;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d : %02d", m, s);
  return buf;
}

void BossSlotManager::TickClock() {
  for (size_t i = 0; i < slots.size(); ++i) {
    BossSlot* slot = slots[i].get();
    if (!slot) continue;
    TimeInt[i] = WaitOf(slot->Index());
    minute[i] = TimeInt[i] % 3600 / 60;
    second[i] = TimeInt[i] % 60;
    if (slot->WaitTimeCount) slot->WaitTimeCount->text = ClockText(TimeInt[i]);
    // The ready text replaces the "00 : 00" just written. A locked boss gets the text too, but
    // StartPossible is raised for open bosses only.
    if (TimeInt[i] < 1) {
      if (slot->WaitTimeCount && theDatabase) slot->WaitTimeCount->text = theDatabase->TranslateFunc(kText_Ready);
      if (slot->theBoss && slot->theBoss->Lock == 0) slot->StartPossible = true;
    }
  }
}

engine::Routine BossSlotManager::TimeSetting() {
  for (;;) {
    TickClock();
    co_await engine::WaitForSeconds(kClockSeconds);
  }
}

// Works on the boss whose Index is in BossNumber. Its steps build on each other: the next Lock is
// opened first, the best level is then derived from the locks, and the final tick shows the new
// cooldown without waiting for the next second.
void BossSlotManager::BossClear() {
  const int32_t beaten = theDatabase ? theDatabase->BossNumber : -1;
  for (size_t i = 0; i < slots.size(); ++i) {
    BossSlot* slot = slots[i].get();
    if (!slot || !slot->theBoss || slot->theBoss->Index != beaten) continue;
    slot->StartPossible = false;
    if (PlayTime* clock = PlayTime::instance; clock && beaten >= 0 && static_cast<size_t>(beaten) < clock->BossWaitTime.size()) {
      clock->BossWaitTime[static_cast<size_t>(beaten)] = slot->theBoss->waitTime;
      clock->SaveTime();  // in the record before the victory's save
    }
    // The next boss is the one on the following button, not the one with the next Index. Beating
    // the last button, or a boss whose successor is already open, unlocks nothing.
    if (i + 1 < slots.size() && slots[i + 1] && slots[i + 1]->theBoss && slots[i + 1]->theBoss->Lock == 1) {
      slots[i + 1]->theBoss->Lock = 0;
      slots[i + 1]->LockCheck();
    }
  }
  if (theDatabase) theDatabase->BossBestLevel = BestStage_Boss();
  SaveBossMonster();
  TickClock();
}

// The inverse of the rule in InvenSetting: the highest open Index plus one. With 0 to 3 open it
// returns 4, which opens the same four on the next load; with none open it returns 1.
int32_t BossSlotManager::BestStage_Boss() const {
  int32_t best = -1;
  for (const BossMonster* b : inventroyBossMonsterList)
    if (b && b->Lock == 0 && b->Index > best) best = b->Index;
  return best < 0 ? 1 : best + 1;
}

void BossSlotManager::SaveBossMonster() {
  if (!theSaveNLoad) theSaveNLoad = SaveNLoad::instance;
  // Only the record in memory is changed here; writing it out is left to the caller's side.
  if (theSaveNLoad && theDatabase) theSaveNLoad->myData.LastStage_7 = theDatabase->BossBestLevel;
}
