#pragma once
// A full-screen cover whose fade plays each time its object is switched on: its image's alpha runs
// from `fromAlpha` to `toAlpha` over `duration` seconds of game time. While it shows at all it
// takes the pointer, so nothing under a closing fade can be pressed.
#include "engine/core/object.hpp"

namespace engine {
class Image;
}

class FadeCover : public engine::Behaviour {
 public:
  float fromAlpha = 0;
  float toAlpha = 1;
  float duration = 1;
  engine::Handle<engine::Image> image;

  float alpha() const { return alpha_; }

  void OnEnable() override;
  void Update() override;

 private:
  void Apply(float a);
  float elapsed_ = 0;
  float alpha_ = 0;
};

// A cover under `parent` (a canvas), switched off; `fadeOut` darkens the screen, else it clears it.
engine::GameObject* MakeFadeCover(engine::GameObject* parent, const char* name, bool fadeOut, float seconds);
