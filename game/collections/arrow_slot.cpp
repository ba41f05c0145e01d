/*
 * Handles a drop on an equip slot. The dragged arrow fills an empty slot, trades slots with the
 * occupant, or sends the occupant to the board; in each case parenting, the Equip flags and the
 * manager's two lists have to agree before SaveMainArrow copies the lists into the record.
 */
#include "game/collections/arrow_slot.hpp"

#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"

using engine::GameObject;

void ArrowSlot::Awake() {
  if (!theArrowMng) theArrowMng = ArrowManager::instance;
}

ArrowManager* ArrowSlot::Manager() {
  if (!theArrowMng) theArrowMng = ArrowManager::instance;
  return theArrowMng;
}

GameObject* ArrowSlot::item() const {
  // Relies on the arrow being child 0; an arrow counts as equipped here by its parent alone.
  const engine::Transform* t = transform();
  return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

void ArrowSlot::Hold(GameObject* arrow) {
  // Only the transform changes here. Flags and lists are left to the caller, because a swap
  // between slots must not touch them.
  engine::Transform* t = arrow->transform();
  t->SetParent(transform(), true);
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(ArrowManager::kEquipRotation);
}

void ArrowSlot::OnDrop(engine::PointerEventData&) {
  GameObject* dragged = ArrowInfo::ArrowDragged.get();
  ArrowInfo* arrow = dragged ? dragged->GetComponent<ArrowInfo>() : nullptr;
  ArrowManager* mng = Manager();
  // An arrow the automatic merger is moving is refused, so it cannot be pulled out of its pair.
  if (!arrow || arrow->AutoMerge || !mng) return;

  GameObject* occupant = item();
  if (!occupant) {
    // An arrow that is already equipped just changes slots, so it stays in its list and is not
    // added twice.
    if (!arrow->Equip) {
      arrow->Equip = true;
      arrow->AutoMerge = false;
      ArrowManager::Remove(mng->MainArrowList, dragged);
      mng->EquipArrowList.push_back(dragged);
    }
    Hold(dragged);
  } else if (occupant != dragged) {
    ArrowInfo* held = occupant->GetComponent<ArrowInfo>();
    if (arrow->Equip) {
      // From another slot: the two swap slots; the lists stay as they are.
      ArrowSlot* from = arrow->startParent ? arrow->startParent->gameObject()->GetComponent<ArrowSlot>() : nullptr;
      if (from && held) {
        // The other slot gets no drop event of its own, so its record is updated from here.
        from->theArrow = held->_Arrow;
        from->Hold(occupant);
      }
      Hold(dragged);
    } else if (held) {
      // From the board: the occupant takes the dragged arrow's place on the board.
      engine::Transform* t = occupant->transform();
      t->SetParent(arrow->startParent ? arrow->startParent : mng->tf, true);
      t->SetLocalRotation(ArrowManager::kBoardRotation);
      // The occupant lands at the point where the drag began, which the dragged arrow has just
      // given up.
      t->SetPosition(arrow->startPosition);
      held->Equip = false;
      arrow->Equip = true;
      arrow->AutoMerge = false;
      Hold(dragged);
      ArrowManager::Remove(mng->MainArrowList, dragged);
      mng->MainArrowList.push_back(occupant);
      mng->EquipArrowList.push_back(dragged);
      ArrowManager::Remove(mng->EquipArrowList, occupant);
    }
  }
  // Read back from the slot itself, so the record matches the child whichever branch ran.
  if (GameObject* first = item())
    if (ArrowInfo* in = first->GetComponent<ArrowInfo>()) theArrow = in->_Arrow;
  mng->SaveMainArrow();
}
