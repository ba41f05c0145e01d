#pragma once
// A blinking effect for a text, an image or a sprite: the target's alpha drifts up and down in
// steps of 1/255 every 0.05 s, turning about every `period` seconds.
//   Image and sprite: alpha climbs to colorMax (0.7) while not whitening, sinks to colorMin (0.5)
//   while whitening. Text: alpha falls while not whitening and rises while whitening, snapping back
//   to StartColor at full alpha and to StartColor less one alpha at zero.
// The text kind reads a UI Text or, failing that, a world TextMesh on the target.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class TwinkleScr : public engine::Behaviour {
 public:
  engine::Color StartColor{1, 1, 1, 1};
  bool istext = false;
  bool isSprite = false;
  bool isImage = false;
  engine::Handle<engine::GameObject> TargetObject;  // its own object when unset
  float period = 0;  // seconds; 0 means 1

  static constexpr float colorMax = 0.7f;
  static constexpr float colorMin = 0.5f;
  static constexpr float kAlphaStep = 1.0f / 255.0f;
  static constexpr double kStepSeconds = 0.05;

  bool beWhiten() const { return beWhiten_; }

  void OnEnable() override;
  void Start() override;

 private:
  void Begin();
  engine::Routine SwitchRoutine();
  engine::Routine ImageRoutine();
  engine::Routine SpriteRoutine();
  engine::Routine TextRoutine();
  engine::GameObject* target() const;

  bool beWhiten_ = true;
};
