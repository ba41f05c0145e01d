#pragma once
// A scroll view: `content` moves inside `viewport` (its own rectangle when not set) by dragging,
// with inertia, and is clipped to the viewport. Normalized positions run 0..1 (vertical: 0 bottom,
// 1 top; horizontal: 0 left, 1 right). Scrollbars follow the content and scroll it.
#include "engine/core/event.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Scrollbar;

class ScrollRect : public Behaviour, public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the content takes to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float scrollSensitivity = 40;     // canvas pixels per wheel step
  Event<Vec2> onValueChanged;  // the normalized position

  void SetHorizontalScrollbar(Scrollbar* s);
  void SetVerticalScrollbar(Scrollbar* s);
  Scrollbar* horizontalScrollbar() const;
  Scrollbar* verticalScrollbar() const;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() const { return Normalized(0); }
  float verticalNormalizedPosition() const { return Normalized(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  RectTransform* viewRect() const;

  void LateUpdate() override;
  void OnDisable() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  // The wheel moves the content (vertical first; a horizontal-only view takes the wheel sideways).
  void OnScroll(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // in the viewport's local space
  float Normalized(int axis) const;
  void SetNormalized(int axis, float v);
  // How far the content must move to be back within bounds when it is moved by `delta`.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void UpdateScrollbars();
  void Notify();
  bool LocalPoint(Vec2 screen, Vec2* local) const;

  Handle<Scrollbar> hScrollbar_, vScrollbar_;
  ListenerId hListener_ = 0, vListener_ = 0;
  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_;
  Vec2 prevPosition_;
  bool havePrev_ = false;
  bool updatingBars_ = false;
};

}  // namespace engine
