/*
 * Keeps a collider's settings and passes changes on to the physics world that holds its fixture.
 * Enabling attaches the collider and disabling or destroying detaches it; a setter called without
 * a fixture just stores its value. Bounds come straight from the transform, so they work without a
 * fixture, whereas the point test needs one.
 */
#include "engine/physics/collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/physics_internal.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {
namespace {
unsigned long long g_nextColliderId = 1;
}

Collider2D::Collider2D(Shape shape) : shape_(shape), id_(g_nextColliderId++) {}

Collider2D::~Collider2D() {
  if (physics_ && index_ >= 0) physics_->impl_->Detach(this);
}

void Collider2D::OnEnable() { PhysicsWorld::Of(world()).impl_->Attach(this); }

void Collider2D::OnDisable() {
  if (physics_) physics_->impl_->Detach(this);
}

void Collider2D::OnDestroy() {
  if (physics_) physics_->impl_->Detach(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (fixture_) {
    fixture_->SetSensor(trigger);  // wakes the body
    if (physics_) physics_->impl_->SensorChanged(this);
  }
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::ShapeChanged() {
  if (physics_ && fixture_) physics_->impl_->Rebuild(this);
}

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // While a fixture exists the recorded attachment answers; otherwise the parents are searched,
  // starting at the object itself.
  if (fixture_) return staticBody_ ? nullptr : attached_.get();
  if (!gameObject()) return nullptr;
  for (const Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>()) return rb;
  return nullptr;
}

Bounds2D Collider2D::bounds() const {
  if (!gameObject()) return {};
  const Transform* t = transform();
  Vec3 s = t->lossyScale();
  Vec3 c3 = t->TransformPoint(Vec3(offset_.x, offset_.y, 0));
  Vec2 c{c3.x, c3.y};
  if (shape_ == Shape::Circle) {
    // A circle stays a circle under uneven scale, using the larger axis: radius 0.5 with scale (2,
    // -3) gives r = 1.5.
    float r = std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.y));
    return {c, {2 * r, 2 * r}};
  }
  float a = t->rotation() * kDeg2Rad;
  float hx = std::fabs(size_.x * s.x) * 0.5f, hy = std::fabs(size_.y * s.y) * 0.5f;
  float ca = std::fabs(std::cos(a)), sa = std::fabs(std::sin(a));
  // Projects the rotated half extents onto the world axes: a 2 by 1 box turned 90 degrees has hx =
  // 1, hy = 0.5 and yields about 1 by 2.
  return {c, {2 * (hx * ca + hy * sa), 2 * (hx * sa + hy * ca)}};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  if (!physics_ || !fixture_) return false;
  physics_->impl_->SyncIfNeeded();
  // fixture_ is tested again because it was last checked before the sync.
  return fixture_ && fixture_->TestPoint(ToB2(point));
}

}  // namespace engine
