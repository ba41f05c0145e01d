#pragma once
// What layout groups and size fitters ask of a child: its minimum, preferred and flexible sizes.
// Any component may answer (images: their sprite's size; texts: their measured size; layout groups:
// the size of their children; LayoutElement: the values set on it). A value below 0 means "no
// opinion"; among the components that have one, the highest priority wins, ties take the largest
// value. With no opinion at all the sizes are 0.
#include "engine/core/object.hpp"

namespace engine {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // axis 0 = width, 1 = height
  virtual float LayoutMin(int /*axis*/) const { return -1; }
  virtual float LayoutPreferred(int /*axis*/) const { return -1; }
  virtual float LayoutFlexible(int /*axis*/) const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

// Overrides the sizes a layout sees for its object, or takes it out of the layout.
class LayoutElement : public Behaviour, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;

  float LayoutMin(int axis) const override { return axis == 0 ? minWidth : minHeight; }
  float LayoutPreferred(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
  float LayoutFlexible(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
};

struct LayoutUtility {
  // axis 0 = width, 1 = height. Preferred is never below min.
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
  static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
  static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
  static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
  static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
  static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
  // True when the object is left out of layouts (inactive, or an enabled LayoutElement says so).
  static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
