/*
 * Keeps a body's settings in fields and passes what Box2D can hold on to the b2Body once one
 * exists, so the same setters work before and after activation. OnEnable goes through
 * PhysicsWorld::Of, which makes the physics world if needed, while OnDisable, OnDestroy and the
 * destructor act only when physics_ is already set. Velocity and pose are read from the live body
 * if there is one, otherwise from the stored fields or the transform. Forces and move targets wait
 * in fields; an impulse on an existing body acts at once.
 */
#include "engine/physics/rigidbody_2d.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/physics/physics_internal.hpp"

namespace engine {
namespace {
b2BodyType ToB2Type(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}
// Floor for SetMass, so that zero or a negative mass still leaves a positive one.
constexpr float kMinMass = 0.0001f;
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  if (physics_ && body_) physics_->impl_->ForgetBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(world()).impl_->EnableBody(this); }

void Rigidbody2D::OnDisable() {
  if (physics_) physics_->impl_->UpdateEnabled(this);
}

void Rigidbody2D::OnDestroy() {
  // Set before the release, so that colliders looking for their body during it already pass over
  // this one.
  releasing_ = true;
  if (physics_) physics_->impl_->ReleaseBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(ToB2Type(type));
  // Box2D recomputes the mass from the fixtures when the type changes, so mass_ has to be applied
  // again.
  physics_->impl_->ApplyMass(this);
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  if (body_) physics_->impl_->ApplyMass(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Box2D does not wake a body for a new gravity scale; one asleep would go on hanging where it
    // is.
    if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = std::max(drag, 0.f);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.f);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!body_) {
    velocity_ = v;
    return;
  }
  // On a static body the new velocity is dropped: it is neither applied nor kept in velocity_.
  if (body_->GetType() != b2_staticBody) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!body_) {
    angularVelocity_ = degreesPerSecond;
    return;
  }
  if (body_->GetType() != b2_staticBody) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (mode == ForceMode2D::Force) {
    // Forces add up until the step: (3, 0) twice leaves (6, 0) pending.
    pendingForce_ += force;
    return;
  }
  if (!body_) {
    pendingImpulse_ += force;
    return;
  }
  body_->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
  bool rotationWas = freezeRotation();
  constraints_ = c;
  // Only the rotation flag reaches Box2D here; the position flags are just stored. Changing fixed
  // rotation makes Box2D recompute the mass, hence ApplyMass.
  if (body_ && rotationWas != freezeRotation()) {
    body_->SetFixedRotation(freezeRotation());
    physics_->impl_->ApplyMass(this);
  }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? (constraints_ | RigidbodyConstraints2D::FreezeRotation)
                        : (constraints_ & ~RigidbodyConstraints2D::FreezeRotation));
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (physics_) physics_->impl_->UpdateEnabled(this);
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
  sleepMode_ = mode;
  if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::Sleep() {
  if (!body_) {
    startAsleep_ = true;
    return;
  }
  if (body_->GetType() != b2_staticBody) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (!body_) {
    startAsleep_ = false;
    return;
  }
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const {
  if (body_) return body_->IsAwake();
  // The sleep mode counts on its own: WakeUp clears startAsleep_, yet a bodiless StartAsleep
  // object still reports asleep.
  return !(startAsleep_ || sleepMode_ == RigidbodySleepMode2D::StartAsleep);
}

Vec2 Rigidbody2D::position() const {
  if (body_) return FromB2(body_->GetPosition());
  return gameObject() ? Vec2(transform()->position()) : Vec2{};
}

void Rigidbody2D::SetPosition(Vec2 p) {
  Transform* t = transform();
  // The transform moves first, keeping its z, because the body is then placed from it.
  t->SetPosition(Vec3(p.x, p.y, t->position().z));
  if (body_) physics_->impl_->MoveBodyToTransform(this);
}

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * kRad2Deg;
  return gameObject() ? transform()->rotation() : 0.f;
}

void Rigidbody2D::SetRotation(float degrees) {
  transform()->SetRotation(degrees);
  if (body_) physics_->impl_->MoveBodyToTransform(this);
}

void Rigidbody2D::MovePosition(Vec2 p) {
  // Only the latest target is kept; a second call before the step replaces the first.
  hasMoveTarget_ = true;
  moveTarget_ = p;
}

}  // namespace engine
