/*
 * Runs the stage panel and its attack buff advert. A selection goes through Get_StageData, which
 * replaces the current record, and StageUI_Setting, which redraws from it; StageStart and
 * NextStageStart copy that record's values into DataBaseManager for the battle. A watched advert
 * sets the buff and its clock, advances the count and level, and restarts a countdown that
 * withholds the offer until the buff ends. The count and level in use live in DataBaseManager and
 * are copied to the save data.
 */
#include "game/lobby/selected_stage.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/widgets/one_line_fit.hpp"
#include "engine/ui/text.hpp"
#include "game/lobby/stage_manager.hpp"
#include "game/foundation/play_counter.hpp"

SelectedStage* SelectedStage::instance = nullptr;

namespace {
void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->text = s;
}
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}
void SetSprite(const engine::Handle<engine::Image>& img, const engine::Sprite* s) {
  if (engine::Image* i = img.get()) i->sprite = s;
}
// An icon that has no picture is hidden rather than drawn as a blank square.
void SetIcon(const engine::Handle<engine::Image>& img, const engine::Sprite* s) {
  // The picture may come back on a later call, so the object is switched on again as well as off.
  if (engine::Image* i = img.get()) {
    i->sprite = s;
    i->gameObject()->SetActive(s != nullptr);
  }
}
const engine::Sprite* Icon(const SpriteRef& ref) {
  if (ref.empty()) return nullptr;
  return engine::Sprites()->Load(ref.folder, ref.name);
}
// This value lies outside the element ring of 0 to 5. A stage carrying it shows its bow rewards
// instead of an element matchup.
constexpr int32_t kItemStage = 10;
}  // namespace

SelectedStage::~SelectedStage() {
  if (instance == this) instance = nullptr;
}

void SelectedStage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Fills just the links that are still empty. It is called again from several entry points, because
// another manager may not have been ready the first time.
void SelectedStage::FindLinks() {
  if (!theSaveNLoad) theSaveNLoad = SaveNLoad::instance;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theStageMng) theStageMng = StageManager::instance;
  if (!theSceneMng) theSceneMng = SceneMng::instance;
}

void SelectedStage::Awake() {
  instance = this;
  FindLinks();
  const int32_t last = theDatabase ? theDatabase->MyLastStage : 1;
  Get_StageData(last);
  // The bar counts from zero, so stage 1 stands at 0 and, with 20 slots, the far end is 19.
  CurStage = static_cast<float>(last - 1);
  // The size is unsigned: without the lower limit of 1, an empty slot list would wrap round to a
  // huge maximum.
  MaxStage = theStageMng ? static_cast<float>(std::max<size_t>(theStageMng->slots.size(), 1) - 1) : 0;
  StageFillBar.Initialize(CurStage, MaxStage);
}

void SelectedStage::Start() {
  FindLinks();
  // Clamped to the buff's own range (0-5 watches, levels 1-11): a record edited or damaged outside
  // the game would otherwise give a bonus past the top level or a bar drawn past full.
  if (theDatabase && theSaveNLoad) {
    theDatabase->AD_Atk_CurrentCount = std::clamp(theSaveNLoad->myData.AD_Atk_CurrentCount, 0, kAtkMax);
    theDatabase->AD_Atk_Level = std::clamp(theSaveNLoad->myData.AD_Atk_Level, 1, kAtkTopLevel);
  }
  Atk_Max = kAtkMax;
  AD_Upgrade_FillBar.Initialize(theDatabase ? theDatabase->AD_Atk_CurrentCount : 0, kAtkMax);
  OuterNumber();
}

void SelectedStage::OnEnable() {
  instance = this;
  FindLinks();
  const int32_t last = theDatabase ? theDatabase->MyLastStage : 1;
  // The last stage may have advanced while the panel was closed, so the position is worked out
  // again and held within the bar that Awake measured.
  CurStage = std::clamp(static_cast<float>(last - 1), 0.f, MaxStage);
  StageFillBar.UpdateBar(CurStage, MaxStage);
  // A stage chosen earlier survives closing and reopening the panel; the last stage is loaded just
  // when there is none.
  if (!theStage) Get_StageData(last);
  StageUI_Setting();
  BowSetting();
  PetSetting();
  if (theStageMng) theStageMng->LastStageCheck();
  RestartCountdown();
}

void SelectedStage::OuterNumber() {
  const int32_t level = theDatabase ? theDatabase->AD_Atk_Level : 1;
  const std::string word = UsefulManager::instance ? UsefulManager::instance->display_attack : std::string();
  SetText(outerNumberText, word + " " + std::to_string(ShownPercent(level)) + "%");
}

// Looks up the record before changing anything, so an unknown number leaves theStage and
// currentStage as a matching pair.
void SelectedStage::Get_StageData(int32_t stageNumber) {
  FindLinks();
  Stage* found = theStageMng ? theStageMng->StageRecord(stageNumber) : nullptr;
  if (!found) {
    engine::LogWarn("The stage panel has no stage {}; it keeps stage {}", stageNumber, currentStage);
    return;
  }
  theStage = found;
  currentStage = stageNumber;
}

void SelectedStage::SelectStage(int32_t stageNumber) {
  Get_StageData(stageNumber);
  StageUI_Setting();
}

void SelectedStage::NextStage() {
  // The next stage has to be reached already: from stage 7, MyLastStage must be at least 8.
  if (theDatabase && theDatabase->MyLastStage >= currentStage + 1) SelectStage(currentStage + 1);
}

void SelectedStage::NextStage_10() {
  if (!theDatabase) return;
  // A jump past the last reached stage stops there: from 35 with 42 reached, it selects 42 rather
  // than 45.
  SelectStage(std::min(currentStage + 10, theDatabase->MyLastStage));
}

void SelectedStage::BackStage() {
  if (currentStage > 1) SelectStage(currentStage - 1);
}

// Stages 1 to 10 go to 1, as does 11, and 12 goes to 2, so the number stays at 1 or above.
void SelectedStage::BackStage_10() { SelectStage(currentStage <= 10 ? 1 : currentStage - 10); }

void SelectedStage::StageBar_Limit() { CurStage = std::clamp(CurStage, 0.f, MaxStage); }

void SelectedStage::StageBarUpdate() {
  StageBar_Limit();
  StageFillBar.UpdateBar(CurStage, MaxStage);
}

// Needs both theDatabase and theStage; the two callers check them first.
void SelectedStage::WriteBattleChoice() {
  theDatabase->stagemode = theStage->StageMode;
  theDatabase->StageNumber = theStage->StageNumber;
  theDatabase->RewardCount = theStage->RewardCount;
  theDatabase->SoulRewardCount = theStage->GameRewardCount;
}

void SelectedStage::StageStart() {
  FindLinks();
  if (!theStage || theStage->Lock != 0 || !theDatabase) return;
  // The choice has to be in DataBaseManager before StageSelect moves on towards the battle.
  WriteBattleChoice();
  if (theSceneMng) theSceneMng->StageSelect();
  if (SoundManager::instance) {
    SoundManager::instance->BGM_Main_GoStop(false);
    SoundManager::instance->BGM_Battle_GoStop(true);
  }
}

// Prepares the following stage without changing scene or music, unlike StageStart. The caller
// learns from the result whether the choice was written.
bool SelectedStage::NextStageStart() {
  FindLinks();
  // A stage just won has to be recorded in MyLastStage before this call, or the next one still
  // counts as unreached.
  if (!theDatabase || theDatabase->MyLastStage < currentStage + 1) return false;
  Get_StageData(currentStage + 1);
  if (!theStage || theStage->StageNumber != currentStage) return false;
  WriteBattleChoice();
  StageUI_Setting();
  return true;
}

// The six elements form a ring in which each beats the next. The result is 1 when the given
// element wins, -1 when the stage's does and 0 otherwise. Adding 5 steps back one place without a
// negative remainder: for element 0 it gives 5, whereas (0 - 1) % 6 is -1 in C++.
int SelectedStage::Matchup(ElementType element, int32_t s) {
  if (s == kItemStage) return 0;
  const int32_t e = EnumValue(element);
  // None is handled before the range check because it still has one bad matchup, against Wind.
  if (element == ElementType::None) return s == EnumValue(ElementType::Wind) ? -1 : 0;
  if (e < 0 || e > 5 || s < 0 || s > 5) return 0;
  if (s == (e + 1) % 6) return 1;   // e beats s (Wind beats Fire)
  if (s == (e + 5) % 6) return -1;  // s beats e (Wind beats Fire, Ice beats Wind)
  return 0;
}

int SelectedStage::ElemeyTypeCheck(ElementType element) const {
  if (!theStage) return 0;
  return Matchup(element, EnumValue(theStage->StageElementType));
}

void SelectedStage::UpDown(const engine::Handle<engine::Image>& arrow, int check) {
  engine::Image* img = arrow.get();
  if (!img) return;
  // The picture is drawn upright on a child of the arrow object: the mirror goes on that object
  // (its parent), so that it turns the upright picture straight down.
  engine::Transform* mirror = img->transform()->parent();
  if (!mirror) return;
  engine::GameObject* go = mirror->gameObject();
  // An even matchup hides the arrow, so the branches below have to switch it on again.
  if (check == 0) {
    go->SetActive(false);
    return;
  }
  go->SetActive(true);
  // A negative height turns the upright picture over: up in the strong colour for an advantage,
  // down in the weak colour for a disadvantage.
  go->transform()->SetLocalScale({1, check > 0 ? 1.f : -1.f, 1});
  img->color = check > 0 ? kStrongColor : kWeakColor;
}

void SelectedStage::StageUI_Setting() {
  if (!theStage) return;
  const UsefulManager* um = UsefulManager::instance;
  const std::string monsterWord = um ? um->display_battleMonsterType : std::string();
  SetText(StageNumberText, "STAGE " + std::to_string(theStage->StageNumber));
  const int32_t s = EnumValue(theStage->StageElementType);
  // Both branches set both objects, so moving between an item stage and an ordinary one leaves
  // nothing of the other kind on show.
  if (s == kItemStage) {
    Show(TypeCheckObj, false);
    Show(ItemObj, true);
    ItemCheck();
    SetText(MonsterTypeText, monsterWord + " ???");
  } else {
    Show(TypeCheckObj, true);
    Show(ItemObj, false);
    if (um) SetSprite(StageElementType, um->ElementTypeImg(theStage->StageElementType));
    if (s >= 0 && s <= 5) {
      // The pointers stay null without a UsefulManager, and the text below then gets an empty
      // word.
      const std::string* words[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
      if (um) {
        // The order has to follow the element numbers, since s is used as the index.
        words[0] = &um->display_fire, words[1] = &um->display_wood, words[2] = &um->display_earth;
        words[3] = &um->display_elect, words[4] = &um->display_ice, words[5] = &um->display_wind;
      }
      SetText(MonsterTypeText, monsterWord + " " + (words[s] ? *words[s] : std::string()));
      // Superior is the element that beats the stage's, Inferior the one it beats. For a stage of
      // element 0 these are 5 and 1, in line with Matchup.
      SetSprite(StageElementType_Superior, ElementImg[(s + 5) % 6]);
      SetSprite(StageElementType_Inferior, ElementImg[(s + 1) % 6]);
    }
  }
  // The matchup changes with the stage even when bow and pet do not. On an item stage it is 0,
  // which hides both arrows.
  if (theDatabase && theDatabase->BowData) UpDown(UpDownArrow_bow, ElemeyTypeCheck(theDatabase->BowData->elementType));
  if (theDatabase && theDatabase->PetData) UpDown(UpDownArrow_Pet, ElemeyTypeCheck(theDatabase->PetData->elementType));
}

void SelectedStage::BowSetting() {
  const Bow* bow = theDatabase ? theDatabase->BowData : nullptr;
  if (!bow) return;
  SetIcon(selectedBow, Icon(bow->bowIcon));
  SetIcon(selectedBowType, Icon(bow->elementTypeImg));
  // The equipped bow may have changed since the stage was drawn, so its arrow is worked out again.
  UpDown(UpDownArrow_bow, ElemeyTypeCheck(bow->elementType));
}

void SelectedStage::PetSetting() {
  const Pet* pet = theDatabase ? theDatabase->PetData : nullptr;
  if (!pet) return;
  SetIcon(selectedPet, Icon(pet->PetIcon));
  SetIcon(selectedPetType, Icon(pet->elementTypeImg));
  UpDown(UpDownArrow_Pet, ElemeyTypeCheck(pet->elementType));
}

void SelectedStage::ItemCheck() {
  if (!theStage) return;
  const UsefulManager* um = UsefulManager::instance;
  if (um) SetSprite(ItemImg_startBow, um->RewardImgSprite(RewardType::NormalBow));
  struct Band {
    int32_t upTo;
    const char* text;
    RewardType end;
  };
  static constexpr Band kBands[] = {
      {21, "x 1~5", RewardType::RareBow},       {42, "x 2~15", RewardType::EpicBow},
      {63, "x 5~30", RewardType::EpicBow},      {84, "x 10~60", RewardType::EpicBow},
      {105, "x 20~80", RewardType::LegendBow},  {126, "x 40~160", RewardType::LegendBow},
      {147, "x 80~200", RewardType::MythicBow}, {168, "x 100~300", RewardType::MythicBow},
  };
  const int32_t n = theStage->StageNumber;
  // The bands must stay in ascending order, because the first one whose limit is not below n wins.
  // Stage 21 gives \"x 1~5\" and stage 22 \"x 2~15\"; past 168 the text and end picture stay as
  // they were.
  for (const Band& b : kBands) {
    if (n > b.upTo) continue;
    if (n < 1) return;
    SetText(stoneCountText, b.text);
    if (um) SetSprite(ItemImg_endBow, um->RewardImgSprite(b.end));
    return;
  }
}

// ---- the attack buff

std::string SelectedStage::CountdownText(int32_t seconds) {
  const int32_t t = std::max(0, seconds);
  char buf[16];
  // Whole hours are dropped: 3,725 seconds leave 125 after the first remainder and read \"02 :
  // 05\".
  std::snprintf(buf, sizeof buf, "%02d : %02d", t % 3600 / 60, t % 60);
  return buf;
}

void SelectedStage::On_AD_AtkUI() {
  if (!AD_possible) return;
  Show(AD_UI, true);
  AD_Atk_FillBarUpdate();
}

void SelectedStage::AD_btn() {
  if (!AD_possible) return;
  if (AdManager* ads = AdManager::Instance()) {
    // The reward type is set before the video is requested, so that the request already goes with
    // the attack buff.
    ads->rwType = rewardType_AD::AD_devilsfruit;
    ads->ShowVideo();
  }
}

void SelectedStage::AtkUp_VIDEO_WATCHED() {
  FindLinks();
  if (!theDatabase || !theSaveNLoad) return;
  CountUp(theSaveNLoad->myData.AD_Use_Count);
  theDatabase->AD_AtkUp = true;
  // Level 1 gives 100 and level 11 gives 200. The level is read before this watch is counted, so a
  // watch that raises the level still grants the earlier percentage.
  theDatabase->AD_AtkUP_Percent = 10 * theDatabase->AD_Atk_Level + 90;
  if (PlayTime* clock = PlayTime::instance) {
    clock->AdTime_AtkUp = kBuffSeconds;
    clock->AdTime_AtkUp_Counting();
  }
  // The flag and the clock have to be set first; otherwise the routine could find no running buff
  // and offer the advert again.
  RestartCountdown();
  theDatabase->AD_Atk_CurrentCount += 1;
  AD_Atk_FillBarUpdate();
  // Saved after the bar update, which may have put the count back to 0 on a level-up or held it at
  // the maximum.
  theSaveNLoad->myData.AD_Atk_CurrentCount = theDatabase->AD_Atk_CurrentCount;
  Show(AD_UI, false);
  OuterNumber();
}

void SelectedStage::AD_Atk_FillBarUpdate() {
  FindLinks();
  if (!theDatabase) return;
  // These are references, so the changes below go straight into DataBaseManager.
  int32_t& count = theDatabase->AD_Atk_CurrentCount;
  int32_t& level = theDatabase->AD_Atk_Level;
  // With five watches to a level, the fifth at level 1 gives level 2 and a count of 0. Opening the
  // advert window runs this too, so a full count loaded from the save is converted there.
  if (count >= Atk_Max && level <= kAtkTopLevel - 1) {
    level += 1;
    count = 0;
    if (theSaveNLoad) {
      theSaveNLoad->myData.AD_Atk_Level = level;
      theSaveNLoad->myData.AD_Atk_CurrentCount = count;
    }
  }
  const std::string des = theDatabase->TranslateFunc(kText_BuffDescription);
  // The closing tag here relies on the translated description having opened the colour.
  SetText(AD_Atk_Des, des + std::to_string(ShownPercent(level)) + "%</color>");
  OneLineFit::Refit(AD_Atk_Des.get());
  SetText(AD_Atk_UI_Level, "Lv." + std::to_string(level));
  AD_Upgrade_FillBar.UpdateBar(static_cast<float>(count), static_cast<float>(kAtkMax));
  SetText(FillBarCountText, std::to_string(count) + " / " + std::to_string(Atk_Max));
  // At the top level the texts just written are replaced and the count is held at its maximum, so
  // further watches do not push it past full.
  if (level >= kAtkTopLevel) {
    SetText(AD_Atk_UI_Level, "Lv.MAX");
    count = kAtkMax;
    AD_Upgrade_FillBar.UpdateBar(static_cast<float>(kAtkMax), static_cast<float>(kAtkMax));
    SetText(FillBarCountText, "MAX");
  }
}

void SelectedStage::RestartCountdown() {
  // An inactive object is left alone here; OnEnable starts the countdown when the panel comes
  // back.
  if (!gameObject()->activeInHierarchy()) return;
  // Stopping the earlier routine keeps two countdowns from writing the same fields.
  if (timeSetting.valid()) StopCoroutine(timeSetting);
  timeSetting = StartCoroutine(Ad_TimeSettingCoroutine());
}

engine::Routine SelectedStage::Ad_TimeSettingCoroutine() {
  AD_possible = false;
  // The offer comes back only once the buff itself has ended, so a watch can never overlap a
  // running buff.
  for (;;) {
    PlayTime* clock = PlayTime::instance;
    const int32_t left = clock ? clock->AdTime_AtkUp : 0;
    // The clock and the flag both have to be clear. Without a PlayTime the remaining time counts
    // as 0 and the flag alone decides.
    const bool running = left > 0 || (theDatabase && theDatabase->AD_AtkUp);
    if (!running) break;
    TimeInt = left;
    minute = TimeInt % 3600 / 60;
    second = TimeInt % 60;
    SetText(AD_Atk_TimeCount, CountdownText(TimeInt));
    // The remaining time is read from the clock again after each wait rather than counted down
    // here, so the display follows any change to it.
    co_await engine::WaitForSeconds(1);
  }
  AD_possible = true;
  if (theDatabase) SetText(AD_Atk_TimeCount, theDatabase->TranslateFunc(kText_WatchOffer));
  OuterNumber();
}
