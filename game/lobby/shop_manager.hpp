#pragma once
// ShopManager: the one purchase pipeline of the lobby. A shop card or a button of the box page hands
// over the article, its title, payment type and cost; the shop opens a confirm window or buys at
// once. PURCHASING tests the wallet, spends diamonds or soul stones and grants the article (a bow
// box); when the wallet is short it shows the not-enough pop-up (Deficit).
//
// A purchase is written whole: the price, the purchase count and every drawn card reach the save
// file in one write (the box draw's single save).
//
// The manager lives for the whole run; the windows it uses belong to "Main" and are handed to it
// again by the scene builder at each load of the scene.
#include <cstdint>
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class ShopManager : public engine::Behaviour {
 public:
  // Text ids.
  static constexpr int32_t kText_BuyQuestion = 10115;
  static constexpr int32_t kText_NotEnoughDia = 10116;
  static constexpr int32_t kText_NotEnoughSoul = 10120;
  // What the shop's advert cards give (ten diamonds, two silver boxes: the diamond box's draw).
  static constexpr int64_t kAdvertDia = 10;
  static constexpr int kAdvertBoxes = 2;

  static ShopManager* instance;

  // The box window and the parent of its result cards (the bow collection draws into them).
  engine::Handle<engine::GameObject> BoxUI, BoxUi_Panel_tf;

  // The pending article.
  ShopItem_Name item_Name = ShopItem_Name::WeaponBox_SOUL_1;
  std::string item_Title;
  purchasing_type purchasing_type_ = purchasing_type::useDia;
  float cost_f = 0;

  // The confirm window with a picture.
  engine::Handle<engine::GameObject> BuyAlarm;
  engine::Handle<engine::Image> itemImg, coinImg;
  engine::Handle<engine::Text> buyString, explainString, costString;
  // The confirm window without a picture.
  engine::Handle<engine::GameObject> BuyAlarm_without_img;
  engine::Handle<engine::Text> titleString;
  // The not-enough pop-up.
  engine::Handle<engine::GameObject> BasicAlarm_Popup;
  engine::Handle<engine::Text> popupString;
  bool enoughWindow_bool = false;

  ~ShopManager() override;

  void Recieve_PurchasingInfo(ShopItem_Name itemName, const std::string& itemTitle, purchasing_type purchasingType, float cost,
                              const engine::Sprite* itemImg_, const std::string* itemExplain, bool alarmOn);
  void PURCHASING();
  void Deficit(purchasing_type type);
  void BowBoxAllOpen();
  void ShopBowslot_Active();
  std::string Transl(int32_t id) const;

  // The shop's advert cards, paid after their video (ten diamonds, two diamond boxes).
  void AdCard_VIDEO_WATCHED(rewardType_AD reward);

  // Whether an article is one the pipeline grants (19 to 24).
  static bool Grantable(ShopItem_Name item);
  // A float in its shortest text ("100", "0.5").
  static std::string FloatText(float v);

  void Awake() override;
  void OnDestroy() override;

 private:
  void BuyAlarmOn_without_Image();
  void BuyAlarmOn(const engine::Sprite* image);
  void DeficitAlarmOn(const std::string& text);
  void Grant(ShopItem_Name item);
  void CloseWindow(const engine::Handle<engine::GameObject>& window);
};

// An object of the shop pages that hides itself whenever it is disabled (and on request), so it
// stays hidden when its parent is shown again.
class CardObject : public engine::Behaviour {
 public:
  void OnDisable() override;
  void Active_False();
};
