/*
 * Switches lists of other objects as its own object goes on or off. The order of the calls
 * matters: an object in two lists keeps the state set last.
 */
#include "game/foundation/widgets/z_object_on_off.hpp"

void Z_OBJECT_ON_OFF::Set(const Objects& objects, bool on) {
  for (const auto& h : objects) {
    engine::GameObject* go = h.get();
    if (go && go != gameObject()) go->SetActive(on);
  }
}

void Z_OBJECT_ON_OFF::OnEnable() {
  if (!whenOn) return;
  Set(on_DeActives, false);
  Set(on_DeActives_extra, false);
  Set(on_Actives, true);
}

void Z_OBJECT_ON_OFF::OnDisable() {
  if (!whenOff) return;
  Set(off_Actives, true);
  Set(off_DeActives, false);
}
