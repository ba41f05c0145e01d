/*
 * Keeps a value and a handle size, both within 0..1, and shows them by setting the handle's
 * anchors along its track. Presses and drags turn a screen point into a value through ValueAt and
 * pass it to SetValue, which rounds it to a step, places the handle and notifies on a change. A
 * press on the handle first records the grab offset that later drags subtract.
 */
#include "engine/ui/scrollbar.hpp"

#include <cmath>

namespace engine {

namespace {
float At(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Scrollbar::Set(float v, bool notify) {
  // NaN equals nothing, itself included, so the change test below could not work with it.
  v = std::isnan(v) ? 0.f : mathf::Clamp01(v);
  if (numberOfSteps > 1) {
    float steps = static_cast<float>(numberOfSteps - 1);
    // With 3 steps the values are 0, 0.5 and 1, so 0.3 becomes 0.5.
    v = std::round(v * steps) / steps;
  }
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
  size_ = std::isnan(s) ? 0.f : mathf::Clamp01(s);
  UpdateVisuals();
}

RectTransform* Scrollbar::track() const {
  RectTransform* h = handleRect.get();
  RectTransform* p = h ? h->parentRect() : nullptr;
  return p ? p : RectTransform::Of(gameObject());
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  // The handle travels only the part of the track it does not cover: value 0.5 and size 0.2 place
  // it at 0.4..0.6.
  float start = value_ * (1 - size_);
  if (reversed()) start = 1 - size_ - start;
  Vec2 lo{0, 0}, hi{1, 1};
  if (axis() == 0) {
    lo.x = start;
    hi.x = start + size_;
  } else {
    lo.y = start;
    hi.y = start + size_;
  }
  h->SetAnchors(lo, hi);
}

bool Scrollbar::ValueAt(Vec2 screen, float* out) const {
  RectTransform* t = track();
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(t, screen, &local)) return false;
  Rect r = t->rect();
  int ax = axis();
  float length = ax == 0 ? r.width : r.height;
  float free = length * (1 - size_);
  // A handle that fills the track has no room to move, so no point maps to a value.
  if (free <= 0) return false;
  float start = ax == 0 ? r.x : r.y;
  // Finds the handle's near edge from its centre. On a track of 100 with size 0.2, a point at 60
  // gives 50, and 50 / 80 = 0.625.
  float handleStart = At(local, ax) - grabOffset_ - start - length * size_ / 2;
  float v = handleStart / free;
  if (reversed()) v = 1 - v;
  *out = mathf::Clamp01(v);
  return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  // Cleared so that a press outside the handle centres it on the pointer.
  grabOffset_ = 0;
  RectTransform* h = handleRect.get();
  if (h && RectTransformUtility::RectangleContainsScreenPoint(h, e.position)) {
    // Grabbed the handle: keep the point under the pointer.
    Vec2 local;
    RectTransform* t = track();
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(t, e.position, &local)) {
      Rect hr = h->worldRect();
      Vec3 c = t->transform()->InverseTransformPoint(Vec3{hr.center().x, hr.center().y, 0});
      grabOffset_ = At(local, axis()) - At(Vec2{c.x, c.y}, axis());
    }
    return;
  }
  float v;
  if (ValueAt(e.position, &v)) SetValue(v);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  float v;
  if (ValueAt(e.position, &v)) SetValue(v);
}

}  // namespace engine
