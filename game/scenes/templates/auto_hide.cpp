/*
 * Disabling cancels the pending Hide, so an object reused early still gets its full time.
 */
#include "game/scenes/templates/auto_hide.hpp"

void AutoHide::OnEnable() {
  Invoke("Hide", seconds, [this] { gameObject()->SetActive(false); });
}

void AutoHide::OnDisable() { CancelInvoke("Hide"); }
