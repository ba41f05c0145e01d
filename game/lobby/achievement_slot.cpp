/*
 * Draws a mission row from its record, decides whether it can be claimed and pays the claim.
 * Binding, feeding and claiming all end in AchievementSlot_Setting, which turns the record's kind
 * and level into text, reward and target. It then goes through CountBarUpdate to
 * CountBar_RewardAccept, which sets the button and `locked`, or to Mission_Max for a finished
 * mission. The record holds the lasting state and the row's counts are refilled from it, so a
 * change must reach the record before the redraw.
 */
#include "game/lobby/achievement_slot.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/achievement_manager.hpp"

namespace {

// Targets and rewards grow with the level; a damaged level must not overflow them.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->text = s;
}

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

std::string AchievementSlot::Transl(int32_t id) const {
  return GameText(id);
}

// With 25 arrows loaded the arrow cap is 25, with 40 it is 30. A missing database or an empty
// arrow list falls back to 30, so the row is not taken for finished before the arrows are there.
// The 0 of the other kinds switches the cap test in AchievementSlot_Setting off.
int32_t AchievementSlot::CapOf(int32_t kind) {
  if (kind == 1) {
    const DataBaseManager* db = DataBaseManager::instance;
    const int32_t levels = db ? static_cast<int32_t>(db->ArrowList.size()) : 0;
    return levels > 0 ? std::min(kCap_Arrow, levels) : kCap_Arrow;
  }
  if (kind == 2) return kCap_Stage;
  return 0;
}

void AchievementSlot::Initialize() { AchievementSlot_Setting(); }
void AchievementSlot::SlotSetting() { AchievementSlot_Setting(); }

// The record must be set before SlotSetting, which draws from it. A null mission leaves the row's
// texts and counts as they were, though the manager, if set, still saves.
void AchievementSlot::AddAchievement(Achievement* mission) {
  AchievementInfo = mission;
  SlotSetting();
  if (engine::Image* icon = RewardIcon.get())
    if (mission && UsefulManager::instance) icon->sprite = UsefulManager::instance->RewardImgSprite(mission->rewardType);
}

void AchievementSlot::OnDisable() {
  // When the scene goes, its manager may be gone before the rows: only a live manager saves.
  if (theAchieveManager && theAchieveManager == AchievementManager::instance) theAchieveManager->SaveAchievement();
}

void AchievementSlot::AchievementSlot_Setting() {
  if (AchievementInfo) {
    const int32_t kind = AchievementInfo->number;
    // Held in 64 bits so the products below cannot overflow: level 20,000,000 times 150 is
    // 3,000,000,000, which Clamp32 then cuts to 2,147,483,647.
    const int64_t P = AchievementInfo->CurrentProgress;
    const int32_t A = AchievementInfo->CurrentAchievementAmount;
    const int32_t cap = CapOf(kind);
    // The level counts the claims already made, so with a cap of 30 a row at level 29 still offers
    // "Lv.30" and the claim that brings it to 30 finishes it.
    if (cap > 0 && P >= cap) {
      Count_cur = A;
      Mission_Max();
    } else if (kind >= 1 && kind <= 7) {
      int64_t reward = 0, target = 0;
      std::string content;
      const std::string sp = " ";
      // Each case sets the text, target and reward from the level alone. At level 4 the arrow row
      // reads "Lv.5", needs a counter of 1 and pays 20; at level 2 the ghost row needs 100 and
      // pays 1.
      switch (kind) {
        case 1:
          content = "Lv." + std::to_string(P + 1) + sp + Transl(kText_Arrow);
          target = 1;
          reward = P * 5;
          break;
        case 2:
          content = Transl(kText_Stage) + sp + std::to_string(P + 1);
          target = P + 1;
          reward = 5;
          break;
        case 3:
          content = Transl(kText_Merge) + sp + "10" + sp + Transl(kText_Times);
          target = 10;
          reward = 1;
          break;
        case 4:
          content = Transl(kText_Ghost) + sp + std::to_string(P * 50) + sp + Transl(kText_Times);
          target = P * 50;
          reward = 1;
          break;
        case 5:
          content = Transl(kText_Monster) + sp + std::to_string(P * 150) + sp + Transl(kText_Monsters);
          target = P * 150;
          reward = 5;
          break;
        case 6:
          content = "KILLSHOT " + std::to_string(P * 150) + sp + Transl(kText_Times);
          target = P * 150;
          reward = 5;
          break;
        default:
          content = Transl(kText_Craft) + sp + std::to_string(P * 10) + sp + Transl(kText_Times);
          target = P * 10;
          reward = 1;
          break;
      }
      AchievementContentInfo.RewardCount = Clamp32(reward);
      SetText(RewardCountText, std::to_string(AchievementContentInfo.RewardCount));
      SetText(ContentText, content);
      Count_max = Clamp32(target);
      Count_cur = A;
      CountBarUpdate();
    }
  }
  // Runs even when no record is bound or the kind is unknown. The save goes first, then the badge
  // is worked out from the rows as they now stand.
  if (theAchieveManager) {
    theAchieveManager->SaveAchievement();
    theAchieveManager->Acheivement_Notice();
  }
}

// Turns off the hits on the image and not the object, so a button that cannot be pressed yet stays
// visible.
void AchievementSlot::SetButtonTakesHits(bool takes) {
  engine::GameObject* b = buttonObject.get();
  if (!b) return;
  if (auto* img = b->GetComponent<engine::Image>()) img->raycastTarget = takes;
}

void AchievementSlot::SetFill(const std::string& hex) {
  if (engine::Image* fill = CountBar.fillImg.get()) fill->color = UsefulManager::hexToColor(hex);
}

// Needs Count_cur and Count_max already set. The counter is not cut to the target, so the text may
// read "13 / 10".
void AchievementSlot::CountBarUpdate() {
  CountBar.Initialize(static_cast<float>(Count_cur), static_cast<float>(Count_max));
  SetText(AchievementCardCount_Text, std::to_string(Count_cur) + " / " + std::to_string(Count_max));
  CountBar_RewardAccept();
}

// The one place that opens a row for claiming. The button, the cover and `locked` are set from the
// same test, so what the player sees agrees with what RewardAccept allows.
void AchievementSlot::CountBar_RewardAccept() {
  const bool claimable = Count_cur >= Count_max;
  SetFill(claimable ? UsefulManager::color_gage_full : UsefulManager::color_gage_notEnough);
  SetButtonTakesHits(claimable);
  Show(BlackPanel, !claimable);
  locked = !claimable;
}

void AchievementSlot::Mission_Max() {
  // Equal counts would pass the claim test, so it is `locked`, set below, that makes RewardAccept
  // turn a finished row away.
  Count_max = Count_cur;
  const int32_t kind = AchievementInfo ? AchievementInfo->number : 0;
  if (kind == 1) SetText(ContentText, Transl(kText_Arrow));
  if (kind == 2) SetText(ContentText, Transl(kText_Stage));
  // A finished mission shows a full bar.
  CountBar.Initialize(1, 1);
  SetFill(UsefulManager::color_gage_notEnough);
  SetText(AchievementCardCount_Text, Transl(kText_AllDone));
  SetButtonTakesHits(false);
  // Nothing is left to claim: the button goes, so it does not look pressable.
  Show(buttonObject, false);
  Show(BlackPanel, false);
  locked = true;
  SetText(RewardCountText, "MAX");
  if (engine::Image* icon = RewardIcon.get()) icon->gameObject()->SetActive(false);
}

void AchievementSlot::RewardAccept() {
  if (locked || !AchievementInfo) return;
  // This flag picks both the effect and the currency, so a reward type other than Dia is paid in
  // soul stones.
  const bool dia = AchievementInfo->rewardType == RewardType::Dia;
  ObjectPooler* pool = ObjectPooler::current;
  engine::GameObject* fx = pool ? pool->GetPooledObject(dia ? kPoolKey_Dia : kPoolKey_Soul) : nullptr;
  // The effect is fetched before anything is paid. With none free the record is untouched and the
  // player can press again.
  if (!fx) {
    engine::LogInfo("No free reward effect in the lobby pool; the claim of mission {} waits", AchievementInfo->number);
    return;
  }
  fx->SetActive(true);
  if (engine::Image* icon = RewardIcon.get()) fx->transform()->SetPosition(icon->transform()->position());
  CoinManager* wallet = CoinManager::instance;
  if (!wallet) {
    engine::LogError("No wallet to pay mission {} into; nothing is claimed", AchievementInfo->number);
    fx->SetActive(false);
    return;
  }
  // Pay before completing: RewardAcceptComplete redraws the row for the next level and overwrites
  // RewardCount. An arrow row claimed at level 4 pays 20, and after the redraw the field holds 25.
  if (dia) wallet->ChargeDia(AchievementContentInfo.RewardCount);
  else wallet->ChargeSoul(AchievementContentInfo.RewardCount);
  RewardAcceptComplete();
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::UpgradeBtn, kClaimVolume, SoundStyle::EffectSound);
}

void AchievementSlot::RewardAcceptComplete() {
  if (!AchievementInfo || Count_cur < Count_max) return;
  if (AchievementInfo->CurrentProgress < INT32_MAX) AchievementInfo->CurrentProgress += 1;
  // With Accumulate at 0 the target is taken off and the surplus kept: 13 against a target of 10
  // leaves 3 for the next level. Otherwise the counter runs on as a lifetime total.
  if (AchievementInfo->Accumulate == 0) Count_cur -= Count_max;
  // Written back before the redraw, which reads the counter from the record again and would
  // otherwise bring the old amount back.
  AchievementInfo->CurrentAchievementAmount = Count_cur;
  AchievementSlot_Setting();
}
