#pragma once
// ScrollBar_ChangePower: the aim settings panel: pull or push aiming, the dotted guide on or off,
// and the draw sensitivity (the scrollbar, 0 to 1), taken when the panel closes.
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/text.hpp"

class ScrollBar_ChangePower : public engine::Behaviour {
 public:
  static constexpr int kPushText = 15026;
  static constexpr int kPullText = 15027;
  // The button's red and blue, dark enough for a white label (contrast above 4.5:1).
  static constexpr engine::Color kPushColor{0.75f, 0.12f, 0.12f, 1};
  static constexpr engine::Color kPullColor{0.15f, 0.30f, 0.85f, 1};

  engine::Handle<engine::Scrollbar> Bar;
  engine::Handle<engine::Image> btnColor;
  engine::Handle<engine::Text> aimDirectionText;

  // The aim direction button: pull becomes push and the other way round.
  void CheckAimDirection();
  // The guide toggle.
  void GuideOnOff(bool toggle);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowAimDirection();
};
