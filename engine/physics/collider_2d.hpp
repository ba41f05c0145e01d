#pragma once
// Colliders (box and circle) and the record a collision event carries.
//
// A collider belongs to the nearest Rigidbody2D on its object or a parent; without one it is
// static. Enabling the behaviour makes its shape, disabling removes it (the overlaps it had end).
// Size, offset and radius are in the object's local units and follow its scale.
#include <array>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct Bounds2D {
  Vec2 center{};
  Vec2 size{};
  Vec2 extents() const { return size * 0.5f; }
  Vec2 min() const { return center - extents(); }
  Vec2 max() const { return center + extents(); }
  bool Contains(Vec2 p) const {
    Vec2 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
};

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  // The body this collider moves with (nearest Rigidbody2D on the object or a parent), or null.
  Rigidbody2D* attachedRigidbody() const;
  // World-space axis-aligned bounds of the shape as its transform places it now.
  Bounds2D bounds() const;
  // True when the point lies inside the enabled shape.
  bool OverlapPoint(Vec2 point) const;
  // Creation order of colliders (queries that return several colliders sort by it).
  unsigned long long id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  enum class Shape { Box, Circle };
  explicit Collider2D(Shape shape);
  void ShapeChanged();

  Vec2 size_{1, 1};
  float radius_ = 0.5f;

 private:
  friend class PhysicsWorld;

  Shape shape_;
  bool isTrigger_ = false;
  Vec2 offset_{};
  unsigned long long id_;

  // Owned by the physics world.
  PhysicsWorld* physics_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  b2Body* staticBody_ = nullptr;    // own static body when no rigid body carries it
  Handle<Rigidbody2D> attached_;    // last body it was attached to
  unsigned long long gen_ = 0;      // renewed each time it is enabled: names its overlaps
  int index_ = -1;                  // in the world's collider list
  int layer_ = 0;                   // layer the fixture was filtered with
  unsigned long long stamp_ = 0;    // transform chain (below its body) at the last build
  Vec3 scale_{1, 1, 1};             // lossy scale of a static collider's object at the last build
  // Messages nobody on this collider's side takes (its object's behaviours and its body's object's),
  // known since Behaviour::hearingChanges() was deafAt_ with the body deafOwner_.
  unsigned char deafSide_ = 0;
  unsigned long long deafAt_ = ~0ull;
  const Rigidbody2D* deafOwner_ = nullptr;
  // Whether the side takes the stays (bit 0 trigger, bit 1 collision), as a delivery's first look
  // over the pairs found it (its number in stayLook_): no handler runs while it looks.
  unsigned char staysHeard_ = 0;
  unsigned long long stayLook_ = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() : Collider2D(Shape::Box) {}
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() : Collider2D(Shape::Circle) {}
  float radius() const { return radius_; }
  void SetRadius(float radius);
};

struct ContactPoint2D {
  Vec2 point{};
  Vec2 normal{};          // points away from the incoming collider, towards the receiver
  float separation = 0;   // negative while the shapes overlap
};

// What OnCollisionEnter2D / Stay / Exit receive. As in the usual 2D engines, `collider` is
// the incoming one (the other side) and `otherCollider` is the receiver's own.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;       // the incoming collider's body (may be null)
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body (may be null)
  // Velocity of the incoming body minus the receiver's, taken before the contact was solved
  // (at enter) or after the step (stay, exit).
  Vec2 relativeVelocity{};
  int contactCount = 0;  // 0 at exit
  std::array<ContactPoint2D, 2> contacts{};

  const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

}  // namespace engine
