/*
 * Flips the arrow panel by what its animator shows, and switches the two automatic buttons
 * together.
 */
#include "game/collections/arrow_box_on_off.hpp"

#include "game/collections/arrow_manager.hpp"

void ArrowBoxOnOff::ArrowBoxBtn() {
  engine::Animator* ani = thisAnimator.get();
  if (!ani) return;
  // Read from the playing state, not from the bool: any state but the off state counts as open.
  if (ani->GetCurrentAnimatorStateInfo(0).IsName(kOffState)) {
    ani->SetBool("On", true);
    ArrowManager::PlayEffect(SoundNumber::SwitchOn, 0.3f);
  } else {
    ArrowManager::PlayEffect(SoundNumber::SwitchOff, 0.3f);
    ani->SetBool("On", false);
  }
}

void ArrowBoxOnOff::ArrowBtnsOn(bool on) {
  if (engine::GameObject* b = AutoEquipBtn.get()) b->SetActive(on);
  if (engine::GameObject* b = AutoMergeBtn.get()) b->SetActive(on);
}
