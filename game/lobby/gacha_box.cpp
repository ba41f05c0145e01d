/*
 * Sells weapon boxes through the shop and hands out advert rewards, each kind of advert behind its
 * own cooldown. A button press passes through Ask, which shows a video only once that advert's
 * countdown has finished. The RewardBox methods then grant the reward, set the cooldown in
 * PlayTime and restart the countdown. PlayTime holds the real remaining time; the Countdown fields
 * are a copy for display and for the ready check.
 */
#include "game/lobby/gacha_box.hpp"

#include <cstdio>
#include <string>

#include "game/collections/bow_inventory.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/lobby/shop_manager.hpp"
#include "game/foundation/play_counter.hpp"

namespace {

// Only passes the request to the shop, which takes the price and item from here; without a shop
// the press does nothing.
void Buy(ShopItem_Name item, const char* title, purchasing_type pay, float cost) {
  if (ShopManager::instance) ShopManager::instance->Recieve_PurchasingInfo(item, title, pay, cost, nullptr, nullptr, false);
}

void CountAdvert() {
  if (SaveNLoad::instance) CountUp(SaveNLoad::instance->myData.AD_Use_Count);
}

}  // namespace

void GachaBox::Gacha_Soul_1() { Buy(ShopItem_Name::WeaponBox_SOUL_1, "기본박스 1", purchasing_type::useSoul, 1); }
// Costs 10 souls, ten times the single box; the dia pair keeps the same ratio, 10 and 100.
void GachaBox::Gacha_Soul_11() { Buy(ShopItem_Name::WeaponBox_SOUL_11, "기본박스 11", purchasing_type::useSoul, 10); }
void GachaBox::Gacha_Dia_1() { Buy(ShopItem_Name::WeaponBox_DIA_1, "다이아박스 1", purchasing_type::useDia, 10); }
void GachaBox::Gacha_Dia_11() { Buy(ShopItem_Name::WeaponBox_DIA_11, "다이아박스 11", purchasing_type::useDia, 100); }

// ---------------------------------------------------------------- adverts

GachaBox::Countdown& GachaBox::Of(Which w) {
  // Stone leaves the switch by break and is served by the final return, so the function yields a
  // reference on every path. Cooldown is built the same way.
  switch (w) {
    case Which::Box: return box;
    case Which::RoyalBox: return royalBox;
    case Which::Stone: break;
  }
  return stone;
}

int32_t GachaBox::Cooldown(Which w) {
  const PlayTime* clock = PlayTime::instance;
  // With no clock the wait counts as 0, so the advert is offered straight away.
  if (!clock) return 0;
  switch (w) {
    case Which::Box: return clock->AdTime_BowBox;
    case Which::RoyalBox: return clock->AdTime_RoyalBowBox;
    case Which::Stone: break;
  }
  return clock->AdTime_PerentUp;
}

void GachaBox::OnEnable() {
  for (Which w : {Which::Box, Which::RoyalBox, Which::Stone}) StopAndGoIE(w);
}

// Must be called after a cooldown is set, because a finished Count has ended and would leave
// AD_possible true. The old routine is stopped first so two never write the same text. On an
// inactive object nothing is started, and OnEnable does it later.
void GachaBox::StopAndGoIE(Which w) {
  engine::Routine& r = routines_[static_cast<int>(w)];
  if (r.valid()) StopCoroutine(r);
  if (gameObject()->activeInHierarchy()) r = StartCoroutine(Count(w));
}

engine::Routine GachaBox::Count(Which w) {
  Countdown& c = Of(w);
  // Closed until the clock has been read, so a press cannot use a ready mark left from the
  // previous countdown.
  c.AD_possible = false;
  for (;;) {
    // Read from PlayTime on every pass instead of counted down here, so changes to the clock show
    // within a second.
    c.TimeInt = Cooldown(w);
    if (c.TimeInt < 1) {
      c.AD_possible = true;
      if (engine::Text* t = c.TimecountText.get(); t && DataBaseManager::instance)
        t->text = DataBaseManager::instance->TranslateFunc(w == Which::Stone ? kText_StoneReady : kText_BoxReady);
      co_return;
    }
    // Minutes are taken within the hour: 3725 seconds gives 2 and 5, shown as "02 : 05".
    c.minute = (c.TimeInt % 3600) / 60;
    c.second = c.TimeInt % 60;
    if (engine::Text* t = c.TimecountText.get()) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%02d : %02d", c.minute, c.second);
      t->text = buf;
    }
    co_await engine::WaitForSeconds(1);
  }
}

void GachaBox::Ask(Which w, rewardType_AD reward) {
  if (!Of(w).AD_possible) return;
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  // The reward type is set before the video is shown, so the advert manager already knows what
  // this video is for.
  ads->rwType = reward;
  ads->ShowVideo();
}

void GachaBox::AD_btn() { Ask(Which::Box, rewardType_AD::AD_10BOX); }
void GachaBox::AD_btn_royalbox() { Ask(Which::RoyalBox, rewardType_AD::AD_10BOX_RoyalBox); }
void GachaBox::AD_btn_stone() { Ask(Which::Stone, rewardType_AD::AD_Combistone); }

void GachaBox::RewardBox_VIDEO_WATCHED() { StartCoroutine(Delay_WraithBox()); }
void GachaBox::RewardBox_VIDEO_WATCHED_RoyalBox() { StartCoroutine(Delay_RoyalBox()); }

engine::Routine GachaBox::Delay_WraithBox() {
  co_await engine::WaitForSeconds(kRewardDelay);
  // The cooldown and the count go in before the draw, whose one write carries them with the cards.
  if (PlayTime::instance) PlayTime::instance->AdTime_BowBox = kBoxCooldown;
  CountAdvert();
  if (PlayTime::instance) PlayTime::instance->SaveTime();
  if (BowInventory::instance) BowInventory::instance->Bow_WraithBox(kAdvertBoxes);
  StopAndGoIE(Which::Box);
}

engine::Routine GachaBox::Delay_RoyalBox() {
  co_await engine::WaitForSeconds(kRewardDelay);
  // The same order as the wraith box, with the royal box's own cooldown field: the two share a
  // length but run separately.
  if (PlayTime::instance) PlayTime::instance->AdTime_RoyalBowBox = kBoxCooldown;
  CountAdvert();
  if (PlayTime::instance) PlayTime::instance->SaveTime();
  if (BowInventory::instance) BowInventory::instance->Bow_RoyalBox(kAdvertBoxes);
  StopAndGoIE(Which::RoyalBox);
}

void GachaBox::RewardBox_VIDEO_WATCHED_stone() {
  if (CoinManager::instance) CoinManager::instance->ChargeStone(kAdvertStones);
  if (PlayTime::instance) {
    PlayTime::instance->AdTime_PerentUp = kStoneCooldown;
    PlayTime::instance->SaveTime();
  }
  // Restarted only now that the new cooldown is in PlayTime; earlier, Count could read the old 0
  // and end as ready.
  StopAndGoIE(Which::Stone);
  // Counted ahead of CallSave so that the one write includes the count along with the stones and
  // the cooldown.
  CountAdvert();
  // Written at once, as the crafting window's stone advert writes it: the player watched a whole
  // advert for these stones, and no save point of the box page may come before the game is closed
  // or killed, which would take them back while the advert's cooldown had already run.
  if (SaveNLoad::instance) SaveNLoad::instance->CallSave();
}
