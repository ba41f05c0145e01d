/*
 * Static entry points to the 2D physics of the current world. Each call looks that world up afresh
 * and forwards its arguments to the world's PhysicsWorld, so no state is kept here and a change of
 * current world takes effect at the next call. The overlap queries share one world method per
 * shape: the single-result form takes the front of the returned list, and the All form returns the
 * whole list.
 */
#include "engine/physics/physics_2d.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }
// Turns an empty result into null, so callers of the single-result overlap queries must check for
// it.
Collider2D* First(const std::vector<Collider2D*>& v) { return v.empty() ? nullptr : v.front(); }
}  // namespace

Vec2 Physics2D::gravity() { return Current().gravity(); }
void Physics2D::SetGravity(Vec2 g) { Current().SetGravity(g); }

// Bit i of layerMask stands for layer i, so the result of LayerMask::GetMask can be passed as it
// is.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return Current().Raycast(origin, direction, distance, layerMask);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return Current().RaycastAll(origin, direction, distance, layerMask);
}
RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, int layerMask) {
  return Current().BoxCast(origin, size, angle, direction, distance, layerMask);
}
std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                                int layerMask) {
  return Current().BoxCastAll(origin, size, angle, direction, distance, layerMask);
}

// The last argument is true in the forms that use just one collider and false in the All forms;
// keep the two in step when adding a shape.
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) { return First(Current().OverlapPoint(point, layerMask, true)); }
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
  return Current().OverlapPoint(point, layerMask, false);
}
Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
  return First(Current().OverlapCircle(center, radius, layerMask, true));
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  return Current().OverlapCircle(center, radius, layerMask, false);
}
Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask) {
  return First(Current().OverlapBox(center, size, angle, layerMask, true));
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, int layerMask) {
  return Current().OverlapBox(center, size, angle, layerMask, false);
}
Collider2D* Physics2D::OverlapArea(Vec2 a, Vec2 b, int layerMask) {
  // The corners may come in either order: the midpoint is the centre and fabs keeps the size
  // positive. Corners (4, 1) and (0, 3) become a box at (2, 2) of size (4, 2), with angle 0
  // because an area is aligned to the axes.
  return First(Current().OverlapBox((a + b) * 0.5f, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, 0, layerMask, true));
}
std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vec2 a, Vec2 b, int layerMask) {
  return Current().OverlapBox((a + b) * 0.5f, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, 0, layerMask, false);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }
int Physics2D::GetLayerCollisionMask(int layer) { return Current().GetLayerCollisionMask(layer); }
void Physics2D::SetLayerCollisionMask(int layer, int mask) { Current().SetLayerCollisionMask(layer, mask); }
void Physics2D::SyncTransforms() { Current().SyncTransforms(); }

}  // namespace engine
