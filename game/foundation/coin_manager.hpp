#pragma once
// CoinManager: the wallet of gold, diamonds, soul stones and combination stones. Every gain and every
// spending goes through it, and after each change it copies the wallet into the save record in memory
// (the file is written at the save points).
//
// Balances are 64-bit and never go below 0: a spending larger than the balance is refused (the
// "not enough" toast for the checked payments, an error line for the unchecked ones, whose callers
// must test first), a negative amount is refused with an error line, and a gain that would overflow
// stops at the largest value.
#include <cstdint>

#include "engine/core/object.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;
class SaveNLoad;

class CoinManager : public engine::Behaviour {
 public:
  // Text ids of the "not enough" toasts.
  static constexpr int32_t kText_NotEnoughGold = 10121;
  static constexpr int32_t kText_NotEnoughDia = 10116;
  static constexpr int32_t kText_NotEnoughSoul = 10120;

  static CoinManager* instance;

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;
  int64_t TotalCoin = 0;
  int64_t TotalDia = 0;
  int64_t TotalSoul = 0;
  int64_t TotalCommbiStone = 0;
  int64_t TotalRuvy_1 = 0, TotalRuvy_2 = 0, TotalRuvy_3 = 0;  // a spare currency no feature changes

  ~CoinManager() override;

  void ChargeCoin(int64_t Count);
  void ChargeDia(int64_t Count);
  void ChargeSoul(int64_t Count);
  void ChargeStone(int64_t Count);

  // Pays when the balance covers the cost; otherwise the "not enough" toast and false.
  bool coinUse(int64_t _cost);
  bool DiaUse(int64_t _cost);
  bool SoulUse(int64_t _cost);

  // Pays without a toast; the caller has tested with BudgetIsEnough. A cost above the balance is a
  // caller fault: logged, nothing paid, false.
  bool UseDia(int64_t _cost);
  bool UseSoul(int64_t Count);
  bool UseCombinationStone(int64_t Count);

  // Whether the balance of that price type covers the cost; a price type that is no currency
  // (adverts) is affordable only at a cost of 0 or less.
  bool BudgetIsEnough(int64_t _cost, purchasing_type _purchasing_type) const;

  // The gold a ghost shot by the lobby archer is worth: 35 % (single precision, truncated) of the
  // coin reward of the last stage's wave-1 row; the previous value when no row matches (0 at first).
  int64_t StageGoldCheck();

  // The wallet from / to the save record (memory only).
  void LoadCoin();
  void SaveCoin();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Charge(int64_t& total, int64_t count, const char* what);
  bool Pay(int64_t& total, int64_t cost, const char* what, int32_t toastText);
  void NotEnough(int32_t text);

  int64_t rewardCount = 0;
};
