/*
 * Sorts an object's components by type so that later passes can reuse the lists, and finds its
 * RectTransform or Canvas. PartsOf takes the lists kept on the RectTransform and sorts afresh only
 * when there is none; Current tells whether sorted lists still match the object.
 */
#include "engine/ui/ui_parts.hpp"

#include <typeinfo>

#include "engine/ui/canvas.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui_detail {

bool Parts::Current(const GameObject* go) const {
  const auto& comps = go->components();
  if (comps.size() != snapshot.size()) return false;
  // Order counts too: the lists follow component order, so a reordering makes them stale.
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i].get() != snapshot[i]) return false;
  return true;
}

void Parts::Sort(const GameObject* go) {
  *this = Parts{};
  for (const auto& c : go->components()) {
    Behaviour* b = c.get();
    snapshot.push_back(b);
    // Separate tests, not an else chain, because one component can belong to several lists: a Text
    // is both a Graphic and an ILayoutElement.
    if (auto* g = dynamic_cast<Graphic*>(b)) graphics.push_back(g);
    if (auto* g = dynamic_cast<CanvasGroup*>(b)) canvasGroups.push_back(g);
    if (auto* s = dynamic_cast<Selectable*>(b)) selectables.push_back(s);
    if (auto* s = dynamic_cast<ScrollRect*>(b)) scrollRects.push_back(s);
    if (auto* m = dynamic_cast<Mask*>(b)) masks.push_back(m);
    if (dynamic_cast<RectMask2D*>(b)) rectMasks.push_back(b);
    if (auto* s = dynamic_cast<Shadow*>(b)) shadows.push_back(s);
    if (auto* l = dynamic_cast<LayoutGroup*>(b)) layoutGroups.push_back(l);
    if (auto* f = dynamic_cast<ContentSizeFitter*>(b)) fitters.push_back(f);
    if (auto* l = dynamic_cast<LayoutElement*>(b)) layoutOverrides.push_back(l);
    if (auto* e = dynamic_cast<const ILayoutElement*>(b)) layoutElements.push_back({b, e});
  }
}

const Parts& PartsOf(const GameObject* go, std::optional<Parts>& scratch) {
  if (RectTransform* rt = FindRect(go)) return rt->parts();
  // The result lives in scratch and holds only until that is reused or destroyed. Here go must not
  // be null, as Sort reads its components.
  scratch.emplace().Sort(go);
  return *scratch;
}

// RectTransform and Canvas are final, and the engine is linked into one program, where the linker
// keeps one type info per class: its address tells them apart (typeid's == may compare names).
RectTransform* FindRect(const GameObject* go) {
  if (!go) return nullptr;
  if (go->uiRect) return static_cast<RectTransform*>(go->uiRect);
  for (const auto& c : go->components()) {
    const Behaviour& b = *c;
    if (&typeid(b) == &typeid(RectTransform)) {
      // Only a hit is remembered, so a RectTransform added after a failed search is still found.
      go->uiRect = c.get();
      return static_cast<RectTransform*>(c.get());
    }
  }
  return nullptr;
}

Canvas* FindCanvas(const GameObject* go) {
  if (!go) return nullptr;
  // Nothing is cached here: each call scans up to the first Canvas.
  for (const auto& c : go->components()) {
    const Behaviour& b = *c;
    if (&typeid(b) == &typeid(Canvas)) return static_cast<Canvas*>(c.get());
  }
  return nullptr;
}

}  // namespace engine::ui_detail
