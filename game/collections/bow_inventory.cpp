/*
 * Runs the player's bow collection: loading and saving, equipping, selling, boxes, reward picks
 * and crafting. Start copies the saved arrays into the database's bow records and fills
 * inventoryBowList with pointers to those same records, so FindBow and the actions built on it
 * need Start to have run. An action changes the records first, then redraws the slots and recipe
 * marks, and then copies the records back with SaveBow or also requests a write with Save. The
 * equipped bow is mirrored in the database's BowData and BowDmg, which RefreshEquipped realigns
 * after card counts change.
 */
#include "game/collections/bow_inventory.hpp"

#include <algorithm>
#include <map>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/collections/bow_merge_animation.hpp"
#include "game/collections/bow_slots.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/lobby/achievement_manager.hpp"
#include "game/foundation/play_counter.hpp"

BowInventory* BowInventory::instance = nullptr;

namespace {


void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// An empty handle gives an empty list, so callers can loop over the result without a check.
template <typename T>
std::vector<T*> ChildrenOf(const engine::Handle<engine::GameObject>& parent) {
  std::vector<T*> out;
  if (engine::GameObject* p = parent.get()) out = p->GetComponentsInChildren<T>(true);
  return out;
}

}  // namespace

namespace bow_equip {

// Chooses the battle bow from the records alone, without an inventory. The last flagged bow with
// cards wins, otherwise the first bow with cards: if bows 3 and 8 have cards, 8 is taken when both
// are flagged and 3 when neither is. The Equip flags are not changed.
void ReadEquippedBow(DataBaseManager& db) {
  Bow* equipped = nullptr;
  Bow* firstHeld = nullptr;
  for (size_t i = 0; i < db.BowList.size() && i < static_cast<size_t>(BowInventory::kBowCount); ++i) {
    Bow* b = db.BowList[i].get();
    if (!b || b->bowCardCount <= 0) continue;
    if (!firstHeld) firstHeld = b;
    if (b->Equip == 1) equipped = b;
  }
  if (!equipped) equipped = firstHeld;
  if (!equipped) {
    engine::LogWarn("no bow has cards: the battle is fought with the bow it had");
    return;
  }
  db.BowData = equipped;
  db.BowDmg = bow_view::EquippedDamage(*equipped);
}

}  // namespace bow_equip

BowInventory::~BowInventory() {
  // Only its own pointer is cleared, so another inventory that has since become the instance stays
  // registered.
  if (instance == this) instance = nullptr;
}

void BowInventory::Awake() {
  instance = this;
  theDatabase = DataBaseManager::instance;
  string_success = Transl(kText_Success);
  string_fail = Transl(kText_Fail);
}

void BowInventory::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::string BowInventory::Transl(int32_t id) const {
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;
  return db ? db->TranslateFunc(id) : std::string();
}

void BowInventory::Start() {
  instance = this;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  theSaveNLoad = SaveNLoad::instance;
  theCoinManager = CoinManager::instance;
  inventoryBowList.clear();
  // LoadBow works on the database's list, not on inventoryBowList, and runs first so that the
  // slots are given records with the saved values already in them.
  LoadBow();
  if (theDatabase)
    for (const auto& b : theDatabase->BowList) inventoryBowList.push_back(b.get());
  slots = ChildrenOf<BowSlot>(SlotParentTrasform);
  for (size_t i = 0; i < slots.size() && i < inventoryBowList.size() && i < static_cast<size_t>(kBowCount); ++i)
    slots[i]->AddBow(inventoryBowList[i]);
  bool held = false;
  // A flag on a bow without cards does not count as equipped here.
  for (Bow* b : inventoryBowList) held = held || (b->Equip == 1 && b->bowCardCount > 0);
  if (!held) {
    // No saved equipped bow with cards: the battle must not be fought with a blank bow.
    for (Bow* b : inventoryBowList)
      if (b && b->bowCardCount > 0) {
        // SelectBow_Init equips whatever SelectedBowInfo points at, so the first bow with cards is
        // placed there before the call.
        SelectedBowInfo = b;
        SelectBow_Init();
        SaveBow();
        break;
      }
  }
  ShopBowSlots = ChildrenOf<ShopBowSlot>(BoxUi_Panel_tf);
  CombinationCheck();
  materialSlots = ChildrenOf<BowMaterialSlot>(MaterialSlotTransform);
  AD = false;
  Use_CombinationStone = false;
  if (theDatabase && theSaveNLoad && theDatabase->CombinationCount < theSaveNLoad->myData.CombinationCount)
    theDatabase->CombinationCount = theSaveNLoad->myData.CombinationCount;
}

// Each time the inventory is enabled the countdown starts afresh, which sets the ad button's state
// and label from the present cooldown.
void BowInventory::OnEnable() { StopAndGoIE_AdCount(); }

// ---------------------------------------------------------------- load and save

void BowInventory::LoadBow() {
  if (!theDatabase || !SaveNLoad::instance) return;
  const Data& d = SaveNLoad::instance->myData;
  // A saved array shorter than the bow table leaves the remaining records as they are: with 25
  // saved counts and 30 bows, rows 25 to 29 keep their table values.
  auto at = [](const std::vector<int32_t>& v, size_t i, int32_t fallback) { return i < v.size() ? v[i] : fallback; };
  for (size_t i = 0; i < theDatabase->BowList.size(); ++i) {
    Bow& b = *theDatabase->BowList[i];
    int32_t cards = at(d.bowCardCount, i, b.bowCardCount);
    if (cards < 0) {
      engine::LogWarn("saved card count {} of bow {} is below 0; read as 0", cards, b.Index);
      cards = 0;
    }
    b.bowCardCount = cards;
    b.Lock = at(d.bowLock, i, b.Lock);
    b.Equip = at(d.bowEquip, i, b.Equip);
    b.SuccessPercent = at(d.SuccessPercent, i, b.SuccessPercent);
  }
}

// Rebuilds the four arrays in list order, the order in which LoadBow reads them back, so a saved
// value belongs to a row and not to a bow's Index. Call it only once Start has filled
// inventoryBowList, because an empty list leaves the arrays empty.
void BowInventory::SaveBow() {
  if (!SaveNLoad::instance) return;
  Data& d = SaveNLoad::instance->myData;
  d.bowCardCount.clear();
  d.bowLock.clear();
  d.bowEquip.clear();
  d.SuccessPercent.clear();
  for (Bow* b : inventoryBowList) {
    d.bowCardCount.push_back(b->bowCardCount);
    d.bowLock.push_back(b->Lock);
    d.bowEquip.push_back(b->Equip);
    d.SuccessPercent.push_back(b->SuccessPercent);
  }
}

// SaveBow alone only updates the data in memory; this also asks for it to be written.
void BowInventory::Save() {
  SaveBow();
  if (SaveNLoad::instance) SaveNLoad::instance->CallSave();
}

// Searches the first kBowCount rows and returns null for an unknown index, which callers must
// check. If two rows share an index, the later one is returned.
Bow* BowInventory::FindBow(int32_t index) const {
  Bow* found = nullptr;
  const size_t n = std::min(inventoryBowList.size(), static_cast<size_t>(kBowCount));
  for (size_t i = 0; i < n; ++i)
    if (inventoryBowList[i] && inventoryBowList[i]->Index == index) found = inventoryBowList[i];
  return found;
}

BowCombination* BowInventory::FindCombination(int32_t index) const {
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;
  if (!db) return nullptr;
  BowCombination* found = nullptr;
  const size_t n = std::min(db->BowCombinationList.size(), static_cast<size_t>(kBowCount));
  for (size_t i = 0; i < n; ++i)
    if (db->BowCombinationList[i]->Index == index) found = db->BowCombinationList[i].get();
  return found;
}

void BowInventory::Toast(int32_t text) {
  const std::string s = Transl(text);
  if (AlarmManager::instance) {
    AlarmManager::instance->AlarmUp(s);
  } else {
    Notices::Toast(s);
  }
}

void BowInventory::RedrawSlotsOf(int32_t index) {
  for (BowSlot* s : slots)
    if (s->BowInfo->Index == index) s->BowSlotSetting();
}

// ---------------------------------------------------------------- equip

bool BowInventory::Equip(Bow* bow) {
  if (!bow) return false;
  EquipBowinfo = bow;
  // The refusal comes before any flag is cleared, so a failed attempt leaves the previous bow
  // equipped.
  if (bow->bowCardCount <= 0) {
    Toast(kText_NoCards);
    return false;
  }
  // The records the grid shows lose their flag (at load the slots not yet filled hold blank
  // records, so a later saved flag still counts: the last one in grid order wins).
  if (slots.empty())
    for (Bow* b : inventoryBowList) b->Equip = 0;
  for (BowSlot* s : slots) {
    s->BowInfo->Equip = 0;
    Show(s->Bow_EquipPanel, false);
  }
  BowSlot* mine = nullptr;
  for (BowSlot* s : slots)
    if (s->BowInfo->Index == bow->Index) mine = s;
  if (mine) Show(mine->Bow_EquipPanel, true);
  // This has to follow the clearing loops, since they also reset the flag of the bow being
  // equipped.
  bow->Equip = 1;
  if (theDatabase) {
    // Bow and damage are written together, so the battle never pairs one bow with another's
    // damage.
    theDatabase->BowData = bow;
    theDatabase->BowDmg = bow_view::EquippedDamage(*bow);
  }
  if (engine::Image* img = BowSkinImg.get()) img->sprite = bow_view::Icon(bow->bowIcon);
  return true;
}

bool BowInventory::SelectBow_Init() {
  const bool ok = Equip(SelectedBowInfo);
  if (ok) Show(SelectUI, false);
  return ok;
}

void BowInventory::SelectBow() {
  // On a refusal the window stays open for another choice.
  if (Equip(SelectedBowInfo)) Show(SelectUI, false);
  SaveBow();
}

void BowInventory::EquipBow(int32_t _bowIndex) {
  Equip(FindBow(_bowIndex));
  SaveBow();
}

// Keeps the battle bow valid after counts change. A flagged bow that still has cards stays, and
// only its damage is recomputed. With no flagged bow, a BowData that has cards stays too.
// Otherwise the successor is equipped if it has cards, else the first bow that does. For example,
// when crafting bow 9 uses up the equipped bow 3, bow 9 takes over.
void BowInventory::RefreshEquipped(Bow* successor) {
  if (!theDatabase) return;
  Bow* equipped = nullptr;
  for (Bow* b : inventoryBowList)
    if (b->Equip == 1) equipped = b;
  if (equipped && equipped->bowCardCount > 0) {
    if (theDatabase->BowData == equipped) theDatabase->BowDmg = bow_view::EquippedDamage(*equipped);
    return;
  }
  if (!equipped && theDatabase->BowData && theDatabase->BowData->bowCardCount > 0) return;
  // The equipped bow has no card left: the bow the action made takes its place.
  Bow* next = successor && successor->bowCardCount > 0 ? successor : nullptr;
  if (!next)
    for (Bow* b : inventoryBowList)
      if (b->bowCardCount > 0) {
        next = b;
        break;
      }
  if (next) {
    engine::LogInfo("the equipped bow has no card left; bow {} is equipped", next->Index);
    Equip(next);
  }
}

// ---------------------------------------------------------------- detail window

void BowInventory::ShowInPanel(Bow* bow, BowCombination* recipe) {
  SelectedBowInfo = bow;
  SelectedBowCombi = recipe;
  if (BowCombinationSlot* c = combinationSlot.get()) c->AddCombinationBow(bow, recipe);
}

// The list and its counter describe one path through the materials and must be reset together.
void BowInventory::ClearBackStack() {
  tmpNumberList.clear();
  EnterCount = 0;
}

void BowInventory::EscBtn() {
  if (EnterCount <= 0) {
    ClearBackStack();
    Show(SelectUI, false);
    return;
  }
  // One step back along the path. With entries 9, 3, 1 and EnterCount 2, the count drops to 1, bow
  // 3 is shown and the 1 is removed; the next press shows 9, and the one after that closes the
  // window.
  --EnterCount;
  const int32_t n = EnterCount < static_cast<int>(tmpNumberList.size()) ? tmpNumberList[static_cast<size_t>(EnterCount)] : 0;
  Bow* bow = FindBow(n);
  BowCombination* recipe = FindCombination(n);
  if (bow) {
    ShowBowKind(bow);
    ShowInPanel(bow, recipe);
  }
  if (!tmpNumberList.empty()) tmpNumberList.pop_back();
}

void BowInventory::ShowBowKind(Bow* bow) {
  // Bows 1 to 6 get the buy and sell buttons; from 7 on the percent objects are shown instead.
  const bool normal = bow->Index < 7;
  Show(BuyNSellBtn, normal);
  Show(PercentObjects, !normal);
}

void BowInventory::MaterialEntered(Bow* bow) {
  // Entry and counter grow together, as EscBtn uses the counter as an index into this list.
  tmpNumberList.push_back(bow->Index);
  ++EnterCount;
  ShowBowKind(bow);
  ShowInPanel(bow, FindCombination(bow->Index));
}

void BowInventory::MaterialToShop() {
  Show(SelectUI, false);
  // Without this, the next detail window would step back into the path left behind here.
  ClearBackStack();
  if (openShop) openShop();
}

void BowInventory::BuyBtn() {
  Show(SelectUI, false);
  ClearBackStack();
  if (openShop) openShop();
}

void BowInventory::SellBtn() {
  Bow* bow = SelectedBowInfo;
  if (!bow) return;
  // Refusing the equipped bow means a sale cannot use up the cards of the bow used in battle.
  if (bow->Equip != 0) {
    Toast(kText_SellEquipped);
    return;
  }
  if (bow->bowCardCount < kSellCards) {
    Toast(kText_SellFewCards);
    return;
  }
  // The check above guarantees at least kSellCards cards, so the count cannot fall below 0.
  bow->bowCardCount -= kSellCards;
  RedrawSlotsOf(bow->Index);
  if (BowCombinationSlot* c = combinationSlot.get()) c->Initialize();
  CombinationCheck();
  if (CoinManager* coins = theCoinManager ? theCoinManager : CoinManager::instance) coins->ChargeSoul(kSellSoul);
  SaveBow();
}

// ---------------------------------------------------------------- grants and boxes

void BowInventory::GrantCards(const std::vector<std::pair<int32_t, int32_t>>& cards) {
  // Each pair stands alone: an unknown bow is logged and skipped while the others are still given,
  // a negative count adds 0, and a bow listed twice receives both amounts.
  for (const auto& [index, count] : cards) {
    bool found = false;
    for (BowSlot* s : slots)
      if (s->BowInfo->Index == index) found = true;
    Bow* bow = FindBow(index);
    if (!bow) {
      engine::LogError("bow {} is not in the bow table; its {} card(s) are not given", index, count);
      continue;
    }
    // Card counts are saved as 32-bit ints: a count at the largest value stays there.
    CountUp(bow->bowCardCount, std::max(count, 0));
    if (found) RedrawSlotsOf(index);
  }
  CombinationCheck();  // a card from a battle lights the recipes it completes
  // Comes before Save, so that a change of the equipped bow is part of the same write.
  RefreshEquipped();
  Save();
}

void BowInventory::GetBow(int32_t _Index, int32_t _count) { GrantCards({{_Index, _count}}); }

// Picks the grade a box yields and returns the number of its first bow; DrawOne then picks within
// that grade. A value outside the enum gets the first grade.
int32_t BowInventory::RangeStart(Box box) {
  switch (box) {
    case Box::Wraith: return engine::Random::Range(0, 100) < 60 ? 1 : 7;
    case Box::Royal: {
      // The limits are cumulative, so the shares are the gaps between them: 75 % for the grade
      // starting at 1, 19.3 % for 7, 5 % for 13 and 0.7 % for 19. A draw of 96 passes 94.3 but not
      // 99.3 and gives 13.
      const double r = engine::Random::Range(0.0f, 100.0f);
      if (r <= 75.0) return 1;
      if (r <= 94.3) return 7;
      if (r <= 99.3) return 13;
      return 19;
    }
    case Box::Rare: return 7;
    case Box::Unique: return 13;
    case Box::Epic: return 19;
    case Box::Legend: return 25;
    case Box::Best: return engine::Random::Range(0, 100) < 40 ? 13 : 19;
  }
  return 1;
}

int32_t BowInventory::DrawOne(Box box) {
  const int32_t first = RangeStart(box);
  // The starts in RangeStart lie 6 apart and must keep step with kBowsPerGrade, or a draw would
  // reach into the next grade or miss some of its bows.
  return engine::Random::Range(first, first + kBowsPerGrade);
}

void BowInventory::DrawBox(Box box, int BoxCount) {
  Show(BoxUI, true);
  // ShopBowBoxSetting grants everything in this list, so numbers left from the previous box would
  // be given a second time.
  RandomInt.clear();
  for (int i = 0; i < BoxCount; ++i) RandomInt.push_back(DrawOne(box));
  ShopBowBoxSetting();
}

void BowInventory::ShopBowBoxSetting() {
  std::vector<std::pair<int32_t, int32_t>> cards;
  for (int32_t n : RandomInt) cards.push_back({n, 1});
  GrantCards(cards);  // every card, and the price already paid, in one write
  // All cards are hidden first, so a box smaller than the previous one leaves no old cards on
  // show.
  for (ShopBowSlot* s : ShopBowSlots) s->gameObject()->SetActive(false);
  if (RandomInt.size() > ShopBowSlots.size())
    engine::LogWarn("a box of {} cards shows its first {} (every card was given)", RandomInt.size(), ShopBowSlots.size());
  for (size_t i = 0; i < RandomInt.size() && i < ShopBowSlots.size(); ++i) {
    ShopBowSlots[i]->gameObject()->SetActive(true);
    ShopBowSlots[i]->GetBow(RandomInt[i]);
  }
  CombinationCheck();
}

void BowInventory::ShopbowSlot_Active() {
  for (size_t i = 0; i < ShopBowSlots.size() && i < 12; ++i) ShopBowSlots[i]->gameObject()->SetActive(true);
}

void BowInventory::AllOpen() {
  // Pressing again restarts the flipping from the first card instead of running two sequences side
  // by side.
  if (flip_.valid()) StopCoroutine(flip_);
  flip_ = StartCoroutine(FlipCards());
}

engine::Routine BowInventory::FlipCards() {
  // The loop spans several waits, so it walks its own copy of the list; a refill of ShopBowSlots
  // meanwhile cannot upset the iteration.
  const std::vector<ShopBowSlot*> cards = ShopBowSlots;
  for (size_t i = 0; i < cards.size(); ++i) {
    cards[i]->CardOpen();
    co_await engine::WaitForSeconds(kFlipWait);
  }
}

// ---------------------------------------------------------------- reward pick

void BowInventory::BowSelect_UI_Up(int _bowGrade, int _count) {
  Show(SelectBowUI, true);
  bowGrade = _bowGrade;
  // A grade from 0 to 4 selects its block of table rows, so grade 2 starts at row 2 *
  // kBowsPerGrade. Other grades start at row 0.
  const int first = _bowGrade >= 0 && _bowGrade <= 4 ? kBowsPerGrade * _bowGrade : 0;
  RewardSlots = ChildrenOf<BowRewardSlot>(SlectBowUI_ParenTf);
  DataBaseManager* db = theDatabase;
  for (size_t i = 0; i < RewardSlots.size(); ++i) {
    const size_t row = static_cast<size_t>(first) + i;
    // Cards beyond the end of the table are handed a null bow.
    Bow* bow = db && row < db->BowList.size() ? db->BowList[row].get() : nullptr;
    RewardSlots[i]->Show(bow, _count);
  }
}

void BowInventory::RewardPicked(BowRewardSlot& card) {
  if (!Shown(SelectBowUI)) return;  // one pick per window
  GetBow(card.BowInfo->Index, card.BowCount);
  CombinationCheck();
  // The window closes before the callback runs, so a callback that opens another pick does not
  // have its window closed again.
  Show(SelectBowUI, false);
  if (onRewardPicked) onRewardPicked();
}

// ---------------------------------------------------------------- crafting

void BowInventory::CombinationCheck() {
  for (BowSlot* s : slots) s->BowCombiPossible_Check();
}

bool BowInventory::MaterialsEnough(const BowCombination& recipe, int times) const {
  // Needs are summed per bow before comparing. If a recipe lists bow 4 twice, with 2 and 3 cards,
  // ten crafts need 50; checked separately, 30 cards would pass both the 20 and the 30. The 64-bit
  // sum keeps the multiplication from overflowing.
  std::map<int32_t, int64_t> need;
  for (int i = 1; i <= 6; ++i)
    if (recipe.bowAt(i) != 0) need[recipe.bowAt(i)] += static_cast<int64_t>(std::max(recipe.countAt(i), 0)) * times;
  for (const auto& [n, count] : need) {
    Bow* b = FindBow(n);
    if (!b || b->bowCardCount < count) return false;
  }
  return true;
}

void BowInventory::MaterialCheck() {
  myMaterial.clear();
  for (BowMaterialSlot* m : materialSlots)
    if (m->gameObject()->activeSelf()) myMaterial.push_back(m);
  // Only the tenfold flag is worked out here; CountIsEnough is read as it stands, so it has to be
  // current before this call.
  for (BowMaterialSlot* m : myMaterial) m->CountIsEnoughx10 = m->BowInfo->bowCardCount >= m->needCount * 10;
  // These count the materials in sufficient supply, not the possible crafts: two sufficient
  // materials out of three give 2.
  CombiPossibleCount = 0;
  CombiPossibleCount_x10 = 0;
  for (BowMaterialSlot* m : myMaterial) {
    if (m->CountIsEnough) ++CombiPossibleCount;
    if (m->CountIsEnoughx10) ++CombiPossibleCount_x10;
  }
}

// Takes the cards without checking, so the caller must have passed MaterialsEnough with the same
// times, or counts would go negative. A place asking for 3 cards costs 30 at times 10.
void BowInventory::SpendMaterials(const BowCombination& recipe, int times) {
  for (int i = 1; i <= 6; ++i) {
    Bow* m = recipe.bowAt(i) != 0 ? FindBow(recipe.bowAt(i)) : nullptr;
    if (!m) continue;
    m->bowCardCount -= std::max(recipe.countAt(i), 0) * times;
    RedrawSlotsOf(m->Index);
  }
  // The slots recheck their counts before MaterialCheck tallies their flags.
  for (BowMaterialSlot* s : materialSlots) s->CountCheck();
  MaterialCheck();
}

void BowInventory::FeedCraftMission() {
  if (!theDatabase) return;
  // Passes on the running total and not the size of the last craft, so CombinationCount has to be
  // raised before this call.
  AchievementManager::Put(MissionSlot::Crafts, theDatabase->CombinationCount);
}

void BowInventory::Combination_btn() {
  Bow* bow = SelectedBowInfo;
  BowCombination* recipe = bow ? FindCombination(bow->Index) : nullptr;
  if (!bow || !recipe) return;
  CoinManager* coins = theCoinManager ? theCoinManager : CoinManager::instance;
  // Materials and stones are both checked before either is spent, so a refused craft costs
  // nothing.
  if (!MaterialsEnough(*recipe, 1)) {
    Toast(kText_MaterialsShort);
    return;
  }
  if (!coins || coins->TotalCommbiStone < bow->CombinationStone) {
    Toast(kText_StonesShort);
    return;
  }
  coins->UseCombinationStone(bow->CombinationStone);
  combination = true;
  // The new card is added before EquipBow below, which refuses a bow without cards.
  CountUp(bow->bowCardCount);
  SpendMaterials(*recipe, 1);
  RedrawSlotsOf(bow->Index);
  EquipBow(bow->Index);
  if (BowMergeAnimation* ani = MergeAni.get()) {
    // The animation object keeps its list between crafts, so the previous materials' pictures are
    // dropped first.
    ani->BowSprite.clear();
    ani->Success = combination;
    for (int i = 1; i <= 6; ++i)
      if (Bow* m = recipe->bowAt(i) != 0 ? FindBow(recipe->bowAt(i)) : nullptr) ani->BowSprite.push_back(bow_view::Icon(m->bowIcon));
    Show(MergeAniObj, true);
    if (engine::Image* r = ani->ResultBowImg.get()) r->sprite = bow_view::Icon(bow->bowIcon);
  }
  if (theDatabase) CountUp(theDatabase->CombinationCount);
  if (BowCombinationSlot* c = combinationSlot.get()) c->Initialize();
  CombinationCheck();
  FeedCraftMission();
  RefreshEquipped(bow);
  Save();
}

void BowInventory::Combination_btn_x10() {
  Bow* bow = SelectedBowInfo;
  BowCombination* recipe = bow ? FindCombination(bow->Index) : nullptr;
  if (!bow || !recipe) return;
  CoinManager* coins = theCoinManager ? theCoinManager : CoinManager::instance;
  if (!MaterialsEnough(*recipe, 10)) {
    Toast(kText_MaterialsShort);
    return;
  }
  if (!coins || coins->TotalCommbiStone < 10 * bow->CombinationStone) {
    Toast(kText_StonesShort);
    return;
  }
  // Ten crafts are settled as one transaction: a bow costing 3 stones takes 30 at once, together
  // with ten times the materials, for ten cards. Unlike the single craft, it does not equip the
  // result by itself.
  coins->UseCombinationStone(10 * bow->CombinationStone);
  SpendMaterials(*recipe, 10);
  if (theDatabase) CountUp(theDatabase->CombinationCount, 10);
  // Has to precede RefreshEquipped, which accepts the crafted bow as a replacement only if it has
  // cards.
  CountUp(bow->bowCardCount, 10);
  RedrawSlotsOf(bow->Index);
  if (BowCombinationSlot* c = combinationSlot.get()) c->Initialize();
  CombinationCheck();
  FeedCraftMission();
  // The equipped bow may have been a material: its damage follows its cards, and at none left the
  // crafted bow takes its place.
  RefreshEquipped(bow);
  Save();
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::mergeSuccess, 0.5f, SoundStyle::EffectSound);
}

// ---------------------------------------------------------------- boosters

void BowInventory::AD_btn() {
  if (!AD_possible) return;
  // The two boosters exclude each other: an active stone blocks the ad here, and a watched ad
  // blocks the stone dialog in StoneUse_ConfirmUI_ON.
  if (Use_CombinationStone) {
    Toast(kText_OtherBooster);
    return;
  }
  if (AdManager* ads = AdManager::Instance()) {
    // Names the reward this video is for, so it is set before the video is requested.
    ads->rwType = rewardType_AD::AD_fusion_probabillity_Up;
    ads->ShowVideo();
  }
}

void BowInventory::PERCENT_UP_VIDEO_WATCHED() {
  AD = true;
  if (SaveNLoad::instance) CountUp(SaveNLoad::instance->myData.AD_Use_Count);
  Show(AdBtn_obj, false);
  // The cooldown is set before the countdown restarts, because AdCount would take a remaining 0 as
  // ready and end at once.
  if (PlayTime::instance) PlayTime::instance->AdTime_PerentUp = kBoosterCooldown;
  StopAndGoIE_AdCount();
}

void BowInventory::StoneUse_ConfirmUI_ON() {
  if (AD) {
    Toast(kText_OtherBooster);
    return;
  }
  Show(StoneUse_ConfirmUI, true);
}

// Crafts never fail, so the stone booster changes nothing: it takes no stone (and gives none back).
void BowInventory::Use_CombinationStone_btn() {
  Use_CombinationStone = true;
  Show(StoneUse_ConfirmUI, false);
  if (SaveNLoad::instance) CountUp(SaveNLoad::instance->myData.CombinationStone_Use_Count);
}

void BowInventory::Refund_CombinationStone_btn() {
  // A refund counts only while the booster is on, so repeated presses cannot lower the use count
  // more than once per use.
  if (!Use_CombinationStone) return;
  Use_CombinationStone = false;
  if (SaveNLoad::instance) CountUp(SaveNLoad::instance->myData.CombinationStone_Use_Count, -1);
}

void BowInventory::StopAndGoIE_AdCount() {
  // Stopping the old routine first keeps a single countdown writing the label and AD_possible.
  if (adCount_.valid()) StopCoroutine(adCount_);
  adCount_ = StartCoroutine(AdCount());
}

engine::Routine BowInventory::AdCount() {
  AD_possible = false;
  for (;;) {
    // The loop only reads the cooldown once a second and does not lower it. Without a PlayTime the
    // value is 0 and the ad is ready at once.
    const int32_t t = PlayTime::instance ? PlayTime::instance->AdTime_PerentUp : 0;
    if (t <= 0) {
      AD_possible = true;
      if (TimecountText) TimecountText->text = Transl(kText_BoosterReady);
      // The routine ends here, so a new cooldown needs StopAndGoIE_AdCount to start it again.
      co_return;
    }
    if (TimecountText) TimecountText->text = bow_view::CooldownLabel(t);
    co_await engine::WaitForSeconds(1);
  }
}
