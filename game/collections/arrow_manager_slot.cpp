/*
 * Takes an arrow dropped on the board. An arrow coming from elsewhere is re-parented, laid flat
 * and moved from the equipped list to the board list; one already on the board only has its new
 * position saved. The manager is looked up on first need.
 */
#include "game/collections/arrow_manager_slot.hpp"

#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"

using engine::GameObject;

void ArrowManagerSlot::Awake() {
  if (!theArrowMng) theArrowMng = ArrowManager::instance;
}

ArrowManager* ArrowManagerSlot::Manager() {
  if (!theArrowMng) theArrowMng = ArrowManager::instance;
  return theArrowMng;
}

void ArrowManagerSlot::OnDrop(engine::PointerEventData&) {
  GameObject* dragged = ArrowInfo::ArrowDragged.get();
  ArrowInfo* arrow = dragged ? dragged->GetComponent<ArrowInfo>() : nullptr;
  ArrowManager* mng = Manager();
  if (!arrow || !mng) return;
  engine::Transform* t = dragged->transform();
  if (t->parent() != transform()) {
    // An equipped arrow comes back to the board where it was released; the slot it left keeps its
    // record.
    t->SetParent(transform(), true);
    t->SetLocalRotation(ArrowManager::kBoardRotation);
    arrow->Equip = false;
    // The check keeps an arrow from being listed twice.
    if (!ArrowManager::Contains(mng->MainArrowList, dragged)) mng->MainArrowList.push_back(dragged);
    ArrowManager::Remove(mng->EquipArrowList, dragged);
  }
  mng->SaveMainArrow();
}
