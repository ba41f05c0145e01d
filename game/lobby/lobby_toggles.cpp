/*
 * Small scene components that turn a click, a toggle change or a disable into something visible.
 * The toggle and link components look up missing handles on their own object in Start and then
 * react through listeners. ToggleWindow is driven from outside by an index, which it applies to
 * its windows and buttons as parallel lists.
 */
#include "game/lobby/lobby_toggles.hpp"

#include "engine/core/log.hpp"
#include "engine/services/application.hpp"
#include "engine/services/services.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

// ---- ToggleWindow

void ToggleWindow::WindowToggle(int32_t n) {
  nowNumber = n;
  ButtonToggle(n);
  // Hiding comes first, so an index outside the list leaves no window showing.
  for (auto& w : toggleWindow)
    if (w) w->SetActive(false);
  if (n >= 0 && static_cast<size_t>(n) < toggleWindow.size() && toggleWindow[static_cast<size_t>(n)])
    toggleWindow[static_cast<size_t>(n)]->SetActive(true);
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(soundNumber, 0.5f, SoundStyle::EffectSound);
}

void ToggleWindow::ButtonToggle(int32_t n) {
  // The lists may differ in length. With four windows and three buttons, index 3 shows its window
  // but lights no button.
  const size_t count = std::min(toggleWindow.size(), toggleButton.size());
  for (size_t i = 0; i < count; ++i)
    if (toggleButton[i]) toggleButton[i]->color = Offcolor;
  if (n >= 0 && static_cast<size_t>(n) < count && toggleButton[static_cast<size_t>(n)])
    toggleButton[static_cast<size_t>(n)]->color = Oncolor;
}

// ---- Toggle_ImageChange

void Toggle_ImageChange::Start() {
  if (!toggle) toggle = gameObject()->GetComponent<engine::Toggle>();
  if (!image) image = gameObject()->GetComponent<engine::Image>();
  if (!iconImage && transform()->childCount() > 0)
    iconImage = transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
  if (toggle) toggle->onValueChanged.AddListener([this](bool) { Colour(); });
  // The listener reacts to later changes, so the starting state has to be painted here.
  Colour();
}

void Toggle_ImageChange::Colour() {
  const bool on = toggle && toggle->isOn();
  // The mainOff colour fills the background while the toggle is on and the icon while it is off;
  // mainOn does the reverse, which keeps the two in contrast.
  const engine::Color dark = UsefulManager::hexToColor(UsefulManager::color_btn_mainOff);
  const engine::Color light = UsefulManager::hexToColor(UsefulManager::color_btn_mainOn);
  if (image) image->color = on ? dark : light;
  if (iconImage) iconImage->color = on ? light : dark;
}

// ---- Toggle_ImageChange_Custom

void Toggle_ImageChange_Custom::Start() {
  if (!toggle) toggle = gameObject()->GetComponent<engine::Toggle>();
  if (toggle)
    toggle->onValueChanged.AddListener([this](bool on) {
      if (OnObject) OnObject->SetActive(on);
    });
}

// ---- UI_WD_toggleOff

void UI_WD_toggleOff::OnDisable() {
  // Without this, a window closed by other means than its tab would leave the toggle on.
  if (myToggle) myToggle->SetIsOn(false);
}

// ---- KestruneEvent

std::string KestruneEvent::Address() {
  return engine::Services::Current().settings().Game("makers_page", "https://www.example.com/quiver/makers");
}

void KestruneEvent::Start() {
  if (!linkBtn) linkBtn = gameObject()->GetComponent<engine::Button>();
  if (linkBtn) linkBtn->onClick.AddListener([this] { OpenUrl(); });
}

void KestruneEvent::OpenUrl() {
  if (!engine::Application::OpenURL(Address())) engine::LogWarn("KestruneEvent: the makers' page did not open");
}
