/*
 * Plays the effect chosen for switching on or off through SoundManager, and stays silent when
 * there is no manager.
 */
#include "game/foundation/object_on_off_sound.hpp"

#include "game/foundation/sound_manager.hpp"

void ObjectOnOffSound::OnEnable() {
  if (whenOn && SoundManager::instance) SoundManager::instance->OneShotEffectSound(onSound, 0.5f, style);
}

void ObjectOnOffSound::OnDisable() {
  if (whenOff && SoundManager::instance) SoundManager::instance->OneShotEffectSound(offSound, 0.5f, style);
}
