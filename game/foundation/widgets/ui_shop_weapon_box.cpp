/*
 * Plays the box's opening on a press; without an animator the press does nothing.
 */
#include "game/foundation/widgets/ui_shop_weapon_box.hpp"

void UI_ShopWeaponBox::OnPointerDown(engine::PointerEventData&) {
  if (engine::Animator* a = BoxAnimator.get()) a->SetTrigger("Open");
}
