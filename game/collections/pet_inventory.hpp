#pragma once
// The pet collection: six pet cards in a lobby panel. A pet with at least one card can be chosen
// in its detail pop-up and equipped; the equipped pet (one at a time) and its damage (damage per
// card times the cards) go to the battle through the blackboard (PetData, PetDmg).
//
// PetInventory belongs to its "Main": each load of the scene makes one, which copies the saved pet
// state into the pet records and equips the saved pet again (so PetData and PetDmg are set at
// load, whether or not the panel is open). Nothing of it needs to outlive the scene (the state is
// in the save record and on the blackboard), so its cards and pop-up are always the current
// scene's. The newest one is `instance`.
//
// A record with no equipped pet leaves PetData as it was: a new game equips the pet table's first
// pet, and the battle's pet checks that PetData holds a pet with cards before it shows or shoots.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class CoinManager;
class DataBaseManager;
class PetSlot;
class SaveNLoad;
class SelectedPetSlot;
struct Pet;

class PetInventory : public engine::Behaviour {
 public:
  static constexpr int kCards = 6;
  static PetInventory* instance;

  SaveNLoad* theSaveNLoad = nullptr;
  CoinManager* theCoin = nullptr;
  DataBaseManager* theDatabase = nullptr;
  Pet* SelectedPetInfo = nullptr;  // the pet chosen in the panel
  engine::Handle<engine::GameObject> SlotParentTrasform;
  std::vector<engine::Handle<PetSlot>> slots;
  engine::Handle<PetSlot> SelectedPet;  // the card of the equipped pet
  engine::Handle<SelectedPetSlot> selectedPetSlot;
  std::vector<Pet*> inventoryPetList;  // the pet records in table order
  engine::Handle<engine::GameObject> SelectUI;  // the detail pop-up
  bool starting = true;
  Pet* EquipPetinfo = nullptr;

  // Equips SelectedPetInfo (when it has cards), then saves the lists.
  void SelectPet();
  // Equips the pet with that number among the first six (when it has cards), then saves.
  void EquipPet(int32_t number);
  // One more card for the pet with that number.
  void GetPet(int32_t number);
  void SavePet();
  void LoadPet();
  void PetInvenSetting();
  void PetSetting();
  void RemoveSelectedWindow();

  // The equipped pet's damage for the battle: damage per card times cards, in 64 bits.
  static int64_t DamageOf(const Pet& pet);
  // True when `pet` is a pet of the table that can fight (at least one card).
  static bool CanFight(const Pet* pet);

  ~PetInventory() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void Equip(Pet* pet);
};

class PetSlot : public engine::Behaviour {
 public:
  PetInventory* thePetInven = nullptr;
  DataBaseManager* theDatabase = nullptr;
  Pet* thePet = nullptr;
  engine::Handle<engine::Image> PetImg, BackGround_Img, AttributeImg;
  engine::Handle<engine::GameObject> Pet_EquipPanel;
  engine::Handle<engine::Text> PetName, PetCardCount_Text;
  engine::Handle<engine::GameObject> LockPanel;
  bool PetSelected = false;

  void ClickPet();
  void AddPet(Pet* pet);
  void Initialize() { PetSlotSetting(); }
  void PetSlotSetting();
  void LockCheck();

  void Awake() override;

 private:
  void Links();
};

class SelectedPetSlot : public engine::Behaviour {
 public:
  PetInventory* theInven = nullptr;
  DataBaseManager* theDatabase = nullptr;
  Pet* PetInfo = nullptr;
  engine::Handle<engine::Text> PetGradeTitle, GradeText;
  engine::Handle<engine::Image> PetImg, PetAttributeImg;
  engine::Handle<engine::Text> PetName_text, PetCount_text, PetDmg, SuccessPercent;

  void AddPet(Pet* pet);
  void Initialize();
  // The damage line of the pop-up.
  static std::string DamageText(const Pet& pet, const std::string& attackWord);
};

// Empty classes of the collection.
class PetManager : public engine::Behaviour {};
class Pet_Main : public engine::Behaviour {};
