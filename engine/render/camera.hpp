#pragma once
// The orthographic 2D camera. It looks along +z from its transform's position; orthographicSize
// is half the visible height in world units, and the visible width follows the screen's aspect.
// Screen points are logical canvas pixels (origin bottom-left), viewport points run 0..1.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

// The part of a camera that conversions need, so the renderer can take a snapshot of it.
struct CameraView {
  Vec3 position{0, 0, -10};
  float orthographicSize = 5;

  float halfHeight() const { return orthographicSize; }
  float halfWidth() const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;
  Rect worldRect() const;  // the visible world rectangle

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

class Camera : public Behaviour {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  Camera();
  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera tagged "MainCamera", else the first enabled camera, else null
  // (cameras in creation order; asked every frame, so it walks only the enabled cameras).
  static Camera* main();

  float aspect() const;
  CameraView view() const;
  float pixelsPerUnit() const { return view().pixelsPerUnit(); }

  // z: a world point's z becomes its distance in front of the camera, and the other way round.
  Vec3 WorldToScreenPoint(Vec3 world) const { return view().WorldToScreenPoint(world); }
  Vec3 ScreenToWorldPoint(Vec3 screen) const { return view().ScreenToWorldPoint(screen); }
  Vec3 WorldToViewportPoint(Vec3 world) const { return view().WorldToViewportPoint(world); }
  Vec3 ViewportToWorldPoint(Vec3 viewport) const { return view().ViewportToWorldPoint(viewport); }
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

 private:
  unsigned long long serial_;  // creation order
};

}  // namespace engine
