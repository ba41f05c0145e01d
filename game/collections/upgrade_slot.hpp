#pragma once
// The upgrade panels' slots and managers: the archer panel (FightUpgradeManager with FightSlot
// buttons), the ally panel (AllyUpgradeManager, AllyUpgradeSlot) and the item panel
// (ItemUpgradeManager, ItemSlot). The three follow one pattern: a slot shows its level, name,
// current and next value and price; its button pays the price, raises the level and writes the new
// value into the blackboard; the manager rewrites its list of levels in the save record.
//
// The managers stand on an object of the lobby that is active whenever "Main" loads, so the saved
// levels reach the blackboard at load even when no panel has been opened (upgrade_model computes
// them); the slots sit in the panels and only draw.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;
class Player_Menu;
class SaveNLoad;
class UpgradeManager;
struct Data;

class UpgradeSlot : public engine::Behaviour {
 public:
  explicit UpgradeSlot(upgrades::Kind kind, int32_t slotNumber = 0) : kind(kind), SlotNumber(slotNumber) {}

  const upgrades::Kind kind;
  // The slot number of the scene's record; bound to the catalogue record with that number.
  int32_t SlotNumber = 0;
  UpgradeManager* theManager = nullptr;
  DataBaseManager* theDatabase = nullptr;

  engine::Handle<engine::Text> LevelText, NameText, ValueText, Price;
  engine::Handle<engine::Image> coinImg;  // the price icon
  engine::Handle<engine::GameObject> UpgradeEffect;  // the flash
  purchasing_type PriceType = purchasing_type::useGold;
  bool UpgradePossible = true;
  upgrades::SlotRows rows;  // the current and the next level row
  engine::Handle<Player_Menu> thePlayer;  // the lobby archer (the item panel's reload slot)

  // Binds to the catalogue record and draws.
  void SlotSetting();
  // Looks up the level rows and applies them (the value is written into the blackboard). The
  // panels' own names, FightSlotSetting, AllySlotSetting and ItemSlotSetting, call this.
  void KindSlotSetting();
  void Initialize();
  // The slot's button.
  void UpgradeBtn();
  void Upgrade_Effect();
  // The catalogue row this slot is bound to, or -1.
  int catalogueIndex() const { return index_; }
  int32_t level() const;

  void Awake() override;
  void OnDisable() override;

 protected:
  virtual float UpgradeVolume() const { return 0.3f; }

 private:
  bool Ready();
  int index_ = -1;
};

class FightSlot : public UpgradeSlot {
 public:
  explicit FightSlot(int32_t slotNumber = 0) : UpgradeSlot(upgrades::Kind::Fight, slotNumber) {}
  void FightSlotSetting() { KindSlotSetting(); }

 protected:
  float UpgradeVolume() const override { return 0.6f; }
};

class AllyUpgradeSlot : public UpgradeSlot {
 public:
  explicit AllyUpgradeSlot(int32_t slotNumber = 0) : UpgradeSlot(upgrades::Kind::Ally, slotNumber) {}
  void AllySlotSetting() { KindSlotSetting(); }
};

class ItemSlot : public UpgradeSlot {
 public:
  explicit ItemSlot(int32_t slotNumber = 0) : UpgradeSlot(upgrades::Kind::Item, slotNumber) {}
  void ItemSlotSetting() { KindSlotSetting(); }
};

class UpgradeManager : public engine::Behaviour {
 public:
  explicit UpgradeManager(upgrades::Kind kind) : kind(kind) {}

  const upgrades::Kind kind;
  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;
  // The panel's slots live under it (it may be switched off).
  engine::Handle<engine::GameObject> SlotParentTrasform;
  std::vector<engine::Handle<UpgradeSlot>> slots;

  // The three panels share one pattern, so each operation is written once here, and the panels'
  // own names call it: LoadFightStat, LoadAlly and LoadItem call Load; FightStatSetting,
  // AllySetting and ItemSetting call Setting; SaveFightStat, SaveAlly and SaveItem call Save.
  // FightStatInvenSetting, AllyInvenSetting and ItemInvenSetting have no body of their own: the
  // panels keep no copy of the catalogue (inventoryFightStatList and its kin) and read the
  // catalogue's records in place (upgrades::LevelOf and the rest, upgrade_model.hpp).
  //
  // Saved levels into the catalogue, every value into the blackboard.
  void Load();
  // The slots under SlotParentTrasform, each drawn.
  void Setting();
  // The save record's list: every catalogue level in order (the file is written elsewhere).
  void Save();
  // After each press of an upgrade button, paid or not.
  virtual void AfterUpgrade() {}

  void Awake() override;

 protected:
  std::vector<int32_t>* SavedList();
};

class FightUpgradeManager : public UpgradeManager {
 public:
  FightUpgradeManager() : UpgradeManager(upgrades::Kind::Fight) {}
  static FightUpgradeManager* instance;
  engine::Handle<engine::Text> TotalPowerText, TotalHpText;

  void LoadFightStat() { Load(); }
  void FightStatSetting() { Setting(); }
  void SaveFightStat() { Save(); }
  void DmgSetting();
  void HpSetting();
  void AfterUpgrade() override;

  void Awake() override;
  void OnDestroy() override;
  ~FightUpgradeManager() override;
};

class AllyUpgradeManager : public UpgradeManager {
 public:
  AllyUpgradeManager() : UpgradeManager(upgrades::Kind::Ally) {}
  void LoadAlly() { Load(); }
  void AllySetting() { Setting(); }
  void SaveAlly() { Save(); }
};

class ItemUpgradeManager : public UpgradeManager {
 public:
  ItemUpgradeManager() : UpgradeManager(upgrades::Kind::Item) {}
  void LoadItem() { Load(); }
  void ItemSetting() { Setting(); }
  void SaveItem() { Save(); }
};

// On the archer panel's window: the totals are drawn again each time it opens.
class FightUpgradeUI : public engine::Behaviour {
 public:
  FightUpgradeManager* theManager = nullptr;
  void Awake() override;
  void OnEnable() override;
};

// The totals label of the archer panel and the costume window: bow damage plus attack, then the
// skin bonus in per cent.
std::string TotalPowerLabel(const DataBaseManager& db);
