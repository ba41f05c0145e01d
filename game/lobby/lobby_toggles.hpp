#pragma once
// The small switches of the lobby's scene data:
// - ToggleWindow: a row of buttons over a row of windows; one window shows, its button lit;
// - Toggle_ImageChange: a tab toggle's colours (dark with a light icon when on, the reverse off);
// - Toggle_ImageChange_Custom: shows an object while its toggle is on;
// - UI_WD_toggleOff: switches its toggle off when its own object (a tab's window) is disabled;
// - KestruneEvent: opens the makers' social page in the browser.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "game/foundation/enums.hpp"

class ToggleWindow : public engine::Behaviour {
 public:
  SoundNumber soundNumber = SoundNumber::normalClick;
  engine::Color Oncolor = engine::Color::white();
  engine::Color Offcolor{0, 0, 0, 1};
  std::vector<engine::Handle<engine::Image>> toggleButton;
  std::vector<engine::Handle<engine::GameObject>> toggleWindow;
  int32_t nowNumber = 0;

  void WindowToggle(int32_t n);
  void ButtonToggle(int32_t n);
  void WindowToggle_ImageChange() {}
};

class Toggle_ImageChange : public engine::Behaviour {
 public:
  engine::Handle<engine::Toggle> toggle;
  engine::Handle<engine::Image> image;
  engine::Handle<engine::Image> iconImage;  // the image of the first child

  void Start() override;
  void Colour();
};

class Toggle_ImageChange_Custom : public engine::Behaviour {
 public:
  engine::Handle<engine::Toggle> toggle;
  engine::Handle<engine::GameObject> OnObject;

  void Start() override;
};

class UI_WD_toggleOff : public engine::Behaviour {
 public:
  engine::Handle<engine::Toggle> myToggle;
  void OnDisable() override;
};

class KestruneEvent : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> linkBtn;
  engine::Handle<engine::GameObject> recievedObj;  // kept for the scene data; nothing reads it

  // The makers' page: the setting "game.makers_page".
  static std::string Address();
  void OpenUrl();
  void Start() override;
};
