#pragma once
// The UI components of one object, sorted by kind. Each RectTransform keeps these for its object
// and refreshes them when the object's component list changes, so the per-frame passes (drawing,
// hit tests, layout) need no type look-ups.
#include <optional>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class ILayoutElement;
class LayoutElement;
class LayoutGroup;
class Mask;
class RectTransform;
class ScrollRect;
class Selectable;
class Shadow;

namespace ui_detail {

struct Parts {
  std::vector<const Behaviour*> snapshot;  // the component list these were sorted from
  std::vector<Graphic*> graphics;
  std::vector<CanvasGroup*> canvasGroups;
  std::vector<Selectable*> selectables;
  std::vector<ScrollRect*> scrollRects;
  std::vector<Mask*> masks;
  std::vector<Behaviour*> rectMasks;
  std::vector<Shadow*> shadows;  // shadows and outlines, in component order
  std::vector<LayoutGroup*> layoutGroups;
  std::vector<ContentSizeFitter*> fitters;
  std::vector<LayoutElement*> layoutOverrides;
  struct Element {
    const Behaviour* behaviour;
    const ILayoutElement* element;
  };
  std::vector<Element> layoutElements;

  bool Current(const GameObject* go) const;
  void Sort(const GameObject* go);
};

// The parts of an object: kept on its RectTransform (every object of the UI has one), else sorted
// into `scratch`, which is made only then.
const Parts& PartsOf(const GameObject* go, std::optional<Parts>& scratch);
// The object's RectTransform or Canvas without a dynamic_cast (both classes are final).
RectTransform* FindRect(const GameObject* go);
Canvas* FindCanvas(const GameObject* go);

}  // namespace ui_detail
}  // namespace engine
