/*
 * Flips the off flags in UsefulManager, puts the result on the button's label and, for music,
 * tells SoundManager. Without a UsefulManager a switch logs and changes nothing.
 */
#include "game/foundation/ui_sound_button.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

void UI_SoundButton::Awake() {
  if (engine::Button* b = myButton.get()) {
    b->onClick.AddListener([this] {
      if (bgmBtn) SWITCH_BGM();
      if (soundBtn) SWITCH_SOUND();
    });
  }
}

void UI_SoundButton::OnEnable() {
  // SoundManager hears both music switches, and the second matches the restored flag. When a
  // control carries both flags, the one label ends on the effects state.
  if (bgmBtn) {
    SWITCH_BGM();
    SWITCH_BGM();
  }
  if (soundBtn) {
    SWITCH_SOUND();
    SWITCH_SOUND();
  }
}

void UI_SoundButton::Show(bool on) {
  if (engine::Text* t = buttonOnOffText.get()) t->text = on ? "ON" : "OFF";
}

void UI_SoundButton::SWITCH_BGM() {
  UsefulManager* um = UsefulManager::instance;
  if (!um) {
    engine::LogWarn("UI_SoundButton: no UsefulManager holds the music switch");
    return;
  }
  // The flag means "off", so the label shows its inverse.
  um->BgmOff = !um->BgmOff;
  Show(!um->BgmOff);
  if (SoundManager* sm = SoundManager::instance) {
    if (um->BgmOff) {
      sm->BgmSwitchedOff();
    } else {
      sm->BgmSwitchedOn();
    }
  }
}

void UI_SoundButton::SWITCH_SOUND() {
  UsefulManager* um = UsefulManager::instance;
  if (!um) {
    engine::LogWarn("UI_SoundButton: no UsefulManager holds the effects switch");
    return;
  }
  um->SoundOff = !um->SoundOff;
  Show(!um->SoundOff);
}
