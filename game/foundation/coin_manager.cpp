/*
 * Holds the wallet: the balances live in this object and are copied to and from the save record.
 * Awake fetches the database and SaveNLoad and then calls LoadCoin, so both must exist by then.
 * Gains go through Charge and payments through Pay, and each accepted change finishes with
 * SaveCoin so that the record follows the balance. SaveCoin changes the record in memory and
 * writes no file itself.
 */
#include "game/foundation/coin_manager.hpp"

#include <limits>

#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/save_n_load.hpp"

CoinManager* CoinManager::instance = nullptr;

CoinManager::~CoinManager() {
  if (instance == this) instance = nullptr;
}

void CoinManager::Awake() {
  if (instance != nullptr && instance != this) {
    // A later copy sets nothing up, so that it cannot copy a record into the live wallet: SaveNLoad's
    // copy reads no file (re-reading the file would let a stale file's tutorial state overwrite the
    // live one), and a copy's set-up would have nothing of its own to work on.
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  theDatabase = DataBaseManager::instance;
  theSaveNLoad = SaveNLoad::instance;
  LoadCoin();
}

void CoinManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CoinManager::Charge(int64_t& total, int64_t count, const char* what) {
  if (count < 0) {
    engine::LogError("wallet: a charge of {} {} was refused (a charge cannot be negative)", count, what);
    return;
  }
  // Compared this way round because total + count could overflow. From 5 below the maximum, a
  // charge of 5 lands exactly on it, and a charge of 10 stops there.
  if (total > std::numeric_limits<int64_t>::max() - count) {
    engine::LogWarn("wallet: {} stops at the largest balance", what);
    total = std::numeric_limits<int64_t>::max();
  } else {
    total += count;
  }
  SaveCoin();
}

void CoinManager::ChargeCoin(int64_t Count) { Charge(TotalCoin, Count, "gold"); }
void CoinManager::ChargeDia(int64_t Count) { Charge(TotalDia, Count, "diamonds"); }
void CoinManager::ChargeSoul(int64_t Count) { Charge(TotalSoul, Count, "soul stones"); }
void CoinManager::ChargeStone(int64_t Count) { Charge(TotalCommbiStone, Count, "combination stones"); }

void CoinManager::NotEnough(int32_t text) {
  // Without the database the player sees the bare text number in brackets, such as "[12]".
  Notices::Toast(theDatabase ? theDatabase->TranslateFunc(text) : "[" + std::to_string(text) + "]");
}

// Takes the cost only when the balance covers it; an exact cost is accepted and leaves 0. A
// toastText of 0 means that a shortfall is logged as an error and the player is not told.
bool CoinManager::Pay(int64_t& total, int64_t cost, const char* what, int32_t toastText) {
  if (cost < 0) {
    engine::LogError("wallet: a payment of {} {} was refused (a cost cannot be negative)", cost, what);
    return false;
  }
  if (total < cost) {
    if (toastText != 0) {
      NotEnough(toastText);
    } else {
      engine::LogError("wallet: a payment of {} {} was refused: the balance is {}", cost, what, total);
    }
    return false;
  }
  total -= cost;
  SaveCoin();
  return true;
}

bool CoinManager::coinUse(int64_t _cost) { return Pay(TotalCoin, _cost, "gold", kText_NotEnoughGold); }
bool CoinManager::DiaUse(int64_t _cost) { return Pay(TotalDia, _cost, "diamonds", kText_NotEnoughDia); }
bool CoinManager::SoulUse(int64_t _cost) { return Pay(TotalSoul, _cost, "soul stones", kText_NotEnoughSoul); }

// These pass 0 for the toast, so a caller that wants the player told of a shortfall uses DiaUse or
// SoulUse.
bool CoinManager::UseDia(int64_t _cost) { return Pay(TotalDia, _cost, "diamonds", 0); }
bool CoinManager::UseSoul(int64_t Count) { return Pay(TotalSoul, Count, "soul stones", 0); }
bool CoinManager::UseCombinationStone(int64_t Count) {
  return Pay(TotalCommbiStone, Count, "combination stones", 0);
}

bool CoinManager::BudgetIsEnough(int64_t _cost, purchasing_type _purchasing_type) const {
  switch (_purchasing_type) {
    case purchasing_type::useGold: return TotalCoin >= _cost;
    case purchasing_type::useDia: return TotalDia >= _cost;
    case purchasing_type::useSoul: return TotalSoul >= _cost;
    case purchasing_type::useCombinationStone: return TotalCommbiStone >= _cost;
    // A currency without a case here can cover nothing but a cost of zero or less.
    default: return _cost <= 0;
  }
}

int64_t CoinManager::StageGoldCheck() {
  if (!theDatabase) return rewardCount;
  // The loop has no break, so the last matching row decides; with no match the earlier rewardCount
  // is returned.
  for (const auto& row : theDatabase->EnemyInfoList) {
    if (row->StageNumber != theDatabase->MyLastStage || row->WaveNumber != 1) continue;
    // In single precision on purpose: 180 coins give 63 here, 62 in double.
    const float reward = static_cast<float>(row->CoinReward) * 0.35f;
    // The cast drops the fraction: 10 coins give 3.5, stored as 3.
    rewardCount = static_cast<int64_t>(reward);
  }
  return rewardCount;
}

void CoinManager::LoadCoin() {
  if (!theSaveNLoad) {
    engine::LogError("CoinManager has no SaveNLoad to read the wallet from");
    return;
  }
  const Data& d = theSaveNLoad->myData;
  // A saved -5 becomes 0 in the wallet, while the record itself keeps -5 until the next SaveCoin.
  auto read = [](int64_t saved, const char* what) {
    if (saved >= 0) return saved;
    engine::LogWarn("wallet: the saved {} balance {} is negative; it counts as 0", what, saved);
    return int64_t{0};
  };
  TotalCoin = read(d.TotalCoin, "gold");
  TotalDia = read(d.TotalDia, "diamond");
  TotalSoul = read(d.TotalSoul, "soul stone");
  TotalCommbiStone = read(d.TotalCombiStone, "combination stone");
  TotalRuvy_1 = d.TotalRuvy_1;
  TotalRuvy_2 = d.TotalRuvy_2;
  TotalRuvy_3 = d.TotalRuvy_3;
}

void CoinManager::SaveCoin() {
  if (!theSaveNLoad) {
    engine::LogError("CoinManager has no SaveNLoad: the wallet is not in the save record");
    return;
  }
  // The balances are written together, so this must not run before LoadCoin, or the starting
  // values would replace the saved ones.
  Data& d = theSaveNLoad->myData;
  d.TotalCoin = TotalCoin;
  d.TotalDia = TotalDia;
  d.TotalSoul = TotalSoul;
  d.TotalCombiStone = TotalCommbiStone;
  d.TotalRuvy_1 = TotalRuvy_1;
  d.TotalRuvy_2 = TotalRuvy_2;
  d.TotalRuvy_3 = TotalRuvy_3;
}
