/*
 * Converts points between world, viewport and screen space for an orthographic view, and picks the
 * main camera. World and screen points meet in viewport space, so the scaling by visible size is
 * written once in each direction. A Camera converts through a fresh CameraView built from its
 * transform. OnEnable, OnDisable and the destructor maintain one shared list, which main()
 * searches.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/screen.hpp"

namespace engine {

float CameraView::halfWidth() const { return orthographicSize * Screen::aspect(); }

// With a screen 1000 pixels high and orthographicSize 5, ten units fill the height, giving 100. A
// size of zero or less gives 0 instead of a division by zero.
float CameraView::pixelsPerUnit() const {
  return orthographicSize > 0 ? Screen::height() / (2 * orthographicSize) : 0;
}

Rect CameraView::worldRect() const {
  const float hw = halfWidth(), hh = halfHeight();
  return {position.x - hw, position.y - hh, 2 * hw, 2 * hh};
}

Vec3 CameraView::WorldToViewportPoint(Vec3 w) const {
  const float hw = halfWidth(), hh = halfHeight();
  // A view without extent would divide by zero below, so each point lands in the viewport's centre
  // and keeps its depth.
  if (hw <= 0 || hh <= 0) return {0.5f, 0.5f, w.z - position.z};
  return {(w.x - position.x) / (2 * hw) + 0.5f, (w.y - position.y) / (2 * hh) + 0.5f, w.z - position.z};
}

Vec3 CameraView::ViewportToWorldPoint(Vec3 v) const {
  const float hw = halfWidth(), hh = halfHeight();
  return {position.x + (v.x - 0.5f) * 2 * hw, position.y + (v.y - 0.5f) * 2 * hh, position.z + v.z};
}

Vec3 CameraView::WorldToScreenPoint(Vec3 w) const {
  Vec3 v = WorldToViewportPoint(w);
  return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

Vec3 CameraView::ScreenToWorldPoint(Vec3 s) const {
  return ViewportToWorldPoint({s.x / Screen::width(), s.y / Screen::height(), s.z});
}

namespace {
unsigned long long g_cameraSerial = 0;
std::vector<Camera*> g_enabledCameras;  // by creation order, every world's
}  // namespace

Camera::Camera() : serial_(++g_cameraSerial) {}

Camera::~Camera() {
  g_enabledCameras.erase(std::remove(g_enabledCameras.begin(), g_enabledCameras.end(), this), g_enabledCameras.end());
}

void Camera::OnEnable() {
  if (std::find(g_enabledCameras.begin(), g_enabledCameras.end(), this) != g_enabledCameras.end()) return;
  // Inserting before the first higher serial keeps creation order: enabling serial 2 in a list of
  // 1 and 3 gives 1, 2, 3.
  auto at = std::find_if(g_enabledCameras.begin(), g_enabledCameras.end(),
                         [this](const Camera* c) { return c->serial_ > serial_; });
  g_enabledCameras.insert(at, this);
}

void Camera::OnDisable() {
  g_enabledCameras.erase(std::remove(g_enabledCameras.begin(), g_enabledCameras.end(), this), g_enabledCameras.end());
}

Camera* Camera::main() {
  Camera* firstEnabled = nullptr;
  World* w = World::current();
  if (!w) return nullptr;
  for (Camera* c : g_enabledCameras) {
    if (&c->world() != w || !c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    // The walk goes on after this, since a tagged camera may come later.
    if (!firstEnabled) firstEnabled = c;
  }
  return firstEnabled;
}

float Camera::aspect() const { return Screen::aspect(); }

CameraView Camera::view() const {
  CameraView v;
  v.position = transform()->position();
  v.orthographicSize = orthographicSize;
  return v;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  return {s.x / Screen::width(), s.y / Screen::height(), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

}  // namespace engine
