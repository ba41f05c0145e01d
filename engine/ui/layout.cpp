/*
 * Sizes and places rectangles from what their contents ask for. LayoutUtility boils a rectangle's
 * layout elements down to minimum, preferred and flexible sizes; groups build totals from their
 * children and then divide the space they receive among them, while a fitter resizes its own
 * rectangle. RunLayout drives it: it gathers the active controllers of a subtree, parents first,
 * and for each axis computes totals from the leaves up and then applies sizes from the root down.
 * A group's totals must be computed before its SetLayout for that axis.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
float At(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// The highest priority wins, and equal priorities take the larger value: 50 at priority 0 loses to
// 20 at priority 1. A negative value means no opinion and is passed over, so a lower priority can
// still answer. With no answer at all the result is 0.
template <typename Get>
float Property(const RectTransform* rect, Get get) {
  if (!rect) return 0;
  float result = 0;
  int best = INT_MIN;
  for (const auto& [b, e] : rect->parts().layoutElements) {
    if (!b->enabled()) continue;
    float v = get(e);
    if (v < 0) continue;
    int priority = e->LayoutPriority();
    if (priority > best) {
      best = priority;
      result = v;
    } else if (priority == best && v > result) {
      result = v;
    }
  }
  return result;
}

// Rounds up without floating point: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. A divisor
// of 0 or less returns a.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

// A size a group or fitter reads (see RectTransform::NoteSizeRead).
Vec2 ReadSize(const RectTransform* r) {
  r->NoteSizeRead();
  return r->size();
}
}  // namespace

// ---------------------------------------------------------------- LayoutUtility

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  if (rect) rect->NoteSizeRead();  // a text's sizes follow its width
  return Property(rect, [axis](const ILayoutElement* e) { return e->LayoutMin(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  if (rect) rect->NoteSizeRead();
  float pref = Property(rect, [axis](const ILayoutElement* e) { return e->LayoutPreferred(axis); });
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  if (rect) rect->NoteSizeRead();
  return Property(rect, [axis](const ILayoutElement* e) { return e->LayoutFlexible(axis); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  if (!rect || !rect->gameObject()->activeInHierarchy()) return true;
  for (LayoutElement* e : rect->parts().layoutOverrides)
    if (e->enabled() && e->ignoreLayout) return true;
  return false;
}

// ---------------------------------------------------------------- LayoutGroup

RectTransform* LayoutGroup::rectTransform() const { return RectTransform::Of(gameObject()); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    GameObject* go = t->gameObject();
    // An object waiting to be destroyed can still be among the children, so it is left out here
    // and takes no space.
    if (!go->activeInHierarchy() || go->destroyRequested()) continue;
    auto* r = ui_detail::FindRect(go);
    if (r && !LayoutUtility::IgnoresLayout(r)) out.push_back(r);
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int i = static_cast<int>(childAlignment);
  // The enum value is read as row * 3 + column: 5 gives column 2, so 1 on x, and row 1, so 0.5 on
  // y.
  return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

// requiredSpace leaves out the padding, which is added here. At width 200 with 10 left and right
// and 100 required, the surplus is 80, so centred content starts at 10 + 40 = 50.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float available = At(ReadSize(rectTransform()), axis);
  float surplus = available - (requiredSpace + pad);
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
  Vec2 pivot = child->pivot();
  // From the group's top-left corner: x grows right, y grows down.
  float anchored = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
  child->SetAxisLayout(axis, axis == 0 ? 0.f : 1.f, size, anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
  SetChildAlongAxis(child, axis, pos, At(ReadSize(child), axis));
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
  totalMin_[axis] = min;
  // Keeps preferred at or above minimum, so the span between them is never negative when children
  // are sized.
  totalPreferred_[axis] = std::max(min, preferred);
  totalFlexible_[axis] = flexible;
}

// ---------------------------------------------------------------- horizontal and vertical

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                 float* min, float* preferred, float* flexible) const {
  if (!controlSize) {
    *min = At(ReadSize(child), axis);
    *preferred = *min;
    *flexible = 0;
  } else {
    *min = LayoutUtility::GetMinSize(child, axis);
    *preferred = LayoutUtility::GetPreferredSize(child, axis);
    *flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Applies to uncontrolled children too: their cell grows, and place() aligns them inside it.
  if (forceExpand) *flexible = std::max(*flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True for widths in a vertical group and heights in a horizontal one: there each child gets the
  // full extent instead of a share of it.
  bool across = isVertical != (axis == 1);  // this axis runs across the rows

  float totalMin = pad, totalPref = pad, totalFlex = 0;
  auto children = rectChildren();
  for (RectTransform* child : children) {
    float mn, pr, fl;
    ChildSizes(child, axis, control, expand, &mn, &pr, &fl);
    float scale = useScale ? std::fabs(At(child->localScale(), axis)) : 1.f;
    if (across) {
      // Across, the largest child decides; along, sizes and spacing add up. With padding 20,
      // spacing 5 and children of 50 and 80, that is 100 across and 20 + 55 + 85 - 5 = 155 along.
      totalMin = std::max(mn * scale + pad, totalMin);
      totalPref = std::max(pr * scale + pad, totalPref);
      totalFlex = std::max(fl, totalFlex);
    } else {
      totalMin += mn * scale + spacing;
      totalPref += pr * scale + spacing;
      totalFlex += fl;
    }
  }
  // n children have n - 1 gaps, so the last spacing comes off. An empty group added none and keeps
  // just its padding.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  SetTotals(axis, totalMin, totalPref, totalFlex);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = At(ReadSize(rectTransform()), axis);
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float align = AlignmentOnAxis(axis);
  bool across = isVertical != (axis == 1);

  auto children = rectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  auto place = [&](RectTransform* child, float pos, float childSize, float scale) {
    if (control) {
      float pivot = axis == 0 ? child->pivot().x : 1 - child->pivot().y;
      // Scale stretches the child around its pivot, so the distance from its near edge to the
      // pivot is scaled as well.
      float anchored = pos + childSize * pivot * scale;
      child->SetAxisLayout(axis, axis == 0 ? 0.f : 1.f, childSize, axis == 0 ? anchored : -anchored);
    } else {
      float own = At(ReadSize(child), axis);
      // The child keeps its own size: 60 in a cell of 100 with centre alignment starts 20 in.
      float inCell = (childSize - own) * align;
      float pivot = axis == 0 ? child->pivot().x : 1 - child->pivot().y;
      float anchored = pos + inCell + own * pivot * scale;
      child->SetAxisLayout(axis, axis == 0 ? 0.f : 1.f, own, axis == 0 ? anchored : -anchored);
    }
  };

  if (across) {
    float inner = size - pad;
    for (RectTransform* child : children) {
      float mn, pr, fl;
      ChildSizes(child, axis, control, expand, &mn, &pr, &fl);
      float scale = useScale ? std::fabs(At(child->localScale(), axis)) : 1.f;
      // A flexible child may fill the inner space and others stop at their preferred size: with
      // inner 180, minimum 50 and preferred 120 that gives 180 or 120. The inner max keeps the
      // upper bound from falling below the lower, which std::clamp requires.
      float required = std::clamp(inner, mn, std::max(mn, fl > 0 ? size : pr));
      place(child, StartOffset(axis, required * scale), required, scale);
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexMultiplier = 0;
  float totalMin = LayoutMin(axis), totalPref = LayoutPreferred(axis), totalFlex = LayoutFlexible(axis);
  float surplus = size - totalPref;
  if (surplus > 0) {
    // With no flexible child the spare space moves the whole block by the alignment, and the
    // padding comes off because StartOffset adds it. Otherwise the space is shared by weight: a
    // surplus of 60 over a total of 3 gives a child of weight 2 another 40.
    if (totalFlex == 0) {
      pos = StartOffset(axis, totalPref - pad);
    } else {
      flexMultiplier = surplus / totalFlex;
    }
  }
  // How far children grow from minimum towards preferred: size 150 between totals of 100 and 200
  // gives 0.5. Equal totals would divide by zero, and as they leave no growth to share, 0 serves.
  float minToPref = totalMin != totalPref ? mathf::Clamp01((size - totalMin) / (totalPref - totalMin)) : 0.f;
  for (RectTransform* child : children) {
    float mn, pr, fl;
    ChildSizes(child, axis, control, expand, &mn, &pr, &fl);
    float scale = useScale ? std::fabs(At(child->localScale(), axis)) : 1.f;
    float childSize = mn + (pr - mn) * minToPref + fl * flexMultiplier;
    place(child, pos, childSize, scale);
    pos += childSize * scale + spacing;
  }
}

// ---------------------------------------------------------------- grid

int GridLayoutGroup::FittingCells(int axis) const {
  float size = At(ReadSize(rectTransform()), axis);
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float cell = At(cellSize, axis) + At(spacing, axis);
  if (cell <= 0) return 1;
  // n cells need n - 1 gaps, so one spacing is added before dividing. With 290 inside the padding,
  // cells of 90 and spacing 10, 300 / 100 gives 3; the 0.001 keeps rounding error from making it
  // 2.
  return std::max(1, static_cast<int>(std::floor((size - pad + At(spacing, axis) + 0.001f) / cell)));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int n = static_cast<int>(rectChildren().size());
  int count = std::max(1, constraintCount);
  auto extent = [&](int cells, int ax) {
    float pad = static_cast<float>(ax == 0 ? padding.horizontal() : padding.vertical());
    return pad + At(cellSize, ax) * static_cast<float>(cells) + At(spacing, ax) * static_cast<float>(std::max(0, cells - 1));
  };
  if (axis == 0) {
    int minCols, prefCols;
    if (constraint == Constraint::FixedColumnCount) {
      minCols = prefCols = count;
    } else if (constraint == Constraint::FixedRowCount) {
      minCols = prefCols = CeilDiv(n, count);
    } else {
      // Without a fixed count the grid can shrink to one column and prefers a near-square shape:
      // 10 children give ceil(3.16) = 4 columns.
      minCols = n > 0 ? 1 : 0;
      prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    SetTotals(0, extent(minCols, 0), extent(prefCols, 0), -1);
  } else {
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
      rows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
      rows = count;
    } else {
      // The row count follows from the actual width, so the width pass must be complete by now.
      rows = CeilDiv(n, FittingCells(0));
    }
    SetTotals(1, extent(rows, 1), extent(rows, 1), -1);
  }
}

void GridLayoutGroup::SetLayout(int axis) {
  auto children = rectChildren();
  if (axis == 0) {
    // Widths first, so that the height pass sees them; positions come with the height pass.
    for (RectTransform* c : children) SetChildAlongAxis(c, 0, 0, cellSize.x);
    return;
  }
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  int count = std::max(1, constraintCount);
  int cellsX, cellsY;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = count;
    cellsY = CeilDiv(n, cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = count;
    cellsX = CeilDiv(n, cellsY);
  } else {
    cellsX = FittingCells(0);
    cellsY = FittingCells(1);
  }
  // The block that is aligned covers the used cells, not all that fit: 5 children filling rows
  // where 4 columns and 3 rows fit use 4 x 2.
  int perLine, usedX, usedY;
  if (startAxis == StartAxis::Horizontal) {
    perLine = cellsX;
    usedX = std::clamp(cellsX, 1, n);
    usedY = std::clamp(cellsY, 1, CeilDiv(n, perLine));
  } else {
    perLine = cellsY;
    usedY = std::clamp(cellsY, 1, n);
    usedX = std::clamp(cellsX, 1, CeilDiv(n, perLine));
  }
  float needX = static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x;
  float needY = static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y;
  float startX = StartOffset(0, needX), startY = StartOffset(1, needY);
  int corner = static_cast<int>(startCorner);
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == StartAxis::Horizontal) {
      x = i % perLine;
      y = i / perLine;
    } else {
      x = i / perLine;
      y = i % perLine;
    }
    // Odd corners count columns from the right, and corners 2 and 3 count rows from the bottom, by
    // mirroring inside the used block: with 4 columns, column 0 becomes 3.
    if (corner % 2 == 1) x = usedX - 1 - x;
    if (corner / 2 == 1) y = usedY - 1 - y;
    SetChildAlongAxis(children[static_cast<size_t>(i)], 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(children[static_cast<size_t>(i)], 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::SetLayout(int axis) {
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  if (fit == FitMode::Unconstrained) return;
  RectTransform* rt = RectTransform::Of(gameObject());
  float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
}

// ---------------------------------------------------------------- rebuild

namespace {
struct Controller {
  ContentSizeFitter* fitter = nullptr;
  LayoutGroup* group = nullptr;
};

void CollectControllers(Transform* t, std::vector<Controller>& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy() || go->destroyRequested()) return;
  // Self-fitters before the group on the same object: the group places children in the new size.
  std::optional<ui_detail::Parts> scratch;
  const ui_detail::Parts& parts = ui_detail::PartsOf(go, scratch);
  for (ContentSizeFitter* f : parts.fitters)
    if (f->isActiveAndEnabled()) out.push_back({f, nullptr});
  for (LayoutGroup* g : parts.layoutGroups)
    if (g->isActiveAndEnabled()) out.push_back({nullptr, g});
  for (Transform* child : t->children()) CollectControllers(child, out);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) { ui_detail::RunLayout(rect, nullptr); }

void ui_detail::RunLayout(RectTransform* rect, std::vector<Behaviour*>* taking) {
  if (!rect) return;
  rect->SyncTree();
  std::vector<Controller> controllers;
  CollectControllers(rect->transform(), controllers);
  if (taking)
    for (const Controller& c : controllers) taking->push_back(c.fitter ? static_cast<Behaviour*>(c.fitter) : c.group);
  if (controllers.empty()) return;
  // Heights can depend on widths, as a text's or a flexible grid's do, so axis 0 runs through both
  // steps first.
  for (int axis = 0; axis < 2; ++axis) {
    // Reverse order visits children before their parents, because a parent's totals are built from
    // its children's. Sizes go the other way below: a nested group divides the size its parent has
    // just given it.
    for (auto it = controllers.rbegin(); it != controllers.rend(); ++it)
      if (it->group) it->group->CalculateLayoutInput(axis);
    for (const Controller& c : controllers) {
      if (c.fitter) c.fitter->SetLayout(axis);
      if (c.group) c.group->SetLayout(axis);
    }
  }
}

// ---------------------------------------------------------------- settings

void LayoutGroup::AppendSettings(std::vector<float>& out) const {
  // This order is the layout of the list: derived classes call this first and append their own
  // values after it.
  out.insert(out.end(), {static_cast<float>(padding.left), static_cast<float>(padding.right),
                         static_cast<float>(padding.top), static_cast<float>(padding.bottom),
                         static_cast<float>(childAlignment)});
}

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<float>& out) const {
  LayoutGroup::AppendSettings(out);
  auto f = [](bool b) { return b ? 1.f : 0.f; };
  out.insert(out.end(), {spacing, f(childForceExpandWidth), f(childForceExpandHeight), f(childControlWidth),
                         f(childControlHeight), f(childScaleWidth), f(childScaleHeight), f(reverseArrangement)});
}

void GridLayoutGroup::AppendSettings(std::vector<float>& out) const {
  LayoutGroup::AppendSettings(out);
  out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(startCorner),
                         static_cast<float>(startAxis), static_cast<float>(constraint), static_cast<float>(constraintCount)});
}

}  // namespace engine
