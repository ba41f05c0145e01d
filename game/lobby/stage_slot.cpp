/*
 * Drives one stage button from its stage record. AddStage binds the record and copies its values,
 * and Start then draws the icon, words, lock cover and claim state from them, so the record should
 * be bound before Start runs. A click on the claim button registers this slot with the manager and
 * asks for the reward; the completed payment comes back through RewardAccept_Complete, which marks
 * the record, redraws the button and saves.
 */
#include "game/lobby/stage_slot.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/widgets/one_line_fit.hpp"
#include "game/lobby/stage_manager.hpp"

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}
void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->text = s;
}
}  // namespace

// Grant uses this as its gate and RewardSetting uses it to choose an icon, so an id added here
// also needs a branch in Grant. Ids 23 and 24 are left out although they lie between accepted ids.
bool StageSlot::RewardHasAction(RewardType reward) {
  const int32_t id = EnumValue(reward);
  return (id >= 1 && id <= 5) || (id >= 11 && id <= 14) || id == 21 || id == 22 || (id >= 25 && id <= 27) ||
         (id >= 101 && id <= 124);
}

// A box shares its words with the bow of the same grade. Arrows are handled by number after the
// switch: id 105 with count 3 gives "Lv.5 ", the arrow word and " x 3".
std::string StageSlot::RewardLabel(RewardType reward, int32_t count) {
  const UsefulManager* um = UsefulManager::instance;
  if (!um) return {};
  const int32_t id = EnumValue(reward);
  const std::string n = std::to_string(count);
  auto bowOf = [&](const std::string& grade) { return um->rw_Bow + "(" + grade + ") x " + n; };
  switch (reward) {
    case RewardType::NormalBow: return bowOf(um->rw_Normal);
    case RewardType::RareBow: return bowOf(um->rw_Rare);
    case RewardType::UniqueBow:
    case RewardType::UniqueBox: return bowOf(um->rw_Unique);
    case RewardType::EpicBow:
    case RewardType::EpicBox: return bowOf(um->rw_Epic);
    case RewardType::LegendBow:
    case RewardType::LengendBox: return bowOf(um->rw_Legend);
    case RewardType::Coin: return um->rw_Gold + " x " + n;
    case RewardType::Soul: return um->rw_Soul + " x " + n;
    case RewardType::Dia: return um->rw_Dia + " x " + n;
    case RewardType::CombiStone: return um->rw_Fstone + " x " + n;
    case RewardType::WraithBox: return um->rw_WraithBox + " x " + n;
    case RewardType::GoldBox: return um->rw_RoyalBox + " x " + n;
    default: break;
  }
  if (id >= 101 && id <= 124) return "Lv." + std::to_string(id - 100) + " " + um->rw_Arrow + " x " + n;
  return {};
}

// Looks up only the links that are still null, so the click handlers can call it again in case a
// manager was not there yet during Awake.
void StageSlot::FindLinks() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theStageManager) theStageManager = StageManager::instance;
}

void StageSlot::Awake() {
  FindLinks();
  if (engine::GameObject* btn = RewardAcceptBtn.get()) {
    if (!BtnAni) BtnAni = btn->GetComponent<engine::Animator>();
    if (!RwAcceptBtnImg) RwAcceptBtnImg = btn->GetComponent<engine::Image>();
  }
}

// Does nothing until AddStage has bound a record; after that, showing the map again refreshes the
// claim button.
void StageSlot::OnEnable() { RewardAcceptCheck(); }

void StageSlot::Start() {
  RewardSetting();
  ClearCheck();
  RewardCheck();
  RewardAcceptCheck();
}

// Copies values but leaves the icon, cover and claim button to the check methods. A null record
// clears StageData and keeps the earlier copies.
void StageSlot::AddStage(Stage* stage) {
  StageData = stage;
  if (!stage) return;
  StageNumber = stage->StageNumber;
  stageReward = stage->rewardType;
  SoulRewardCount = stage->GameRewardCount;
  StageClearCount = stage->ClearCount;
  SetText(StageText, std::to_string(StageNumber));
  if (UsefulManager::instance) SetText(ReceiveText, UsefulManager::instance->display_receive);
}

void StageSlot::ClearCheck() { Show(LockedObject, StageData && StageData->Lock != 0); }

void StageSlot::RewardCheck() { Show(RewardAcceptBtn, stageReward != RewardType::None); }

void StageSlot::RewardSetting() {
  if (!StageData) return;
  const UsefulManager* um = UsefulManager::instance;
  const int32_t id = EnumValue(stageReward);
  const engine::Sprite* icon = nullptr;
  if (um) {
    // Arrow levels share one picture, and the unique, epic and legend boxes borrow the sprite of
    // the matching bow. A reward without an action gets no icon, which hides the image below.
    if (id >= 101 && id <= 124) {
      icon = um->Rw_ArrowImg;
    } else if (stageReward == RewardType::UniqueBox) {
      icon = um->RewardImgSprite(RewardType::UniqueBow);
    } else if (stageReward == RewardType::EpicBox) {
      icon = um->RewardImgSprite(RewardType::EpicBow);
    } else if (stageReward == RewardType::LengendBox) {
      icon = um->RewardImgSprite(RewardType::LegendBow);
    } else if (RewardHasAction(stageReward)) {
      icon = um->RewardImgSprite(stageReward);
    }
  }
  if (engine::Image* img = RewardImg.get()) {
    img->sprite = icon;
    img->gameObject()->SetActive(icon != nullptr);
  }
  SetText(RewardDes, RewardLabel(stageReward, StageData->RewardCount));
  // Refit comes after the new words are set, since it has to work on the text that will be shown.
  OneLineFit::Refit(RewardDes.get());
}

// Picks one of three looks: not cleared, already claimed, or claimable. The clear count is tested
// first, so a record with ClearCount 0 shows no tick even if its claim flag is 1.
void StageSlot::RewardAcceptCheck() {
  if (!StageData) return;
  StageClearCount = StageData->ClearCount;
  engine::Animator* ani = BtnAni.get();
  auto acceptable = [&](bool on) {
    if (ani && ani->HasParameter("Acceptable")) ani->SetBool("Acceptable", on);
  };
  if (StageData->ClearCount <= 0) {
    Show(AcceptCheck, false);
    if (engine::Image* img = RwAcceptBtnImg.get()) img->color = kIdleClaimColor;
    acceptable(false);
  } else if (StageData->StageRewardAccept == 1) {
    Show(AcceptCheck, true);
    if (engine::Image* img = RwAcceptBtnImg.get()) img->color = kIdleClaimColor;
    acceptable(false);
  } else {
    Show(AcceptCheck, false);
    if (engine::Image* img = RwAcceptBtnImg.get()) img->color = UsefulManager::hexToColor(StageManager::kClaimColor);
    acceptable(true);
  }
}

void StageSlot::RewardAccept() {
  FindLinks();
  if (!theStageManager || !StageData) return;
  // The slot must be registered before GetReward, because currency, box and arrow rewards complete
  // within that call and the manager finds the button through this handle.
  theStageManager->SelectedStageSlot = engine::Handle<StageSlot>(this);
  if (StageData->ClearCount > 0 && StageData->StageRewardAccept != 1)
    theStageManager->GetReward(stageReward, StageData->RewardCount);
}

void StageSlot::SelectStage() {
  FindLinks();
  if (!StageData || StageData->Lock != 0 || !theStageManager) return;
  theStageManager->SelectStage(StageNumber);
}

// The flag is set first because both the redraw and SaveStage read the record. SaveStage only
// fills the save record, so CallSave has to follow it.
void StageSlot::RewardAccept_Complete() {
  FindLinks();
  if (!StageData) return;
  StageData->StageRewardAccept = 1;
  RewardAcceptCheck();
  if (theStageManager) theStageManager->SaveStage();
  if (SaveNLoad::instance) SaveNLoad::instance->CallSave();
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::SwitchOn, 0.5f, SoundStyle::EffectSound);
}
