#pragma once
// The physics of one World: a Box2D world run once per fixed step, kept in sync with the
// transforms, with contact events delivered after each step. Made on first use.
//
// Each fixed step:
//  1. transforms changed since the last step move their bodies there (and wake them);
//     colliders whose object was re-parented, scaled or re-layered are rebuilt;
//  2. forces added since the last step act for this step; Box2D steps;
//  3. bodies that moved write their pose back to their transforms (parents first);
//  4. overlaps are gathered (Box2D's contacts, plus the sweeps of continuous bodies) and
//     compared with the last step's: exits, then enters, then stays are delivered.
// Events go to every behaviour on each side's object and, when the collider sits on a child
// of its body, to the behaviours on the body's object as well. They reach disabled behaviours
// too, but not objects that are inactive when their turn comes. A collider that has been
// destroyed is named in no later event (its overlaps end without an exit).
//
// As in Box2D, two colliders meet only when at least one of their bodies is dynamic (a
// collider without a Rigidbody2D is static): kinematic-kinematic and kinematic-static pairs
// never report. Colliders on one body never meet each other. Box2D also caps travel at
// 2 units per step, i.e. 100 units/s at the 0.02 s step.
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/physics_2d.hpp"

namespace engine {

class PhysicsWorld final : public Subsystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics of `world`, made and added to it on first use.
  static PhysicsWorld& Of(World& world);

  World& world() const;
  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  int GetLayerCollisionMask(int layer) const;
  void SetLayerCollisionMask(int layer, int mask);

  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask);
  RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, int layerMask);
  std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                       int layerMask);
  std::vector<Collider2D*> OverlapPoint(Vec2 point, int layerMask, bool firstOnly);
  std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, int layerMask, bool firstOnly);
  std::vector<Collider2D*> OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask, bool firstOnly);

  void SyncTransforms();

  // Counts, for tests and benchmarks.
  int bodyCount() const;      // Box2D bodies (a static collider has its own)
  int colliderCount() const;  // colliders with a shape
  int overlapCount() const;   // overlapping pairs after the last step

  void FixedStep(float dt) override;

  struct Impl;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
