/*
 * Builds the shop: a page of boxes, a page of offer cards and two confirm windows, wired to the
 * managers that do the buying. Box buttons call GachaBox member functions picked from tables,
 * while each card carries its item and payment type in a ShopCard_Normal. The confirm windows'
 * widgets are stored in ShopManager, which therefore has to be found or created before they are
 * built. Their Yes buttons go through MainUIsManager if there is one, otherwise straight to
 * ShopManager. With a BowInventory the shop borrows its box window and gives it a callback that
 * opens the shop.
 */
#include "game/scenes/shop_page.hpp"

#include <string>

#include "engine/render/sprite.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/lobby/gacha_box.hpp"
#include "game/lobby/shop_card.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "game/lobby/shop_manager.hpp"
#include "game/scenes/ui_kit.hpp"

using namespace engine;

namespace {

enum : int32_t {
  kT_Shop = 17001, kT_Boxes = 17002, kT_Soul1 = 17003, kT_Soul11 = 17004, kT_Dia1 = 17005, kT_Dia11 = 17006,
  kT_Free = 17007, kT_Ad10Box = 17008, kT_Ad10Royal = 17009, kT_AdStones = 17010, kT_Offers = 17011, kT_Buy = 17012,
  kT_Cancel = 17013,
};
// The wallet's words (the bow panel's).
constexpr int32_t kT_Souls = 16318, kT_Dias = 16319, kT_Stones = 16320;

constexpr Color kPanelColor{0.10f, 0.12f, 0.19f, 1};
constexpr Color kSection{0.14f, 0.17f, 0.26f, 1};
constexpr Color kCard{0.20f, 0.24f, 0.36f, 1};
constexpr Color kMuted{0.80f, 0.82f, 0.88f, 1};

std::string T(int32_t id) { return GameText(id); }
const Sprite* UiSprite(const char* folder, const char* name) { return Sprites()->Load(folder, name); }

// The white fill leaves the sprite's own colours unchanged, and the aspect flag fits it into
// `size` without stretching. The sprite may be null: the confirm windows and the advert cards
// create their Image that way, so that its pointer can still be handed on.
Image* Picture(GameObject* parent, const std::string& name, Vec2 size, Vec2 offset, const Sprite* sprite) {
  GameObject* go = ui_kit::Rect(parent, name, size, offset);
  Image* img = ui_kit::Fill(go, Color::white());
  img->sprite = sprite;
  img->preserveAspect = true;
  return img;
}

void PlayOn() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
}
void Close(GameObject* go) {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOff, 0.5f, SoundStyle::EffectSound);
  go->SetActive(false);
}

// Every payment type except useSoul yields the diamond icon, so a caller with an advert offer has
// to deal with that case itself.
const Sprite* PriceIcon(purchasing_type pay) { return UiSprite("Icon", pay == purchasing_type::useSoul ? "Soul" : "Dia"); }

// Keeps the shop's wallet line current.
class ShopWallet : public Behaviour {
 public:
  // A handle, so that a destroyed label reads as null in LateUpdate instead of dangling.
  Handle<Text> line;
  // Rebuilds the line from the coin totals every frame, after the ordinary updates, so no purchase
  // has to notify it. If the label or the CoinManager is absent, the last text stays. With 3
  // souls, 120 diamonds and 5 stones the line shows those numbers in that order, each behind its
  // translated word.
  void LateUpdate() override {
    Text* t = line.get();
    if (!t || !CoinManager::instance) return;
    const CoinManager& c = *CoinManager::instance;
    t->text = T(kT_Souls) + " " + std::to_string(c.TotalSoul) + "   " + T(kT_Dias) + " " + std::to_string(c.TotalDia) + "   " +
              T(kT_Stones) + " " + std::to_string(c.TotalCommbiStone);
  }
};

// A page's backdrop: the page less its bottom strip, so it ends above the tab bar that lies over
// the shop (the bar covers the screen's bottom 68 pixels; the page reaches 38 pixels into it).
void SectionBack(GameObject* page, Vec2 size) {
  // The backdrop is shortened by 38 and raised by 19, which moves only its lower edge. For a page
  // 600 high it is 562 high and spans -262 to 300 within the page. With the page centred at -30,
  // the lower edge lies at -292 on the screen, exactly the top of the 68 pixel tab bar.
  constexpr float kUnderTheBar = 38;
  ui_kit::Fill(ui_kit::Rect(page, "Back", {size.x, size.y - kUnderTheBar}, {0, kUnderTheBar / 2}), kSection);
}

// ---------------------------------------------------------------- box page

void BuildBoxPage(GameObject* panel) {
  GameObject* page = ui_kit::Rect(panel, "GachaBox", {560, 600}, {-330, -30});
  SectionBack(page, {560, 600});
  auto* gacha = page->AddComponent<GachaBox>();
  ui_kit::Label(page, "Title", T(kT_Boxes), 28, {500, 40}, {0, 265});
  // One row per paid box button. `fn` is a pointer to the GachaBox member to call, and `cost` only
  // feeds the price label: it is not passed to that call.
  struct Buy {
    const char* name;
    int32_t label;
    purchasing_type pay;
    int cost;
    void (GachaBox::*fn)();
    const char* chest;
  } buys[] = {
      {"Soul1", kT_Soul1, purchasing_type::useSoul, 1, &GachaBox::Gacha_Soul_1, "WraithBox"},
      {"Soul11", kT_Soul11, purchasing_type::useSoul, 10, &GachaBox::Gacha_Soul_11, "WraithBox"},
      {"Dia1", kT_Dia1, purchasing_type::useDia, 10, &GachaBox::Gacha_Dia_1, "GoldBox"},
      {"Dia11", kT_Dia11, purchasing_type::useDia, 100, &GachaBox::Gacha_Dia_11, "GoldBox"},
  };
  for (size_t i = 0; i < std::size(buys); ++i) {
    const Buy& b = buys[i];
    // Two columns by two rows, filled row by row: index 2, "Dia1", has an even index and is not
    // below 2, so it lands at (-135, 45).
    const float x = i % 2 == 0 ? -135.f : 135.f, y = i < 2 ? 165.f : 45.f;
    GameObject* cell = ui_kit::Rect(page, b.name, {260, 110}, {x, y});
    ui_kit::Fill(cell, kCard);
    Picture(cell, "Chest", {56, 56}, {-95, 10}, UiSprite("Chest", b.chest));
    // Copied out of the table because `buys` is a local array that is gone by the time the button
    // is pressed; the callback must not refer to `b`.
    auto fn = b.fn;
    ui_kit::Button(cell, "Buy", T(b.label), {190, 50}, {25, 22}, [gacha, fn] {
      PlayOn();
      (gacha->*fn)();
    });
    Picture(cell, "PriceIcon", {28, 28}, {0, -30}, PriceIcon(b.pay));
    ui_kit::Label(cell, "Price", std::to_string(b.cost), 22, {80, 30}, {50, -30});
  }
  ui_kit::Label(page, "FreeTitle", T(kT_Free), 24, {500, 34}, {0, -40});
  // `countdown` is a pointer to a data member. It lets one loop reach a different Countdown of the
  // same GachaBox for each advert cell.
  struct Advert {
    const char* name;
    int32_t label;
    GachaBox::Countdown GachaBox::*countdown;
    void (GachaBox::*fn)();
    const char* folder;
    const char* icon;
  } adverts[] = {
      {"AdBox", kT_Ad10Box, &GachaBox::box, &GachaBox::AD_btn, "Chest", "WraithBox"},
      {"AdRoyalBox", kT_Ad10Royal, &GachaBox::royalBox, &GachaBox::AD_btn_royalbox, "Chest", "GoldBox"},
      {"AdStone", kT_AdStones, &GachaBox::stone, &GachaBox::AD_btn_stone, "Icon", "CombiStone"},
  };
  for (size_t i = 0; i < std::size(adverts); ++i) {
    const Advert& a = adverts[i];
    // The centres come out at -180, 0 and 180; cells 170 wide leave gaps of 10 pixels between
    // them.
    const float x = -180.f + static_cast<float>(i) * 180.f;
    GameObject* cell = ui_kit::Rect(page, a.name, {170, 190}, {x, -160});
    ui_kit::Fill(cell, kCard);
    ui_kit::Label(cell, "Title", T(a.label), 17, {160, 44}, {0, 65});
    Picture(cell, "Icon", {56, 56}, {0, 10}, UiSprite(a.folder, a.icon));
    auto fn = a.fn;
    // The button starts without a label because its text belongs to the countdown: the next line
    // finds the child named "Text" and stores it as TimecountText. That lookup depends on the
    // child name ui_kit::Button uses.
    Button* btn = ui_kit::Button(cell, "Watch", "", {150, 50}, {0, -60}, [gacha, fn] { (gacha->*fn)(); });
    (gacha->*(a.countdown)).TimecountText = btn->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  }
}

// ---------------------------------------------------------------- shop cards

void BuildCards(GameObject* panel) {
  // This page spans -30 to 610 across, and the box page ends at -50, so 20 pixels separate them.
  GameObject* page = ui_kit::Rect(panel, "Cards", {640, 600}, {290, -30});
  SectionBack(page, {640, 600});
  ui_kit::Label(page, "Title", T(kT_Offers), 28, {500, 40}, {0, 265});
  // The rows hold no title or price. Those labels are created empty and handed to the card, which
  // knows its item and payment type.
  struct Offer {
    const char* name;
    ShopItem_Name item;
    purchasing_type pay;
    const char* folder;
    const char* icon;
  } offers[] = {
      {"Card19", ShopItem_Name::WeaponBox_SOUL_1, purchasing_type::useSoul, "Chest", "WraithBox"},
      {"Card20", ShopItem_Name::WeaponBox_SOUL_11, purchasing_type::useSoul, "Chest", "WraithBox"},
      {"Card21", ShopItem_Name::WeaponBox_DIA_1, purchasing_type::useDia, "Chest", "GoldBox"},
      {"Card22", ShopItem_Name::WeaponBox_DIA_11, purchasing_type::useDia, "Chest", "GoldBox"},
      {"Card23", ShopItem_Name::WeaponBox_BEST_1, purchasing_type::useDia, "Chest", "GoldBox"},
      {"Card24", ShopItem_Name::WeaponBox_BEST_12, purchasing_type::useDia, "Chest", "GoldBox"},
      {"Card1000", ShopItem_Name::AD_Dia10, purchasing_type::useAds, "Icon", "Dia"},
      {"Card1001", ShopItem_Name::AD_WeaponBox_Better_2, purchasing_type::useAds, "Chest", "GoldBox"},
  };
  for (size_t i = 0; i < std::size(offers); ++i) {
    const Offer& o = offers[i];
    // Four cards to a row: index 5 gives column 1 and the second row, so (-75, -140). The outer
    // cards reach 295 to either side, inside the page's half width of 320.
    const float x = -225.f + static_cast<float>(i % 4) * 150.f, y = i < 4 ? 110.f : -140.f;
    GameObject* go = ui_kit::Rect(page, o.name, {140, 230}, {x, y});
    // The whole card is the button, so its background has to take the presses.
    ui_kit::Fill(go, kCard, true);
    auto* card = go->AddComponent<ShopCard_Normal>();
    card->item_Name = o.item;
    card->purchasing_type_ = o.pay;
    card->myButton = go->AddComponent<engine::Button>();
    card->Title_t = ui_kit::Label(go, "Title", "", 16, {132, 44}, {0, 85});
    card->itemImg = Picture(go, "Icon", {80, 80}, {0, 20}, UiSprite(o.folder, o.icon));
    // Advert cards have no price icon, yet the Image is still created and then switched off, so
    // CoinImg points to an object on every card.
    card->CoinImg = Picture(go, "CoinIcon", {26, 26}, {-35, -75}, o.pay == purchasing_type::useAds ? nullptr : PriceIcon(o.pay));
    if (o.pay == purchasing_type::useAds) card->CoinImg->gameObject()->SetActive(false);
    // Beside a coin icon the cost moves 20 to the right; on an advert card, without the icon, it
    // is centred.
    card->Cost_t = ui_kit::Label(go, "Cost", "", 20, {100, 30}, {o.pay == purchasing_type::useAds ? 0.f : 20.f, -75});
    // Only soul cards get a listener in this loop. It holds a handle, so a press after the card is
    // gone does nothing.
    if (o.pay == purchasing_type::useSoul) {
      // The soul cards take the same pipeline as the diamond cards, with their own payment type.
      card->myButton->onClick.AddListener([h = Handle<ShopCard_Normal>(card)] {
        if (h) h->ON_CLICK_PURCHASING_DIA();
      });
    }
  }
}

// ---------------------------------------------------------------- confirm windows

GameObject* Modal(GameObject* canvas, const std::string& name, GameObject*& box) {
  // The backdrop covers the 1280 by 720 layout and takes presses, so the shop beneath cannot be
  // used while a window is open. The returned object is the one to switch on and off; `box`
  // receives the inner panel for the caller's widgets.
  GameObject* modal = ui_kit::Rect(canvas, name, {1280, 720}, {0, 0});
  ui_kit::Fill(modal, Color{0.02f, 0.02f, 0.05f, 0.75f}, true);
  box = ui_kit::Panel(modal, "Box", {560, 400}, {0, 0}, kSection);
  return modal;
}

// Creates two alternative windows, one with a picture and a price and one with text alone. Every
// widget whose content depends on the purchase is stored in `shop`; the buttons are complete as
// built.
void BuildConfirmWindows(GameObject* canvas, ShopManager* shop) {
  GameObject* box = nullptr;
  GameObject* withImg = Modal(canvas, "BuyAlarm", box);
  shop->BuyAlarm = withImg;
  shop->buyString = ui_kit::Label(box, "Title", "", 26, {520, 40}, {0, 160});
  shop->itemImg = Picture(box, "ItemImg", {110, 110}, {0, 70}, nullptr);
  shop->explainString = ui_kit::Label(box, "Explain", "", 19, {520, 60}, {0, -20}, kMuted);
  shop->coinImg = Picture(box, "CoinImg", {32, 32}, {-40, -80}, nullptr);
  shop->costString = ui_kit::Label(box, "Cost", "", 26, {120, 36}, {20, -80});
  // The callback captures nothing and looks the managers up at the press, so it does not depend on
  // which of them existed while the window was built.
  ui_kit::Button(box, "Yes", T(kT_Buy), {180, 64}, {-110, -150}, [] {
    if (MainUIsManager* nav = MainUIsManager::instance) {
      nav->PURCHASING();
    } else if (ShopManager::instance) {
      ShopManager::instance->PURCHASING();  // a shop built without the lobby's navigator
    }
  });
  // Captures `withImg` rather than `box`, because `box` is reused for the second window below.
  ui_kit::Button(box, "No", T(kT_Cancel), {180, 64}, {110, -150}, [withImg] { Close(withImg); }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  withImg->SetActive(false);

  // From here on `box` refers to the second window's panel, so everything for the first must have
  // been added by now.
  GameObject* plain = Modal(canvas, "BuyAlarm_without_img", box);
  shop->BuyAlarm_without_img = plain;
  // A single label 120 high takes the place of the picture, the explanation and the price.
  shop->titleString = ui_kit::Label(box, "Title", "", 26, {520, 120}, {0, 60});
  ui_kit::Button(box, "Yes", T(kT_Buy), {180, 64}, {-110, -150}, [] {
    if (MainUIsManager* nav = MainUIsManager::instance) {
      nav->PURCHASING();
    } else if (ShopManager::instance) {
      ShopManager::instance->PURCHASING();  // a shop built without the lobby's navigator
    }
  });
  ui_kit::Button(box, "No", T(kT_Cancel), {180, 64}, {110, -150}, [plain] { Close(plain); }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  plain->SetActive(false);
}

}  // namespace

// Returns the shop panel switched off; the caller or the inventory's openShop switches it on.
// `inv` may be null, and then the shop gets no box window here and no openShop callback is
// installed.
GameObject* BuildShopPage(GameObject* mainUI, BowInventory* inv) {
  using namespace shop_page_layout;
  ShopManager* shop = ShopManager::instance;
  if (!shop) {
    // Scenes built without the start-up managers (tests of single panels) get a shop of their own.
    shop = GameObject::Create("ShopManager")->AddComponent<ShopManager>();
  }
  GameObject* canvas = ui_kit::Canvas("ShopCanvas", kCanvasOrder);
  canvas->transform()->SetParent(mainUI->transform(), false);

  GameObject* panel = ui_kit::Rect(canvas, "ShopPanel", {1280, 720}, {0, 0});
  ui_kit::Fill(panel, kPanelColor, true);
  // This and the wallet below sit on the panel, so they are active only while the shop is open.
  panel->AddComponent<AdBannerOnOff>();
  ui_kit::Label(panel, "Title", T(kT_Shop), 40, {400, 56}, {-330, 320});
  auto* wallet = panel->AddComponent<ShopWallet>();
  wallet->line = ui_kit::Label(panel, "Wallet", "", 20, {600, 30}, {250, 320}, kMuted);
  BuildBoxPage(panel);
  BuildCards(panel);
  ui_kit::Button(panel, "Close", "X", {64, 64}, {598, 320}, [panel] { Close(panel); }, ui_kit::kButtonQuiet, ui_kit::kLabel);
  // The confirm windows hang under the canvas, not under the panel, so switching the shop panel
  // off does not hide them, and they can appear without it.
  BuildConfirmWindows(canvas, shop);
  panel->SetActive(false);

  // The box window is the bow panel's: the shop hands it on.
  if (inv) {
    shop->BoxUI = inv->BoxUI;
    shop->BoxUi_Panel_tf = inv->BoxUi_Panel_tf;
    Handle<GameObject> bowPanel;
    // If the inventory has no child of this name, the handle stays empty and the callback skips
    // the hiding step.
    if (Transform* t = inv->gameObject()->transform()->Find("BowPanel")) bowPanel = t->gameObject();
    // The callback is stored in the inventory and may be called much later, so it holds handles
    // and checks each object at the call. The bow panel is hidden before the shop appears, so the
    // two are not shown together.
    inv->openShop = [panel = Handle<GameObject>(panel), bowPanel] {
      if (GameObject* b = bowPanel.get()) b->SetActive(false);
      if (GameObject* p = panel.get()) {
        PlayOn();
        p->SetActive(true);
      }
    };
  }

  return panel;
}
