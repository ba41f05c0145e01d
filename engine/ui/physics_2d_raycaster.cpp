/*
 * Turns a pointer's screen position into hits on 2D colliders, through the camera on the same
 * object. While enabled it is registered with the world's EventSystem; without an active camera it
 * adds nothing, and hits are appended after those already in the list.
 */
#include "engine/ui/physics_2d_raycaster.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

void Physics2DRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& out) const {
  const Camera* cam = GetComponent<Camera>();
  if (!cam || !cam->isActiveAndEnabled()) return;
  const Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  for (Collider2D* c : Physics2D::OverlapPointAll({w.x, w.y}, eventMask)) {
    RaycastResult r;
    r.gameObject = c->gameObject();
    r.screenPosition = screen;
    r.worldPosition = {w.x, w.y, c->transform()->position().z};
    out.push_back(r);
  }
}

void Physics2DRaycaster::OnEnable() { EventSystem::Of(world()).Register(this); }
void Physics2DRaycaster::OnDisable() {
  // GetSubsystem may give null, in which case there is nothing to unregister from.
  if (auto* es = world().GetSubsystem<EventSystem>()) es->Unregister(this);
}

}  // namespace engine
