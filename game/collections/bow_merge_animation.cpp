/*
 * Runs the craft window's two-press sequence and the countdown behind the crafting window's stone
 * advert. The clip's events step the material icons and play the sound, while Update moves
 * stateNumber from 0 to 1 on the first press and hides the window on the second; OnDisable puts
 * the counters back for the next craft. The advert button follows the cooldown held in PlayTime,
 * and a watched video sets that cooldown again, restarts the count and saves.
 */
#include "game/collections/bow_merge_animation.hpp"

#include <fmt/format.h>

#include "engine/input/input.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/play_counter.hpp"

namespace {
void Effect(SoundNumber n, float volume) {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(n, volume, SoundStyle::EffectSound);
}
}  // namespace

namespace bow_view {
// Whole hours drop out with the remainder: 3725 seconds leave 125, shown as "02 : 05".
std::string CooldownLabel(int32_t seconds) {
  const int32_t s = seconds % 3600;
  return fmt::format("{:02} : {:02}", s / 60, s % 60);
}
}  // namespace bow_view

// ---------------------------------------------------------------- BowMergeAnimation

void BowMergeAnimation::BOW_SPRITE_UPDATE() {
  if (BowSprite.empty()) return;
  // bowNumber may lie past the end if BowSprite was given a shorter list since the last event, so
  // it is checked before indexing as well as after the step. With three sprites the icons run 0,
  // 1, 2, 0.
  if (bowNumber >= static_cast<int>(BowSprite.size())) bowNumber = 0;
  if (engine::Image* i = bowImg.get()) i->sprite = BowSprite[static_cast<size_t>(bowNumber)];
  ++bowNumber;
  if (bowNumber >= static_cast<int>(BowSprite.size())) bowNumber = 0;
}

void BowMergeAnimation::StartSound() { Effect(SoundNumber::merging, 0.5f); }

void BowMergeAnimation::Awake() {
  // The clip's events.
  DefineMethod("BOW_SPRITE_UPDATE", [this] { BOW_SPRITE_UPDATE(); });
  DefineMethod("StartSound", [this] { StartSound(); });
  // Both bodies are empty, so an event of either name runs without effect.
  DefineMethod("ResultImage", [this] { ResultImage(); });
  DefineMethod("ResultSound", [this] { ResultSound(); });
}

// Undoes the swap made by the reveal, so that a reused window opens on the material icon and not
// on the last result.
void BowMergeAnimation::OnEnable() {
  if (ResultObj) ResultObj->SetActive(false);
  if (bowImg) bowImg->gameObject()->SetActive(true);
}

void BowMergeAnimation::OnDisable() {
  stateNumber = 0;
  bowNumber = 0;
  state = 0;
  if (engine::Animator* a = Ani.get()) a->SetInteger("state", 0);
  if (engine::Image* f = FadeIn.get()) f->color = engine::Color::white();
}

void BowMergeAnimation::Update() {
  if (!engine::Input::GetMouseButtonDown(0) &&
      !(engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began))
    return;
  // One press takes one step, because closing is the else branch: the press that reveals the bow
  // cannot also close the window. Success is read here, so it has to be set before the first
  // press.
  if (stateNumber == 0) {
    stateNumber = 1;
    state = Success ? 1 : 2;
    if (engine::Animator* a = Ani.get()) a->SetInteger("state", state);
    Effect(Success ? SoundNumber::mergeSuccess : SoundNumber::mergeFail, 0.6f);
    tut_BowMerge = true;
    if (ResultObj) ResultObj->SetActive(true);
    if (bowImg) bowImg->gameObject()->SetActive(false);
  } else if (stateNumber == 1) {
    gameObject()->SetActive(false);
  }
}

// ---------------------------------------------------------------- BowCombinationSlot_OnDisable

void BowCombinationSlot_OnDisable::OnEnable() { StopAndGoIE_Count(); }

// The running count is stopped first, so that two coroutines do not write the same label.
void BowCombinationSlot_OnDisable::StopAndGoIE_Count() {
  if (count_.valid()) StopCoroutine(count_);
  count_ = StartCoroutine(Count());
}

// The count does not lower the time itself but reads it again from PlayTime each second. It ends
// at zero, so a new cooldown shows only after StopAndGoIE_Count. Without a PlayTime the time
// counts as 0 and the advert is ready.
engine::Routine BowCombinationSlot_OnDisable::Count() {
  AD_possible_stone = false;
  for (;;) {
    TimeInt_stone = PlayTime::instance ? PlayTime::instance->AdTime_PerentUp : 0;
    if (TimeInt_stone <= 0) {
      AD_possible_stone = true;
      if (TimecountText_stone && DataBaseManager::instance)
        TimecountText_stone->text = DataBaseManager::instance->TranslateFunc(kText_Ready);
      co_return;
    }
    minute_stone = (TimeInt_stone % 3600) / 60;
    second_stone = TimeInt_stone % 60;
    if (TimecountText_stone) TimecountText_stone->text = bow_view::CooldownLabel(TimeInt_stone);
    co_await engine::WaitForSeconds(1);
  }
}

void BowCombinationSlot_OnDisable::AD_btn_stone() {
  if (!AD_possible_stone) return;
  if (AdManager* ads = AdManager::Instance()) {
    ads->rwType = rewardType_AD::AD_Combistone;
    ads->ShowVideo();
  }
}

void BowCombinationSlot_OnDisable::RewardBox_VIDEO_WATCHED_stone() {
  if (CoinManager::instance) CoinManager::instance->ChargeStone(30);
  // Set before the count restarts, because Count finishes as soon as it reads zero.
  if (PlayTime::instance) PlayTime::instance->AdTime_PerentUp = 300;
  StopAndGoIE_Count();
  if (SaveNLoad::instance) {
    CountUp(SaveNLoad::instance->myData.AD_Use_Count);
    // Written at once, beyond what the reward itself asks: the player watched a whole advert for
    // these stones, and the crafting window has no save point of its own before a craft, so a
    // close or a kill before the next write would take them back while the advert's 300 s cooldown
    // (kept in the record) had already started. The box page's stone advert rests on the same rule.
    SaveNLoad::instance->CallSave();
  }
}
