/*
 * Each enabled panel runs its own routine that waits for Escape, and the manager's shared
 * Opened_UI_layerNumber decides which of them acts on the press.
 */
#include "game/lobby/ui_closing_layer.hpp"

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
void SetLayer(int32_t n) {
  if (UsefulManager::instance) UsefulManager::instance->Opened_UI_layerNumber = n;
}
}  // namespace

void UI_ClosingLayer::OnEnable() {
  SetLayer(UI_LayerNumber);
  StartCoroutine(BackKeyIE());
}

void UI_ClosingLayer::OnDisable() { SetLayer(UI_LayerNumber - 1); }

engine::Routine UI_ClosingLayer::BackKeyIE() {
  while (true) {
    co_await engine::WaitUntil([] { return engine::Input::GetKeyDown(engine::KeyCode::Escape); });
    const long long frame = engine::Time::frameCount();
    UsefulManager* u = UsefulManager::instance;
    const bool closedThisFrame = closedFrame_ == frame && u && closedIn_.lock() == u->lifeToken();
    if (u && u->Opened_UI_layerNumber == UI_LayerNumber && !closedThisFrame) {
      // Recorded before SetActive, whose OnDisable lowers the current number: with panel 2 open
      // over panel 1, panel 1 then matches and its routine may still test this same press.
      closedFrame_ = frame;
      closedIn_ = u->lifeToken();
      gameObject()->SetActive(false);  // ends this routine with it
      co_return;
    }
    co_await engine::NextFrame();  // wait for the next press
  }
}
