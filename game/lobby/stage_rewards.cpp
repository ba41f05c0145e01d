#include "game/lobby/stage_rewards.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/lobby/stage_manager.hpp"
#include "game/lobby/stage_slot.hpp"

namespace stage_rewards {

namespace {

// The wallet's part of a reward, with the pop-up that names what was credited.
bool Currency(RewardType reward, int32_t count) {
  CoinManager* wallet = CoinManager::instance;
  if (!wallet) {
    engine::LogError("No wallet to credit a stage reward to");
    return false;
  }
  switch (reward) {
    case RewardType::Coin: wallet->ChargeCoin(count); break;
    case RewardType::Soul: wallet->ChargeSoul(count); break;
    case RewardType::Dia: wallet->ChargeDia(count); break;
    case RewardType::CombiStone: wallet->ChargeStone(count); break;
    default: return false;
  }
  if (AlarmManager::instance) AlarmManager::instance->PopupSimpleAlarm(StageSlot::RewardLabel(reward, count));
  return true;
}

bool BowPick(StageManager&, int32_t grade, int32_t count) {
  engine::LogWarn("The bow pick of grade {} x{} has no bow collection to go to; the claim stays open", grade, count);
  return false;
}

bool BowBox(StageManager&, RewardType box, int32_t count) {
  engine::LogWarn("The bow box {} x{} has no bow collection to go to; the claim stays open", EnumValue(box), count);
  return false;
}

bool Arrows(StageManager&, int32_t level, int32_t count) {
  engine::LogWarn("Arrows of level {} x{} have no arrow maker to go to; the claim stays open", level, count);
  return false;
}

void Complete(StageManager& mgr) { mgr.RewardAccept_Complete_Stageslot(); }

}  // namespace

bool Grant(StageManager& mgr, RewardType reward, int32_t count) {
  const int32_t id = EnumValue(reward);
  if (!StageSlot::RewardHasAction(reward)) return false;
  if (id >= 1 && id <= 5) return BowPick(mgr, id - 1, count);  // the pick completes the claim
  if (id >= 11 && id <= 14) {
    if (!Currency(reward, count)) return false;
    Complete(mgr);
    return true;
  }
  if (id >= 21 && id <= 27) {
    if (!BowBox(mgr, reward, count)) return false;
    Complete(mgr);
    return true;
  }
  if (id >= 101 && id <= 124) {
    if (!Arrows(mgr, id - 100, count)) return false;
    Complete(mgr);
    return true;
  }
  return false;
}

}  // namespace stage_rewards
