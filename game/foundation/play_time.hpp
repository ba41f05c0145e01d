#pragma once
// PlayTime: the one-second clock of game time. It counts the seconds played and counts down every
// cooldown that outlives a scene (the two advert box cooldowns, the combination-stone advert
// cooldown, the twenty boss waits and the advert attack buff), and mirrors the saved ones into the
// save record each second (the file itself is written at the save points).
//
// The clock runs on scaled game time, so it stands still while the game is paused. Only the boss
// waits shrink by the time the game spent closed or in the background: at start and on resume, by
// the seconds since the record's end date.
#include <array>
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class DataBaseManager;
class SaveNLoad;

class PlayTime : public engine::Behaviour {
 public:
  static constexpr size_t kBossCount = 20;

  static PlayTime* instance;

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;
  int32_t TimeCount = 0;  // seconds played
  bool bPaused = false;   // between a pause and the next resume
  std::array<int32_t, kBossCount> BossWaitTime{};  // seconds before boss i may be fought again
  int32_t AdTime_BowBox = 0;
  int32_t AdTime_RoyalBowBox = 0;
  int32_t AdTime_PerentUp = 0;
  int32_t AdTime_AtkUp = 0;  // the advert attack buff; not saved, so a restart ends the buff

  ~PlayTime() override;

  // The saved clocks from / to the save record.
  void LoadTime();
  void SaveTime();

  // (Re)starts the attack-buff countdown on AdTime_AtkUp: a countdown already running is stopped
  // first, so one buff never counts down twice as fast. Set AdTime_AtkUp, then call this.
  void AdTime_AtkUp_Counting();
  bool AtkUpCounting() const { return atkUpRoutine_.running(); }

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Routine PlayTimeCount();
  engine::Routine AdTime_AtkUp_Coroutine();
  // Takes the time spent away off the boss waits (when the tutorial is over).
  void ApplyOfflineTime();
  int32_t Tutorial_State() const;

  engine::Routine atkUpRoutine_;
};
