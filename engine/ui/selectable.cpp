#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_parts.hpp"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    bool stop = false;
    ui_detail::Parts scratch;
    for (CanvasGroup* g : ui_detail::PartsOf(t->gameObject(), scratch).canvasGroups) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return true;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

void Selectable::Select() {
  if (gameObject()->activeInHierarchy()) EventSystem::Of(world()).SetSelectedGameObject(gameObject());
}

void Selectable::RefreshTint() {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) {
    // The graphic may have been added after the widget.
    ui_detail::Parts scratch;
    const auto& own = ui_detail::PartsOf(gameObject(), scratch).graphics;
    if (own.empty()) return;
    g = own.front();
    targetGraphic = g;
  }
  Color c = !IsInteractable() ? colors.disabledColor
            : pointerDown_    ? colors.pressedColor
            : selected_       ? colors.selectedColor
            : pointerInside_  ? colors.highlightedColor
                              : colors.normalColor;
  float k = colors.colorMultiplier;
  g->CrossFadeColor({c.r * k, c.g * k, c.b * k, c.a * k}, colors.fadeDuration, true, true);
}

void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  selected_ = false;
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) Select();
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(BaseEventData&) { selected_ = false; }

}  // namespace engine
