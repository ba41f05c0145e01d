#pragma once
// ArrowManagerSlot: the board's drop area (the same object as the board parent). An equipped arrow
// dropped here becomes a board arrow where it was released, and can merge on that very drop.
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"

class ArrowManager;

class ArrowManagerSlot : public engine::Behaviour, public engine::IDropHandler {
 public:
  ArrowManager* theArrowMng = nullptr;

  void OnDrop(engine::PointerEventData& e) override;
  void Awake() override;

 private:
  ArrowManager* Manager();
};
