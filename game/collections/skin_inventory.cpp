/*
 * Ties the two skin tables, the save record and the costume cards together. SkinInventory::Awake
 * loads the saved ownership and worn marks, puts the worn art into the database, gives each card
 * its art and lets the card bind its record. From then on a card changes the shared SkinInfo
 * records through EquipSkin and BuySkin, and SaveSkin copies those records back into the save
 * data. Purchases go through SelectedSlot, which the confirm windows set when they open and the
 * confirm and advert calls read later. Dress and NoneSkin only change pictures, so a skin can be
 * tried on without touching the records.
 */
#include "game/collections/skin_inventory.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "game/collections/upgrade_slot.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/lobby/shop_manager.hpp"

namespace {

const engine::Sprite* SpriteOf(const SpriteRef& ref) {
  return ref.empty() ? nullptr : engine::Sprites()->Load(ref.folder, ref.name);
}

// A float's shortest text (the diamond price).
std::string DiamondPriceText(float v) {
  // A whole price loses its decimals: 5.0 gives "5", while 4.5 falls through to Shortest and gives
  // "4.5". The 1e9 limit keeps the cast in range and sends infinity to Shortest; NaN equals
  // nothing, so it goes there too.
  if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<int64_t>(v));
  return upgrades::Shortest(v);
}

int64_t Whole(float price) { return upgrades::Whole(price); }

}  // namespace

// ------------------------------------------------------------------ inventory

SkinInventory* SkinInventory::instance = nullptr;

SkinInventory::~SkinInventory() {
  if (instance == this) instance = nullptr;
}

// Only the registered inventory clears the pointer, so one that is destroyed after its successor's
// Awake leaves the successor registered.
void SkinInventory::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SkinInventory::Awake() {
  instance = this;
  theDatabase = DataBaseManager::instance;
  theSaveNLoad = SaveNLoad::instance;
  if (!theDatabase) return;
  // The cards use the cached words ("Power", "Owned"); fill them when nothing has yet.
  if (UsefulManager* u = UsefulManager::instance; u && u->display_pp.empty()) u->GetTranslates();
  // The loop over worn skins below reads Equiped, and the cards read Have, so the save has to be
  // in the records before either runs.
  LoadSkin();

  inventorySkinList.clear();
  DefaultSkinList.clear();
  // Null rows are dropped here, which is why later loops over inventorySkinList use its entries
  // without a test.
  for (size_t i = kDefaultRows; i < theDatabase->SkinInfoList.size(); ++i)
    if (theDatabase->SkinInfoList[i]) inventorySkinList.push_back(theDatabase->SkinInfoList[i].get());
  // Null entries stay in, because the position in DefaultSkinList is the part number (0 hair, 1
  // face, 2 body) and dropping one would shift the others. Dress tests for null.
  for (size_t i = 0; i < static_cast<size_t>(kDefaultRows) && i < theDatabase->SkinContentList.size(); ++i)
    DefaultSkinList.push_back(theDatabase->SkinContentList[i].get());

  // The worn art and the bonus for the battle, straight from the records (the cards may be in a
  // window that never opens).
  for (SkinInfo* info : inventorySkinList) {
    if (info->Equiped != 1) continue;
    for (size_t i = kDefaultRows; i < theDatabase->SkinContentList.size(); ++i) {
      SkinContent* art = theDatabase->SkinContentList[i].get();
      if (!art || art->SkinNumber != info->SkinNumber || art->SkinPart != info->SkinPart) continue;
      if (info->SkinPart == 0) theDatabase->HairSkin = art;
      if (info->SkinPart == 1) theDatabase->FaceSkin = art;
      if (info->SkinPart == 2) theDatabase->BodySkin = art;
    }
  }

  auto cards = [](const engine::Handle<engine::GameObject>& parent) {
    return parent ? parent->GetComponentsInChildren<SkinSlot>(true) : std::vector<SkinSlot*>{};
  };
  Headslots = cards(HeadSlotParentTrasform);
  Faceslots = cards(FaceSlotParentTrasform);
  Bodyslots = cards(BodySlotParentTrasform);
  for (size_t i = kDefaultRows; i < theDatabase->SkinContentList.size(); ++i) {
    SkinContent* art = theDatabase->SkinContentList[i].get();
    if (!art) continue;
    std::vector<SkinSlot*>* list = art->SkinPart == 0 ? &Headslots : art->SkinPart == 1 ? &Faceslots
                                   : art->SkinPart == 2 ? &Bodyslots : nullptr;
    // The art has to reach the cards before SkinSetting: a worn card calls EquipSkin there, which
    // hands theSkinContent to the database and the avatar.
    if (!list) continue;
    for (SkinSlot* s : *list)
      if (s->number() == art->SkinNumber) s->AcceptSkin(art);
  }
  // The joined list must be complete before the first SkinSetting, since EquipSkin walks SkinSlots
  // to take the worn mark from the other cards of the part.
  SkinSlots.clear();
  for (auto* list : {&Headslots, &Faceslots, &Bodyslots}) SkinSlots.insert(SkinSlots.end(), list->begin(), list->end());
  for (SkinSlot* s : SkinSlots) {
    s->theInven = this;
    s->SkinSetting();
  }
  // Runs after the cards have settled what is worn and fills the parts left over with the default
  // look.
  NoneSkin();
  WraithPowerSetting_Skin();
  DmgSetting();
}

void SkinInventory::LoadSkin() {
  if (!theDatabase || !theSaveNLoad) return;
  const Data& d = theSaveNLoad->myData;
  // The four lists are parallel: index i in each describes the same skin. Reading stops at the
  // shortest one, so lists of 10, 10, 8 and 10 entries give 8 skins.
  const size_t n = std::min({d.SkinNumber.size(), d.SkinPart.size(), d.SkinEquip.size(), d.SkinHave.size()});
  if (n != d.SkinNumber.size() || n != d.SkinHave.size())
    engine::LogWarn("The saved skin lists differ in length; only their first {} entries are read", n);
  for (size_t i = 0; i < n; ++i) {
    bool matched = false;
    // Skins are matched by number and part together, not by row, so the table may be reordered
    // without mixing up saves. A record with no saved entry keeps its table values.
    for (size_t r = kDefaultRows; r < theDatabase->SkinInfoList.size(); ++r) {
      SkinInfo* info = theDatabase->SkinInfoList[r].get();
      if (!info || info->SkinNumber != d.SkinNumber[i] || info->SkinPart != d.SkinPart[i]) continue;
      info->Equiped = d.SkinEquip[i];
      info->Have = d.SkinHave[i];
      matched = true;
    }
    // SaveSkin writes the default rows as well, so a saved pair that matches one of them is
    // expected and gets no warning, although nothing is loaded from it.
    bool defaultLook = false;
    for (size_t r = 0; r < static_cast<size_t>(kDefaultRows) && r < theDatabase->SkinInfoList.size(); ++r)
      if (const SkinInfo* info = theDatabase->SkinInfoList[r].get())
        defaultLook = defaultLook || (info->SkinNumber == d.SkinNumber[i] && info->SkinPart == d.SkinPart[i]);
    if (!matched && !defaultLook)
      engine::LogWarn("A saved skin ({}, part {}) is not in the skin table; it is ignored", d.SkinNumber[i], d.SkinPart[i]);
  }
}

void SkinInventory::SaveSkin() {
  if (!theSaveNLoad) theSaveNLoad = SaveNLoad::instance;
  if (!theSaveNLoad) return;
  Data& d = theSaveNLoad->myData;
  d.SkinNumber.clear();
  d.SkinPart.clear();
  d.SkinEquip.clear();
  d.SkinHave.clear();
  // One element per row of the skin table, the default look's rows too (as a new game writes
  // them): the record's lists stay as long as the table, so loading never pads them with table
  // values that would stand after (and override) the saved ones.
  if (!theDatabase) return;
  // Each row adds one element to all four lists, or to none when the row is null, which keeps them
  // parallel for LoadSkin.
  for (const auto& row : theDatabase->SkinInfoList) {
    const SkinInfo* info = row.get();
    if (!info) continue;
    d.SkinNumber.push_back(info->SkinNumber);
    d.SkinPart.push_back(info->SkinPart);
    d.SkinEquip.push_back(info->Equiped);
    d.SkinHave.push_back(info->Have);
  }
}

// Sums from zero, so it can be called again after any purchase without counting a skin twice. With
// owned skins worth 5 and 10 and an unowned one worth 20 the result is 15. The default rows are
// not in inventorySkinList and add nothing.
void SkinInventory::WraithPowerSetting_Skin() {
  // Owning a skin is enough: worn or not.
  int32_t sum = 0;
  for (const SkinInfo* info : inventorySkinList)
    if (info->Have != 0) sum += info->SkinValue;
  SKin_TotalWraithPower = sum;
  if (theDatabase) theDatabase->Skin_TotalWraithPower = sum;
}

// The label is made from the database, so callers run WraithPowerSetting_Skin first to store the
// new sum there.
void SkinInventory::DmgSetting() {
  if (theDatabase && TotalPowerText) TotalPowerText->text = TotalPowerLabel(*theDatabase);
}

// Hair and face use the first picture of the art; for the body, picture i goes to piece i. Art
// with 3 pictures on an avatar with 5 pieces changes pieces 0 to 2 and leaves the other two as
// they were. Neither the records nor the database change.
void SkinInventory::Dress(const SkinContent* art) {
  SkinAvatar* avatar = thePlayerCostume.get();
  if (!avatar || !art || art->SkinIcon.empty()) return;
  if (art->SkinPart == 0 && avatar->Hair) avatar->Hair->sprite = SpriteOf(art->SkinIcon[0]);
  if (art->SkinPart == 1 && avatar->Face) avatar->Face->sprite = SpriteOf(art->SkinIcon[0]);
  if (art->SkinPart == 2)
    for (size_t i = 0; i < art->SkinIcon.size() && i < avatar->Body.size(); ++i)
      if (avatar->Body[i]) avatar->Body[i]->sprite = SpriteOf(art->SkinIcon[i]);
}

void SkinInventory::NoneSkin() {
  if (!theDatabase) return;
  // The order matches both the part numbers and DefaultSkinList. Worn art without pictures counts
  // as nothing worn, so that part gets the default look.
  const SkinContent* worn[3] = {theDatabase->HairSkin, theDatabase->FaceSkin, theDatabase->BodySkin};
  for (int part = 0; part < 3; ++part) {
    if (worn[part] && !worn[part]->SkinIcon.empty()) {
      Dress(worn[part]);
    } else if (static_cast<size_t>(part) < DefaultSkinList.size()) {
      Dress(DefaultSkinList[static_cast<size_t>(part)]);
    }
  }
}

// The panel, the record and the card's flag describe one state and are cleared together. Ownership
// stays, and so does the worn art held by the database.
void SkinInventory::ClearWornMarks(int part) {
  for (SkinSlot* s : SkinSlots) {
    if (s->part() != part) continue;
    if (s->EquipPanel) s->EquipPanel->SetActive(false);
    if (s->theSkinInfo) s->theSkinInfo->Equiped = 0;
    s->Equipped = false;
  }
}

void SkinInventory::RemoveHeadSelectedWindow() { ClearWornMarks(0); }
void SkinInventory::RemoveFaceSelectedWindow() { ClearWornMarks(1); }
void SkinInventory::RemoveBodySelectedWindow() { ClearWornMarks(2); }

// Shows the worn skin's icon in the box of its part. The part indexes a three-element array, hence
// the range test first.
void SkinInventory::EuqipSlot_Hair(int part, const SkinInfo* info) {
  if (part < 0 || part > 2 || !info) return;
  if (engine::Image* img = EquipSlot[static_cast<size_t>(part)].get()) {
    img->gameObject()->SetActive(true);
    img->sprite = SpriteOf(info->SkinIcon);
  }
}

// Like its face and body counterparts, it ignores null art, so the previous choice stays. It
// neither redraws the avatar nor saves.
void SkinInventory::HairToDB(SkinContent* art) {
  if (theDatabase && art) theDatabase->HairSkin = art;
}
void SkinInventory::FaceToDB(SkinContent* art) {
  if (theDatabase && art) theDatabase->FaceSkin = art;
}
void SkinInventory::BodyToDB(SkinContent* art) {
  if (theDatabase && art) theDatabase->BodySkin = art;
}

void SkinInventory::ConfirmUI_ON(SkinSlot* slot) {
  if (!slot || !slot->theSkinInfo) return;
  // Confirm_OK takes no argument and finds the card to buy through this pointer.
  SelectedSlot = slot;
  if (ConfirmUI) ConfirmUI->SetActive(true);
  if (buyString && theDatabase)
    buyString->text = theDatabase->TranslateFunc(slot->theSkinInfo->TranslatorIndex) + "\n" +
                      theDatabase->TranslateFunc(kText_BuyQuestion);
}

// The window closes whatever the outcome. A card that is already owned stops here, so a second
// press does not pay again.
void SkinInventory::Confirm_OK() {
  if (ConfirmUI) ConfirmUI->SetActive(false);
  SkinSlot* slot = SelectedSlot;
  if (!slot || slot->SkinHave || !CoinManager::instance) return;
  // The balance may have changed since the window opened: the payment tests it again.
  if (CoinManager::instance->DiaUse(Whole(slot->Price))) slot->BuySkin();
}

void SkinInventory::ConfirmUI_AD_ON(SkinSlot* slot) {
  if (!slot || !slot->theSkinInfo) return;
  SelectedSlot = slot;
  if (ConfirmUI_AD) ConfirmUI_AD->SetActive(true);
  if (AD_Left_text) AD_Left_text->text = std::to_string(slot->ADcount) + " LEFT";
  if (buyString_AD && theDatabase)
    buyString_AD->text = theDatabase->TranslateFunc(slot->theSkinInfo->TranslatorIndex) + "\n" +
                         theDatabase->TranslateFunc(kText_BuyQuestion);
}

// The advert manager, which pays Costume_VIDEO_WATCHED once the video is watched, decides whether
// one is there to show; with none loaded the press starts a load and the player presses again.
void SkinInventory::Confirm_AD_OK() {
  if (!SelectedSlot || SelectedSlot->ADcount <= 0) return;
  if (AdManager* ads = AdManager::Instance()) {
    // The reward kind is set before the video is requested, so it is already in place when the
    // advert manager starts showing.
    ads->rwType = rewardType_AD::AD_Costume;
    ads->ShowVideo();
  }
}

// Each watched video takes one off the card's count, and the skin is unlocked when it reaches
// zero: from 2, the first video shows "1 LEFT" and the second shows "0 LEFT" and calls BuySkin.
// The SkinHave test keeps an owned skin from being unlocked again.
void SkinInventory::Costume_VIDEO_WATCHED() {
  SkinSlot* slot = SelectedSlot;
  if (!slot) {
    engine::LogWarn("An advert for a skin was watched with no skin chosen; nothing is given");
    return;
  }
  slot->ADcount -= 1;
  if (slot->PriceText) slot->PriceText->text = std::to_string(slot->ADcount) + " LEFT";
  if (AD_Left_text) AD_Left_text->text = std::to_string(slot->ADcount) + " LEFT";
  if (slot->ADcount <= 0 && !slot->SkinHave) slot->BuySkin();
  if (ConfirmUI_AD) ConfirmUI_AD->SetActive(false);
}

// ------------------------------------------------------------------ card

SkinSlot::SkinSlot(int32_t skinNumber, int32_t skinPart) {
  // Until SkinSetting binds a record of the collection, the card lives on this small record of its
  // own, which gives number() and part() something to answer with. The card keeps owning it after
  // binding, so sceneRecord_ stays valid.
  ownScene_ = std::make_unique<SkinInfo>();
  ownScene_->SkinNumber = skinNumber;
  ownScene_->SkinPart = skinPart;
  sceneRecord_ = ownScene_.get();
  theSkinInfo = sceneRecord_;
}

int32_t SkinSlot::number() const { return theSkinInfo ? theSkinInfo->SkinNumber : 0; }
// Without a record the part is -1, which equals none of the parts 0 to 2, so loops over one part
// pass the card by.
int32_t SkinSlot::part() const { return theSkinInfo ? theSkinInfo->SkinPart : -1; }

void SkinSlot::Awake() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theInven) theInven = SkinInventory::instance;
}

void SkinSlot::Start() { Init(); }

// Fills the texts and the icon from whichever record is bound. Both Start and the end of
// SkinSetting call it, so the card is right in either order. With the word "Power" and a value of
// 5 it shows "Power + 5".
void SkinSlot::Init() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theSkinInfo || !theDatabase) return;
  UsefulManager* u = UsefulManager::instance;
  const std::string pp = u ? u->display_pp : std::string();
  if (SkinName) SkinName->text = theDatabase->TranslateFunc(theSkinInfo->TranslatorIndex);
  if (SkinIcon) SkinIcon->sprite = SpriteOf(theSkinInfo->SkinIcon);
  if (SkinValue) SkinValue->text = pp + " + " + std::to_string(theSkinInfo->SkinValue);
  if (pptext) pptext->text = pp;
  if (purchasedText) purchasedText->text = u ? u->display_purchased : std::string();
}

const engine::Sprite* SkinSlot::CoinSprite(int type) const {
  return UsefulManager::instance ? UsefulManager::instance->CoinImageSprite(static_cast<purchasing_type>(type)) : nullptr;
}

void SkinSlot::SkinSetting() {
  if (!theInven) theInven = SkinInventory::instance;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theInven) return;
  // The search compares against number() and part(), which read the current record, so theSkinInfo
  // is replaced only once the loop is over. If several records match, the last one is taken.
  SkinInfo* bound = nullptr;
  for (SkinInfo* info : theInven->inventorySkinList)
    if (info->SkinNumber == number() && info->SkinPart == part()) bound = info;
  if (!bound) {
    engine::LogWarn("A skin card ({}, part {}) has no skin in the table; it stays blank", number(), part());
    return;
  }
  theSkinInfo = bound;
  if (theSkinInfo->Equiped == 1) {
    Equipped = true;
    // EquipSkin also rewrites the save data, which is why LoadSkin must have read it earlier. If
    // two skins of a part are marked worn, the later card wins: it binds its record with the mark
    // intact and then clears the earlier card.
    EquipSkin();
  } else {
    Equipped = false;
  }
  purchasing_type_ = theSkinInfo->PurchasingType;
  if (purchasing_typeImg) purchasing_typeImg->sprite = CoinSprite(static_cast<int>(purchasing_type_));
  if (purchasing_type_ == purchasing_type::useAds) {
    // For an advert skin the price is the number of videos to watch, so a price of 3 starts the
    // card at "3 LEFT".
    ADcount = engine::mathf::ClampToInt32(static_cast<double>(theSkinInfo->Price));
    if (PriceText) PriceText->text = std::to_string(ADcount) + " LEFT";
  } else if (purchasing_type_ == purchasing_type::useDia) {
    Price = theSkinInfo->Price;
    if (PriceText) PriceText->text = DiamondPriceText(Price);
  }
  if (theSkinInfo->Have != 0) {
    SkinHave = true;
    if (myButton) myButton->gameObject()->SetActive(false);
    if (HavePanel) HavePanel->SetActive(true);
  } else {
    SkinHave = false;
    if (HavePanel) HavePanel->SetActive(false);
    if (myButton) {
      myButton->gameObject()->SetActive(true);
      // SkinSetting may run more than once; the flag stops a second listener, which would handle
      // one press twice. The handler is picked by the price type found the first time.
      if (!handlerBound_) {
        handlerBound_ = true;
        if (purchasing_type_ == purchasing_type::useDia)
          myButton->onClick.AddListener([this] { ON_CLICK_PURCHASING_DIA(); });
        else if (purchasing_type_ == purchasing_type::useAds)
          myButton->onClick.AddListener([this] { ON_CLICK_PURCHASING_AD(); });
        else
          engine::LogWarn("The skin ({}, part {}) has a price type that cannot be paid; it cannot be unlocked",
                          number(), part());
      }
    }
  }
  Init();
}

// Only a preview: no record, database entry or save changes, so NoneSkin can bring the worn look
// back.
void SkinSlot::WearSkin() {
  if (theInven) theInven->Dress(theSkinContent);
}

// Makes this card the single worn one of its part: every card of the part is cleared first, this
// one included, and then this one is marked. Marking before clearing would wipe its own mark.
void SkinSlot::EquipSkin() {
  if (!theInven || !theSkinInfo) return;
  const int p = part();
  if (p >= 0 && p <= 2) {
    for (SkinSlot* s : theInven->SkinSlots)
      if (s->part() == p) {
        if (s->EquipPanel) s->EquipPanel->SetActive(false);
        if (s->theSkinInfo) s->theSkinInfo->Equiped = 0;
        s->Equipped = false;
      }
    if (EquipPanel) EquipPanel->SetActive(true);
    theSkinInfo->Equiped = 1;
    Equipped = true;
    theInven->EuqipSlot_Hair(p, theSkinInfo);
    // A card that received no art leaves the database's worn art alone.
    if (theDatabase && theSkinContent) {
      if (p == 0) theDatabase->HairSkin = theSkinContent;
      if (p == 1) theDatabase->FaceSkin = theSkinContent;
      if (p == 2) theDatabase->BodySkin = theSkinContent;
    }
    WearSkin();
  }
  // Comes last so that the save data gets the cleared marks and the new one together.
  theInven->SaveSkin();
}

// Takes no payment; Confirm_OK and Costume_VIDEO_WATCHED settle that beforehand. Have must be set
// before EquipSkin, because the SaveSkin inside it stores ownership as well. The totals follow,
// since owning the skin raises the bonus.
void SkinSlot::BuySkin() {
  SkinHave = true;
  if (theSkinInfo) theSkinInfo->Have = 1;
  if (myButton) myButton->gameObject()->SetActive(false);
  if (HavePanel) HavePanel->SetActive(true);
  EquipSkin();
  if (theInven) {
    theInven->WraithPowerSetting_Skin();
    theInven->DmgSetting();
  }
}

void SkinSlot::ClickSkin() {
  // A toggle that is off is ignored, so the card being left does not dress the avatar over the
  // newly chosen one.
  if (!myToggle || !myToggle->isOn()) return;
  if (SkinHave) {
    EquipSkin();
  } else {
    WearSkin();
  }
}

void SkinSlot::ON_CLICK_PURCHASING_DIA() {
  if (myToggle) myToggle->SetIsOn(true);
  if (!theInven || !CoinManager::instance) return;
  // This only decides which window opens; no diamonds are spent until Confirm_OK.
  if (CoinManager::instance->BudgetIsEnough(Whole(Price), purchasing_type::useDia)) {
    theInven->ConfirmUI_ON(this);
  } else {
    // The shop's not-enough pop-up.
    if (ShopManager::instance) {
      ShopManager::instance->Deficit(purchasing_type::useDia);
    } else {
      Notices::Popup(UsefulManager::instance ? UsefulManager::instance->display_NotEnoughDia : std::string());
    }
  }
}

void SkinSlot::ON_CLICK_PURCHASING_AD() {
  if (myToggle) myToggle->SetIsOn(true);
  // Once the count is used up there is no video left to offer, so the window stays closed.
  if (ADcount > 0 && theInven) theInven->ConfirmUI_AD_ON(this);
}

// ------------------------------------------------------------------ costume window

void SkinShop::Awake() {
  if (!theInven) theInven = SkinInventory::instance;
}

void SkinShop::Start() {
  // Copies the list that SkinInventory::Awake builds, so that Awake must have run by now.
  if (theInven) SkinSlots = theInven->SkinSlots;
}

void SkinShop::OnEnable() {
  if (!theInven) theInven = SkinInventory::instance;
  if (!theInven) return;
  theInven->WraithPowerSetting_Skin();
  theInven->DmgSetting();
}

void SkinShop::OnDisable() {
  // The inventory of this scene only (a scene being torn down may have lost it already).
  if (!theInven || SkinInventory::instance != theInven) return;
  // The copy is still empty if the window closes before Start has filled it.
  if (SkinSlots.empty()) SkinSlots = theInven->SkinSlots;
  // Every toggle goes back to its card's worn state, which drops a skin that was only tried on.
  // NoneSkin follows, so the worn look replaces anything drawn while the toggles changed.
  for (SkinSlot* s : SkinSlots)
    if (s->myToggle) s->myToggle->SetIsOn(s->Equipped);
  theInven->NoneSkin();
}
