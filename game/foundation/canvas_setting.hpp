#pragma once
// The component of the HP-bar canvas "Canvas_Bar" that enemies and allies make for themselves: it
// holds the bar's parts, and at creation hands the bar root and the fill to its own Gage. The
// fighter that makes the canvas wires its own Gage from the same parts.
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "game/foundation/gage.hpp"

class CanvasSetting : public engine::Behaviour {
 public:
  Gage myGage;
  engine::Handle<engine::GameObject> HpBarObj;  // the bar's root object
  engine::Handle<engine::Image> EffecImgFill;   // the trailing effect bar
  engine::Handle<engine::Image> HpbarFill;      // the fill
  engine::Handle<engine::GameObject> FloatingTf;  // where floating texts appear

  void Awake() override;
};
