#pragma once
// The costume collection: skins for the archer's hair, face and body. Every owned skin adds its
// power (a percentage) to the skin bonus the battle adds to the archer's damage, worn or not. The
// inventory loads ownership and the worn skins from the save record when "Main" loads (so the
// battle's worn art and bonus are set whether or not the costume window is ever opened), builds
// the cards of the three lists, and dresses the lobby avatar. A card's toggle tries a skin on (not
// owned) or wears it (owned); a skin is unlocked with diamonds or by watching adverts.
//
// SkinShop, on the costume window, refreshes the totals when the window opens and puts the worn
// look back when it closes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;
class SaveNLoad;
class SkinSlot;

// The lobby avatar: the pictures of the hair, the face and the body pieces.
class SkinAvatar : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> Hair, Face;
  std::vector<engine::Handle<engine::Image>> Body;
};

class SkinInventory : public engine::Behaviour {
 public:
  static constexpr int kDefaultRows = 3;  // rows 0 to 2 of both skin tables: the default look
  static constexpr int32_t kText_BuyQuestion = 10115;
  static SkinInventory* instance;  // the current scene's

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;

  engine::Handle<engine::Text> TotalPowerText;
  int32_t SKin_TotalWraithPower = 0;
  std::vector<SkinSlot*> SkinSlots;  // hair cards, then face cards, then body cards
  std::vector<SkinSlot*> Headslots, Faceslots, Bodyslots;
  engine::Handle<engine::GameObject> HeadSlotParentTrasform, FaceSlotParentTrasform, BodySlotParentTrasform;
  std::vector<SkinInfo*> inventorySkinList;   // SkinInfoList from row 3 on
  std::vector<SkinContent*> DefaultSkinList;  // SkinContentList rows 0 to 2
  SkinSlot* SelectedSlot = nullptr;
  engine::Handle<engine::GameObject> ConfirmUI;
  engine::Handle<engine::Text> buyString;
  engine::Handle<engine::GameObject> ConfirmUI_AD;
  engine::Handle<engine::Text> buyString_AD, AD_Left_text;
  std::array<engine::Handle<engine::Image>, 3> EquipSlot;  // the worn hair, face, body
  engine::Handle<SkinAvatar> thePlayerCostume;

  void LoadSkin();
  void SaveSkin();
  void WraithPowerSetting_Skin();
  void DmgSetting();
  // The default art on the avatar's parts that have nothing worn.
  void NoneSkin();
  void ConfirmUI_ON(SkinSlot* slot);
  void Confirm_OK();
  void ConfirmUI_AD_ON(SkinSlot* slot);
  void Confirm_AD_OK();
  // An advert watched to its end for the selected card.
  void Costume_VIDEO_WATCHED();
  void RemoveHeadSelectedWindow();
  void RemoveFaceSelectedWindow();
  void RemoveBodySelectedWindow();
  void EuqipSlot_Hair(int part, const SkinInfo* info);
  void HairToDB(SkinContent* art);
  void FaceToDB(SkinContent* art);
  void BodyToDB(SkinContent* art);

  // Dresses the avatar in `art` (only the pictures the art and the avatar both have).
  void Dress(const SkinContent* art);

  ~SkinInventory() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void ClearWornMarks(int part);
};

class SkinSlot : public engine::Behaviour {
 public:
  SkinSlot(int32_t skinNumber = 0, int32_t skinPart = 0);

  SkinInventory* theInven = nullptr;
  DataBaseManager* theDatabase = nullptr;
  // The scene's record until the inventory binds the collection's record of the same number/part.
  SkinInfo* theSkinInfo = nullptr;
  SkinContent* theSkinContent = nullptr;
  engine::Handle<engine::Button> myButton;  // unlock
  engine::Handle<engine::GameObject> HavePanel;
  engine::Handle<engine::Toggle> myToggle;
  engine::Handle<engine::Text> SkinName;
  engine::Handle<engine::Image> SkinIcon;
  engine::Handle<engine::Text> SkinValue, pptext, purchasedText;
  purchasing_type purchasing_type_ = purchasing_type::useDia;
  engine::Handle<engine::Image> purchasing_typeImg;
  float Price = 0;
  engine::Handle<engine::Text> PriceText;
  bool SkinHave = false;
  bool Equipped = false;
  engine::Handle<engine::GameObject> EquipPanel;
  int32_t ADcount = 0;

  void SkinSetting();
  void Init();
  void EquipSkin();
  void WearSkin();
  void BuySkin();
  const engine::Sprite* CoinSprite(int type) const;
  void ClickSkin();
  void ON_CLICK_PURCHASING_DIA();
  void ON_CLICK_PURCHASING_AD();
  void AcceptSkin(SkinContent* art) { theSkinContent = art; }
  int32_t number() const;
  int32_t part() const;

  void Awake() override;
  void Start() override;

 private:
  SkinInfo* sceneRecord_ = nullptr;
  std::unique_ptr<SkinInfo> ownScene_;
  bool handlerBound_ = false;
};

class SkinShop : public engine::Behaviour {
 public:
  SkinInventory* theInven = nullptr;
  std::vector<SkinSlot*> SkinSlots;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};
