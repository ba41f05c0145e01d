#pragma once
// DataBaseManager: the persistent holder of the game's tables and of the blackboard through
// which the features hand values to each other.
//
// The first DataBaseManager keeps itself across scene loads (static `instance`) and builds every
// table once, when it is created; a later copy destroys its own object and does nothing else.
// Records live at stable addresses for the whole run (each list owns its records); everything
// else keeps plain non-owning pointers to them. Nothing here is saved: the owners of each value
// copy it from and to the save record.
//
// The default member values below are the values the manager's scene object carries.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/table_loader.hpp"

template <typename T>
using RecordList = std::vector<std::unique_ptr<T>>;

class DataBaseManager : public engine::Behaviour {
 public:
  // The folder of the table files when no other is given: the checkout's data/tables.
  static std::filesystem::path DefaultTablesFolder();

  explicit DataBaseManager(std::filesystem::path tablesFolder = DefaultTablesFolder());
  ~DataBaseManager() override;

  static DataBaseManager* instance;

  // Where the table files are read from (a setting of the scene object).
  std::filesystem::path TablesFolder;

  // ---- state and language
  int32_t Tutorial_State = 0;
  GameLanguage MyLangauage = GameLanguage::English;

  // ---- battle entry
  BattleMode battleMode = BattleMode::Stage;
  StageMode stagemode = StageMode::Normal;
  int32_t StageNumber = 1;
  int32_t RewardCount = 0;
  int32_t SoulRewardCount = 0;
  int32_t BossNumber = 0;
  int32_t DiaRewardCount_Boss = 0;
  int32_t CombistoneRewardCount_Boss = 0;
  // The five equipped arrows in slot order (records of ArrowList; a blank record until the
  // first battle entry).
  std::array<Arrow*, 5> ArrowData{};

  // ---- equipment and computed stats. The record pointers are never null: until a feature
  // puts a table record there they point at blank records.
  Bow* BowData = nullptr;
  int64_t BowDmg = 0;
  float InferiorFactor = 0;
  Pet* PetData = nullptr;
  int64_t PetDmg = 0;
  SkinContent* HairSkin = nullptr;
  SkinContent* FaceSkin = nullptr;
  SkinContent* BodySkin = nullptr;
  int32_t Skin_TotalWraithPower = 0;
  bool AD_inGameAtk = false;
  bool AD_AtkUp = false;
  int32_t AD_AtkUP_Percent = 0;
  int32_t AD_Atk_CurrentCount = 0;
  int32_t AD_Atk_Level = 1;
  bool ElementEffect = false;
  // Archer and ally stats: the first level of each upgrade slot until the upgrade panels run.
  int64_t Atk = 10;
  int64_t PlayerHp = 300;
  float CriticalPercent = 5;
  float CriticalDmg = 50;
  float PlayerReloadTime = 0.33f;
  int64_t Ally_Atk = 6;
  int64_t Ally_Hp = 120;
  float Ally_CriticalPercent = 3;
  float Ally_CriticalDmg = 50;

  // ---- arrow board settings (the item upgrades at their first level)
  int32_t ArrowHavingMaxCount = 15;
  float GhostShot_ReloadTime = 0.2f;
  float rotationSpeed = 0.8f;
  float WispArrowScale = 0.5f;
  float GhostMakeTime = 1.7f;
  float AppearPercent_Ghost2 = 20;
  float AppearPercent_Ghost3 = 8;
  float AppearPercent_Ghost4 = 2;
  float AppearPercent_Ghost5 = 0.5f;
  float AutoMergeTime = 0.2f;
  float AutoShotTime = 3;

  // ---- play counters
  int32_t ArrowBestLevel = 1;
  // The last stage unlocked. A new game copies this value, and it must be 1: the first win of
  // stage 1 only unlocks stage 2 when stage 1 is the last stage unlocked.
  int32_t MyLastStage = 1;
  int32_t MergeCount = 0;
  int32_t GhostKillCount = 0;
  int32_t MonsterKillCount = 0;
  int32_t KillShotCount = 0;
  int32_t CombinationCount = 0;
  int32_t BestArrowLevel_UserInfo = 0;
  std::string BestArrowName;
  int32_t DeadCount = 0;
  int32_t DefeatCount = 0;
  int32_t LastStage_1 = 0, LastStage_2 = 0, LastStage_3 = 0, LastStage_4 = 0, LastStage_5 = 0, LastStage_6 = 0;
  int32_t BossBestLevel = 1;
  int32_t LastStage_8 = 0;

  // The arrow board's own list of the arrow objects lying on it, handed over at battle entry (read
  // by the pet, never changed by the battle). The list outlives a reloaded main scene; its objects,
  // weak references, do not.
  std::shared_ptr<const std::vector<engine::Handle<engine::GameObject>>> ArrowList_Game =
      std::make_shared<const std::vector<engine::Handle<engine::GameObject>>>();

  // ---- the tables
  RecordList<Arrow> ArrowList;
  RecordList<FightStat> FightStatList;
  RecordList<FightStatContent> FightStatContentList;
  RecordList<Ally> AllyList;
  RecordList<AllyContent> AllyContentList;
  RecordList<Bow> BowList;
  RecordList<BowCombination> BowCombinationList;
  RecordList<Item> ItemList;
  RecordList<ItemContent> ItemContentList;
  RecordList<Achievement> AchievementList;
  RecordList<::Stage> StageList;
  RecordList<::StageInfo> StageInfoList;
  RecordList<Enemy> EnemyList;
  RecordList<EnemyInfo> EnemyInfoList;
  RecordList<SkinInfo> SkinInfoList;
  RecordList<SkinContent> SkinContentList;
  RecordList<Language_Game> GameLanguageList;
  RecordList<Pet> PetList;
  RecordList<BossMonster> BossMonsterList;
  RecordList<Artifacts> ArtifactsList;
  RecordList<EventReward> EventRewardList;
  RecordList<ArrowHyperUpgrade> ArrowHyperUpgradeList;
  RecordList<SkillUpgrade> SkillUpgradeList;

  // ---- the table assets (read from TablesFolder by InitializeDB)
  Xls_Arrow Xls_arrow;
  Xls_Bow Bow_Xls;
  Xls_BowCombination BowCombination_Xls;
  Xls_BowContent BowContentData;
  Xls_AllyContent AllyContent_Xls;
  Xls_FightStatContent FightStatContent_Xls;
  Xls_ItemContent ItemContent_Xls;
  Xls_Stage Stage;
  Xls_StageInfo StageInfo;
  Xls_Enemy EnemyData;
  Xls_EnemyInfo EnemyInfoData;
  Xls_SkinInfo SkinInfoData;
  Xls_SkinContent SkinContentData;
  Xls_Language LanguageInfo;
  Xls_Pet Pet_Xls;
  Xls_BossMonster BossMonster_Xls;
  Xls_Artifacts Artifacts_Xls;
  Xls_EventReward EventReward_Xls;
  Xls_ArrowHyperUpgrade ArrowHyperUpgrade_Xls;
  Xls_SkillUpgrade SkillUpgrade_Xls;

  // Reads the table files and builds every list and the four catalogues written in code. Runs
  // once; a second call only logs. A table that cannot be read leaves its list empty (logged)
  // and the others still load.
  void InitializeDB();
  bool initialized() const { return initialized_; }

  // What was wrong with a table file when InitializeDB read it: the file ("Xls_Arrow.csv") and the
  // first fault found in it (no usable file, a bad header, a cell that is not of its column's type).
  // Tables that loaded cleanly have no entry.
  struct TableFault {
    std::string file;
    std::string why;
  };
  const std::vector<TableFault>& tableFaults() const { return tableFaults_; }
  // The fault of one table asset type ("Xls_Arrow"), or nullptr when it loaded cleanly.
  const TableFault* FaultOf(std::string_view asset) const;

  // The damage factor of a hit on an element that the attacker's element loses to.
  float Inferior_Value() const;

  // The text of a text id in the current language (the last row with that id wins). An id the
  // table lacks shows as "[id]" and logs one warning.
  std::string TranslateFunc(int32_t _index);

  // Behaviour
  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadTableAssets();
  void BuildCatalogues_Ally();
  void BuildCatalogues_FightStat();
  void BuildCatalogues_Item();
  void BuildCatalogues_Achievement();

  template <typename Asset>
  void Load(Asset& asset);

  bool initialized_ = false;
  std::vector<TableFault> tableFaults_;
  std::string tmpString;
  std::vector<int32_t> missingTextIds_;

  // What the record pointers of the blackboard show before a feature fills them.
  Arrow blankArrow_;
  Bow blankBow_;
  Pet blankPet_;
  SkinContent blankHairSkin_, blankFaceSkin_, blankBodySkin_;
};

// The text of an id in the player's language, or `fallback` while no blackboard is loaded (panels
// built without the start-up managers).
std::string GameText(int32_t id, const char* fallback = "");

