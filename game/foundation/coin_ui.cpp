/*
 * Shows a currency reward and credits it in one call. RewardUp opens the pop-up, stops at types
 * that are no currency, then sets icon and text and last charges the wallet. The text comes from
 * the static RewardText, which needs no pop-up object and can be called from elsewhere.
 */
#include "game/foundation/coin_ui.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"

void CoinUI::Start() { theCoin = CoinManager::instance; }

void CoinUI::RewardUp(RewardType type, int64_t count) {
  if (engine::GameObject* ui = RewardUI.get()) ui->SetActive(true);
  // The wallet is taken at the call when the pop-up has not started yet.
  CoinManager* wallet = theCoin ? theCoin : CoinManager::instance;
  // Gates the rest of the call: another type leaves here with the pop-up open but icon, text and
  // wallet untouched.
  switch (type) {
    case RewardType::Coin:
    case RewardType::Soul:
    case RewardType::Dia:
    case RewardType::CombiStone: break;
    default: return;
  }
  if (engine::Image* img = RewardImg.get())
    if (UsefulManager::instance) img->sprite = UsefulManager::instance->RewardImgSprite(type);
  if (engine::Text* t = RewardCount.get()) t->text = RewardText(type, count);
  if (!wallet) {
    engine::LogError("A reward of {} x{} found no wallet to credit", EnumValue(type), count);
    return;
  }
  switch (type) {
    case RewardType::Coin: wallet->ChargeCoin(count); break;
    case RewardType::Soul: wallet->ChargeSoul(count); break;
    case RewardType::Dia: wallet->ChargeDia(count); break;
    case RewardType::CombiStone: wallet->ChargeStone(count); break;
    default: break;
  }
}

// Passes the Korean label along with the text id as the fallback name. A type that is no currency
// gives an empty string rather than a bare " x 5".
std::string CoinUI::RewardText(RewardType type, int64_t count) {
  std::string name;
  switch (type) {
    case RewardType::Coin: name = GameText(kText_Gold, kLabel_Gold); break;
    case RewardType::Soul: name = GameText(kText_Soul, kLabel_Soul); break;
    case RewardType::Dia: name = GameText(kText_Dia, kLabel_Dia); break;
    case RewardType::CombiStone: name = GameText(kText_Stone, kLabel_Stone); break;
    default: return {};
  }
  return name + " x " + std::to_string(count);
}

void CoinUI::Close() {
  if (engine::GameObject* ui = RewardUI.get()) ui->SetActive(false);
}
