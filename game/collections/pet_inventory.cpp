/*
 * Moves pet state between the save data, the database's pet records, the cards and the battle. At
 * load, Awake runs LoadPet, PetInvenSetting and PetSetting, and the last of these can already
 * equip a pet. Later a click on a card sets SelectedPetInfo, SelectPet passes it to Equip, and
 * SavePet copies the records back into the save data. The list, cards and pop-up point at the same
 * records, so a changed count or mark shows only after a redraw.
 */
#include "game/collections/pet_inventory.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_counter.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
constexpr int32_t kText_Attack = 10037;

const engine::Sprite* SpriteOf(const SpriteRef& ref) {
  return ref.empty() ? nullptr : engine::Sprites()->Load(ref.folder, ref.name);
}

// The pet's name as the player reads it: its text id when it has one, else the table's name. The
// table's name is in one language only; the text id gives it in the player's language.
std::string NameOf(const Pet& pet, DataBaseManager* db) {
  if (pet.TranslatorIndex != 0 && db) return db->TranslateFunc(pet.TranslatorIndex);
  return pet.PetName;
}

// A null result tells callers to leave the colour alone; the detail pop-up then leaves its grade
// text alone too.
const std::string* GradeColour(PetGrade g) {
  switch (g) {
    case PetGrade::Normal: return &UsefulManager::color_grade_normal;
    case PetGrade::Rare: return &UsefulManager::color_grade_rare;
    case PetGrade::Unique: return &UsefulManager::color_grade_unique;
    case PetGrade::Epic: return &UsefulManager::color_grade_epic;
    case PetGrade::Legend: return &UsefulManager::color_grade_legend;
    case PetGrade::Mythic: return &UsefulManager::color_grade_mythic;
    default: return nullptr;  // GOD keeps its colour
  }
}

// Element i of a saved list, or `fallback` (with a log line) when the list is shorter.
int32_t At(const std::vector<int32_t>& list, size_t i, int32_t fallback, const char* name) {
  // With 4 saved entries and 6 pets in the table, rows 4 and 5 take the fallback.
  if (i < list.size()) return list[i];
  engine::LogWarn("The saved {} list has no entry for pet row {}; the pet keeps {}", name, i, fallback);
  return fallback;
}
}  // namespace

PetInventory* PetInventory::instance = nullptr;

// A newer scene's inventory may already have taken over the pointer, so an older one must not
// clear it.
PetInventory::~PetInventory() {
  if (instance == this) instance = nullptr;
}

void PetInventory::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Both factors are widened before multiplying: 50,000 damage x 50,000 cards is 2,500,000,000, too
// much for a signed 32-bit int.
int64_t PetInventory::DamageOf(const Pet& pet) { return int64_t{pet.PetDmg} * int64_t{pet.PetCardCount}; }

bool PetInventory::CanFight(const Pet* pet) { return pet && pet->Index > 0 && pet->PetCardCount > 0; }

void PetInventory::Awake() {
  instance = this;  // the current scene's
  theSaveNLoad = SaveNLoad::instance;
  theDatabase = DataBaseManager::instance;
  theCoin = CoinManager::instance;
  inventoryPetList.clear();
  // Must run before PetSetting: filling the cards can equip a pet, which saves the lists from the
  // records, and records not yet loaded would overwrite the saved state.
  LoadPet();
  PetInvenSetting();
  PetSetting();
}

void PetInventory::LoadPet() {
  if (!theDatabase || !theSaveNLoad) return;
  const Data& d = theSaveNLoad->myData;
  for (size_t i = 0; i < theDatabase->PetList.size(); ++i) {
    Pet* p = theDatabase->PetList[i].get();
    if (!p) continue;
    // Saved entries are matched by table row, not by pet number, so reordering the table would
    // hand a pet's cards to another.
    p->PetCardCount = At(d.PetCardCount, i, p->PetCardCount, "PetCardCount");
    p->Lock = At(d.PetLock, i, p->Lock, "PetLock");
    p->Equip = At(d.PetEquip, i, p->Equip, "PetEquip");
  }
}

void PetInventory::PetInvenSetting() {
  inventoryPetList.clear();
  if (!theDatabase) return;
  for (const auto& p : theDatabase->PetList)
    if (p) inventoryPetList.push_back(p.get());
}

void PetInventory::PetSetting() {
  slots.clear();
  std::vector<PetSlot*> cards;
  if (SlotParentTrasform) cards = SlotParentTrasform->GetComponentsInChildren<PetSlot>(true);
  if (cards.size() != static_cast<size_t>(kCards))
    engine::LogWarn("The pet panel holds {} cards, not {}", cards.size(), kCards);
  // The slot list must be complete before the first AddPet, because an equip during the fill walks
  // it to clear earlier marks and uses its size to find pets without a card.
  for (PetSlot* c : cards) slots.emplace_back(c);
  bool equipped = false;
  for (size_t i = 0; i < cards.size() && i < inventoryPetList.size(); ++i) {
    cards[i]->thePetInven = this;
    cards[i]->AddPet(inventoryPetList[i]);
    equipped = equipped || inventoryPetList[i]->Equip == 1;
  }
  // Without cards in the scene the saved pet is still the battle's: the last one marked, as with cards.
  if (cards.empty()) {
    Pet* saved = nullptr;
    for (Pet* p : inventoryPetList)
      if (p->Equip == 1) saved = p;
    if (saved) {
      SelectedPetInfo = saved;
      SelectPet();
      equipped = true;
    }
  }
  if (!equipped) engine::LogInfo("No pet is equipped; the battle goes without one");
}

// Clears marks and equip panels only; the blackboard keeps its pet until Equip stores the next
// one.
void PetInventory::RemoveSelectedWindow() {
  for (auto& h : slots)
    if (PetSlot* s = h.get()) {
      if (s->Pet_EquipPanel) s->Pet_EquipPanel->SetActive(false);
      if (s->thePet) s->thePet->Equip = 0;
    }
  // Pets that no card shows lose their mark too, so that one pet at most stays equipped; the pets of
  // cards not yet filled at load keep theirs, so the last one marked is the one equipped.
  for (size_t i = slots.size(); i < inventoryPetList.size(); ++i) inventoryPetList[i]->Equip = 0;
}

// Needs a non-null pet; both callers have checked that it has cards. Old marks go first, because
// clearing them after Equip = 1 would wipe the new mark as well. SelectedPet stays empty when no
// card shows the pet.
void PetInventory::Equip(Pet* pet) {
  RemoveSelectedWindow();
  SelectedPet = engine::Handle<PetSlot>();
  for (auto& h : slots)
    if (PetSlot* s = h.get(); s && s->thePet && s->thePet->Index == pet->Index) {
      SelectedPet = s;
      if (s->Pet_EquipPanel) s->Pet_EquipPanel->SetActive(true);
    }
  pet->Equip = 1;
  EquipPetinfo = pet;
  if (theDatabase) {
    theDatabase->PetData = pet;
    // Worked out at the moment of equipping: 10 damage per card with 3 cards stores 30.
    theDatabase->PetDmg = DamageOf(*pet);
  }
}

// A missing pet or one without cards changes nothing and leaves the pop-up open, but the lists are
// saved all the same.
void PetInventory::SelectPet() {
  if (SelectedPetInfo && SelectedPetInfo->PetCardCount > 0) {
    Equip(SelectedPetInfo);
    if (SelectUI) SelectUI->SetActive(false);
  }
  SavePet();
}

// Leaves SelectedPetInfo and the pop-up untouched, unlike SelectPet.
void PetInventory::EquipPet(int32_t number) {
  Pet* found = nullptr;
  for (size_t i = 0; i < inventoryPetList.size() && i < static_cast<size_t>(kCards); ++i)
    if (inventoryPetList[i]->Index == number) found = inventoryPetList[i];
  if (found && found->PetCardCount > 0) Equip(found);
  SavePet();
}

void PetInventory::GetPet(int32_t number) {
  for (auto& h : slots)
    if (PetSlot* s = h.get(); s && s->thePet && s->thePet->Index == number) {
      CountUp(s->thePet->PetCardCount);  // saved as a 32-bit int: stops at the largest value
      // More than a redraw: its LockCheck sets Lock to 0 once the pet has a card, so it has to
      // come before SavePet for the unlock to be saved.
      s->PetSlotSetting();
    }
  SavePet();
}

void PetInventory::SavePet() {
  if (!theSaveNLoad) theSaveNLoad = SaveNLoad::instance;
  if (!theSaveNLoad) return;
  Data& d = theSaveNLoad->myData;
  // The three lists are rebuilt from empty so that entry i of each describes the same pet; this
  // fills the save record in memory only.
  d.PetCardCount.clear();
  d.PetLock.clear();
  d.PetEquip.clear();
  for (Pet* p : inventoryPetList) {
    d.PetCardCount.push_back(p->PetCardCount);
    d.PetLock.push_back(p->Lock);
    d.PetEquip.push_back(p->Equip);
  }
}

// ------------------------------------------------------------------ card

void PetSlot::Links() {
  if (!thePetInven) thePetInven = PetInventory::instance;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
}

void PetSlot::Awake() {
  Links();
  if (thePet) PetSlotSetting();
}

void PetSlot::AddPet(Pet* pet) {
  thePet = pet;
  // Comes before the equip check because it also links thePetInven when that is still null.
  PetSlotSetting();
  if (pet && pet->Equip == 1 && thePetInven) {
    thePetInven->SelectedPetInfo = pet;
    thePetInven->SelectPet();
  }
}

void PetSlot::PetSlotSetting() {
  Links();
  if (!thePet) return;
  if (const std::string* hex = GradeColour(thePet->petGrade); hex && BackGround_Img)
    BackGround_Img->color = UsefulManager::hexToColor(*hex);
  LockCheck();
  if (PetImg) PetImg->sprite = SpriteOf(thePet->PetIcon);
  if (AttributeImg) AttributeImg->sprite = SpriteOf(thePet->elementTypeImg);
  if (PetName) PetName->text = NameOf(*thePet, theDatabase);
  if (PetCardCount_Text) PetCardCount_Text->text = " x " + std::to_string(thePet->PetCardCount);
  if (Pet_EquipPanel) Pet_EquipPanel->SetActive(thePet->Equip == 1);
}

// Cards decide first: any card clears Lock in the record, not just on screen. A pet at 0 cards
// with Lock 1 shows the lock; after one card arrives Lock is 0, and it would stay open even if the
// count fell back to 0.
void PetSlot::LockCheck() {
  if (!thePet) return;
  if (thePet->PetCardCount <= 0 && thePet->Lock == 1) {
    if (LockPanel) LockPanel->SetActive(true);
  } else if (thePet->PetCardCount > 0) {
    thePet->Lock = 0;
    if (LockPanel) LockPanel->SetActive(false);
  } else if (thePet->Lock == 0) {
    if (LockPanel) LockPanel->SetActive(false);
  }
}

void PetSlot::ClickPet() {
  Links();
  if (!thePet || thePet->PetCardCount <= 0 || !thePetInven) return;
  if (thePetInven->SelectUI) thePetInven->SelectUI->SetActive(true);
  // Only chooses the pet; nothing is equipped or saved until SelectPet runs.
  thePetInven->SelectedPetInfo = thePet;
  if (SelectedPetSlot* detail = thePetInven->selectedPetSlot.get()) {
    detail->PetInfo = thePet;
    detail->Initialize();
  }
}

// ------------------------------------------------------------------ detail panel

std::string SelectedPetSlot::DamageText(const Pet& pet, const std::string& attackWord) {
  // The first line gives one card's damage, the second what the further cards add. With 10 damage
  // and 4 cards they read +10 and (+30), together the 40 of DamageOf.
  std::string s = attackWord + " : +" + std::to_string(pet.PetDmg);
  if (pet.PetCardCount > 1)
    s += "\n<color=#00FFA9>           (+" + std::to_string(int64_t{pet.PetDmg} * (pet.PetCardCount - 1)) + ")</color>";
  return s;
}

void SelectedPetSlot::AddPet(Pet* pet) {
  PetInfo = pet;
  Initialize();
}

void SelectedPetSlot::Initialize() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theInven) theInven = PetInventory::instance;
  if (!PetInfo) return;
  const std::string attack = theDatabase ? theDatabase->TranslateFunc(kText_Attack) : "Attack";
  if (PetDmg) PetDmg->text = DamageText(*PetInfo, attack);
  if (PetName_text) PetName_text->text = NameOf(*PetInfo, theDatabase);
  if (PetImg) PetImg->sprite = SpriteOf(PetInfo->PetIcon);
  if (PetCount_text) PetCount_text->text = "x" + std::to_string(PetInfo->PetCardCount);
  if (PetAttributeImg) PetAttributeImg->sprite = SpriteOf(PetInfo->elementTypeImg);
  if (const std::string* hex = GradeColour(PetInfo->petGrade); hex && GradeText) {
    // The grade names are looked up by BowGrade, so this cast relies on both enums numbering their
    // grades alike.
    if (UsefulManager::instance)
      GradeText->text = UsefulManager::instance->GradeTranslateText(static_cast<BowGrade>(PetInfo->petGrade));
    GradeText->color = UsefulManager::hexToColor(*hex);
  }
}
