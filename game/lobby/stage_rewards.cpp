#include "game/lobby/stage_rewards.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/coin_ui.hpp"
#include "game/lobby/stage_manager.hpp"
#include "game/lobby/stage_slot.hpp"

namespace stage_rewards {

namespace {

// The wallet's part of a reward: the reward pop-up shows it and credits it.
bool Currency(RewardType reward, int32_t count) {
  switch (reward) {
    case RewardType::Coin:
    case RewardType::Soul:
    case RewardType::Dia:
    case RewardType::CombiStone: break;
    default: return false;
  }
  if (!CoinManager::instance) {
    engine::LogError("No wallet to credit a stage reward to");
    return false;
  }
  CoinUI* popup = engine::FindObjectOfType<CoinUI>(true);
  if (!popup) {
    engine::LogError("The lobby has no reward pop-up; the stage reward is credited without it");
    CoinManager* wallet = CoinManager::instance;
    if (reward == RewardType::Coin) wallet->ChargeCoin(count);
    if (reward == RewardType::Soul) wallet->ChargeSoul(count);
    if (reward == RewardType::Dia) wallet->ChargeDia(count);
    if (reward == RewardType::CombiStone) wallet->ChargeStone(count);
    return true;
  }
  popup->RewardUp(reward, count);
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
