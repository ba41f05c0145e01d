#pragma once
// The cards of the shop page. ShopCard_Normal sells a box through the shop pipeline (diamond and
// soul cards) or asks for an advert (advert cards: ten diamonds, two diamond boxes). ShopCard_Skin
// is an older card of the same kind that no page uses.
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class ShopCard_Normal : public engine::Behaviour {
 public:

  purchasing_type purchasing_type_ = purchasing_type::useDia;
  ShopItem_Name item_Name = ShopItem_Name::WeaponBox_DIA_1;
  std::string item_title_s, item_explain_s;
  float cost_i = 0;
  engine::Handle<engine::Button> myButton;
  engine::Handle<engine::Text> Title_t, Cost_t;
  engine::Handle<engine::Image> itemImg, CoinImg;
  const engine::Sprite* coinSprite = nullptr;
  rewardType_AD myRewardType = rewardType_AD::Default;

  void Start() override;
  void OnEnable() override;
  void ON_CLICK_PURCHASING_DIA();
  void ON_CLICK_PURCHASING_ADs();

  // The article's title, explanation and cost (the box articles 19 to 24); false for others.
  static bool BoxArticle(ShopItem_Name item, std::string& title, std::string& explain, float& cost);

 protected:
  virtual void Draw();
  void SetAdvertArticle();
  bool started_ = false;
};

class ShopCard_Skin : public ShopCard_Normal {
 public:
  void Start() override;
  void ON_CLICK_PURCHASING_DIA_Skin();
  void EquipSkin();
  void TrySkin();

 protected:
  void Draw() override;
};
