/*
 * Maps the save record to and from its binary form through a single table of member pointers.
 * Encoding turns a `Data` into a generic object by that table and then into bytes; decoding goes
 * the opposite way, starting from a copy of a base record. `InitData` walks the same table to
 * empty the lists, so a member added to the table is covered by all three.
 */
#include "game/foundation/data.hpp"

#include <array>
#include <type_traits>
#include <variant>

namespace {

using engine::storage::NrbfField;
using F = NrbfField<Data>;

// `#m` turns the member's own name into the stored name, so renaming a member in `Data` also
// changes what is written to the file and looked for in it.
#define QUIVER_DATA_MEMBER(m) F::Of(#m, &Data::m)
// `Dummy_1` and `Dummy_2` have the same C++ type as the integer lists, so the type alone can't
// tell that they are stored as `int[]`; this macro marks them.
#define QUIVER_DATA_ARRAY(m) F::ArrayOf(#m, &Data::m)

// Entries follow the declaration order in `Data`. The compiler checks the names and the count but
// not the order, so a new entry has to be placed by hand.
constexpr std::array kDataMembers = {
    QUIVER_DATA_MEMBER(Tutorial_State),
    QUIVER_DATA_MEMBER(bowCardCount),
    QUIVER_DATA_MEMBER(bowLock),
    QUIVER_DATA_MEMBER(bowEquip),
    QUIVER_DATA_MEMBER(SuccessPercent),
    QUIVER_DATA_MEMBER(CombinationCount),
    QUIVER_DATA_MEMBER(CombinationFailCount),
    QUIVER_DATA_MEMBER(CombinationSuccessCount),
    QUIVER_DATA_MEMBER(PetCardCount),
    QUIVER_DATA_MEMBER(PetLevel),
    QUIVER_DATA_MEMBER(PetLock),
    QUIVER_DATA_MEMBER(PetEquip),
    QUIVER_DATA_MEMBER(specialPower),
    QUIVER_DATA_MEMBER(SpecialDegree),
    QUIVER_DATA_MEMBER(ActivePercent),
    QUIVER_DATA_MEMBER(newArrow),
    QUIVER_DATA_MEMBER(MergeLocked),
    QUIVER_DATA_MEMBER(AutoMergeOn),
    QUIVER_DATA_MEMBER(SlotLevel_Fight),
    QUIVER_DATA_MEMBER(SlotLevel_Item),
    QUIVER_DATA_MEMBER(SlotLevel_Wraith),
    QUIVER_DATA_MEMBER(SkinNumber),
    QUIVER_DATA_MEMBER(SkinPart),
    QUIVER_DATA_MEMBER(SkinEquip),
    QUIVER_DATA_MEMBER(SkinHave),
    QUIVER_DATA_MEMBER(CurrentProgress),
    QUIVER_DATA_MEMBER(CurrentAchievementAmount),
    QUIVER_DATA_MEMBER(StageLock),
    QUIVER_DATA_MEMBER(StageRewardAccept),
    QUIVER_DATA_MEMBER(ClearCount),
    QUIVER_DATA_MEMBER(ArrowBestLevel),
    QUIVER_DATA_MEMBER(MergeCount),
    QUIVER_DATA_MEMBER(GhostKillCount),
    QUIVER_DATA_MEMBER(MonsterKillCount),
    QUIVER_DATA_MEMBER(KillShotCount),
    QUIVER_DATA_MEMBER(MyLastStage),
    QUIVER_DATA_MEMBER(TotalCoin),
    QUIVER_DATA_MEMBER(TotalDia),
    QUIVER_DATA_MEMBER(TotalSoul),
    QUIVER_DATA_MEMBER(TotalCombiStone),
    QUIVER_DATA_MEMBER(tmpCoin),
    QUIVER_DATA_MEMBER(tmpDia),
    QUIVER_DATA_MEMBER(tmpSoul),
    QUIVER_DATA_MEMBER(tmpCombiStone),
    QUIVER_DATA_MEMBER(TotalRuvy_1),
    QUIVER_DATA_MEMBER(TotalRuvy_2),
    QUIVER_DATA_MEMBER(TotalRuvy_3),
    QUIVER_DATA_MEMBER(tmpRuvy_1),
    QUIVER_DATA_MEMBER(tmpRuvy_2),
    QUIVER_DATA_MEMBER(tmpRuvy_3),
    QUIVER_DATA_MEMBER(EquipArrowNumber),
    QUIVER_DATA_MEMBER(MainArrowNumber),
    QUIVER_DATA_MEMBER(MainArrow_x),
    QUIVER_DATA_MEMBER(MainArrow_y),
    QUIVER_DATA_MEMBER(TimeCount),
    QUIVER_DATA_MEMBER(AdTime_BowBox),
    QUIVER_DATA_MEMBER(AdTime_PerentUp),
    QUIVER_DATA_MEMBER(AD_Atk_CurrentCount),
    QUIVER_DATA_MEMBER(AD_Atk_Level),
    QUIVER_DATA_MEMBER(DeadCount),
    QUIVER_DATA_MEMBER(DefeatCount),
    QUIVER_DATA_MEMBER(First),
    QUIVER_DATA_MEMBER(FirstDate),
    QUIVER_DATA_MEMBER(EndDate),
    QUIVER_DATA_MEMBER(CombinationStone_Use_Count),
    QUIVER_DATA_MEMBER(AD_Use_Count),
    QUIVER_DATA_MEMBER(Gacha_Count),
    QUIVER_DATA_MEMBER(PurchasingCount_Dia_0),
    QUIVER_DATA_MEMBER(PurchasingCount_Dia_1),
    QUIVER_DATA_MEMBER(PurchasingCount_Dia_2),
    QUIVER_DATA_MEMBER(PurchasingCount_Dia_3),
    QUIVER_DATA_MEMBER(PurchasingCount_Dia_4),
    QUIVER_DATA_MEMBER(PurchasingCount_Dia_5),
    QUIVER_DATA_MEMBER(PurchasingCount_Package_1),
    QUIVER_DATA_MEMBER(PurchasingCount_Package_2),
    QUIVER_DATA_MEMBER(PurchasingCount_Package_3),
    QUIVER_DATA_MEMBER(PurchasingCount_Package_4),
    QUIVER_DATA_MEMBER(PurchasingCount_Package_5),
    QUIVER_DATA_MEMBER(PurchasingCount_Package_6),
    QUIVER_DATA_MEMBER(PurchasingCount_Package_7),
    QUIVER_DATA_MEMBER(PurchasingCount_Package_8),
    QUIVER_DATA_MEMBER(LastStage_1),
    QUIVER_DATA_MEMBER(LastStage_2),
    QUIVER_DATA_MEMBER(LastStage_3),
    QUIVER_DATA_MEMBER(LastStage_4),
    QUIVER_DATA_MEMBER(LastStage_5),
    QUIVER_DATA_MEMBER(LastStage_6),
    QUIVER_DATA_MEMBER(LastStage_7),
    QUIVER_DATA_MEMBER(LastStage_8),
    QUIVER_DATA_MEMBER(ArtifactsCount),
    QUIVER_DATA_MEMBER(ArrowHyperLevel),
    QUIVER_DATA_MEMBER(SkillUpgradeLevel),
    QUIVER_DATA_MEMBER(EventRewardAccept),
    QUIVER_DATA_MEMBER(UserName),
    QUIVER_DATA_MEMBER(UserID),
    QUIVER_DATA_MEMBER(UserPW),
    QUIVER_DATA_ARRAY(Dummy_1),
    QUIVER_DATA_ARRAY(Dummy_2),
    QUIVER_DATA_MEMBER(adsDelted),
    QUIVER_DATA_MEMBER(language),
};

#undef QUIVER_DATA_MEMBER
#undef QUIVER_DATA_ARRAY

// Counts the table's entries, not the struct's members: a member added to `Data` alone still
// compiles but is neither saved nor loaded.
static_assert(kDataMembers.size() == 100, "the save record has 100 members");

}  // namespace

// Dispatches on each member's type at compile time, so the lists need not be named one by one.
void Data::InitData() {
  // Lists and arrays only: the numbers and texts keep their values.
  for (const F& field : kDataMembers) {
    // The match is on the stored name. If the member is renamed, this text has to change with it,
    // or the pet levels are cleared too.
    if (field.name() == "PetLevel") continue;
    std::visit(
        [this](auto member) {
          using T = std::decay_t<decltype(this->*member)>;
          // The lambda is compiled for every member type, and numbers and bool have no `clear()`,
          // so the test must be `if constexpr`. A string does have one and has to be excluded by
          // name, or the texts would be emptied.
          if constexpr (!std::is_arithmetic_v<T> && !std::is_same_v<T, std::string>) (this->*member).clear();
        },
        field.pointer());
  }
  // The loop has just emptied both arrays along with the lists; this gives them back their fixed
  // length, filled with zeros.
  Dummy_1.assign(kDataTimerCount, 0);
  Dummy_2.assign(kDataTimerCount, 0);
}

// The span views a table with static storage, so it stays valid for the whole run and callers may
// keep it.
std::span<const NrbfField<Data>> DataMemberTable() { return kDataMembers; }

engine::storage::NrbfObject DataToNrbfObject(const Data& data) {
  return engine::storage::ToNrbfObject<Data>(data, DataMemberTable(), std::string(kDataClassName),
                                             std::string(kDataLibraryName));
}

engine::storage::Result<std::vector<uint8_t>> EncodeData(const Data& data) {
  return engine::storage::EncodeNrbf(DataToNrbfObject(data));
}

// Works in two stages, bytes to generic object and then object to record, and either one can end
// the call with its status. The decoder is given the expected class name but not the library name.
engine::storage::Result<Data> DecodeData(std::span<const uint8_t> bytes, const Data& base,
                                         std::vector<std::string>* missing) {
  auto object = engine::storage::DecodeNrbf(bytes, kDataClassName);
  if (!object) return object.status();
  // Filling a copy means that a failure halfway leaves `base` as it was, and the half-filled
  // record is dropped. Members absent from the file simply keep the copied value.
  Data out = base;
  engine::storage::Status s = engine::storage::FromNrbfObject<Data>(*object, DataMemberTable(), out, missing);
  if (!s) return s;
  return out;
}
