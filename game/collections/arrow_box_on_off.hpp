#pragma once
// ArrowBoxOnOff: the toggle that slides the arrow panel that holds the board in and out (the panel's
// animator: state "ArrowBox_Off", bool "On").
#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"

class ArrowBoxOnOff : public engine::Behaviour {
 public:
  static constexpr const char* kOffState = "ArrowBox_Off";

  engine::Handle<engine::Animator> thisAnimator;
  engine::Handle<engine::GameObject> AutoEquipBtn, AutoMergeBtn;

  void ArrowBoxBtn();
  void ArrowBtnsOn(bool on);
};
