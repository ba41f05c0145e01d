/*
 * Measures the children of a layout group along one axis and writes the sum into the object's
 * size. CheckLength fits at once and starts a coroutine that fits again later; both passes go
 * through FitOnce, which picks the kind of group, adds spacing and padding, and applies the
 * subclass's minimum.
 */
#include "game/foundation/widgets/length_fitter.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"

void LengthFitter::OnEnable() { CheckLength(); }

void LengthFitter::CheckLength() {
  FitOnce();
  StartCoroutine(SecondPass());
}

engine::Routine LengthFitter::SecondPass() {
  co_await engine::WaitForSeconds(kSecondPassSeconds);
  FitOnce();
}

bool LengthFitter::FitOnce() {
  using namespace engine;
  // gridNumber is the step of the grid loop below, which would never advance with 0.
  if (gridNumber == 0) gridNumber = 1;
  Transform* t = transform();
  int active = 0;
  for (Transform* c : t->children())
    if (c->gameObject()->activeSelf()) ++active;
  auto childSize = [&](int i) {
    auto* rt = t->GetChild(i)->gameObject()->GetComponent<RectTransform>();
    // A child without a RectTransform measures 0, but its spacing is still added.
    if (!rt) return 0.0f;
    Vec2 s = rt->size();
    return axis_ == 0 ? s.x : s.y;
  };

  const LayoutGroup* group = nullptr;
  auto* line = axis_ == 0 ? static_cast<HorizontalOrVerticalLayoutGroup*>(GetComponent<HorizontalLayoutGroup>())
                          : static_cast<HorizontalOrVerticalLayoutGroup*>(GetComponent<VerticalLayoutGroup>());
  auto* grid = GetComponent<GridLayoutGroup>();
  childLength = 0;
  if (line) {
    group = line;
    isItGrid = false;
    // Spacing follows the last child too: three children of 100 with spacing 10 give 330.
    for (int i = 0; i < active && i < t->childCount(); ++i) childLength += childSize(i) + line->spacing;
  } else if (grid || isItGrid) {
    group = grid;
    isItGrid = true;
    float spacing = grid ? (axis_ == 0 ? grid->spacing.x : grid->spacing.y) : 0;
    // One child stands for each group of gridNumber: with 7 active children and gridNumber 3 the
    // loop visits 0, 3 and 6.
    for (int i = 0; i < active && i < t->childCount(); i += gridNumber) childLength += childSize(i) + spacing;
  } else {
    if (!warned_) LogWarn("{}: a length fitter needs a layout group on its object", gameObject()->name);
    warned_ = true;
    return false;
  }
  // The group is null when isItGrid was set but no grid component exists; the padding is then left
  // out.
  if (group) childLength += axis_ == 0 ? group->padding.horizontal() : group->padding.vertical();
  float length = childLength;
  float minimum = minimumLength();
  if (minimum != 0 && minimum > length) length = minimum;
  if (auto* rt = RectTransform::Of(gameObject())) {
    Vec2 size = rt->sizeDelta();
    if (axis_ == 0) {
      size.x = length;
    } else {
      size.y = length;
    }
    rt->SetSizeDelta(size);
  }
  childLength = 0;
  return true;
}
