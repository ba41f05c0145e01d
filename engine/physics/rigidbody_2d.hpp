#pragma once
// Rigidbody2D: puts an object (and the colliders on it and its children) under physics.
// Every property can be set before the body exists (an inactive object, a template being
// built); it takes effect when the object becomes active.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: applied during the next physics step only (velocity change = force / mass * step).
// Impulse: an immediate velocity change of impulse / mass.
enum class ForceMode2D { Force, Impulse };

// Continuous: the body is swept along its path every step, so it cannot pass through thin
// colliders and its trigger contacts arrive in the order of its path.
enum class CollisionDetectionMode2D { Discrete, Continuous };

enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };

enum class RigidbodyConstraints2D : unsigned {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = 3,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
  return static_cast<RigidbodyConstraints2D>(~static_cast<unsigned>(a) & 7u);
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

class Rigidbody2D : public Behaviour {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  // The body's mass whatever its colliders (at least 0.0001); the centre of mass is the
  // colliders' centroid.
  float mass() const { return mass_; }
  void SetMass(float mass);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Linear and angular damping (velocity *= 1 / (1 + step * drag) each step).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  // Frozen x or y keeps that coordinate (and its velocity) fixed across each step; frozen
  // rotation is Box2D's fixed rotation.
  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D c);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  // A body that is not simulated takes no part in contacts, queries or motion.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  CollisionDetectionMode2D collisionDetection() const { return detection_; }
  void SetCollisionDetection(CollisionDetectionMode2D mode);
  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void SetSleepMode(RigidbodySleepMode2D mode);

  // A sleeping body does not move and makes no new contacts with other sleeping bodies.
  // Moving it by its transform, enabling one of its colliders, a force or a velocity wake it.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return !IsAwake(); }
  bool IsAwake() const;

  // The body's pose (world units, degrees). Setting it moves the body and its transform at once.
  Vec2 position() const;
  void SetPosition(Vec2 p);
  float rotation() const;
  void SetRotation(float degrees);
  // Moves the body to `p` during the next step (with the velocity that takes it there),
  // meeting what lies on the way; meant for kinematic bodies.
  void MovePosition(Vec2 p);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  Vec2 velocity_{};            // while there is no body
  float angularVelocity_ = 0;  // degrees per second, while there is no body
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  bool simulated_ = true;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
  bool startAsleep_ = false;   // Sleep() before the body exists
  Vec2 pendingForce_{};        // applied at the next step
  Vec2 pendingImpulse_{};      // applied when the body appears
  bool hasMoveTarget_ = false;
  Vec2 moveTarget_{};

  // Owned by the physics world.
  PhysicsWorld* physics_ = nullptr;
  b2Body* body_ = nullptr;
  int index_ = -1;                 // in the world's body list
  unsigned long long stamp_ = 0;   // transform chain at the last sync
  Vec3 scale_{1, 1, 1};            // lossy scale the colliders were built with
  bool releasing_ = false;         // being destroyed: colliders look past it
  // Per step.
  float stepX_ = 0, stepY_ = 0, stepAngle_ = 0;
  Vec2 savedVelocity_{};
  bool moving_ = false;
};

}  // namespace engine
