#pragma once
// An image: a sprite (or a solid rectangle of its colour when it has none), optionally filled
// part-way for bars and cooldowns, or sliced: a sprite with a border keeps its corners at their own
// size and stretches its edges and middle over the rectangle (panel frames).
#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  // Sliced draws as Simple when the sprite has no border; Tiled draws as Simple.
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values per method
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;  // Simple and Filled
  bool fillCenter = true;       // Sliced: false leaves the middle out
  // Sliced: sprite pixels per canvas unit are the sprite's pixels per unit / 100, times this
  // (larger: thinner borders).
  float pixelsPerUnitMultiplier = 1;

  // Whether the sprite has a nine-slice border (so Sliced draws sliced).
  bool hasBorder() const { return sprite && sprite->border.any(); }

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; NaN becomes 0.
  void SetFillAmount(float v);
  // Sizes the rectangle to the sprite's pixel size (anchors collapse to anchorMin).
  void SetNativeSize();

  void Paint(const GraphicPaint& p, Vec2 offset, const Color* effectColor) const override;
  float LayoutMin(int axis) const override;
  float LayoutPreferred(int axis) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
