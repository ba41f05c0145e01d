#pragma once
// Content records: one per row of a table (or per row of a catalogue written in code). The
// records live in DataBaseManager's lists for the whole run; everything else holds non-owning
// pointers to them. Fields marked "mutable" are where the lobby features copy saved progress.
//
// Icons are kept as sprite references (folder + computed name). The presentation layer resolves
// them against the packaged sprite folders; a name the folder does not hold resolves to nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/enums.hpp"

// A sprite of a packaged folder, by name. Empty when the record has no icon of this kind.
struct SpriteRef {
  std::string folder;
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const SpriteRef&) const = default;
};

// Packaged sprite folders (data/sprites/manifest.csv lists what each holds).
namespace sprite_folders {
inline constexpr std::string_view ArrowImage = "ArrowImage";
inline constexpr std::string_view BowImage = "BowImage";
inline constexpr std::string_view PetImage = "PetImage";
inline constexpr std::string_view BossImage = "BossImage";
inline constexpr std::string_view SlotImage = "SlotImage";
inline constexpr std::string_view SkinImage = "SkinImage";
inline constexpr std::string_view ChampionImage = "ChampionImage";
}  // namespace sprite_folders

// The computed names of the icons.
namespace sprite_names {
SpriteRef Arrow(int32_t number, int32_t arrownumber);        // "Arrows<number>_<arrownumber - 1>"
SpriteRef Bow(int32_t index);                                // "WeaponBow0_<index - 1>"
SpriteRef Element(ElementType elementType);                  // "qqqSkillBtns_<element + 6>"
SpriteRef Pet(int32_t index);                                // "pet_<index - 1>"
SpriteRef Boss(int32_t index);                               // "EnemyBosses_<index>"
SpriteRef AllySlot(int32_t slotNumber);                      // "qqqUIs05_<slot + 5>"
SpriteRef SkinShopIcon(int32_t skinNumber, int32_t skinPart);  // "Hair0_<n - 10001>", Face, Body; else none
SpriteRef SkinPiece(int32_t skinNumber, int32_t i);          // "costume_<n>_<i>"
}  // namespace sprite_names

// One text row.
struct Language_Game {
  int32_t Index = 0;  // text id
  std::string Korean;
  std::string English;

  Language_Game() = default;
  Language_Game(int32_t Index, std::string Korean, std::string English);
};

// One arrow level (1 to 24).
struct Arrow {
  int32_t ArrowNumber = 0;
  std::string ArrowName;
  std::string ArrowDescription;
  int32_t translateName = 0;  // text id of the name
  int32_t translateDes = 0;   // text id of the description
  int64_t ArrowAtk = 0;
  SpecialPower specialPower = SpecialPower::Default;  // mutable
  float SpecialDegree = 0;                            // mutable
  float ActivePercent = 0;                            // mutable: the power's chance in percent
  int32_t newArrow = 0;                               // mutable: 1 while the level is undiscovered
  SpriteRef ArrowIcon;
  int32_t MergeLocked = 0;  // mutable: 1 when the player locked the level against merging
  int32_t number = 0;       // sprite sheet: 0 for levels 1 to 16, 1 above
  int32_t arrownumber = 0;  // position in that sheet (1-based)

  Arrow() = default;
  Arrow(int32_t ArrowNumber, std::string ArrowName, std::string ArrowDescription, int32_t translateName,
        int32_t translateDes, int64_t ArrowAtk, SpecialPower specialPower, float SpecialDegree,
        float ActivePercent, int32_t newArrow, int32_t MergeLocked);
};

// One bow (six per grade; Index is 1-based).
struct Bow {
  int32_t Index = 0;
  int64_t bowDmg = 0;  // damage per card
  std::string bowName;
  int32_t translateName = 0;
  SpriteRef bowIcon;
  int32_t bowCardCount = 0;  // mutable
  int32_t Equip = 0;         // mutable
  int32_t Lock = 0;          // mutable
  BowGrade bowGrade = BowGrade::Normal;
  ElementType elementType = ElementType::Fire;
  SpriteRef elementTypeImg;
  int32_t SuccessPercent = 0;  // mutable
  int32_t CombinationStone = 0;

  Bow() = default;
  Bow(int32_t Index, int64_t bowDmg, std::string bowName, int32_t translateName, int32_t bowCardCount,
      int32_t Equip, int32_t Lock, BowGrade bowGrade, ElementType elementType, int32_t SuccessPercent,
      int32_t CombinationStone);
};

// One bow recipe: up to six material bows (0 = empty entry) with the cards each needs.
struct BowCombination {
  int32_t Index = 0;
  int32_t bow1 = 0, bow2 = 0, bow3 = 0, bow4 = 0, bow5 = 0, bow6 = 0;
  int32_t count1 = 0, count2 = 0, count3 = 0, count4 = 0, count5 = 0, count6 = 0;

  BowCombination() = default;
  BowCombination(int32_t Index, int32_t bow1, int32_t bow2, int32_t bow3, int32_t bow4, int32_t bow5,
                 int32_t bow6, int32_t count1, int32_t count2, int32_t count3, int32_t count4, int32_t count5,
                 int32_t count6);

  // Entry i (1 to 6) of the recipe; 0 outside that range.
  int32_t bowAt(int i) const;
  int32_t countAt(int i) const;
};

struct Pet {
  int32_t Index = 0;  // 1-based
  int32_t Level = 0;
  int32_t PetDmg = 0;  // damage per card
  std::string PetName;
  int32_t TranslatorIndex = 0;
  SpriteRef PetIcon;
  int32_t PetCardCount = 0;  // mutable
  int32_t Equip = 0;         // mutable
  int32_t Lock = 0;          // mutable
  PetGrade petGrade = PetGrade::Normal;
  ElementType elementType = ElementType::Fire;
  SpriteRef elementTypeImg;
  int32_t SuccessPercnet = 0;

  Pet() = default;
  Pet(int32_t Index, int32_t Level, int32_t PetDmg, std::string PetName, int32_t TranslatorIndex,
      int32_t PetCardCount, int32_t Equip, int32_t Lock, PetGrade petGrade, ElementType elementType,
      int32_t SuccessPercnet);
};

// One stage (150 of them).
struct Stage {
  int32_t StageNumber = 0;
  RewardType rewardType = RewardType::None;  // the stage-clear reward
  int32_t RewardCount = 0;
  int32_t StageRewardAccept = 0;  // mutable: 1 once claimed
  int32_t Lock = 0;               // mutable: 1 while locked
  int32_t ClearCount = 0;         // mutable
  int32_t GameRewardCount = 0;    // the largest loot drop of a destroyed wave base
  ElementType StageElementType = ElementType::Fire;  // 10 marks an item stage (shown by the stage panel)
  ::StageMode StageMode = ::StageMode::Normal;

  Stage() = default;
  Stage(int32_t StageNumber, RewardType rewardType, int32_t RewardCount, int32_t StageRewardAccept, int32_t Lock,
        int32_t ClearCount, int32_t GameRewardCount, ElementType StageElementType, ::StageMode mode);
};

// One spawn row of a stage wave.
struct StageInfo {
  int32_t StageNumber = 0;
  int32_t WaveNumber = 0;
  float WaitTime = 0;  // seconds
  ElementType elementType = ElementType::Fire;
  int32_t EnemyType = 0;  // an EnemyNumber

  StageInfo() = default;
  StageInfo(int32_t StageNumber, int32_t WaveNumber, float WaitTime, ElementType elementType, int32_t EnemyType);
};

// One enemy kind.
struct Enemy {
  int32_t EnemyNumber = 0;  // also the kind's pool key
  int32_t EnemyLevel = 0;
  std::string SlotName;
  float WalkSpeed = 0;
  float Scale = 0;
  float AttackDistance = 0;
  float AtkPercent = 0;
  float HpPercent = 0;

  Enemy() = default;
  Enemy(int32_t EnemyNumber, int32_t EnemyLevel, std::string SlotName, float WalkSpeed, float Scale,
        float AttackDistance, float AtkPercent, float HpPercent);
};

// Enemy strength by stage and wave.
struct EnemyInfo {
  int32_t StageNumber = 0;
  int32_t WaveNumber = 0;
  int64_t Atk = 0;
  int64_t Hp = 0;
  int32_t CoinReward = 0;

  EnemyInfo() = default;
  EnemyInfo(int32_t StageNumber, int32_t WaveNumber, int64_t Atk, int64_t Hp, int32_t CoinReward);
};

// A boss of boss mode (Index 0-based).
struct BossMonster {
  int32_t Index = 0;
  std::string bossName;
  int32_t translateName = 0;
  int64_t AttackDmg = 0;
  int64_t Hp = 0;
  float WalkSpeed = 0;
  float Scale = 0;
  float AttackDistance = 0;
  int32_t rewardCount_Dia = 0;
  int32_t rewardCount_CombiStone = 0;
  int32_t waitTime = 0;  // seconds of cooldown after a clear
  int32_t Lock = 0;
  SpriteRef bossIcon;

  BossMonster() = default;
  // AttackDmg and Hp arrive as floats and are truncated toward zero.
  BossMonster(int32_t Index, std::string bossName, int32_t translateName, float AttackDmg, float Hp,
              float WalkSpeed, float Scale, float AttackDistance, int32_t rewardCount_Dia,
              int32_t rewardCount_CombiStone, int32_t waitTime, int32_t Lock);
};

// A skin's shop data. SkinPart: 0 hair, 1 face, 2 body.
struct SkinInfo {
  int32_t SkinNumber = 0;
  int32_t SkinPart = 0;
  std::string SkinName;
  int32_t TranslatorIndex = 0;
  std::string SkinDescription;
  int32_t SkinValue = 0;  // attack bonus in percent while owned
  SpriteRef SkinIcon;
  purchasing_type PurchasingType = purchasing_type::useGold;
  float Price = 0;      // diamonds, or the number of adverts for an advert skin
  int32_t Equiped = 0;  // mutable
  int32_t Have = 0;     // mutable
  int32_t number = 0;   // always 0
  int32_t _SKinNumber = 0;  // a copy of SkinNumber

  SkinInfo() = default;
  SkinInfo(int32_t SkinNumber, int32_t SkinPart, std::string SkinName, int32_t TranslatorIndex,
           std::string SkinDescription, int32_t SkinValue, purchasing_type PurchasingType, float Price,
           int32_t Equiped, int32_t Have);
};

// A skin's art: the pieces a worn skin puts on the archer.
struct SkinContent {
  int32_t SkinNumber = 0;
  int32_t SkinPart = 0;
  std::vector<SpriteRef> SkinIcon;   // body: 9 pieces; face and hair: 1; other parts: none
  std::array<SpriteRef, 11> tmpSkin;  // "costume_<n>_0" to "_10"
  int32_t number = 0;
  int32_t _SKinNumber = 0;

  SkinContent() = default;
  SkinContent(int32_t SkinNumber, int32_t SkinPart);
};

// Upgrade slots (catalogues written in code) and their level rows (tables).
struct FightStat {
  int32_t SlotNumber = 0;
  int32_t SlotLevel = 0;  // mutable
  int32_t SlotNameIndex = 0;
  purchasing_type PriceType = purchasing_type::useGold;

  FightStat() = default;
  FightStat(int32_t SlotNumber, int32_t SlotLevel, int32_t SlotNameIndex, purchasing_type PriceType);
};

struct Ally {
  int32_t SlotNumber = 0;
  int32_t SlotLevel = 0;  // mutable
  int32_t SlotNameIndex = 0;
  SpriteRef SlotIcon;
  purchasing_type PriceType = purchasing_type::useGold;

  Ally() = default;
  Ally(int32_t SlotNumber, int32_t SlotLevel, int32_t SlotNameIndex, purchasing_type PriceType);
};

struct Item {
  int32_t ItemNumber = 0;
  int32_t ItemLevel = 0;  // mutable
  int32_t ItemNameIndex = 0;
  purchasing_type PriceType = purchasing_type::useGold;

  Item() = default;
  Item(int32_t ItemNumber, int32_t ItemLevel, int32_t ItemNameIndex, purchasing_type PriceType);
};

// One level of an upgrade slot: the stat at that level and the price of the next level (0 = top).
struct FightStatContent {
  int32_t SlotNumber = 0;
  int32_t SlotLevel = 0;
  float value = 0;
  int64_t UpgradePrice = 0;

  FightStatContent() = default;
  FightStatContent(int32_t SlotNumber, int32_t SlotLevel, float value, int64_t UpgradePrice);
};

struct AllyContent {
  int32_t SlotNumber = 0;
  int32_t SlotLevel = 0;
  float value = 0;
  int64_t UpgradePrice = 0;

  AllyContent() = default;
  AllyContent(int32_t SlotNumber, int32_t SlotLevel, float value, int64_t UpgradePrice);
};

struct ItemContent {
  int32_t ItemNumber = 0;
  int32_t ItemLevel = 0;
  float ItemValue = 0;
  int64_t UpgradePrice = 0;

  ItemContent() = default;
  ItemContent(int32_t ItemNumber, int32_t ItemLevel, float ItemValue, int64_t UpgradePrice);
};

// A mission's progress (catalogue written in code).
struct Achievement {
  int32_t number = 0;  // 1 to 20
  int32_t CurrentProgress = 0;           // mutable: the mission's step, from 1
  int32_t CurrentAchievementAmount = 0;  // mutable: the counter
  int32_t Accumulate = 0;
  RewardType rewardType = RewardType::None;

  Achievement() = default;
  Achievement(int32_t number, int32_t CurrentProgress, int32_t CurrentAchievementAmount, int32_t Accumulate,
              RewardType rewardType);
};

// A mission's text and reward; set on each mission row of the lobby scene.
struct AchievementContent {
  int32_t number = 0;
  int32_t CurrentProgress = 0;
  std::string ContentText;
  std::string RewardID;
  int32_t RewardCount = 0;
  int32_t AchievementMaxCount = 0;
};

// Small tables that only size and fill saved lists of a new game.
struct Artifacts {
  int32_t Index = 0;
  int32_t Count = 0;
  Artifacts() = default;
  Artifacts(int32_t Index, int32_t Count) : Index(Index), Count(Count) {}
};
struct EventReward {
  int32_t Index = 0;
  int32_t RewardAccept = 0;
  EventReward() = default;
  EventReward(int32_t Index, int32_t RewardAccept) : Index(Index), RewardAccept(RewardAccept) {}
};
struct ArrowHyperUpgrade {
  int32_t Index = 0;
  int32_t Level = 0;
  ArrowHyperUpgrade() = default;
  ArrowHyperUpgrade(int32_t Index, int32_t Level) : Index(Index), Level(Level) {}
};
struct SkillUpgrade {
  int32_t Index = 0;
  int32_t Level = 0;
  SkillUpgrade() = default;
  SkillUpgrade(int32_t Index, int32_t Level) : Index(Index), Level(Level) {}
};

// Record kinds that no code builds; the types exist with their fields.
struct BowContent {
  int32_t SlotNumber = 0;
  int32_t BowLevel = 0;
  int32_t AddDmgPercent = 0;
  int32_t BowDmg = 0;
  ElementType attribute = ElementType::Fire;
  SpriteRef AttributeImg;  // would be "qqqSkillBtns_<attribute + 4>"
  int32_t MaxCount = 0;
  int32_t UpgradePrice = 0;
};
struct ArrowContent {
  int32_t ArrowNumber = 0;
  int32_t ArrowLevel = 0;
  int32_t ArrowAtk = 0;
  int32_t UpgradePrice = 0;
};
struct Champion {
  int32_t IndexNumber = 0;
  int32_t championLevel = 0;
  int32_t championName = 0;
  int32_t championDescription = 0;
  SpriteRef championIcon;  // would be "20<IndexNumber>" under ChampionImage
  float ReloadTime = 0;
  int32_t Price_produce = 0;
  int32_t AtkPattern = 0;
  int32_t newchampion = 0;
};
struct ChampionContent {
  int32_t IndexNumber = 0;
  int32_t championLevel = 0;
  int32_t Atk = 0;
  int32_t Hp = 0;
  int32_t Price_Upgrade = 0;
};
