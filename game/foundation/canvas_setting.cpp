/*
 * Wires myGage once, on waking, from handles set before then.
 */
#include "game/foundation/canvas_setting.hpp"

void CanvasSetting::Awake() {
  myGage.Bar_object = HpBarObj;
  myGage.fillImg = HpbarFill;
}
