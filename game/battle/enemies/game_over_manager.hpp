#pragma once
// GameOverManager: the end of a battle. It keeps the run's loot totals, runs the countdown of a Time
// stage, decides victory or defeat (whichever comes first), credits the wallet, records a won stage
// (the clear, the unlock, the mission counters, the save) and shows the result panels with their
// advert bonus and buttons.
//
// The run's totals reach the wallet once per battle: at the end of the battle, or when the player
// leaves through the pause menu before the end (CreditLeave). After a stage boss or the last wave
// base has fallen (the wave director's GameClear) the battle can only be won.
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

class DataBaseManager;
class PlayerManager;
class EnemyCenterManager;

class GameOverManager : public engine::Behaviour {
 public:
  static GameOverManager* instance;

  static constexpr float kTimeLimit = 30;
  static constexpr float kTimeYellow = 10, kTimeRed = 5;
  static constexpr double kPanelDelay = 1;
  // Archer poses of the end.
  static constexpr int kPoseVictory = 11, kPoseTimeOver = 12;

  DataBaseManager* theDatabase = nullptr;
  PlayerManager* thePlayer = nullptr;
  EnemyCenterManager* theCenterMng = nullptr;

  engine::Handle<engine::GameObject> GameOverUI, VictoryUI, GameOverUI_Boss, VictoryUI_Boss;

  int64_t TotalCoin = 0, TotalDia = 0, TotalSoul = 0, TotalCommbiStone = 0;

  engine::Handle<engine::Text> CoinCountText, DiaCountText, SoulCountText, CombiStoneCountText;
  engine::Handle<engine::Text> CoinCountText_Lose, DiaCountText_Lose, SoulCountText_Lose, CombiStoneCountText_Lose;
  engine::Handle<engine::Text> CoinCountText_Victory, DiaCountText_Victory, SoulCountText_Victory,
      CombiStoneCountText_Victory;
  engine::Handle<engine::Text> DiaCountText_Victory_Boss, CombistoneCountText_Victory_Boss;
  engine::Handle<engine::GameObject> AdBonusBtn_Lose, AdBonusBtn_Victory;
  engine::Handle<engine::Text> AdBonusMultifly_Lose, AdBonusMultifly_Victory;

  engine::Routine TimeCoroutine;
  int32_t reward_Multifly = 2;
  engine::Handle<engine::GameObject> timeCountObj;
  engine::Handle<engine::Text> TimeCount;
  float TimeCost = kTimeLimit;

  ~GameOverManager() override;

  void victory();
  void GameOver();

  void TimeLimitSetting();
  void TimeLimitStop();
  void TimeSetting_Init();
  void TimeSetting();
  engine::Routine TimeCountLimit();

  void StageClear();
  void BossClear();

  // Result buttons.
  void ToMain();
  void Retry();
  void NextStage();
  void ToMain_Boss();
  void DoubleReward_lose();
  void DoubleReward_victory();
  void AD_reward_done_LOSE();
  void AD_reward_done_VICTORY();

  // The pause menu's way out: the totals collected so far reach the wallet, unless the battle has
  // ended (its end credited them already).
  void CreditLeave();
  // Whether the run's totals have reached the wallet in this battle.
  bool credited() const { return credited_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine VictoryRoutine();
  engine::Routine DefeatRoutine();
  void CreditTotals();
  void ShowVictoryTotals(int64_t factor);
  void ShowDefeatTotals(int64_t factor);
  void SetArcherPose(int pose);
  // A counter of the loot plate shows `value` at once.
  void ShowOnPlate(const engine::Handle<engine::Text>& counter, int64_t value);
  bool bossMode() const;
  bool credited_ = false;
  bool bonusGiven_ = false;
};
