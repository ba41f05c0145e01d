#pragma once
// Physics2D: the step, gravity, queries and the layer collision matrix of the current world.
//
// Every query includes triggers and takes a layer mask (bit i = layer i, see LayerMask).
// Casts report a collider that already contains (or overlaps) the start at distance 0.
// "Unlimited" distances are capped at kMaxCastDistance.
#include <limits>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{};     // where the cast met the collider (the origin when it started inside)
  Vec2 normal{};    // surface normal there (minus the direction when it started inside)
  Vec2 centroid{};  // where the cast shape's centre was at the hit (the point for rays)
  float distance = 0;
  float fraction = 0;  // distance / cast length

  explicit operator bool() const { return collider != nullptr; }
  Rigidbody2D* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

struct Physics2D {
  // The physics step, 50 a second: the usual 2D-engine step that the game's force numbers are
  // written against (a force added once in force mode changes velocity by F / m * 0.02), and
  // with Box2D's cap of 2 units of travel per step it lets bodies reach 100 units/s. The
  // world's fixed step defaults to it (checked at compile time).
  static constexpr float kFixedStep = 0.02f;
  static constexpr Vec2 kDefaultGravity{0, -9.81f};
  static constexpr int kAllLayers = ~0;
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kMaxCastDistance = 100000.f;

  static Vec2 gravity();
  static void SetGravity(Vec2 g);

  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              int layerMask = kDefaultRaycastLayers);
  // Every collider on the ray, nearest first (those containing the origin first of all).
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);
  // A box of `size` turned by `angle` degrees, moved from `origin` along `direction`.
  static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance = kInfinity,
                              int layerMask = kDefaultRaycastLayers);
  static std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                              float distance = kInfinity, int layerMask = kDefaultRaycastLayers);

  // Overlaps: the single form returns the first collider in creation order, the All form
  // every one in creation order.
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                int layerMask = kDefaultRaycastLayers);
  // The axis-aligned rectangle with corners a and b.
  static Collider2D* OverlapArea(Vec2 a, Vec2 b, int layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapAreaAll(Vec2 a, Vec2 b, int layerMask = kDefaultRaycastLayers);

  // The collision matrix (triggers obey it too; queries use their own masks instead).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static int GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int mask);

  // Pushes transform changes made since the last step into the bodies now (queries do this
  // by themselves when a transform has changed).
  static void SyncTransforms();
};

}  // namespace engine
