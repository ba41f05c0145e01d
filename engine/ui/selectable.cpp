/*
 * Tracks the pointer and selection state of a widget, decides whether it may be used, and turns
 * both into a tint for its graphic. Event handlers only record flags; RefreshTint reads them later
 * together with IsInteractable and starts the colour fade.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_parts.hpp"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // Walked for every widget each frame: an object with a rect transform has its groups sorted
  // already; one without (a plain object above the canvas) is asked only for groups.
  auto blocks = [](CanvasGroup* g, bool& stop) {
    // A disabled group neither blocks nor ends the walk.
    if (!g->enabled()) return false;
    // Tested before ignoreParentGroups, so a group that ignores its parents can still block by
    // itself.
    if (!g->interactable) return true;
    if (g->ignoreParentGroups) stop = true;
    return false;
  };
  for (Transform* t = transform(); t; t = t->parent()) {
    bool stop = false;
    const GameObject* go = t->gameObject();
    if (RectTransform* rt = ui_detail::FindRect(go)) {
      for (CanvasGroup* g : rt->parts().canvasGroups)
        if (blocks(g, stop)) return false;
    } else {
      for (const auto& c : go->components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()))
          if (blocks(g, stop)) return false;
    }
    // Acts only after the groups of this object have been checked; those further up are then
    // skipped.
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
    std::optional<ui_detail::Parts> scratch;
    const auto& own = ui_detail::PartsOf(gameObject(), scratch).graphics;
    if (own.empty()) return;
    g = own.front();
    // Stored so that later calls skip the search.
    targetGraphic = g;
  }
  // The first match wins: disabled hides a press, a press hides selection, and selection hides the
  // hover colour.
  Color c = !IsInteractable() ? colors.disabledColor
            : pointerDown_    ? colors.pressedColor
            : selected_       ? colors.selectedColor
            : pointerInside_  ? colors.highlightedColor
                              : colors.normalColor;
  // The multiplier scales alpha as well as the colour channels.
  float k = colors.colorMultiplier;
  g->CrossFadeColor({c.r * k, c.g * k, c.b * k, c.a * k}, colors.fadeDuration, true, true);
}

void Selectable::OnDisable() {
  // Cleared so that a widget enabled again does not show a press, hover or selection from before.
  pointerDown_ = false;
  pointerInside_ = false;
  selected_ = false;
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // The press is recorded even when the widget is not interactable, but only an interactable one
  // becomes selected.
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
