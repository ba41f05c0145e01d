#pragma once
// DragHandler: lets the player pick up a world object and drag it about. While dragged its collider
// is off and it follows the finger at depth 10 before the main camera; at the drop the collider
// comes back and the body wakes, so it falls or settles where it was let go. The scene's camera
// needs an engine::Physics2DRaycaster for presses on world objects to reach it.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/ui/event_system.hpp"

class DragHandler : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  static constexpr float kDragDepth = 10;          // before the camera
  static constexpr double kClickClearSeconds = 0.001;

  // The object being dragged now, if any (one at a time).
  static inline engine::Handle<engine::GameObject> itemBeingDragged;

  bool OnDragging = false;
  bool Cliked = false;
  bool ColliderFlag = false;  // set once a drag has ended
  engine::Handle<engine::BoxCollider2D> col;  // its own box collider when left unset
  engine::Handle<engine::Rigidbody2D> rb;     // its own rigid body when left unset
  engine::Vec3 startPosition;
  engine::Handle<engine::GameObject> startParent;

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  engine::Routine ClearClick();
};
