#pragma once
// Data: the save record. Everything the player has earned lives here, written whole to the save file
// and its backups by SaveNLoad.
//
// The members are declared in the order they are stored, and the stored names are these names: the
// file is the standard .NET binary serialisation of a class `Data` with exactly these 100 public
// fields (int = Int32, long = Int64, float = Single, List<int>, List<float>, int[], string, bool), so
// other tools that read and write that format can open it. Lists parallel to a table hold one element
// per table row, element i for row i.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/nrbf_record.hpp"
#include "engine/storage/result.hpp"

struct Data {
  int32_t Tutorial_State = 0;  // 0 new game, 1 to 3 lobby tutorial steps, 4 done
  std::vector<int32_t> bowCardCount;
  std::vector<int32_t> bowLock;
  std::vector<int32_t> bowEquip;
  std::vector<int32_t> SuccessPercent;
  int32_t CombinationCount = 0;
  int32_t CombinationFailCount = 0;
  int32_t CombinationSuccessCount = 0;
  std::vector<int32_t> PetCardCount;
  std::vector<int32_t> PetLevel;
  std::vector<int32_t> PetLock;
  std::vector<int32_t> PetEquip;
  std::vector<int32_t> specialPower;
  std::vector<float> SpecialDegree;
  std::vector<float> ActivePercent;
  std::vector<int32_t> newArrow;
  std::vector<int32_t> MergeLocked;
  int32_t AutoMergeOn = 0;
  std::vector<int32_t> SlotLevel_Fight;
  std::vector<int32_t> SlotLevel_Item;
  std::vector<int32_t> SlotLevel_Wraith;
  std::vector<int32_t> SkinNumber;
  std::vector<int32_t> SkinPart;
  std::vector<int32_t> SkinEquip;
  std::vector<int32_t> SkinHave;
  std::vector<int32_t> CurrentProgress;
  std::vector<int32_t> CurrentAchievementAmount;
  std::vector<int32_t> StageLock;
  std::vector<int32_t> StageRewardAccept;
  std::vector<int32_t> ClearCount;
  int32_t ArrowBestLevel = 0;
  int32_t MergeCount = 0;
  int32_t GhostKillCount = 0;
  int32_t MonsterKillCount = 0;
  int32_t KillShotCount = 0;
  int32_t MyLastStage = 0;
  int64_t TotalCoin = 0;
  int64_t TotalDia = 0;
  int64_t TotalSoul = 0;
  int64_t TotalCombiStone = 0;
  int64_t tmpCoin = 0;
  int64_t tmpDia = 0;
  int64_t tmpSoul = 0;
  int64_t tmpCombiStone = 0;
  int64_t TotalRuvy_1 = 0;
  int64_t TotalRuvy_2 = 0;
  int64_t TotalRuvy_3 = 0;
  int64_t tmpRuvy_1 = 0;
  int64_t tmpRuvy_2 = 0;
  int64_t tmpRuvy_3 = 0;
  std::vector<int32_t> EquipArrowNumber;  // arrow levels of the equip slots
  std::vector<int32_t> MainArrowNumber;   // levels of the arrows on the board
  std::vector<float> MainArrow_x;         // ... and their positions
  std::vector<float> MainArrow_y;
  int32_t TimeCount = 0;  // seconds played
  int32_t AdTime_BowBox = 0;
  int32_t AdTime_PerentUp = 0;
  int32_t AD_Atk_CurrentCount = 0;
  int32_t AD_Atk_Level = 0;
  int32_t DeadCount = 0;
  int32_t DefeatCount = 0;
  int32_t First = 0;  // 1 until the first launch has been dated
  std::string FirstDate;
  std::string EndDate;  // the last pause or quit
  int32_t CombinationStone_Use_Count = 0;
  int32_t AD_Use_Count = 0;
  int32_t Gacha_Count = 0;
  int32_t PurchasingCount_Dia_0 = 0;
  int32_t PurchasingCount_Dia_1 = 0;
  int32_t PurchasingCount_Dia_2 = 0;
  int32_t PurchasingCount_Dia_3 = 0;
  int32_t PurchasingCount_Dia_4 = 0;
  int32_t PurchasingCount_Dia_5 = 0;
  int32_t PurchasingCount_Package_1 = 0;
  int32_t PurchasingCount_Package_2 = 0;
  int32_t PurchasingCount_Package_3 = 0;
  int32_t PurchasingCount_Package_4 = 0;
  int32_t PurchasingCount_Package_5 = 0;
  int32_t PurchasingCount_Package_6 = 0;
  int32_t PurchasingCount_Package_7 = 0;
  int32_t PurchasingCount_Package_8 = 0;
  int32_t LastStage_1 = 0;
  int32_t LastStage_2 = 0;
  int32_t LastStage_3 = 0;
  int32_t LastStage_4 = 0;
  int32_t LastStage_5 = 0;
  int32_t LastStage_6 = 0;
  int32_t LastStage_7 = 0;  // boss best level
  int32_t LastStage_8 = 0;  // seconds left on the second advert box cooldown
  std::vector<int32_t> ArtifactsCount;
  std::vector<int32_t> ArrowHyperLevel;
  std::vector<int32_t> SkillUpgradeLevel;
  std::vector<int32_t> EventRewardAccept;
  std::string UserName;
  std::string UserID;
  std::string UserPW;  // a stored placeholder, not a secret; kept for the format, never logged
  std::vector<int32_t> Dummy_1;  // int[20]: boss wait timers in seconds
  std::vector<int32_t> Dummy_2;  // int[20]
  bool adsDelted = false;
  int32_t language = 0;  // GameLanguage of the texts

  // Fresh empty lists (all but PetLevel) and two new 20-element arrays.
  void InitData();

  // Member for member; floats compare by value (tests that need bit patterns compare the encoded form).
  bool operator==(const Data&) const = default;
};

// The number of elements of Dummy_1 and Dummy_2.
inline constexpr size_t kDataTimerCount = 20;

// The stored class and library names.
inline constexpr std::string_view kDataClassName = "Data";
inline constexpr std::string_view kDataLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The one description of how Data is stored: its 100 members in stored order, with their names and kinds.
std::span<const engine::storage::NrbfField<Data>> DataMemberTable();

engine::storage::NrbfObject DataToNrbfObject(const Data& data);

// The whole file content for the record.
engine::storage::Result<std::vector<uint8_t>> EncodeData(const Data& data);

// Reads a file content. Members the file lacks keep their value from `base` (their names go to
// *missing); members the file has beyond ours are ignored. Anything else that is not a well-formed
// record of class Data (truncation, another class, a member of the wrong kind, hostile lengths) fails
// with one line naming the fault.
engine::storage::Result<Data> DecodeData(std::span<const uint8_t> bytes, const Data& base,
                                         std::vector<std::string>* missing = nullptr);
