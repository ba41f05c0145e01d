#pragma once
// One entry's marker for ScrollOnOff_Mgr: while its trigger overlaps a collider tagged "UIcheck",
// the culler on that collider shows the entries around `number`.
#include "engine/core/object.hpp"

class ScrollOnOff_Mgr_Follower : public engine::Behaviour {
 public:
  int number = 0;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};
