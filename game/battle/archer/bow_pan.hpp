#pragma once
// BowPan: the aim panel (static `instance`). It turns the pointer events over the panel into aim
// points for the bow and drives the dotted guide.
//
// Aim points are in the aim frame: world units relative to the battle camera, so a finger that does
// not move keeps its aim while the camera follows the archer. `aimFrame` is the object the markers
// live in; the panel keeps it on the camera every frame.
//
// One pointer aims at a time: the press that began the aim owns it until its release, and other
// fingers' presses, drags and releases are ignored.
#include <climits>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"

class bowAndArrow;
class CannonController;

class BowPan : public engine::Behaviour,
               public engine::IPointerDownHandler,
               public engine::IDragHandler,
               public engine::IPointerUpHandler {
 public:
  static BowPan* instance;
  static constexpr int kNoPointer = INT_MIN;

  bowAndArrow* theBow = nullptr;
  engine::Handle<CannonController> theTrajectory;
  engine::Handle<engine::GameObject> aimFrame;
  bool check_Traject = false;  // the dotted guide is in use for this press
  bool shootingNow = false;    // a press is in progress

  ~BowPan() override;

  // A screen point (logical pixels) in the aim frame; false without a camera.
  static bool ScreenToAim(engine::Vec2 screen, engine::Vec2* aim);
  int activePointer() const { return pointer_; }

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bowAndArrow* bow() const;
  bool Paused() const;
  void PlaceFinger(engine::Vec2 aim);
  engine::Vec2 MarkerPosition(bool finger) const;
  int pointer_ = kNoPointer;
};
