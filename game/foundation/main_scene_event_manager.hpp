#pragma once
// MainSceneEventManager: the lobby's event button. Hidden until the last stage unlocked is past 10;
// then shown until the fourth coupon code has been redeemed, when the manager's object (with the
// button under it) goes for good.
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class MainSceneEventManager : public engine::Behaviour {
 public:
  static constexpr int kShowAfterStage = 10;
  static constexpr size_t kCouponIndex = 3;  // element of Data.EventRewardAccept

  engine::Handle<engine::GameObject> eventBtnObj;

  void OnEnable() override;

 private:
  engine::Routine EventButton();
  bool CouponRedeemed();

  bool reportedShortList_ = false;
};
