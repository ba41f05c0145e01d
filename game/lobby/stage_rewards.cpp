/*
 * Turns a stage's reward id into a payment and reports whether the claim was taken. Grant sorts
 * the id by number range and passes it to the wallet, the bow collection or the arrow board.
 * Currency, boxes and arrows complete the claim at once through the manager, while a bow pick
 * completes it later through a callback. The manager must already hold the pending slot when Grant
 * is called.
 */
#include "game/lobby/stage_rewards.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/foundation/alarm_manager.hpp"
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
    // Without the pop-up the wallet is credited directly, so the claim can still complete.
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

BowInventory* Bows() {
  if (!BowInventory::instance) engine::LogError("No bow collection in the scene; the bow reward's claim stays open");
  return BowInventory::instance;
}

// The player picks one of the six bows of the grade; the pick completes the claim.
bool BowPick(StageManager& mgr, int32_t grade, int32_t count) {
  BowInventory* bows = Bows();
  if (!bows) return false;
  // The pick arrives after this call has returned, so the callback holds a handle and checks it
  // instead of keeping a bare pointer to the manager.
  engine::Handle<StageManager> stages(&mgr);
  bows->onRewardPicked = [stages] {
    if (StageManager* m = stages.get()) m->RewardAccept_Complete_Stageslot();
  };
  bows->BowSelect_UI_Up(grade, count);
  return true;
}

bool BowBox(StageManager&, RewardType box, int32_t count) {
  BowInventory* bows = Bows();
  if (!bows) return false;
  switch (box) {
    case RewardType::WraithBox: bows->Bow_WraithBox(count); return true;
    case RewardType::GoldBox: bows->Bow_RoyalBox(count); return true;
    case RewardType::UniqueBox: bows->Bow_UniqueBox(count); return true;
    case RewardType::EpicBox: bows->Bow_EpicBox(count); return true;
    case RewardType::LengendBox: bows->Bow_LegendBox(count); return true;
    default: return false;
  }
}

bool Arrows(StageManager&, int32_t level, int32_t count) {
  ArrowManager* board = ArrowManager::instance;
  if (!board) {
    engine::LogError("No arrow board in the scene; the arrow reward's claim stays open");
    return false;
  }
  board->RewardArrow(level, count);
  return true;
}

void Complete(StageManager& mgr) { mgr.RewardAccept_Complete_Stageslot(); }

}  // namespace

// Returns false before Complete when the owning feature is absent, which leaves the reward
// claimable later.
bool Grant(StageManager& mgr, RewardType reward, int32_t count) {
  const int32_t id = EnumValue(reward);
  // This gate also stops ids 23 and 24, which the box range below would otherwise let through.
  if (!StageSlot::RewardHasAction(reward)) return false;
  // Bow ids 1 to 5 become grades 0 to 4, so id 3 opens the pick for grade 2.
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
    // Arrow ids carry the level: 107 pays level 7 arrows.
    if (!Arrows(mgr, id - 100, count)) return false;
    Complete(mgr);
    return true;
  }
  return false;
}

}  // namespace stage_rewards
