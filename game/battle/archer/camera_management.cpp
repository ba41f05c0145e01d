/*
 * Jolts the battle camera sideways and closer for a moment, then undoes it. ShakeCamFunc starts
 * the routine, which records the place and size, applies the offset and waits; EndShake reverts
 * it, whether the wait ran out or a caller cut it short. offsetApplied_ ties these together, so an
 * offset is taken off exactly once.
 */
#include "game/battle/archer/camera_management.hpp"

#include "engine/core/world.hpp"

CameraManagement* CameraManagement::instance = nullptr;

CameraManagement::~CameraManagement() {
  if (instance == this) instance = nullptr;
}

void CameraManagement::Awake() {
  theCamera = GetComponent<engine::Camera>();
  instance = this;
  cameraSize = kRestingSize;
}

void CameraManagement::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CameraManagement::ShakeCamFunc() {
  if (!theCamera) return;
  if (offsetApplied_) {
    // The old offset comes off first; otherwise the new shake would record the shaken size as the
    // one to return to.
    StopCoroutine(shake_);
    EndShake();
  }
  theCamera->orthographicSize = cameraSize;
  shake_ = StartCoroutine(Shake());
}

void CameraManagement::StopShake() {
  if (!offsetApplied_) return;
  StopCoroutine(shake_);
  EndShake();
}

engine::Routine CameraManagement::Shake() {
  engine::Transform* t = transform();
  prePos_cam = t->position();
  cameraSize = theCamera->orthographicSize;
  t->SetPosition(prePos_cam + kShakeOffset);
  theCamera->orthographicSize = cameraSize - kShakeZoom;
  shakenPos_ = t->position();
  offsetApplied_ = true;
  co_await engine::WaitForSeconds(kShakeSeconds);
  EndShake();
}

void CameraManagement::EndShake() {
  if (!offsetApplied_) return;
  offsetApplied_ = false;
  engine::Transform* t = transform();
  engine::Vec3 now = t->position();
  if (engine::Vec3::Distance(now, shakenPos_) < kSceneJumpDistance) t->SetPosition(now - kShakeOffset);
  if (theCamera) theCamera->orthographicSize = cameraSize;
}
