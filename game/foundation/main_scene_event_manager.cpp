/*
 * Drives the lobby's event button with a single coroutine, started on each enable, that waits
 * first on the saved stage and then on the saved coupon list.
 */
#include "game/foundation/main_scene_event_manager.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/save_n_load.hpp"

void MainSceneEventManager::OnEnable() { StartCoroutine(EventButton()); }

bool MainSceneEventManager::CouponRedeemed() {
  if (!SaveNLoad::instance) return false;
  const auto& accepted = SaveNLoad::instance->myData.EventRewardAccept;
  // With kCouponIndex 3, a list of three elements or fewer has nothing to read at that index, so
  // this must return before the lookup below.
  if (accepted.size() <= kCouponIndex) {
    // A record from before this coupon existed: not redeemed.
    if (!reportedShortList_) {
      engine::LogWarn("The save record's EventRewardAccept has {} elements; coupon {} counts as not redeemed",
                      accepted.size(), kCouponIndex);
      reportedShortList_ = true;
    }
    return false;
  }
  return accepted[kCouponIndex] != 0;
}

engine::Routine MainSceneEventManager::EventButton() {
  if (engine::GameObject* btn = eventBtnObj.get()) btn->SetActive(false);
  // The bound is exclusive: stage 10 keeps waiting, 11 passes. The instance is tested first
  // because the record may not exist yet.
  co_await engine::WaitUntil(
      [] { return SaveNLoad::instance && SaveNLoad::instance->myData.MyLastStage > kShowAfterStage; });
  if (engine::GameObject* btn = eventBtnObj.get()) btn->SetActive(true);
  co_await engine::WaitUntil([this] { return CouponRedeemed(); });
  // Hidden first, in case the button does not sit under this object.
  if (engine::GameObject* btn = eventBtnObj.get()) btn->SetActive(false);
  engine::Destroy(gameObject());
}
