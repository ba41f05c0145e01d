#pragma once
// The settings control that switches the music (bgmBtn) or the effects (soundBtn) on and off and
// shows "ON" or "OFF". The flags live in UsefulManager and are not saved.
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

class UI_SoundButton : public engine::Behaviour {
 public:
  bool soundBtn = false;
  bool bgmBtn = false;
  engine::Handle<engine::Button> myButton;
  engine::Handle<engine::Text> buttonOnOffText;

  void SWITCH_BGM();
  void SWITCH_SOUND();

  // The button calls the switch of each flag the control carries.
  void Awake() override;
  // Shows the current state: each switch runs twice, so the flags end as they were.
  void OnEnable() override;

 private:
  void Show(bool on);
};
