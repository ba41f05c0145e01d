// The book side of ArrowManager: binding the arrow book's entries and the merge-lock dialog.
#include "engine/core/world.hpp"
#include "game/collections/arrow_book_slot.hpp"
#include "game/collections/arrow_manager.hpp"

// Entries and records are paired by index, hidden entries included, and the shorter list ends the
// pairing. Only entries visible now are redrawn.
void ArrowManager::BindBook() {
  Slots.clear();
  if (!BookSlotParentTrasform) return;
  for (ArrowBookSlot* entry : BookSlotParentTrasform->gameObject()->GetComponentsInChildren<ArrowBookSlot>(true))
    Slots.push_back(entry);
  for (size_t i = 0; i < Slots.size() && i < inventoryArrowList.size(); ++i) {
    ArrowBookSlot* entry = Slots[i].get();
    entry->AddArrow(inventoryArrowList[i]);
    if (entry->gameObject()->activeInHierarchy()) entry->Refresh();
  }
}

void ArrowManager::SelectedArrowBookSlot_MergeLock() {
  // SaveArrow copies the locks of the records as they stand, so the lock has to turn over first.
  if (ArrowBookSlot* entry = SelectedArrowBookSlot.get()) entry->MergeLockOrUnLock();
  SaveArrow();
  if (engine::GameObject* ui = MergeLockObjectUI.get()) ui->SetActive(false);
}
