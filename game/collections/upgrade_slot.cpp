/*
 * Draws the stat upgrade slots, sells level-ups, and keeps the catalogue, the blackboard and the
 * save record in step. A manager's Awake loads the saved levels first, then binds and draws its
 * slots; each slot finds its catalogue record by number, looks up its level rows and writes the
 * current value into the blackboard. A press takes the price from CoinManager, raises the
 * catalogue level and repeats the lookup, after which the manager refreshes its totals and copies
 * the levels into the save record. The catalogue in DataBaseManager is the shared state, and
 * level() reads it afresh at each call.
 */
#include "game/collections/upgrade_slot.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
constexpr int32_t kText_CapacityUnit = 10192;
constexpr const char* kMax = "Max";
}  // namespace

// The sum is made before it becomes text, and the skin bonus is shown beside it, not multiplied
// in.
std::string TotalPowerLabel(const DataBaseManager& db) {
  return "<color=#DBDBDB>" + std::to_string(db.BowDmg + db.Atk) + "</color><color=#00FFA9> (" +
         std::to_string(db.Skin_TotalWraithPower) + " %)</color>";
}

// ------------------------------------------------------------------ slot

bool UpgradeSlot::Ready() {
  // Both lookups are repeated until they succeed, so a slot drawn before its own Awake still finds
  // the database. The manager may stay null without making the result false.
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theManager) theManager = gameObject()->GetComponentInParent<UpgradeManager>();
  return theDatabase != nullptr;
}

void UpgradeSlot::Awake() {
  Ready();
  if (coinImg && UsefulManager::instance) coinImg->sprite = UsefulManager::instance->CoinImageSprite(PriceType);
}

void UpgradeSlot::OnDisable() {
  if (UpgradeEffect) UpgradeEffect->SetActive(false);
}

int32_t UpgradeSlot::level() const {
  return (theDatabase && index_ >= 0) ? upgrades::LevelOf(*theDatabase, kind, static_cast<size_t>(index_)) : 0;
}

void UpgradeSlot::SlotSetting() {
  if (!Ready()) return;
  // The last catalogue record with this slot number.
  index_ = -1;
  for (size_t i = 0; i < upgrades::CatalogueSize(*theDatabase, kind); ++i)
    if (upgrades::SlotNumberOf(*theDatabase, kind, i) == SlotNumber) index_ = static_cast<int>(i);
  // With index_ at -1, KindSlotSetting and UpgradeBtn return early, so an unbound slot neither
  // sells nor writes a value.
  if (index_ < 0) {
    engine::LogWarn("An upgrade slot with number {} has no catalogue record; it stays blank", SlotNumber);
    UpgradePossible = false;
    return;
  }
  const size_t i = static_cast<size_t>(index_);
  if (LevelText) LevelText->text = "Lv. " + std::to_string(level());
  if (NameText) NameText->text = theDatabase->TranslateFunc(upgrades::NameIndexOf(*theDatabase, kind, i));
  PriceType = upgrades::PriceTypeOf(*theDatabase, kind, i);
  if (coinImg && UsefulManager::instance) coinImg->sprite = UsefulManager::instance->CoinImageSprite(PriceType);
  KindSlotSetting();
}

// FightSlotSetting, AllySlotSetting and ItemSlotSetting.
void UpgradeSlot::KindSlotSetting() {
  if (!Ready() || index_ < 0) return;
  rows = upgrades::FindRows(*theDatabase, kind, SlotNumber, level());
  Initialize();
}

void UpgradeSlot::Initialize() {
  if (!Ready()) return;
  if (LevelText) LevelText->text = "Lv. " + std::to_string(level());
  // Without a row there is no value to apply: the blackboard and the value label stay as they
  // were.
  if (!rows.current) {
    UpgradePossible = false;
    if (Price) Price->text = kMax;
    return;
  }
  // A current price of 500 with a next row shows "500"; a price of 0, or no next row, shows "Max"
  // and blocks the button.
  UpgradePossible = rows.upgradable();
  if (Price) Price->text = UpgradePossible ? std::to_string(rows.current->price) : kMax;
  const float v = rows.current->value;
  // Apply comes before the steps below because they use what it has just written, such as
  // GhostShot_ReloadTime.
  if (!upgrades::Apply(*theDatabase, kind, SlotNumber, v)) return;  // slots without an effect keep their label
  if (kind == upgrades::Kind::Item && SlotNumber == 1 && ArrowManager::instance)
    ArrowManager::instance->ArrowHavingCountSetting();
  if (kind == upgrades::Kind::Item && SlotNumber == 2) {
    // The archer took the reload from the blackboard when it started: a purchase reaches it here.
    if (!thePlayer) thePlayer = engine::FindObjectOfType<Player_Menu>(true);
    if (thePlayer) thePlayer->ReloadTime = theDatabase->GhostShot_ReloadTime;
  }
  std::optional<float> w;
  if (UpgradePossible) w = rows.next->value;
  const std::string unit = theDatabase->TranslateFunc(kText_CapacityUnit);
  const std::string seconds = UsefulManager::instance ? UsefulManager::instance->display_seconds : std::string("s");
  if (auto label = upgrades::Label(kind, SlotNumber, v, w, unit, seconds); label && ValueText) ValueText->text = *label;
}

void UpgradeSlot::UpgradeBtn() {
  if (!Ready() || index_ < 0 || !UpgradePossible || !rows.current) return;  // the top level: nothing
  {
    CoinManager* wallet = CoinManager::instance;
    const int64_t cost = rows.current->price;
    bool paid = false;
    if (wallet) {
      switch (PriceType) {
        case purchasing_type::useSoul: paid = wallet->SoulUse(cost); break;
        case purchasing_type::useDia: paid = wallet->DiaUse(cost); break;
        case purchasing_type::useGold: paid = wallet->coinUse(cost); break;
        // A price type without a case, such as useCombinationStone, buys nothing.
        default: paid = false; break;
      }
    }
    if (paid) {
      // The level goes up first, since KindSlotSetting searches by level(): going from 4 to 5
      // makes row 5 current and row 6 next.
      upgrades::SetLevelOf(*theDatabase, kind, static_cast<size_t>(index_), level() + 1);
      KindSlotSetting();
      Upgrade_Effect();
    }
  }
  if (theManager) {
    // Runs after KindSlotSetting has applied the new value, so totals read from the blackboard are
    // current.
    theManager->AfterUpgrade();
    theManager->Save();
  }
}

void UpgradeSlot::Upgrade_Effect() {
  if (UpgradeEffect) {
    // Switching it off first makes the flash start over when a second press comes while it is
    // still on.
    UpgradeEffect->SetActive(false);
    UpgradeEffect->SetActive(true);
  }
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::UpgradeBtn, UpgradeVolume(), SoundStyle::EffectSound);
}

// ------------------------------------------------------------------ managers

void UpgradeManager::Awake() {
  theDatabase = DataBaseManager::instance;
  // The labels use the cached words (the seconds unit); fill them when nothing has yet.
  if (UsefulManager* u = UsefulManager::instance; u && theDatabase && u->display_seconds.empty()) u->GetTranslates();
  theSaveNLoad = SaveNLoad::instance;
  Load();
  Setting();
}

std::vector<int32_t>* UpgradeManager::SavedList() {
  // Looked up again if Awake found none. The result points into the live record, so Save's
  // assignment changes it in place.
  if (!theSaveNLoad) theSaveNLoad = SaveNLoad::instance;
  if (!theSaveNLoad) return nullptr;
  Data& d = theSaveNLoad->myData;
  switch (kind) {
    case upgrades::Kind::Fight: return &d.SlotLevel_Fight;
    case upgrades::Kind::Ally: return &d.SlotLevel_Wraith;
    case upgrades::Kind::Item: return &d.SlotLevel_Item;
  }
  return nullptr;
}

// LoadFightStat, LoadAlly and LoadItem; with Setting and Save below, the panels' named operations
// (listed in upgrade_slot.hpp).
void UpgradeManager::Load() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theDatabase) return;
  std::vector<int32_t>* saved = SavedList();
  if (saved) {
    upgrades::LoadLevels(*theDatabase, kind, *saved);
  } else {
    // With no save record, the catalogue's own levels still give the blackboard its values.
    upgrades::ApplyAll(*theDatabase, kind);
  }
}

void UpgradeManager::Setting() {
  slots.clear();
  if (!SlotParentTrasform) return;
  for (UpgradeSlot* s : SlotParentTrasform->GetComponentsInChildren<UpgradeSlot>(true)) {
    // A slot of another kind under this parent is left alone, because its number refers to a
    // different catalogue.
    if (s->kind != kind) continue;
    s->theManager = this;
    slots.emplace_back(s);
    s->SlotSetting();
  }
}

void UpgradeManager::Save() {
  std::vector<int32_t>* saved = SavedList();
  if (!saved || !theDatabase) return;
  *saved = upgrades::Levels(*theDatabase, kind);
}

FightUpgradeManager* FightUpgradeManager::instance = nullptr;

FightUpgradeManager::~FightUpgradeManager() {
  if (instance == this) instance = nullptr;
}

void FightUpgradeManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FightUpgradeManager::Awake() {
  instance = this;
  // The base class loads the levels into the blackboard first; the two totals below read from it.
  UpgradeManager::Awake();
  DmgSetting();
  HpSetting();
}

void FightUpgradeManager::DmgSetting() {
  if (theDatabase && TotalPowerText) TotalPowerText->text = TotalPowerLabel(*theDatabase);
}

void FightUpgradeManager::HpSetting() {
  if (theDatabase && TotalHpText) TotalHpText->text = std::to_string(theDatabase->PlayerHp);
}

void FightUpgradeManager::AfterUpgrade() {
  DmgSetting();
  HpSetting();
}

void FightUpgradeUI::Awake() {
  if (!theManager) theManager = engine::FindObjectOfType<FightUpgradeManager>(true);
}

void FightUpgradeUI::OnEnable() {
  // Awake's search may have found nothing; the static instance is the second try.
  if (!theManager) theManager = FightUpgradeManager::instance;
  if (!theManager) return;
  theManager->DmgSetting();
  theManager->HpSetting();
}
