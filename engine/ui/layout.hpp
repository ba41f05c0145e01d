#pragma once
// Layout groups place and size the active children of their object; a ContentSizeFitter sizes its
// own object from what its components prefer (scroll content with a layout group on it).
//
// Layout runs for every canvas that changed (see canvas.hpp) before the pointer events, after
// Update and before the canvas draws; LayoutRebuilder::ForceRebuildLayoutImmediate(rect) runs it at
// once for one subtree, so sizes and positions can be read right after changing children. A group drives its
// children's anchors on the axes it places them (to its top-left corner), their anchored positions
// and, where it controls sizes, their sizes.
//
// Horizontal and vertical groups: children follow one another from padding.left (top) with
// `spacing` between them. With childControlWidth/Height the group sets their sizes from their
// min/preferred/flexible sizes; otherwise they keep their own size. childForceExpand gives every
// child at least a flexible size of 1, so extra room is shared (and spreads children of fixed size
// apart). When nothing is flexible the whole row is placed by childAlignment.
// Grid groups: every child gets cellSize; cells go along startAxis from startCorner, `constraint`
// fixes the column or row count (Flexible: as many columns as fit the width); the block of cells is
// placed by childAlignment inside the padding.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  RectTransform* rectTransform() const;
  // The children taking part, in sibling order (active, not ignoring layout).
  std::vector<RectTransform*> rectChildren() const;

  // The sizes this group needs, as computed by the last layout pass.
  float minWidth() const { return totalMin_[0]; }
  float preferredWidth() const { return totalPreferred_[0]; }
  float flexibleWidth() const { return totalFlexible_[0]; }
  float minHeight() const { return totalMin_[1]; }
  float preferredHeight() const { return totalPreferred_[1]; }
  float flexibleHeight() const { return totalFlexible_[1]; }

  float LayoutMin(int axis) const override { return totalMin_[axis]; }
  float LayoutPreferred(int axis) const override { return totalPreferred_[axis]; }
  float LayoutFlexible(int axis) const override { return totalFlexible_[axis]; }

  // ---- the layout pass
  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;
  // Appends every setting of this group that the layout reads (a canvas compares them to skip a
  // layout when nothing changed).
  virtual void AppendSettings(std::vector<float>& out) const;

 protected:
  // 0 = start (left / top), 0.5 = middle, 1 = end, from childAlignment.
  float AlignmentOnAxis(int axis) const;
  // Where content of `requiredSpace` (without padding) starts on an axis, from the top-left.
  float StartOffset(int axis, float requiredSpace) const;
  // Places a child on one axis: `pos` from the group's left (top) edge, `size` along it.
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
  void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
  void SetTotals(int axis, float min, float preferred, float flexible);

 private:
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

  void AppendSettings(std::vector<float>& out) const override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float* min, float* preferred,
                  float* flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
  void AppendSettings(std::vector<float>& out) const override;

 private:
  int FittingCells(int axis) const;
};

class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout(int axis);
};

struct LayoutRebuilder {
  // Lays out the subtree of `rect` now: sizes bottom-up, then positions top-down, width then height.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // A canvas finds its changes itself (see canvas.hpp), so this only exists for familiarity.
  static void MarkLayoutForRebuild(RectTransform* /*rect*/) {}
};

namespace ui_detail {
// The full pass of ForceRebuildLayoutImmediate; `controllers` (when given) receives the fitters
// and groups that took part, in the order they ran.
void RunLayout(RectTransform* rect, std::vector<Behaviour*>* controllers);
}  // namespace ui_detail

}  // namespace engine
