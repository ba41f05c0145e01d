#pragma once
// AchievementSlot: one row of the mission list. It shows what the mission asks for at its level P,
// a bar of the progress counter A toward the target, the reward (diamonds or soul stones) and a claim
// button that works only once the target is reached. A claim pays the reward, sends a diamond or a
// soul stone flying to its counter and raises the level by one; the two missions with a last level
// (the best arrow level and the stage clears) show "MAX" once they reach it.
//
// Other features feed a row by writing A into its record and calling SlotSetting or Initialize; both
// redraw the row and write the missions and the play counters into the save record.
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/gage.hpp"

class AchievementManager;

class AchievementSlot : public engine::Behaviour {
 public:
  // Text ids of the rows.
  static constexpr int32_t kText_AllDone = 10154;
  static constexpr int32_t kText_Arrow = 10180, kText_Stage = 10181, kText_Merge = 10182, kText_Ghost = 10183,
                           kText_Monster = 10184, kText_Craft = 10185, kText_Times = 10191, kText_Monsters = 10194;
  // The last levels: the stage row at the last stage; the arrow row at 30, or at the number of arrow
  // levels when there are fewer (a level beyond the last arrow could never be reached).
  static constexpr int32_t kCap_Arrow = 30, kCap_Stage = 150;
  // Lobby pool keys of the fly-ins.
  static constexpr int kPoolKey_Dia = 51, kPoolKey_Soul = 52;
  static constexpr float kClaimVolume = 0.3f;

  AchievementManager* theAchieveManager = nullptr;
  Achievement* AchievementInfo = nullptr;  // its mission record
  AchievementContent AchievementContentInfo;  // the row's reward count is written here

  // Scene values.
  engine::Handle<engine::GameObject> buttonObject;  // the claim button
  engine::Handle<engine::GameObject> BlackPanel;    // the cover over an unclaimable row
  engine::Handle<engine::GameObject> BarObject;
  engine::Handle<engine::Image> RewardIcon;
  engine::Handle<engine::Text> ContentText;
  engine::Handle<engine::Text> RewardCountText;
  engine::Handle<engine::Text> AchievementCardCount_Text;
  Gage CountBar;
  int32_t RewardCount = 0;  // kept for the scene; no code reads it

  int32_t Count_cur = 0;
  int32_t Count_max = 0;
  bool locked = true;  // the row cannot be claimed

  // Redraw after the counter changed (both end in the row setting, which saves).
  void Initialize();
  void SlotSetting();
  // Binds the row to its record.
  void AddAchievement(Achievement* mission);

  // The claim button.
  void RewardAccept();
  void RewardAcceptComplete();
  void Mission_Max();
  void CountBarUpdate();
  void CountBar_RewardAccept();
  void AchievementSlot_Setting();
  std::string Transl(int32_t id) const;

  // The last level of a mission kind (0: none).
  static int32_t CapOf(int32_t kind);

  void OnDisable() override;

 private:
  void SetButtonTakesHits(bool takes);
  void SetFill(const std::string& hex);
};
