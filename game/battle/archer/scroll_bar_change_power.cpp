/*
 * Turns the aim panel's controls into settings held elsewhere: the guide flag and draw sensitivity
 * in bowAndArrow, the pull flag in UsefulManager. When either object is missing, its write is
 * skipped.
 */
#include "game/battle/archer/scroll_bar_change_power.hpp"

#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"

void ScrollBar_ChangePower::ShowAimDirection() {
  // One reading decides both the label and the colour, so the two agree.
  const bool pull = bowAndArrow::AimPull();
  if (aimDirectionText && DataBaseManager::instance)
    aimDirectionText->text = DataBaseManager::instance->TranslateFunc(pull ? kPullText : kPushText);
  if (btnColor) btnColor->color = pull ? kPullColor : kPushColor;
}

void ScrollBar_ChangePower::OnEnable() { ShowAimDirection(); }

void ScrollBar_ChangePower::CheckAimDirection() {
  if (UsefulManager* um = UsefulManager::instance) um->AimDirection_PULL = !um->AimDirection_PULL;
  ShowAimDirection();
}

void ScrollBar_ChangePower::GuideOnOff(bool toggle) {
  // The stored flag is the inverse of the toggle: true writes GuideOff = false.
  if (bowAndArrow* bow = bowAndArrow::instance) bow->GuideOff = !toggle;
}

void ScrollBar_ChangePower::OnDisable() {
  if (bowAndArrow* bow = bowAndArrow::instance; bow && Bar) bow->dragPower_Sensitivity = Bar->value();
}
