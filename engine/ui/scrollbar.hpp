#pragma once
// A scrollbar (also used as a slider): value 0..1 places the handle along the track, size 0..1 is
// the handle's share of it. Dragging the handle moves the value; a press on the track outside the
// handle jumps the handle there.
#include "engine/core/event.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Handle<RectTransform> handleRect;  // a child of the track (this object) or of a sliding area below it
  Direction direction = Direction::LeftToRight;
  int numberOfSteps = 0;  // 0 or 1: continuous
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);

  // Places the handle for the current value and size.
  void UpdateVisuals();

  void Start() override { UpdateVisuals(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  RectTransform* track() const;
  // The value that puts the handle's centre at a screen point, minus the grab offset.
  bool ValueAt(Vec2 screen, float* out) const;
  float value_ = 0;
  float size_ = 0.2f;
  float grabOffset_ = 0;  // track-local offset of the press from the handle centre
};

}  // namespace engine
