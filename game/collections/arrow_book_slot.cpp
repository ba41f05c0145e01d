/*
 * Draws one arrow record into its book entry and lets the player flip the record's merge lock. The
 * record must be bound with AddArrow first; until then refreshes, lock changes and clicks return
 * without effect. Enabling the entry runs Refresh, which ends by setting the lock icons. The lock
 * is kept in the Arrow record itself, in the field the board's merge rule tests.
 */
#include "game/collections/arrow_book_slot.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}
// Null for a missing record or an empty icon; the callers assign the result as it is, which leaves
// the image without a sprite.
const engine::Sprite* IconOf(const Arrow* a) {
  return a && !a->ArrowIcon.empty() ? engine::Sprites()->Load(a->ArrowIcon.folder, a->ArrowIcon.name) : nullptr;
}
}  // namespace

void ArrowBookSlot::Awake() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theArrowMng) theArrowMng = ArrowManager::instance;
}

void ArrowBookSlot::OnEnable() { Refresh(); }

void ArrowBookSlot::Refresh() {
  if (!theArrow) return;
  if (theArrow->newArrow != 0) {
    Show(LockImg, true);
    Show(UnlockImg, false);
  } else {
    Show(UnlockImg, true);
    Show(LockImg, false);
    // Level 7 reads "7. " and the translated name; without a database only "7. " is left.
    if (engine::Text* t = ArrowName.get())
      t->text = std::to_string(theArrow->ArrowNumber) + ". " +
                (theDatabase ? theDatabase->TranslateFunc(theArrow->translateName) : std::string());
    if (engine::Image* img = ArrowImg.get()) {
      img->sprite = IconOf(theArrow);
      img->color = engine::Color::white();
    }
  }
  MergeLock_Setting();
}

// Passes the stored value back through its own setter to redraw the icons; a value other than 0 or
// 1 leaves them untouched.
void ArrowBookSlot::MergeLock_Setting() {
  if (!theArrow) return;
  if (theArrow->MergeLocked == 1) {
    MergeLock_Slot();
  } else if (theArrow->MergeLocked == 0) {
    MergeUnlock_Slot();
  }
}

void ArrowBookSlot::MergeLock_Slot() {
  if (!theArrow) return;
  theArrow->MergeLocked = 1;
  Show(MergeUnlockImg, false);
  Show(MergeLockImg, true);
}

void ArrowBookSlot::MergeUnlock_Slot() {
  if (!theArrow) return;
  theArrow->MergeLocked = 0;
  Show(MergeUnlockImg, true);
  Show(MergeLockImg, false);
}

// The else matters: without it the lock set by the first branch would be undone by the second.
void ArrowBookSlot::MergeLockOrUnLock() {
  if (!theArrow) return;
  if (theArrow->MergeLocked == 0) {
    MergeLock_Slot();
  } else if (theArrow->MergeLocked == 1) {
    MergeUnlock_Slot();
  }
}

void ArrowBookSlot::SelectArrow() {
  ArrowManager* mng = theArrowMng ? theArrowMng : ArrowManager::instance;
  if (!mng || !theArrow) return;
  if (engine::GameObject* ui = mng->SelectArrowUI.get()) ui->SetActive(true);
  const auto tr = [&](int32_t id) { return theDatabase ? theDatabase->TranslateFunc(id) : std::string(); };
  if (engine::Text* t = mng->SelectArrowName.get()) t->text = tr(theArrow->translateName);
  std::string attack = UsefulManager::instance ? UsefulManager::instance->display_attack : std::string();
  // Text 10037 is used when the manager is missing or its label is empty.
  if (attack.empty()) attack = tr(10037);
  if (engine::Text* t = mng->SelectArrowAtk.get()) t->text = attack + " : " + std::to_string(theArrow->ArrowAtk);
  if (engine::Text* t = mng->SelectArrowDescription.get()) t->text = tr(theArrow->translateDes);
  if (engine::Image* img = mng->SelectArrowImg.get()) img->sprite = IconOf(theArrow);
  ArrowManager::PlayEffect(SoundNumber::normalClick, 0.5f);
}

void ArrowBookSlot::SelecMergeLockImg() {
  ArrowManager* mng = theArrowMng ? theArrowMng : ArrowManager::instance;
  if (!mng || !theArrow) return;
  // Set before the dialog is switched on, so whatever wakes with it already finds this entry
  // selected.
  mng->SelectedArrowBookSlot = this;
  if (engine::GameObject* ui = mng->MergeLockObjectUI.get()) ui->SetActive(true);
  const auto tr = [&](int32_t id) { return theDatabase ? theDatabase->TranslateFunc(id) : std::string(); };
  if (engine::Text* t = mng->ArrowName_Lock.get()) t->text = tr(theArrow->translateName);
  if (engine::Text* t = mng->LockDescription.get()) {
    if (theArrow->MergeLocked == 1) t->text = tr(10130);
    else if (theArrow->MergeLocked == 0) t->text = tr(10131);
  }
}
