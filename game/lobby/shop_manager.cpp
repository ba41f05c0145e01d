/*
 * Takes one article at a time from request to payment and delivery. Recieve_PurchasingInfo stores
 * the article in the manager's fields and opens a confirm window or goes straight to PURCHASING,
 * which reads those fields back. PURCHASING runs its checks before it touches the wallet, then
 * spends and calls Grant, which has BowInventory draw the cards. Advert rewards skip this path:
 * AdCard_VIDEO_WATCHED credits them directly, with no price and no pending article.
 */
#include "game/lobby/shop_manager.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/persistent_singleton.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/play_counter.hpp"

ShopManager* ShopManager::instance = nullptr;

ShopManager::~ShopManager() { ReleasePersistentInstance(instance, this); }

void ShopManager::Awake() {
  // A manager that does not get the shared instance stops here, before the log line.
  if (!ClaimPersistentInstance(instance, this)) return;
  engine::LogDebug("shop awake");
}

void ShopManager::OnDestroy() { ReleasePersistentInstance(instance, this); }

std::string ShopManager::Transl(int32_t id) const {
  return GameText(id);
}

// std::to_chars gives the shortest text that reads back as the same float and ignores the locale.
// Shortest can mean scientific form: 4000 gives "4000", but 100000 would give "1e+05". If the
// conversion fails the text is "0".
std::string ShopManager::FloatText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// PURCHASING asks this before it spends. An article let through here needs its own case in Grant,
// or the price would be taken and the default case would give nothing.
bool ShopManager::Grantable(ShopItem_Name item) {
  const int32_t n = EnumValue(item);
  return n >= EnumValue(ShopItem_Name::WeaponBox_SOUL_1) && n <= EnumValue(ShopItem_Name::WeaponBox_BEST_12);
}

// ---------------------------------------------------------------- pipeline

void ShopManager::Recieve_PurchasingInfo(ShopItem_Name itemName, const std::string& itemTitle, purchasing_type purchasingType,
                                         float cost, const engine::Sprite* itemImg_, const std::string* itemExplain,
                                         bool alarmOn) {
  // The confirm step calls PURCHASING without arguments, so these fields are its only source. A
  // second request before the confirmation replaces the first one.
  item_Name = itemName;
  purchasing_type_ = purchasingType;
  cost_f = cost;
  item_Title = itemTitle;
  if (engine::Text* t = explainString.get()) t->text = itemExplain ? *itemExplain : std::string();
  // Without the alarm the purchase runs at once, inside this call.
  if (!alarmOn) {
    PURCHASING();
  } else if (!itemImg_) {
    BuyAlarmOn_without_Image();
  } else {
    BuyAlarmOn(itemImg_);
  }
}

void ShopManager::BuyAlarmOn_without_Image() {
  if (engine::Text* t = titleString.get()) t->text = item_Title + Transl(kText_BuyQuestion);
  if (engine::GameObject* w = BuyAlarm_without_img.get()) w->SetActive(true);
}

// Shows the price through FloatText, while PURCHASING charges the whole part of the same cost_f;
// the two agree as long as prices are whole numbers.
void ShopManager::BuyAlarmOn(const engine::Sprite* image) {
  enoughWindow_bool = true;
  if (engine::GameObject* w = BuyAlarm.get()) w->SetActive(true);
  if (engine::Text* t = buyString.get()) t->text = item_Title;
  if (engine::Image* i = itemImg.get()) i->sprite = image;
  if (engine::Image* i = coinImg.get(); i && UsefulManager::instance)
    i->sprite = UsefulManager::instance->CoinImageSprite(purchasing_type_);
  if (engine::Text* t = costString.get()) t->text = FloatText(cost_f);
}

// Checks run from general to specific: wallet and price, then budget, then payment type, then
// whether there is something to grant. Each failure ends the purchase with the wallet unchanged.
// Because the budget comes before the payment type, a gold article that is too dear shows the
// not-enough pop-up and not the warning about the type.
void ShopManager::PURCHASING() {
  // The confirm windows close before the box window opens: the back key's layer is set by the last
  // window shown or hidden, so closing them after would leave the box window open under the shop's
  // layer, and the next press would close the shop behind it.
  CloseWindow(BuyAlarm);
  CloseWindow(BuyAlarm_without_img);
  // Cuts the fraction off, so 100.7 is charged as 100. Infinity, NaN and prices of -1 or less
  // become -1, which the next test refuses.
  const float whole = std::trunc(cost_f);
  const int64_t c = std::isfinite(whole) && whole >= 0 ? static_cast<int64_t>(whole) : -1;
  CoinManager* wallet = CoinManager::instance;
  const bool paid = purchasing_type_ == purchasing_type::useDia || purchasing_type_ == purchasing_type::useSoul;
  if (!wallet || c < 0) {
    engine::LogError("The shop cannot sell article {}: {}", EnumValue(item_Name), wallet ? "its price is not a price" : "no wallet");
  } else if (!wallet->BudgetIsEnough(c, purchasing_type_)) {
    Deficit(purchasing_type_);
  } else if (!paid) {
    engine::LogWarn("The shop takes diamonds or soul stones only; article {} priced in type {} is not sold", EnumValue(item_Name),
                    EnumValue(purchasing_type_));
  } else if (!Grantable(item_Name) || !BowInventory::instance) {
    // Nothing is spent for an article that would grant nothing.
    engine::LogError("The shop has nothing to give for article {}; nothing is spent", EnumValue(item_Name));
  } else {
    // From here on nothing can refuse the sale. Spending comes before Grant so that the save made
    // by the draw already holds the lowered balance.
    if (purchasing_type_ == purchasing_type::useDia) {
      wallet->UseDia(c);
    } else {
      wallet->UseSoul(c);
    }
    Grant(item_Name);
  }
}

// Uses inv without a test: PURCHASING has already made sure that BowInventory exists. The save
// record may be missing, and then only the count is left out.
void ShopManager::Grant(ShopItem_Name item) {
  BowInventory* inv = BowInventory::instance;
  Data* d = SaveNLoad::instance ? &SaveNLoad::instance->myData : nullptr;
  // The count goes in first: the draw's one write carries the price, the count and every card.
  auto counted = [d] {
    if (d) CountUp(d->Gacha_Count);
  };
  switch (item) {
    case ShopItem_Name::WeaponBox_SOUL_1: counted(); inv->Bow_WraithBox(1); break;
    case ShopItem_Name::WeaponBox_SOUL_11: counted(); inv->Bow_WraithBox(11); break;
    case ShopItem_Name::WeaponBox_DIA_1: counted(); inv->Bow_RoyalBox(1); break;
    case ShopItem_Name::WeaponBox_DIA_11: counted(); inv->Bow_RoyalBox(11); break;
    case ShopItem_Name::WeaponBox_BEST_1: inv->RandomCard_best(1); break;
    case ShopItem_Name::WeaponBox_BEST_12: inv->RandomCard_best(12); break;
    default: break;
  }
}

// The sound plays only if the window was really open. PURCHASING can therefore close both confirm
// windows without knowing which was shown, and a purchase made without confirmation stays silent.
void ShopManager::CloseWindow(const engine::Handle<engine::GameObject>& window) {
  engine::GameObject* w = window.get();
  if (!w || !w->activeSelf()) return;
  w->SetActive(false);
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOff, 0.5f, SoundStyle::EffectSound);
}

// Any type other than soul stones gets the diamond text, gold included.
void ShopManager::Deficit(purchasing_type type) {
  DeficitAlarmOn(Transl(type == purchasing_type::useSoul ? kText_NotEnoughSoul : kText_NotEnoughDia));
}

void ShopManager::DeficitAlarmOn(const std::string& text) {
  engine::GameObject* popup = BasicAlarm_Popup.get();
  if (!popup) {
    Notices::Popup(text);  // the simple pop-up of the alarm manager
    return;
  }
  popup->SetActive(true);
  if (engine::Text* t = popupString.get()) t->text = text;
}

void ShopManager::BowBoxAllOpen() {
  if (BowInventory::instance) BowInventory::instance->AllOpen();
}

void ShopManager::ShopBowslot_Active() {
  if (BowInventory::instance) BowInventory::instance->ShopbowSlot_Active();
}

// Both branches look for the receiver of the reward first and return without counting the advert
// when it is missing. A reward other than these two falls through and changes nothing.
void ShopManager::AdCard_VIDEO_WATCHED(rewardType_AD reward) {
  Data* d = SaveNLoad::instance ? &SaveNLoad::instance->myData : nullptr;
  if (reward == rewardType_AD::AD_Dia10) {
    CoinManager* wallet = CoinManager::instance;
    if (!wallet) return;
    if (d) CountUp(d->AD_Use_Count);
    wallet->ChargeDia(kAdvertDia);
    const std::string label = UsefulManager::instance ? UsefulManager::instance->rw_Dia : std::string();
    Notices::Popup(label + " x " + std::to_string(kAdvertDia));
    // Charging diamonds involves no draw that would save, so the write is asked for here, after
    // both the count and the balance have changed.
    if (SaveNLoad::instance) SaveNLoad::instance->CallSave();
  } else if (reward == rewardType_AD::AD_WeaponBox_Better_2) {
    if (!BowInventory::instance) {
      engine::LogError("Two boxes were earned with no bow collection to put them in");
      return;
    }
    if (d) CountUp(d->AD_Use_Count);
    BowInventory::instance->Bow_RoyalBox(kAdvertBoxes);  // one write with the count
  }
}

// ---------------------------------------------------------------- CardObject

void CardObject::OnDisable() { gameObject()->SetActive(false); }
void CardObject::Active_False() { gameObject()->SetActive(false); }
