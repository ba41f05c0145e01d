/*
 * Funnels left clicks and calls from code through one check before onClick runs.
 */
#include "engine/ui/button.hpp"

namespace engine {

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) Press();
}

}  // namespace engine
