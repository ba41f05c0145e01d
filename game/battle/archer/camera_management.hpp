#pragma once
// CameraManagement: the battle camera's shake (on the camera; static `instance`).
//
// A shake moves the camera by kShakeOffset and zooms in by kShakeZoom for kShakeSeconds. It is
// applied relative to where the camera is: ending it takes the offset off the camera's current
// place, so moves made meanwhile (the camera following the archer) are kept. A move farther than
// kSceneJumpDistance during a shake is the switch between lobby and battlefield placing the camera;
// the shake then leaves the position alone and only restores the size.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/camera.hpp"

class CameraManagement : public engine::Behaviour {
 public:
  static CameraManagement* instance;

  static constexpr engine::Vec3 kShakeOffset{0.13f, 0, 0};
  static constexpr float kShakeZoom = 0.1f;
  static constexpr double kShakeSeconds = 0.03;
  static constexpr float kRestingSize = 10;
  // Far more than a shake plus a few frames of following the archer, far less than the 100 units
  // between lobby and battlefield.
  static constexpr float kSceneJumpDistance = 5;

  engine::Handle<engine::Camera> theCamera;
  engine::Vec3 prePos_cam;          // the camera's place when the current shake began
  float cameraSize = kRestingSize;  // the orthographic size a shake returns to
  engine::Handle<engine::GameObject> FeverObj;

  ~CameraManagement() override;

  void Awake() override;
  void OnDestroy() override;

  // A short shake; one still running is cut short first.
  void ShakeCamFunc();
  // Ends a running shake now (nothing when none runs).
  void StopShake();
  bool shaking() const { return offsetApplied_; }

 private:
  engine::Routine Shake();
  void EndShake();
  engine::Routine shake_;
  bool offsetApplied_ = false;
  engine::Vec3 shakenPos_;  // where the shake put the camera
};
