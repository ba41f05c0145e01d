#pragma once
// The lobby's boss list: one BossSlot (a button with the boss's name, picture, rewards and clock)
// per row of the boss table, kept by BossSlotManager.
//
// Bosses unlock one after another: a boss is open exactly while its Index is below the boss best
// level (the record's LastStage_7). Winning against a boss starts its cooldown (its waitTime in
// seconds, counted by PlayTime on the play clock and shortened by time spent outside the game) and
// opens the next boss. The list's clock shows every cooldown as "mm : ss" once a second, or the
// ready text; a boss may be started when it is open and its cooldown is over.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class DataBaseManager;
class SaveNLoad;
class SceneMng;
struct BossMonster;
class BossSlotManager;

class BossSlot : public engine::Behaviour {
 public:
  static constexpr const char* kFightBanner = "FIGHT!";

  DataBaseManager* theDatabase = nullptr;
  BossSlotManager* theBossSlotManager = nullptr;
  SceneMng* theSceneMng = nullptr;
  BossMonster* theBoss = nullptr;
  engine::Handle<engine::Image> BossImg;
  engine::Handle<engine::Text> BossName, DiaRewardCount, CombistoneRewardCount, WaitTimeCount;
  bool StartPossible = false;
  engine::Handle<engine::GameObject> LockedObject;
  engine::Handle<engine::Button> StartButton;

  void AddBoss(BossMonster* monster);
  void LockCheck();
  void Initialize() { LockCheck(); }
  void StartPossibleCheck();
  // The start button.
  void GameStart_Boss();
  int32_t Index() const;

  void Awake() override;
  void Start() override;
};

class BossSlotManager : public engine::Behaviour {
 public:
  static constexpr size_t kMaxBosses = 20;
  static constexpr double kClockSeconds = 1;
  static constexpr int32_t kText_Ready = 10195;

  static BossSlotManager* instance;

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;
  std::vector<engine::Handle<BossSlot>> slots;
  engine::Handle<engine::GameObject> SlotParentTrasform;
  std::vector<BossMonster*> inventroyBossMonsterList;
  std::array<int32_t, kMaxBosses> TimeInt{}, minute{}, second{};
  engine::Routine timeSetting;

  ~BossSlotManager() override;

  void LoadBossMonster();
  void InvenSetting();
  void BossSlotSetting();
  // After a won boss battle: the beaten boss cools down, the next one opens, the best level follows.
  void BossClear();
  int32_t BestStage_Boss() const;
  void SaveBossMonster();
  // "mm : ss" of a cooldown (the minutes within the hour).
  static std::string ClockText(int32_t seconds);
  // One tick of the clock (what the routine does every second).
  void TickClock();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine TimeSetting();
};
