/*
 * Builds the game's in-memory tables once and keeps them for the whole run behind `instance`.
 * `Awake` claims the instance and calls `InitializeDB`, which first loads the table files into
 * asset objects and then turns their rows into the record lists; a few catalogues come from
 * constants in the code instead. A table that can't be used leaves a recorded fault and an empty
 * list, and the others still load. Texts are looked up in the language list built here, so before
 * that step there is nothing to translate from.
 */
#include "game/foundation/data_base_manager.hpp"

#include "game/foundation/texts.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/data_root.hpp"
#include "engine/core/log.hpp"
#include "game/collections/upgrade_model.hpp"

// Set in `Awake`, not in the constructor, so it is null until then; `GameText` below allows for
// that.
DataBaseManager* DataBaseManager::instance = nullptr;

std::filesystem::path DataBaseManager::DefaultTablesFolder() {
  return engine::DataRoot() / "tables";
}

// The selection pointers start at blank records instead of null, so code that follows them before
// anything has been selected still finds a record.
DataBaseManager::DataBaseManager(std::filesystem::path tablesFolder) : TablesFolder(std::move(tablesFolder)) {
  ArrowData.fill(&blankArrow_);
  BowData = &blankBow_;
  PetData = &blankPet_;
  HairSkin = &blankHairSkin_;
  FaceSkin = &blankFaceSkin_;
  BodySkin = &blankBodySkin_;
}

// Clears the pointer only if it is this object's: when a surplus copy is destroyed, the first
// manager must stay reachable. `OnDestroy` makes the same test, so whichever runs second changes
// nothing.
DataBaseManager::~DataBaseManager() {
  if (instance == this) instance = nullptr;
}

void DataBaseManager::Awake() {
  // The first manager keeps itself for the whole run; a later copy goes and sets nothing up.
  if (instance != nullptr && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  // If `Awake` ran again on this same object it would get this far, and the flag in `InitializeDB`
  // would then prevent a second build.
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  InitializeDB();
}

void DataBaseManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Stage 20 still gives 0.4; 0.3 starts at stage 21.
float DataBaseManager::Inferior_Value() const { return StageNumber <= 20 ? 0.4f : 0.3f; }

// Each call overwrites `tmpString`, but the caller receives its own copy, so a later lookup
// doesn't change a text already returned.
std::string DataBaseManager::TranslateFunc(int32_t _index) {
  // A missing id shows as "[id]" (logged once) rather than whatever text was looked up last.
  tmpString = TranslateText(GameLanguageList, MyLangauage, _index, missingTextIds_);
  return tmpString;
}

// The loader reports through `fault`, where an empty text means success. A failure is noted under
// the file name and not passed on, which lets `LoadTableAssets` carry on with the next table.
template <typename Asset>
void DataBaseManager::Load(Asset& asset) {
  std::string fault;
  LoadTable(TablesFolder, asset, &fault);
  if (!fault.empty()) tableFaults_.push_back({std::string(Asset::kName) + ".csv", std::move(fault)});
}

// Takes the asset name without its extension; the 4 is the length of ".csv". Comparing the length
// as well as the start keeps similar names apart: "Stage" needs 9 characters, so "StageInfo.csv"
// with 13 doesn't match. Null means that no fault was recorded under that name.
const DataBaseManager::TableFault* DataBaseManager::FaultOf(std::string_view asset) const {
  for (const TableFault& f : tableFaults_)
    if (f.file.size() == asset.size() + 4 && f.file.compare(0, asset.size(), asset) == 0) return &f;
  return nullptr;
}

// Only fills the asset objects. It has to run before the lists are built, since `FirstSheet` reads
// from these assets.
void DataBaseManager::LoadTableAssets() {
  Load(LanguageInfo);
  Load(Xls_arrow);
  Load(AllyContent_Xls);
  Load(Bow_Xls);
  Load(BowCombination_Xls);
  Load(FightStatContent_Xls);
  Load(ItemContent_Xls);
  Load(Stage);
  Load(StageInfo);
  Load(EnemyData);
  Load(EnemyInfoData);
  Load(SkinInfoData);
  Load(BossMonster_Xls);
  Load(SkinContentData);
  Load(Pet_Xls);
  Load(Artifacts_Xls);
  Load(EventReward_Xls);
  Load(ArrowHyperUpgrade_Xls);
  Load(SkillUpgrade_Xls);
  Load(BowContentData);  // held, never read into records
}

namespace {

// Sheet 0 of an asset, or nothing when the asset has no sheets (its file could not be used,
// which the loader has logged): that list then stays empty and the remaining tables still load.
template <typename Asset>
const std::vector<typename Asset::Param>* FirstSheet(const Asset& asset, const char* /*listName*/) {
  if (asset.sheets.empty()) return nullptr;
  // The pointer refers to the asset's own list, so it is good only while the asset's sheets stay
  // unchanged.
  return &asset.sheets[0].list;
}

// There is no range check: a table number that matches no enumerator is passed on as it is, so a
// switch on the result needs a default case.
template <typename E>
E AsEnum(int32_t v) {
  return static_cast<E>(v);
}

}  // namespace

void DataBaseManager::BuildCatalogues_Ally() {
  for (int32_t slot = 1; slot <= 12; ++slot) {
    // Slots 1 to 3 get texts of their own, 15031 to 15033; slots 4 to 12 share 15034.
    int32_t name = slot <= 3 ? 15030 + slot : 15034;
    AllyList.push_back(std::make_unique<Ally>(slot, 1, name, purchasing_type::useGold));
  }
}

void DataBaseManager::BuildCatalogues_FightStat() {
  struct Row {
    int32_t level, name;
    purchasing_type price;
  };
  // Row i becomes stat number i + 1, so the order of the rows sets the numbering and a row
  // inserted in the middle would shift all later stats. The name ids repeat, so a name doesn't
  // identify a stat: 15001 belongs to numbers 1 and 6. The fifth row alone starts at level 0, and
  // the three rows named 15005 are the ones paid in dia.
  static constexpr Row rows[12] = {
      {1, 15001, purchasing_type::useGold}, {1, 15002, purchasing_type::useGold}, {1, 15003, purchasing_type::useGold},
      {1, 15004, purchasing_type::useGold}, {0, 15005, purchasing_type::useDia},  {1, 15001, purchasing_type::useGold},
      {1, 15002, purchasing_type::useGold}, {1, 15003, purchasing_type::useGold}, {1, 15004, purchasing_type::useGold},
      {1, 15005, purchasing_type::useDia},  {1, 15004, purchasing_type::useGold}, {1, 15005, purchasing_type::useDia},
  };
  for (int32_t i = 0; i < 12; ++i)
    FightStatList.push_back(std::make_unique<FightStat>(i + 1, rows[i].level, rows[i].name, rows[i].price));
}

// Makes 20 items in two parts: numbers 1 to 9 from the rows below, then 10 to 20 with identical
// settings. The second loop has to start right after the last row's number to keep the numbering
// unbroken.
void DataBaseManager::BuildCatalogues_Item() {
  struct Row {
    int32_t level, name;
    purchasing_type price;
  };
  // Items 1 to 5 start at level 0 and items 6 to 9 at level 1.
  static constexpr Row rows[9] = {
      {0, 15011, purchasing_type::useGold}, {0, 15012, purchasing_type::useDia},  {0, 15013, purchasing_type::useSoul},
      {0, 15014, purchasing_type::useSoul}, {0, 15015, purchasing_type::useDia},  {1, 15016, purchasing_type::useSoul},
      {1, 15017, purchasing_type::useSoul}, {1, 15018, purchasing_type::useSoul}, {1, 15019, purchasing_type::useSoul},
  };
  for (int32_t i = 0; i < 9; ++i)
    ItemList.push_back(std::make_unique<Item>(i + 1, rows[i].level, rows[i].name, rows[i].price));
  for (int32_t number = 10; number <= 20; ++number)
    ItemList.push_back(std::make_unique<Item>(number, 0, 15020, purchasing_type::useDia));
}

void DataBaseManager::BuildCatalogues_Achievement() {
  for (int32_t number = 1; number <= 20; ++number) {
    // Achievements 1 and 3 get 0 here and the other 18 get 1. The reward on the next line splits
    // elsewhere: dia for 1 and 2, soul from 3 on, so number 3 is the only one with 0 and soul.
    int32_t accumulate = (number == 1 || number == 3) ? 0 : 1;
    RewardType reward = number <= 2 ? RewardType::Dia : RewardType::Soul;
    AchievementList.push_back(std::make_unique<Achievement>(number, 1, 0, accumulate, reward));
  }
}

// Appends one record per table row in file order. That order matters beyond this class: the save
// record's lists that run parallel to a table pair element i with row i, so sorting or skipping
// rows here would attach saved values to the wrong records.
void DataBaseManager::InitializeDB() {
  // Every step below appends, so a second run would double each list.
  if (initialized_) {
    engine::LogWarn("InitializeDB runs once; the tables are already built");
    return;
  }
  // Set before loading, so a run in which tables failed counts as done too and isn't repeated.
  initialized_ = true;
  LoadTableAssets();

  if (auto* rows = FirstSheet(LanguageInfo, "GameLanguageList"))
    for (const auto& p : *rows) GameLanguageList.push_back(std::make_unique<Language_Game>(p.Index, p.Korean, p.English));

  // The braces in `int64_t{...}` accept only a conversion that can't lose digits, so a table
  // column changed to a floating type would stop compiling here instead of being cut off.
  if (auto* rows = FirstSheet(Xls_arrow, "ArrowList"))
    for (const auto& p : *rows)
      ArrowList.push_back(std::make_unique<Arrow>(p.ArrowNumber, p.ArrowName, p.ArrowDescription, p.translateName,
                                                  p.translateDes, int64_t{p.ArrowAtk}, AsEnum<SpecialPower>(p.specialPower),
                                                  p.SpecialDegree, p.ActivePercent, p.newArrow, p.Locked));

  // Ally slots, like the fight stats, items and achievements further down, come from constants, so
  // they exist even if no table file could be read. Only their content rows depend on files.
  BuildCatalogues_Ally();
  if (auto* rows = FirstSheet(AllyContent_Xls, "AllyContentList"))
    for (const auto& p : *rows)
      AllyContentList.push_back(std::make_unique<AllyContent>(p.SlotNumber, p.SlotLevel, p.value, int64_t{p.UpgradePrice}));

  if (auto* rows = FirstSheet(Bow_Xls, "BowList"))
    for (const auto& p : *rows)
      BowList.push_back(std::make_unique<Bow>(p.Index, int64_t{p.bowDmg}, p.bowName, p.translate, p.bowCardCount,
                                              p.Equip, p.Lock, AsEnum<BowGrade>(p.bowtype),
                                              AsEnum<ElementType>(p.attribute), p.SuccessPercnet, p.CombinationStone));

  if (auto* rows = FirstSheet(BowCombination_Xls, "BowCombinationList"))
    for (const auto& p : *rows)
      BowCombinationList.push_back(std::make_unique<BowCombination>(p.Index, p.bow1, p.bow2, p.bow3, p.bow4, p.bow5,
                                                                    p.bow6, p.count1, p.count2, p.count3, p.count4,
                                                                    p.count5, p.count6));

  BuildCatalogues_FightStat();
  if (auto* rows = FirstSheet(FightStatContent_Xls, "FightStatContentList"))
    for (const auto& p : *rows)
      FightStatContentList.push_back(
          std::make_unique<FightStatContent>(p.SlotNumber, p.SlotLevel, p.value, int64_t{p.UpgradePrice}));

  BuildCatalogues_Item();
  if (auto* rows = FirstSheet(ItemContent_Xls, "ItemContentList"))
    for (const auto& p : *rows)
      ItemContentList.push_back(std::make_unique<ItemContent>(p.ItemNumber, p.ItemLevel, p.ItemValue, int64_t{p.UpgradePrice}));
  // Has to come after the loop above, because it works on the rows already in the list.
  upgrades::RefuseUnusableItemRows(ItemContentList);  // rows whose formula would divide by zero

  BuildCatalogues_Achievement();

  // Inside this class `Stage` names the table asset, so the record type needs the leading `::`;
  // the same goes for `StageInfo` below.
  if (auto* rows = FirstSheet(Stage, "StageList"))
    for (const auto& p : *rows)
      StageList.push_back(std::make_unique<::Stage>(p.StageNumber, AsEnum<RewardType>(p.RewardType), p.RewardCount,
                                                    p.StageRewardAccept, p.Lock, p.ClearCount, p.GameRewardCount,
                                                    AsEnum<ElementType>(p.StageElementType),
                                                    AsEnum<::StageMode>(p.StageMode)));

  if (auto* rows = FirstSheet(StageInfo, "StageInfoList"))
    for (const auto& p : *rows)
      StageInfoList.push_back(std::make_unique<::StageInfo>(p.StageNumber, p.WaveCount, p.WaitTime,
                                                            AsEnum<ElementType>(p.ElementType), p.EnemyType));

  if (auto* rows = FirstSheet(EnemyData, "EnemyList"))
    for (const auto& p : *rows)
      EnemyList.push_back(std::make_unique<Enemy>(p.EnemyNumber, p.EnemyLevel, p.SlotName, p.WalkSpeed, p.Scale,
                                                  p.AttackDistance, p.AtkPercent, p.HpPercent));

  if (auto* rows = FirstSheet(EnemyInfoData, "EnemyInfoList"))
    for (const auto& p : *rows)
      EnemyInfoList.push_back(
          std::make_unique<EnemyInfo>(p.StageNumber, p.WaveNumber, int64_t{p.Atk}, int64_t{p.Hp}, p.CoinReward));

  if (auto* rows = FirstSheet(SkinInfoData, "SkinInfoList"))
    for (const auto& p : *rows)
      SkinInfoList.push_back(std::make_unique<SkinInfo>(p.SkinNumber, p.SkinPart, p.SkinName, p.TranslatorIndex,
                                                        p.SkinDescription, p.SkinValue,
                                                        AsEnum<purchasing_type>(p.PurchasingType), p.Price, p.Equiped,
                                                        p.Have));

  if (auto* rows = FirstSheet(BossMonster_Xls, "BossMonsterList"))
    for (const auto& p : *rows)
      BossMonsterList.push_back(std::make_unique<BossMonster>(p.Index, p.bossName, p.translateName, p.AttackDmg, p.Hp,
                                                              p.WalkSpeed, p.Scale, p.AttackDistance, p.rewardCount_Dia,
                                                              p.rewardCount_Soul, p.waitTime, p.Lock));

  if (auto* rows = FirstSheet(SkinContentData, "SkinContentList"))
    for (const auto& p : *rows) SkinContentList.push_back(std::make_unique<SkinContent>(p.SkinNumber, p.SkinPart));

  if (auto* rows = FirstSheet(Pet_Xls, "PetList"))
    for (const auto& p : *rows)
      PetList.push_back(std::make_unique<Pet>(p.Index, p.Level, p.PetDmg, p.PetName, p.TranslatorIndex, p.PetCardCount,
                                              p.Equip, p.Lock, AsEnum<PetGrade>(p.petGrade),
                                              AsEnum<ElementType>(p.elementType), p.SuccessPercnet));

  if (auto* rows = FirstSheet(Artifacts_Xls, "ArtifactsList"))
    for (const auto& p : *rows) ArtifactsList.push_back(std::make_unique<Artifacts>(p.Index, p.Count));
  if (auto* rows = FirstSheet(EventReward_Xls, "EventRewardList"))
    for (const auto& p : *rows) EventRewardList.push_back(std::make_unique<EventReward>(p.Index, p.RewardAccept));
  if (auto* rows = FirstSheet(ArrowHyperUpgrade_Xls, "ArrowHyperUpgradeList"))
    for (const auto& p : *rows) ArrowHyperUpgradeList.push_back(std::make_unique<ArrowHyperUpgrade>(p.Index, p.Level));
  if (auto* rows = FirstSheet(SkillUpgrade_Xls, "SkillUpgradeList"))
    for (const auto& p : *rows) SkillUpgradeList.push_back(std::make_unique<SkillUpgrade>(p.Index, p.Level));

  // A count of 0 in this line shows that the table gave no rows; its fault, if one was recorded,
  // can be had from `FaultOf`.
  engine::LogInfo("tables built from {}: {} stages, {} wave rows, {} arrows, {} bows, {} texts", TablesFolder.string(),
                  StageList.size(), StageInfoList.size(), ArrowList.size(), BowList.size(), GameLanguageList.size());
}

// The fallback serves only while there is no manager. Once one exists, an id without a text comes
// back in brackets, such as "[15001]", and the fallback is ignored. It must not be null when no
// manager exists, because a `std::string` can't be built from a null pointer.
std::string GameText(int32_t id, const char* fallback) {
  return DataBaseManager::instance ? DataBaseManager::instance->TranslateFunc(id) : std::string(fallback);
}
