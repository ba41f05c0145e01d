#pragma once
// ArrowSlot: one of the five equip slots. The arrow in it is the slot object's first child (the
// slot object has no other children). A drop of a dragged arrow fills the slot, swaps two slots, or
// exchanges the occupant with a board arrow.
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"

class ArrowManager;
struct Arrow;

class ArrowSlot : public engine::Behaviour, public engine::IDropHandler {
 public:
  ArrowManager* theArrowMng = nullptr;
  // The record of the arrow last placed here; it stays when the arrow leaves, which is why battle
  // entry also requires every slot to hold a child.
  Arrow* theArrow = nullptr;
  // The board point where automatic equipping lays the arrow it takes out of this slot.
  engine::Transform* tf = nullptr;

  // The arrow object in the slot (its first child), or null.
  engine::GameObject* item() const;
  void AcceptArrowInfo(Arrow* arrow) { theArrow = arrow; }
  // Puts an arrow into this slot: re-parented here, at the slot's centre, upright.
  void Hold(engine::GameObject* arrow);

  void OnDrop(engine::PointerEventData& e) override;
  void Awake() override;

 private:
  ArrowManager* Manager();
};
