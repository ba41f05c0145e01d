#pragma once
// StageSlot: one button of the stage map. It shows the stage number, a lock cover, the stage's
// one-time clear reward (icon and words) and its claim button, which turns green once the stage is
// cleared and shows a tick once the reward is claimed.
#include <cstdint>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;
class StageManager;
struct Stage;

class StageSlot : public engine::Behaviour {
 public:
  DataBaseManager* theDatabase = nullptr;
  StageManager* theStageManager = nullptr;

  Stage* StageData = nullptr;
  int32_t StageNumber = 0;
  RewardType stageReward = RewardType::None;
  int32_t SoulRewardCount = 0;
  int32_t StageClearCount = 0;

  // Scene values.
  engine::Handle<engine::Text> StageText;
  engine::Handle<engine::GameObject> LockedObject;
  engine::Handle<engine::Image> RewardImg;
  engine::Handle<engine::Text> RewardDes;
  engine::Handle<engine::GameObject> RewardAcceptBtn;
  engine::Handle<engine::GameObject> AcceptCheck;
  engine::Handle<engine::Text> ReceiveText;
  engine::Handle<engine::Image> RwAcceptBtnImg;
  engine::Handle<engine::Animator> BtnAni;

  // The claim button's colour while nothing can be claimed.
  static constexpr engine::Color kIdleClaimColor{0.55f, 0.58f, 0.66f, 1};

  void AddStage(Stage* stage);
  void ClearCheck();
  void RewardCheck();
  void RewardAcceptCheck();
  void RewardSetting();
  // The claim button.
  void RewardAccept();
  // The stage button.
  void SelectStage();
  void RewardAccept_Complete();

  // The reward's words as the button shows them (empty when the reward has no action).
  static std::string RewardLabel(RewardType reward, int32_t count);
  // Whether claiming the reward does anything.
  static bool RewardHasAction(RewardType reward);

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void FindLinks();
};
