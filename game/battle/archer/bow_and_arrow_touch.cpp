// bowAndArrow's direct finger reading: keep one touch of the frame and place it in the world.
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"

bool bowAndArrow::TouchUp_Bool() const {
  return storedTouch.phase == engine::TouchPhase::Ended || storedTouch.phase == engine::TouchPhase::Canceled;
}

void bowAndArrow::GetTouch(int n) {
  const int count = engine::Input::touchCount();
  if (n < 0 || n >= count) {
    engine::LogWarn("bow: no touch {} among {} this frame; the last one is kept", n, count);
    return;
  }
  storedTouch = engine::Input::GetTouch(n);
}

engine::Vec3 bowAndArrow::DragTouchInputPos() const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  const engine::Vec3 w = cam->ScreenToWorldPoint({storedTouch.position.x, storedTouch.position.y, 0});
  return {w.x, w.y, 0};
}
