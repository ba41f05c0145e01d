#pragma once
// The fly-ins of a mission reward: a diamond (DiaRewardMove, lobby pool key 51) or a soul stone
// (SoulRewardMove, key 52) that the claim switches on at the reward's icon. Each frame it moves 19 %
// of the way toward its counter in the top bar (`denstination`), and 1.2 s after it was switched on it
// switches itself off, which hands it back to the pool.
//
// The caller switches the object on and then places it:
//   fx->SetActive(true);
//   fx->transform()->SetPosition(icon->transform()->position());
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class RewardMoveBase : public engine::Behaviour {
 public:
  static constexpr float kFactor = 0.19f;   // share of the way covered each frame
  static constexpr float kLifetime = 1.2f;  // seconds until it hides

  engine::Vec2 denstination;  // where it flies to, in the positions of the layer it flies on
  // The layer the copy moves to when it first wakes (the pool makes it elsewhere); none: it stays.
  engine::Handle<engine::GameObject> flyLayer;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Move();
  engine::Routine move_;
};

class SoulRewardMove : public RewardMoveBase {};
class DiaRewardMove : public RewardMoveBase {};
