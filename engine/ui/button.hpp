#pragma once
// A button: a click on it (down and up on the same object, no drag) invokes onClick while it is
// interactable.
#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  // Clicks it from code (does nothing when it is not interactable or not active).
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
