/*
 * Moves a content rectangle within a view rectangle in response to drags, wheel steps, scrollbar
 * values and leftover velocity. The bounds of both are compared in the view's local space, and the
 * resulting movement is written as the content's anchored position through one setter that holds
 * locked axes still. CalculateOffset supplies the correction for content beyond its limits, and
 * the drag, wheel and frame steps apply it according to the movement type. LateUpdate compares the
 * position with the previous frame's to refresh the scrollbars and raise onValueChanged, so the
 * drag and wheel handlers do neither themselves.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout.hpp"
#include "engine/ui/scrollbar.hpp"

namespace engine {

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an over-stretched content is shown to move: less and less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
  // An empty view would make the next line divide by zero.
  if (viewSize <= 0) return 0;
  // With a view of 100 and a pull of 100, k is 1.55 and the result about 35.5. The result
  // approaches viewSize but does not reach it.
  float k = std::fabs(overStretch) * 0.55f / viewSize + 1;
  return (1 - 1 / k) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

// A critically damped spring toward `target`, reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when the caller passes an elasticity of 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Both sides agree when out has passed the target from the side current was on. Ending there
  // with no velocity keeps the content from swinging back and forth.
  if ((target - current > 0) == (out > target)) {  // overshot
    out = target;
    velocity = 0;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return RectTransform::Of(gameObject());
}

// The view's own rect is already in its local space, which is the space ContentBounds converts to,
// so the two can be compared directly.
ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Rect r = viewRect()->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  if (!c) return {};
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Transform* vt = viewRect()->transform();
  // Starts inside out, so the first corner replaces both ends. Rotated content ends up measured by
  // the upright box around its four corners.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (auto& w : corners) {
    Vec3 l = vt->InverseTransformPoint(w);
    b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
    b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
  }
  return b;
}

bool ScrollRect::LocalPoint(Vec2 screen, Vec2* local) const {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), screen, local);
}

// A movement in the viewport's local space as a change of the content's anchored position.
static Vec2 ToContentParent(const RectTransform* view, const RectTransform* content, Vec2 d) {
  Transform* parent = content->transform()->parent();
  // When the content sits directly under the view, both use the same space and d needs no
  // conversion.
  if (!parent || parent == view->transform()) return d;
  // Converts two points and subtracts them, so the translation cancels and only rotation and scale
  // act on d. If the parent is scaled by 2 relative to the view, a move of 10 becomes 5.
  Vec3 a = view->transform()->TransformPoint({0, 0, 0});
  Vec3 b = view->transform()->TransformPoint({d.x, d.y, 0});
  Vec3 pa = parent->InverseTransformPoint(a), pb = parent->InverseTransformPoint(b);
  return {pb.x - pa.x, pb.y - pa.y};
}

float ScrollRect::Normalized(int axis) const {
  if (!content) return 0;
  Bounds cb = ContentBounds(), vb = ViewBounds();
  float cs = At(cb.size(), axis), vs = At(vb.size(), axis);
  // Content that fits has no hidden length to divide by, so the answer is one of the two ends: 1
  // when the content begins before the view does, otherwise 0.
  if (cs <= vs + 1e-4f) return At(vb.min, axis) > At(cb.min, axis) + 1e-4f ? 1.f : 0.f;
  // The part hidden before the view's start over all that is hidden. A view of 0..100 with content
  // of -50..250 gives 50 / 200 = 0.25.
  return (At(vb.min, axis) - At(cb.min, axis)) / (cs - vs);
}

void ScrollRect::SetNormalized(int axis, float v) {
  RectTransform* c = content.get();
  if (!c) return;
  // The layout has to run before the bounds are read, because it can change the content's size and
  // with it the hidden length.
  LayoutRebuilder::ForceRebuildLayoutImmediate(c);
  Bounds cb = ContentBounds(), vb = ViewBounds();
  float hidden = At(cb.size(), axis) - At(vb.size(), axis);
  // The inverse of Normalized: with the view's start at 0, 200 hidden and v = 0.25, the content
  // must begin at -50. v is not clamped, so a value outside 0..1 places the content past its end.
  float wantMin = At(vb.min, axis) - v * hidden;
  Vec2 d{};
  At(d, axis) = wantMin - At(cb.min, axis);
  // A negligible move returns here without touching velocity, scrollbars or listeners.
  if (std::fabs(At(d, axis)) < 1e-4f) return;
  SetContentAnchoredPosition(c->anchoredPosition() + ToContentParent(viewRect(), c, d));
  // Otherwise inertia would carry the content away from the place just set.
  At(velocity_, axis) = 0;
  UpdateScrollbars();
  Notify();
}

// The axes are set one after the other, so a change on both raises onValueChanged twice, the first
// time with the vertical axis still at its old place.
void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetNormalized(0, v.x);
  SetNormalized(1, v.y);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Bounds cb = ContentBounds(), vb = ViewBounds();
  cb.min += delta;
  cb.max += delta;
  Vec2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // A locked axis cannot be moved, so it reports no correction.
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
    float cs = At(cb.size(), axis), vs = At(vb.size(), axis);
    float cmin = At(cb.min, axis), cmax = At(cb.max, axis), vmin = At(vb.min, axis), vmax = At(vb.max, axis);
    // In a view of 0..100, content of size 40 with pivot 1 rests with its start at 60, against the
    // far end; with pivot 0 it starts at 0.
    if (cs < vs) {
      // Smaller than the view: it rests where its pivot puts it.
      At(offset, axis) = vmin + (vs - cs) * At(pivot, axis) - cmin;
    } else if (cmin > vmin) {
      // Content at least as long as the view cannot leave a gap at both ends, so one correction is
      // enough. A start at 20 in a view starting at 0 gives -20.
      At(offset, axis) = vmin - cmin;
    } else if (cmax < vmax) {
      At(offset, axis) = vmax - cmax;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (!(p == cur)) c->SetAnchoredPosition(p);
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  // The old bar must lose its listener before the handle is replaced, or it would go on scrolling
  // this view. Passing null only detaches.
  if (Scrollbar* old = hScrollbar_.get()) old->onValueChanged.RemoveListener(hListener_);
  hScrollbar_ = s;
  hListener_ = 0;
  if (s) {
    // The listener keeps a handle instead of a raw pointer, since the bar may outlive this view,
    // and ignores values that UpdateScrollbars itself is writing.
    Handle<ScrollRect> self(this);
    hListener_ = s->onValueChanged.AddListener([self](float v) {
      if (self && !self->updatingBars_) self->SetNormalized(0, v);
    });
  }
  UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  // Works as the horizontal setter does, with its listener driving axis 1.
  if (Scrollbar* old = vScrollbar_.get()) old->onValueChanged.RemoveListener(vListener_);
  vScrollbar_ = s;
  vListener_ = 0;
  if (s) {
    Handle<ScrollRect> self(this);
    vListener_ = s->onValueChanged.AddListener([self](float v) {
      if (self && !self->updatingBars_) self->SetNormalized(1, v);
    });
  }
  UpdateScrollbars();
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return hScrollbar_.get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return vScrollbar_.get(); }

void ScrollRect::UpdateScrollbars() {
  if (!content || updatingBars_) return;
  // SetValue notifies the bar's listeners, including ours. Without this flag, a bar with 5 steps
  // showing position 0.3 as 0.25 would pull the content to 0.25.
  updatingBars_ = true;
  Bounds cb = ContentBounds(), vb = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* s = axis == 0 ? hScrollbar_.get() : vScrollbar_.get();
    if (!s) continue;
    float cs = At(cb.size(), axis);
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25. Content
    // without length gets a full handle.
    s->SetSize(cs > 0 ? mathf::Clamp01(At(vb.size(), axis) / cs) : 1.f);
    s->SetValue(Normalized(axis));
  }
  updatingBars_ = false;
}

void ScrollRect::Notify() { onValueChanged.Invoke(normalizedPosition()); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  // A left press stops content that is still gliding.
  if (e.button == PointerEventData::InputButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !content || !isActiveAndEnabled()) return;
  // If the point cannot be converted, dragging_ stays false and the OnDrag calls that follow are
  // ignored.
  if (!LocalPoint(e.position, &pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !content) return;
  Vec2 local;
  if (!LocalPoint(e.position, &local)) return;
  RectTransform* c = content.get();
  // Measured from where the drag began, not from the last event, so clamping and rubber resistance
  // do not pile up and the content stays tied to the pointer.
  Vec2 pos = contentStart_ + ToContentParent(viewRect(), c, local - pointerStart_);
  Vec2 cur = c->anchoredPosition();
  if (!horizontal) pos.x = cur.x;
  if (!vertical) pos.y = cur.y;
  Vec2 offset = CalculateOffset(pos - cur);
  if (movementType == MovementType::Clamped) {
    pos += offset;
  } else if (movementType == MovementType::Elastic) {
    // Replaces the full overshoot with its rubber version. In a view of 100 pulled 100 too far,
    // offset is -100 and RubberDelta about -35.5, so pos changes by -64.5 and the content shows
    // 35.5 past its limit.
    Vec2 vs = ViewBounds().size();
    for (int axis = 0; axis < 2; ++axis)
      if (At(offset, axis) != 0) At(pos, axis) += At(offset, axis) - RubberDelta(At(offset, axis), At(vs, axis));
  }
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c || !isActiveAndEnabled()) return;
  Vec2 d = e.scrollDelta;
  d.y = -d.y;  // a wheel turned away from the user shows what lies above: the content goes down
  // A view that scrolls on one axis takes the stronger wheel component for it, whichever direction
  // it came from.
  if (vertical && !horizontal && std::fabs(d.x) > std::fabs(d.y)) d = {0, d.x};
  if (horizontal && !vertical && std::fabs(d.y) > std::fabs(d.x)) d = {d.y, 0};
  Vec2 pos = c->anchoredPosition() + d * scrollSensitivity;
  // Only Clamped is corrected here. Elastic content may pass its limit and is brought back by the
  // spring in LateUpdate.
  if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
  velocity_ = {};
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnDisable() {
  // A drag cut short by disabling must not leave dragging_ set, since that would hold off the
  // spring and inertia in LateUpdate.
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = world().unscaledDeltaTime();
  Vec2 pos = c->anchoredPosition();
  Vec2 offset = CalculateOffset({});
  // During a drag OnDrag owns the position, so spring and inertia wait for the release.
  if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float target = At(pos, axis) + At(offset, axis);
        At(pos, axis) = SmoothDamp(At(pos, axis), target, v, elasticity, dt);
        // The spring closes in ever more slowly, so the last half unit is snapped.
        if (std::fabs(At(pos, axis) - target) < 0.5f) {
          At(pos, axis) = target;
          v = 0;
        }
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, one
        // second leaves 13.5% of the speed in however many frames. The cutoff below ends a decay
        // that would not reach zero by itself.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(pos, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentAnchoredPosition(pos);
  }
  Vec2 now = c->anchoredPosition();
  // Samples the speed of the drag so that the content glides on after release. The blend weight is
  // dt * 10: a frame of 0.02 s takes 20% of the new speed, and one of 0.1 s or longer takes all of
  // it.
  if (dragging_ && inertia && dt > 0 && havePrev_) {
    Vec2 fresh = (now - prevPosition_) / dt;
    velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.f, dt * 10));
  }
  // Catches a move from any source. The first run fills the scrollbars but does not notify, as
  // there is no earlier position to differ from.
  if (!havePrev_ || !(now == prevPosition_)) {
    UpdateScrollbars();
    if (havePrev_) Notify();
  }
  // Stores the position read before Notify, so a move made by a listener is noticed on the next
  // run.
  prevPosition_ = now;
  havePrev_ = true;
}

}  // namespace engine
