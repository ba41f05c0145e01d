#pragma once
// BowInventory: the lobby's bow collection. Loads the card counts from the save record, shows the
// 36 bows on the grid, equips one bow for battle (DataBaseManager::BowData and BowDmg), sells spare
// Normal bows, grants cards, draws the bow boxes, runs the stage-reward pick, and crafts bows from
// their recipes (one or ten at a time).
//
// The inventory, its windows and its slots belong to "Main" and are built again with each load of
// it, so nothing here points into an earlier copy of the scene.
//
// A grant is written whole: the cards of a grant (a box of eleven, a pick, the boss's card) and
// whatever the player paid for it reach the save file in one write.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/content_records.hpp"

class BowSlot;
class BowRewardSlot;
class ShopBowSlot;
class BowMaterialSlot;
class BowCombinationSlot;
class BowMergeAnimation;
class CoinManager;
class DataBaseManager;
class SaveNLoad;

namespace bow_equip {
// The equipped bow of the table records (the last with Equip 1 and cards; when none has cards,
// the first bow that has any) into BowData and BowDmg. What each battle entry reads.
void ReadEquippedBow(DataBaseManager& db);
}  // namespace bow_equip

class BowInventory : public engine::Behaviour {
 public:
  static constexpr int kBowCount = 36;
  static constexpr int kBowsPerGrade = 6;
  static constexpr int kMaxDamageCards = 20;
  static constexpr int kSellCards = 8;
  static constexpr int kSellSoul = 1;
  static constexpr int kPickCards = 6;
  static constexpr int kStoneAdvertStones = 30;
  static constexpr int32_t kBoosterCooldown = 120;
  static constexpr int32_t kStoneAdvertCooldown = 300;
  static constexpr float kFlipWait = 0.04f;
  // Text ids.
  static constexpr int32_t kText_Attack = 10037;
  static constexpr int32_t kText_MaterialsShort = 10108, kText_NoCards = 10109, kText_SellFewCards = 10110,
                           kText_SellEquipped = 10111, kText_OtherBooster = 10112, kText_StonesShort = 10113,
                           kText_Success = 10128, kText_Fail = 10129, kText_BoosterReady = 10141;

  enum class Box { Wraith, Royal, Rare, Unique, Epic, Legend, Best };

  static BowInventory* instance;

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;
  CoinManager* theCoinManager = nullptr;

  std::vector<Bow*> inventoryBowList;
  std::vector<BowSlot*> slots;
  Bow* SelectedBowInfo = nullptr;
  BowCombination* SelectedBowCombi = nullptr;
  BowSlot* SelectedSlot = nullptr;
  Bow* EquipBowinfo = nullptr;
  std::vector<int32_t> tmpNumberList;
  int EnterCount = 0;
  std::vector<int32_t> RandomInt;
  std::vector<ShopBowSlot*> ShopBowSlots;
  std::vector<BowRewardSlot*> RewardSlots;
  int bowGrade = 0;

  // Scene objects (set by the scene builder).
  engine::Handle<engine::GameObject> SlotParentTrasform;
  engine::Handle<engine::GameObject> SelectUI, BuyNSellBtn, PercentObjects, SelectBowUI, SlectBowUI_ParenTf;
  engine::Handle<engine::GameObject> BoxUI, BoxUi_Panel_tf;
  engine::Handle<engine::Text> CombinationCountText;
  engine::Handle<engine::Image> BowSkinImg;  // the lobby's picture of the equipped bow
  engine::Handle<BowCombinationSlot> combinationSlot;
  std::string string_success, string_fail;

  // Crafting.
  engine::Handle<engine::GameObject> MaterialSlotTransform;
  std::vector<BowMaterialSlot*> materialSlots;
  std::vector<BowMaterialSlot*> myMaterial;
  int CombiPossibleCount = 0, CombiPossibleCount_x10 = 0;
  bool combination = false;
  engine::Handle<BowMergeAnimation> MergeAni;
  engine::Handle<engine::GameObject> MergeAniObj;
  // Boosters: crafts never fail, so neither booster changes a craft; they take no payment.
  bool AD = false;
  bool Use_CombinationStone = false;
  bool AD_possible = false;
  engine::Handle<engine::Text> TimecountText;
  engine::Handle<engine::GameObject> AdBtn_obj, StoneUse_ConfirmUI;

  // Called after a reward pick was taken: the stage list completes its reward claim here.
  std::function<void()> onRewardPicked;
  // The shop, opened by the buy button and by a Normal material that has no cards.
  std::function<void()> openShop;

  ~BowInventory() override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  std::string Transl(int32_t id) const;

  void LoadBow();
  void SaveBow();
  // The last bow record with that number, or null.
  Bow* FindBow(int32_t index) const;
  BowCombination* FindCombination(int32_t index) const;

  // Equip (load, button, after a craft). False when the bow has no cards (toast 10109).
  bool SelectBow_Init();
  void SelectBow();
  void EquipBow(int32_t _bowIndex);

  void SellBtn();
  void BuyBtn();
  void EscBtn();
  void ClearBackStack();

  // Adds cards and writes the file once (one save for the whole grant).
  void GetBow(int32_t _Index, int32_t _count);
  // Several grants in one write: the pairs are (bow number, cards).
  void GrantCards(const std::vector<std::pair<int32_t, int32_t>>& cards);

  // Box draws: open the box window, draw BoxCount bows, grant them in one write and show them.
  void Bow_WraithBox(int BoxCount) { DrawBox(Box::Wraith, BoxCount); }
  void Bow_RoyalBox(int BoxCount) { DrawBox(Box::Royal, BoxCount); }
  void Bow_RareBox(int BoxCount) { DrawBox(Box::Rare, BoxCount); }
  void Bow_UniqueBox(int BoxCount) { DrawBox(Box::Unique, BoxCount); }
  void Bow_EpicBox(int BoxCount) { DrawBox(Box::Epic, BoxCount); }
  void Bow_LegendBox(int BoxCount) { DrawBox(Box::Legend, BoxCount); }
  void RandomCard_best(int BoxCount) { DrawBox(Box::Best, BoxCount); }
  void DrawBox(Box box, int BoxCount);
  // One draw of a box: the first bow number of the range chosen, then a bow inside it.
  static int32_t DrawOne(Box box);
  static int32_t RangeStart(Box box);
  void ShopBowBoxSetting();
  void ShopbowSlot_Active();
  void AllOpen();

  // The stage-reward pick of the six bows of a grade.
  void BowSelect_UI_Up(int _bowGrade, int _count);
  void RewardPicked(BowRewardSlot& card);

  void CombinationCheck();
  // Keeps BowDmg in step with the equipped bow's cards; an equipped bow left with no cards gives
  // way to `successor` (or the first bow with cards).
  void RefreshEquipped(Bow* successor = nullptr);

  // ---- crafting
  // Whether the selected recipe's materials are there for `times` crafts (a bow named twice needs
  // the sum of its entries).
  bool MaterialsEnough(const BowCombination& recipe, int times) const;
  void MaterialCheck();
  void Combination_btn();
  void Combination_btn_x10();
  void ShowInPanel(Bow* bow, BowCombination* recipe);
  void MaterialEntered(Bow* bow);
  void MaterialToShop();

  // Boosters.
  void AD_btn();
  void PERCENT_UP_VIDEO_WATCHED();
  void StoneUse_ConfirmUI_ON();
  void Use_CombinationStone_btn();
  void Refund_CombinationStone_btn();
  void StopAndGoIE_AdCount();

 private:
  void Toast(int32_t text);
  void RedrawSlotsOf(int32_t index);
  void Save();
  void FeedCraftMission();
  void SpendMaterials(const BowCombination& recipe, int times);
  void ShowBowKind(Bow* bow);
  bool Equip(Bow* bow);
  engine::Routine FlipCards();
  engine::Routine AdCount();
  engine::Routine flip_;
  engine::Routine adCount_;
};
