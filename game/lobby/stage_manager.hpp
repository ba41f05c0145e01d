#pragma once
// StageManager: the stage map's list of 150 stage buttons. It copies each stage's lock, reward
// claim and clear count between the save record and the stage records, builds the buttons from the
// records, marks the newest stage, and pays a claimed stage reward by handing its reward id to the
// feature that owns it.
//
// The battle's result (GameOverManager) records a won stage here: StageClear raises the clear
// count, unlocks the next stage on a first clear, and SaveStage writes the lists into the record.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;
class SaveNLoad;
class StageSlot;
class SelectedStage;
struct Stage;

class StageManager : public engine::Behaviour {
 public:
  static StageManager* instance;

  static constexpr int32_t kLastStage = 150;
  static constexpr const char* kClaimColor = "00FF5A";

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;

  // Scene values.
  engine::Handle<engine::GameObject> SlotParentTrasform;  // the parent of the stage buttons
  engine::Handle<engine::GameObject> myLastStageEffect;   // the marker on the newest stage
  engine::Handle<SelectedStage> selectedStage;            // the stage panel

  std::vector<engine::Handle<StageSlot>> slots;  // the stage buttons, in scene order
  engine::Handle<StageSlot> SelectedStageSlot;   // the button whose claim is pending
  std::vector<Stage*> inventoryStageList;        // the stage records in table order

  ~StageManager() override;

  // Save record → stage records and the blackboard's counters.
  void LoadStage();
  void InvenSetting();
  void StageSetting();
  // Stage records and counters → save record (no file is written).
  void SaveStage();
  // The marker goes onto the button of MyLastStage.
  void LastStageCheck();
  void SelectStage(int32_t stageNumber);

  // A won stage (the battle's result): clear count + 1; a first clear below the last stage unlocks
  // the next one and moves MyLastStage on. Returns true on such a first clear.
  bool StageClear(int32_t stageNumber);

  // Pays `count` of reward `stageReward`. Returns true when the reward had an action (the claim is
  // then complete, or pending on a bow pick); false leaves the claim open.
  bool GetReward(RewardType stageReward, int32_t count);
  // Completes the pending claim (after the bow pick).
  void RewardAccept_Complete_Stageslot();

  // The record of a stage number among the first 150, or null.
  Stage* StageRecord(int32_t stageNumber) const;
  StageSlot* SlotOf(int32_t stageNumber) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FindLinks();
};
