/*
 * Fills a shop card from its payment type and article, then routes its click. Start draws the card
 * and attaches the listener that fits the payment type; later enables only redraw it. Draw leaves
 * the title, explanation, cost and advert reward in the card's fields, and the click handlers pass
 * those fields on, so a card has to be drawn before a click means anything. A diamond click hands
 * the article to ShopManager, while an advert click stores the reward in AdManager and starts the
 * video. Neither handler spends or grants anything itself.
 */
#include "game/lobby/shop_card.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/lobby/shop_manager.hpp"

namespace {

// Null without a UsefulManager; ShopCard_Normal::Draw then leaves the picture already on CoinImg.
const engine::Sprite* CoinIcon(purchasing_type t) {
  const UsefulManager* um = UsefulManager::instance;
  if (!um) return nullptr;
  return um->CoinImageSprite(t);  // the gold or diamond icon of coinImgs
}

bool IsAdvert(purchasing_type t) { return t == purchasing_type::useAds; }

// The shop's words in the player's language (the Korean words when the tables are not loaded).
constexpr int32_t kText_WeaponBox = 17023, kText_WatchAdvert = 17026, kText_Watch = 17032;
std::string Words(int32_t id, const char* korean) { return GameText(id, korean); }

}  // namespace

// For an article that is not a box this returns false before touching the outputs, so the caller
// keeps its old values. A bundle costs as much as ten single boxes: 1000 buys 11 boxes that would
// cost 1100 one by one, and 4000 buys 12 that would cost 4800. The box counts named here have to
// agree with the counts ShopManager::Grant draws.
bool ShopCard_Normal::BoxArticle(ShopItem_Name item, std::string& title, std::string& explain, float& cost) {
  // The box's line (two text ids, one above the other): bows of which grades, then "Weapon box".
  auto line = [](int32_t grades, const char* korean) { return Words(grades, korean) + "\n" + Words(kText_WeaponBox, "무기상자"); };
  switch (item) {
    case ShopItem_Name::WeaponBox_SOUL_1: title = Words(17014, "일반상자 1개"); explain = line(17020, "활 (일반~희귀)"); cost = 100; return true;
    case ShopItem_Name::WeaponBox_SOUL_11: title = Words(17015, "일반상자 10+1개"); explain = line(17020, "활 (일반~희귀)"); cost = 1000; return true;
    case ShopItem_Name::WeaponBox_DIA_1: title = Words(17016, "고급상자 1개"); explain = line(17021, "활 (희귀~전설)"); cost = 200; return true;
    case ShopItem_Name::WeaponBox_DIA_11: title = Words(17017, "고급상자 10+1개"); explain = line(17021, "활 (희귀~전설)"); cost = 2000; return true;
    case ShopItem_Name::WeaponBox_BEST_1: title = Words(17018, "황금상자 1개"); explain = line(17022, "활 (영웅~전설)"); cost = 400; return true;
    case ShopItem_Name::WeaponBox_BEST_12: title = Words(17019, "황금상자 10+2개"); explain = line(17022, "활 (영웅~전설)"); cost = 4000; return true;
    default: return false;
  }
}

// started_ is set only after the first Draw, so an OnEnable that comes before Start draws nothing.
// A card without a button is still drawn; it just gets no listener.
void ShopCard_Normal::Start() {
  if (!myButton) myButton = GetComponent<engine::Button>();
  Draw();
  started_ = true;
  engine::Button* b = myButton.get();
  if (!b) return;
  // The listener holds a handle instead of a bare `this` and tests it on each click, so a click
  // that arrives after the card is gone does nothing.
  engine::Handle<ShopCard_Normal> self(this);
  if (purchasing_type_ == purchasing_type::useDia) {
    b->onClick.AddListener([self] {
      if (self) self->ON_CLICK_PURCHASING_DIA();
    });
  } else if (IsAdvert(purchasing_type_)) {
    b->onClick.AddListener([self] {
      if (self) self->ON_CLICK_PURCHASING_ADs();
    });
  }
}

void ShopCard_Normal::OnEnable() {
  if (started_) Draw();
}

// Writes the watch word into Cost_t itself, because an advert card has no price to show.
// myRewardType is what a later click passes to AdManager; an unknown article gets Default, for
// which ShopManager::AdCard_VIDEO_WATCHED grants nothing.
void ShopCard_Normal::SetAdvertArticle() {
  if (item_Name == ShopItem_Name::AD_WeaponBox_Better_2) {
    item_title_s = Words(17024, "은상자 2개");
    item_explain_s = Words(kText_WatchAdvert, "광고보기");
    cost_i = 0;
    if (engine::Text* t = Cost_t.get()) t->text = Words(kText_Watch, "WATCH");
    myRewardType = rewardType_AD::AD_WeaponBox_Better_2;
  } else if (item_Name == ShopItem_Name::AD_Dia10) {
    item_title_s = Words(17025, "다이아 10개");
    item_explain_s = Words(kText_WatchAdvert, "광고보기");
    cost_i = 0;
    if (engine::Text* t = Cost_t.get()) t->text = Words(kText_Watch, "WATCH");
    myRewardType = rewardType_AD::AD_Dia10;
  } else {
    myRewardType = rewardType_AD::Default;
    item_title_s = Words(17027, "이 상품은 버그입니다 건들면 모든걸 잃을 수 있습니다");
  }
}

// Virtual, so the OnEnable inherited by ShopCard_Skin runs that class's version. The result of
// BoxArticle is not needed: when it finds no box, the title, explanation and cost already in the
// fields are shown.
void ShopCard_Normal::Draw() {
  if (IsAdvert(purchasing_type_)) {
    SetAdvertArticle();
  } else if (purchasing_type_ == purchasing_type::useDia || purchasing_type_ == purchasing_type::useSoul) {
    BoxArticle(item_Name, item_title_s, item_explain_s, cost_i);
  }
  if (purchasing_type_ == purchasing_type::useGold || purchasing_type_ == purchasing_type::useDia)
    coinSprite = CoinIcon(purchasing_type_);
  if (engine::Text* t = Title_t.get()) t->text = item_title_s;
  // An advert card stops here; going on would replace the watch word in Cost_t with the text of
  // cost_i, "0".
  if (IsAdvert(purchasing_type_)) return;
  if (engine::Text* t = Cost_t.get()) t->text = ShopManager::FloatText(cost_i);
  // A soul card keeps the icon of its scene.
  if (engine::Image* i = CoinImg.get(); i && coinSprite) i->sprite = coinSprite;
}

void ShopCard_Normal::ON_CLICK_PURCHASING_DIA() {
  if (!ShopManager::instance) return;
  // The picture decides which confirm window opens: a null sprite leads to the one without a
  // picture. The last argument, true, asks for confirmation, so nothing is spent until PURCHASING
  // runs.
  const engine::Image* img = itemImg.get();
  ShopManager::instance->Recieve_PurchasingInfo(item_Name, item_title_s, purchasing_type_, cost_i, img ? img->sprite : nullptr,
                                                &item_explain_s, true);
}

void ShopCard_Normal::ON_CLICK_PURCHASING_ADs() {
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  // The reward has to be stored before the video starts, since ShowVideo takes no argument that
  // says what is being earned.
  ads->rwType = myRewardType;
  ads->ShowVideo();
}

// ---------------------------------------------------------------- ShopCard_Skin

void ShopCard_Skin::Start() {
  // Same order as in ShopCard_Normal::Start, but only a diamond card gets a listener here; the
  // base Start is not called, so its listeners are not added.
  if (!myButton) myButton = GetComponent<engine::Button>();
  Draw();
  started_ = true;
  engine::Button* b = myButton.get();
  if (!b || purchasing_type_ != purchasing_type::useDia) return;
  engine::Handle<ShopCard_Skin> self(this);
  b->onClick.AddListener([self] {
    if (self) self->ON_CLICK_PURCHASING_DIA_Skin();
  });
}

void ShopCard_Skin::Draw() {
  if (IsAdvert(purchasing_type_)) {
    SetAdvertArticle();
    if (engine::Text* t = Cost_t.get()) {
      engine::RectTransform* r = engine::RectTransform::Of(t->gameObject());
      // Only x is reset to 0; the height set in the scene is kept. Repeating this on every redraw
      // is harmless, as it sets a position and does not shift one.
      r->SetAnchoredPosition({0, r->anchoredPosition().y});
      t->text = Words(kText_Watch, "WATCH");
    }
  } else if (purchasing_type_ == purchasing_type::useDia) {
    static const int32_t kTitles[] = {17028, 17029, 17030, 17031, 17018, 17019};
    static const char* const kKorean[] = {"소울박스 1개", "소울박스 10+1개", "다이아박스 1개", "다이아박스 10+1개", "황금상자 1개", "황금상자 10+2개"};
    static const float kCosts[] = {100, 1000, 200, 2000, 400, 4000};
    // n is the article's distance from the first box and indexes the three tables, so they must
    // keep the enum's order. With the first box at 19, article 21 gives n = 2: title 17030 and
    // cost 200. An article outside the six boxes keeps its old texts and cost.
    const int32_t n = EnumValue(item_Name) - EnumValue(ShopItem_Name::WeaponBox_SOUL_1);
    if (n >= 0 && n < 6) {
      item_title_s = Words(kTitles[n], kKorean[n]);
      item_explain_s.clear();
      cost_i = kCosts[n];
    }
  }
  if (purchasing_type_ == purchasing_type::useGold || purchasing_type_ == purchasing_type::useDia)
    coinSprite = CoinIcon(purchasing_type_);
  if (engine::Text* t = Title_t.get()) t->text = item_title_s;
  if (!IsAdvert(purchasing_type_))
    if (engine::Text* t = Cost_t.get()) t->text = ShopManager::FloatText(cost_i);
  if (engine::Image* i = CoinImg.get()) i->sprite = coinSprite;
}

void ShopCard_Skin::ON_CLICK_PURCHASING_DIA_Skin() {
  if (!ShopManager::instance) return;
  const bool goldOrDia = purchasing_type_ == purchasing_type::useGold || purchasing_type_ == purchasing_type::useDia;
  const float limit = goldOrDia ? 1000.0f : 0.0f;
  if (cost_i <= limit) {
    // The null picture selects the confirm window without an image, and the null explanation
    // empties the shop's explanation text, so no words of an earlier article remain.
    ShopManager::instance->Recieve_PurchasingInfo(item_Name, item_title_s, purchasing_type_, cost_i, nullptr, nullptr, true);
  } else {
    ShopManager::instance->Deficit(purchasing_type_);
  }
}

void ShopCard_Skin::EquipSkin() { engine::LogDebug("EquipSkin"); }
void ShopCard_Skin::TrySkin() { engine::LogDebug("TrySkin"); }
