#pragma once
// One judging collider of a practice target: hands the arrows that touch it to its PlainTarget.
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"

class PlainTarget;

class PlainTargetPart : public engine::Behaviour {
 public:
  PlainTargetPart() = default;
  explicit PlainTargetPart(bool head) : head(head) {}
  bool head = false;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};
