#include "game/foundation/coin_ui.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/useful_manager.hpp"

void CoinUI::Start() { theCoin = CoinManager::instance; }

void CoinUI::RewardUp(RewardType type, int64_t count) {
  if (engine::GameObject* ui = RewardUI.get()) ui->SetActive(true);
  // The wallet is taken at the call when the pop-up has not started yet.
  CoinManager* wallet = theCoin ? theCoin : CoinManager::instance;
  const char* label = nullptr;
  switch (type) {
    case RewardType::Coin: label = kLabel_Gold; break;
    case RewardType::Soul: label = kLabel_Soul; break;
    case RewardType::Dia: label = kLabel_Dia; break;
    case RewardType::CombiStone: label = kLabel_Stone; break;
    default: return;
  }
  if (engine::Image* img = RewardImg.get())
    if (UsefulManager::instance) img->sprite = UsefulManager::instance->RewardImgSprite(type);
  if (engine::Text* t = RewardCount.get()) t->text = std::string(label) + std::to_string(count);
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

void CoinUI::Close() {
  if (engine::GameObject* ui = RewardUI.get()) ui->SetActive(false);
}
