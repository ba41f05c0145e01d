#pragma once
// Plays a chosen effect when its object is switched on (whenOn, onSound) or off (whenOff,
// offSound), at volume 0.5. Panels use the effect style; a result panel may pick the battle style
// for its victory or defeat sting.
#include "engine/core/object.hpp"
#include "game/foundation/enums.hpp"

class ObjectOnOffSound : public engine::Behaviour {
 public:
  bool whenOn = false;
  SoundNumber onSound = SoundNumber::BtnOn;
  bool whenOff = false;
  SoundNumber offSound = SoundNumber::BtnOff;
  SoundStyle style = SoundStyle::EffectSound;

  void OnEnable() override;
  void OnDisable() override;
};
