#pragma once
// SelectedStage: the stage panel of the stage map. It shows the chosen stage (its number, the
// enemies' element with the element that beats it and the one it beats, or an item stage's prize
// range), whether the equipped bow and pet are strong or weak against it, browses the unlocked
// stages, starts the battle, and sells the advert attack buff: 180 s of extra damage per watched
// advert, one level more every fifth watch, up to level 11.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/gage.hpp"

class DataBaseManager;
class SaveNLoad;
class StageManager;
class SceneMng;
struct Stage;

class SelectedStage : public engine::Behaviour {
 public:
  static SelectedStage* instance;

  static constexpr int32_t kAtkMax = 5;
  static constexpr int32_t kAtkTopLevel = 11;
  static constexpr int32_t kBuffSeconds = 180;
  static constexpr int32_t kText_WatchOffer = 10050;
  static constexpr int32_t kText_BuffDescription = 10051;
  // Colours of the matchup arrows: strong (pointing up) and weak (pointing down).
  static constexpr engine::Color kStrongColor{1, 0.25f, 0.2f, 1};
  static constexpr engine::Color kWeakColor{0.25f, 0.55f, 1, 1};

  SaveNLoad* theSaveNLoad = nullptr;
  DataBaseManager* theDatabase = nullptr;
  StageManager* theStageMng = nullptr;
  SceneMng* theSceneMng = nullptr;

  Stage* theStage = nullptr;
  int32_t currentStage = 1;

  // Scene values.
  engine::Handle<engine::Text> StageNumberText, MonsterTypeText;
  engine::Handle<engine::GameObject> TypeCheckObj;
  engine::Handle<engine::Image> StageElementType, StageElementType_Superior, StageElementType_Inferior;
  std::array<const engine::Sprite*, 6> ElementImg{};
  engine::Handle<engine::GameObject> ItemObj;
  engine::Handle<engine::Image> ItemImg_startBow, ItemImg_endBow;
  engine::Handle<engine::Text> stoneCountText;
  // The matchup arrows are the upright pictures; `UpDown` mirrors their parent objects.
  engine::Handle<engine::Image> selectedBow, selectedBowType, UpDownArrow_bow;
  engine::Handle<engine::Image> selectedPet, selectedPetType, UpDownArrow_Pet;

  Gage StageFillBar;
  float CurStage = 0, MaxStage = 0;

  Gage AD_Upgrade_FillBar;
  int32_t Atk_Max = kAtkMax;
  engine::Handle<engine::GameObject> AD_UI;
  engine::Handle<engine::Text> AD_Atk_TimeCount, AD_Atk_UI_Level, AD_Atk_Des, FillBarCountText, outerNumberText;
  bool AD_possible = false;
  int32_t TimeInt = 0, minute = 0, second = 0;
  engine::Routine timeSetting;

  ~SelectedStage() override;

  void Get_StageData(int32_t stageNumber);
  void SelectStage(int32_t stageNumber);
  void NextStage();
  void NextStage_10();
  void BackStage();
  void BackStage_10();
  void StageBarUpdate();
  void StageBar_Limit();
  void StageStart();
  // The result panel's next-stage button: the next stage when it is unlocked, else nothing.
  // Returns whether it moved on.
  bool NextStageStart();

  void StageUI_Setting();
  void BowSetting();
  void PetSetting();
  void ItemCheck();

  // 1 when the stage's element is the one `element` beats, -1 when it beats `element`, else 0
  // (item stages 0).
  int ElemeyTypeCheck(ElementType element) const;
  static int Matchup(ElementType element, int32_t stageElement);

  // The attack buff.
  void On_AD_AtkUI();
  void AD_btn();
  void AtkUp_VIDEO_WATCHED();
  void AD_Atk_FillBarUpdate();
  // "mm : ss" of (seconds mod 3600).
  static std::string CountdownText(int32_t seconds);
  // The total damage shown for a level, in percent: 10 L + 190.
  static int32_t ShownPercent(int32_t level) { return 10 * level + 190; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine Ad_TimeSettingCoroutine();
  void RestartCountdown();
  void WriteBattleChoice();
  void OuterNumber();
  void UpDown(const engine::Handle<engine::Image>& arrow, int check);
  void FindLinks();
};
