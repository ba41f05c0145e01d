#pragma once
// The box of the shop's weapon page: a press on it fires its animator's "Open" trigger.
#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"

class UI_ShopWeaponBox : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  engine::Handle<engine::Animator> BoxAnimator;

  void OnPointerDown(engine::PointerEventData& e) override;
};
