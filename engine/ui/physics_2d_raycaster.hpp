#pragma once
// Lets pointer events reach world objects: on a camera, it reports the colliders under a pointer
// (after every UI graphic, which lies above the world), so a behaviour of the collider's object
// gets the presses and drags of the event system as a UI object does.
//
//   camera->gameObject()->AddComponent<engine::Physics2DRaycaster>();
//
// Without one, only UI graphics take pointer hits.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/physics/layers.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

class Physics2DRaycaster : public Behaviour {
 public:
  int eventMask = ~0;  // the physics layers it reports

  // Appends the colliders under a screen point, as seen by this object's camera.
  void Raycast(Vec2 screen, std::vector<RaycastResult>& out) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
