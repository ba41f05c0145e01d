/*
 * Turns pointer events into a drag: the begin call notes the old place and parent and names the
 * object in the shared itemBeingDragged, each drag call moves it under the pointer, and the end
 * call restores the collider and frees the shared handle.
 */
#include "game/foundation/widgets/drag_handler.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

void DragHandler::Awake() {
  if (!col) col = GetComponent<engine::BoxCollider2D>();
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

void DragHandler::OnEnable() {
  Cliked = false;
  ColliderFlag = false;
  // A drag switches the collider off, so enabling turns it on again in case the drag never reached
  // its end.
  if (col) col->SetEnabled(true);
}

void DragHandler::OnPointerDown(engine::PointerEventData&) {
  engine::LogDebug("onmouseDown");
  Cliked = true;
}

void DragHandler::OnBeginDrag(engine::PointerEventData&) {
  engine::LogDebug("beingdrag");
  if (col) col->SetEnabled(false);
  startPosition = transform()->position();
  engine::Transform* parent = transform()->parent();
  startParent = parent ? parent->gameObject() : nullptr;
  itemBeingDragged = gameObject();
}

void DragHandler::OnDrag(engine::PointerEventData& e) {
  engine::LogDebug("ongdrag");
  OnDragging = true;
  // The z given here is the distance from the camera; with no main camera the object stays where
  // it is.
  if (engine::Camera* cam = engine::Camera::main())
    transform()->SetPosition(cam->ScreenToWorldPoint({e.position.x, e.position.y, kDragDepth}));
}

void DragHandler::OnEndDrag(engine::PointerEventData&) {
  engine::LogDebug("enddrag");
  if (col) col->SetEnabled(true);
  OnDragging = false;
  ColliderFlag = true;
  if (rb) rb->WakeUp();
  // Cliked outlives the drop by this short wait, so code that runs right after the drop still
  // reads it as true.
  StartCoroutine(ClearClick());
  itemBeingDragged.reset();
}

engine::Routine DragHandler::ClearClick() {
  engine::LogDebug("a");
  co_await engine::WaitForSeconds(kClickClearSeconds);
  Cliked = false;
  engine::LogDebug("b");
}
