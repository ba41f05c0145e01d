/*
 * Builds the content records from the values of their rows. The constructors copy or move the
 * arguments into the fields and derive what a row does not carry, chiefly the icon references,
 * through the sprite_names functions. Those turn a record's number into a sprite name by a fixed
 * offset and do not check that such a sprite exists. Derived fields are computed once, at
 * construction, so changing a number afterwards leaves the old icon in place. Arguments are stored
 * without range checks.
 */
#include "game/foundation/content_records.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Copies the folder view into a string of its own, so the reference stays valid independently of
// the text it was built from.
SpriteRef Ref(std::string_view folder, std::string name) { return SpriteRef{std::string(folder), std::move(name)}; }

// Truncates toward zero into a 64-bit integer; values beyond the range (and NaN) are clamped
// instead of being undefined.
int64_t TruncateToLong(float v) {
  // Must come before the range tests: comparisons with NaN are false, so NaN would pass both of
  // them and reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  // Widening float to double is exact, so only the fraction is lost: 12.9 becomes 12 and -12.9
  // becomes -12.
  double t = std::trunc(static_cast<double>(v));
  // The literal rounds to 2^63 as a double, one more than the largest int64_t. The test therefore
  // needs >=, because 2^63 itself does not fit.
  if (t >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (t <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(t);
}

}  // namespace

namespace sprite_names {

// Sprites in a sheet count from 0 while positions count from 1, so sheet 1, position 1 gives
// "Arrows1_0". The number is widened to 64 bits before the subtraction because signed 32-bit
// overflow is undefined; the other functions with an offset do the same.
SpriteRef Arrow(int32_t number, int32_t arrownumber) {
  return Ref(sprite_folders::ArrowImage,
             "Arrows" + std::to_string(number) + "_" + std::to_string(static_cast<int64_t>(arrownumber) - 1));
}
SpriteRef Bow(int32_t index) {
  return Ref(sprite_folders::BowImage, "WeaponBow0_" + std::to_string(static_cast<int64_t>(index) - 1));
}
// Element icons are taken from the bow folder, for pets as well as bows. An element value of 2
// gives "qqqSkillBtns_8".
SpriteRef Element(ElementType elementType) {
  return Ref(sprite_folders::BowImage, "qqqSkillBtns_" + std::to_string(static_cast<int64_t>(EnumValue(elementType)) + 6));
}
SpriteRef Pet(int32_t index) {
  return Ref(sprite_folders::PetImage, "pet_" + std::to_string(static_cast<int64_t>(index) - 1));
}
// Needs no offset, since boss indexes already start at 0.
SpriteRef Boss(int32_t index) { return Ref(sprite_folders::BossImage, "EnemyBosses_" + std::to_string(index)); }
// Slot 1 gives "qqqUIs05_6".
SpriteRef AllySlot(int32_t slotNumber) {
  return Ref(sprite_folders::SlotImage, "qqqUIs05_" + std::to_string(static_cast<int64_t>(slotNumber) + 5));
}
// Skin numbers start at 10001 and sprites at 0, so skin 10003 with part 1 gives "Face0_2". A part
// other than 0, 1 or 2 returns an empty reference, which callers can detect with empty().
SpriteRef SkinShopIcon(int32_t skinNumber, int32_t skinPart) {
  const char* prefix = skinPart == 0 ? "Hair" : skinPart == 1 ? "Face" : skinPart == 2 ? "Body" : nullptr;
  if (!prefix) return {};
  return Ref(sprite_folders::SkinImage,
             std::string(prefix) + "0_" + std::to_string(static_cast<int64_t>(skinNumber) - 10001));
}
// Uses the full skin number without an offset: skin 10003, piece 4 gives "costume_10003_4".
SpriteRef SkinPiece(int32_t skinNumber, int32_t i) {
  return Ref(sprite_folders::SkinImage, "costume_" + std::to_string(skinNumber) + "_" + std::to_string(i));
}

}  // namespace sprite_names

Language_Game::Language_Game(int32_t Index, std::string Korean, std::string English)
    : Index(Index), Korean(std::move(Korean)), English(std::move(English)) {}

// The parameters carry the names of the fields and hide them in the body. ArrowName and
// ArrowDescription there mean the moved-from arguments, so code added to the body must use this->
// to read the stored texts.
Arrow::Arrow(int32_t ArrowNumber, std::string ArrowName, std::string ArrowDescription, int32_t translateName,
             int32_t translateDes, int64_t ArrowAtk, SpecialPower specialPower, float SpecialDegree,
             float ActivePercent, int32_t newArrow, int32_t MergeLocked)
    : ArrowNumber(ArrowNumber),
      ArrowName(std::move(ArrowName)),
      ArrowDescription(std::move(ArrowDescription)),
      translateName(translateName),
      translateDes(translateDes),
      ArrowAtk(ArrowAtk),
      specialPower(specialPower),
      SpecialDegree(SpecialDegree),
      ActivePercent(ActivePercent),
      newArrow(newArrow),
      MergeLocked(MergeLocked) {
  // Levels 1 to 16 sit on the first sprite sheet, 17 and up on the second.
  if (ArrowNumber <= 16) {
    number = 0;
    arrownumber = ArrowNumber;
  } else {
    // Level 16 is the last of the first sheet, "Arrows0_15"; level 17 becomes position 1 of the
    // second, "Arrows1_0".
    number = 1;
    arrownumber = ArrowNumber - 16;
  }
  // Has to follow the branch, which sets the sheet and position read here.
  ArrowIcon = sprite_names::Arrow(number, arrownumber);
}

// Both icons are derived from arguments: the bow's own from Index, the element's from elementType.
Bow::Bow(int32_t Index, int64_t bowDmg, std::string bowName, int32_t translateName, int32_t bowCardCount,
         int32_t Equip, int32_t Lock, BowGrade bowGrade, ElementType elementType, int32_t SuccessPercent,
         int32_t CombinationStone)
    : Index(Index),
      bowDmg(bowDmg),
      bowName(std::move(bowName)),
      translateName(translateName),
      bowIcon(sprite_names::Bow(Index)),
      bowCardCount(bowCardCount),
      Equip(Equip),
      Lock(Lock),
      bowGrade(bowGrade),
      elementType(elementType),
      elementTypeImg(sprite_names::Element(elementType)),
      SuccessPercent(SuccessPercent),
      CombinationStone(CombinationStone) {}

// Takes the six bows first and then the six counts, not pairs. All are int32_t, so arguments in
// the wrong order still compile.
BowCombination::BowCombination(int32_t Index, int32_t bow1, int32_t bow2, int32_t bow3, int32_t bow4,
                               int32_t bow5, int32_t bow6, int32_t count1, int32_t count2, int32_t count3,
                               int32_t count4, int32_t count5, int32_t count6)
    : Index(Index),
      bow1(bow1), bow2(bow2), bow3(bow3), bow4(bow4), bow5(bow5), bow6(bow6),
      count1(count1), count2(count2), count3(count3), count4(count4), count5(count5), count6(count6) {}

// Returns the same 0 for an index out of range as for an empty entry, so a caller can skip both
// with one test.
int32_t BowCombination::bowAt(int i) const {
  switch (i) {
    case 1: return bow1;
    case 2: return bow2;
    case 3: return bow3;
    case 4: return bow4;
    case 5: return bow5;
    case 6: return bow6;
    default: return 0;
  }
}

// Entry i here belongs to the bow that bowAt returns for the same i.
int32_t BowCombination::countAt(int i) const {
  switch (i) {
    case 1: return count1;
    case 2: return count2;
    case 3: return count3;
    case 4: return count4;
    case 5: return count5;
    case 6: return count6;
    default: return 0;
  }
}

Pet::Pet(int32_t Index, int32_t Level, int32_t PetDmg, std::string PetName, int32_t TranslatorIndex,
         int32_t PetCardCount, int32_t Equip, int32_t Lock, PetGrade petGrade, ElementType elementType,
         int32_t SuccessPercnet)
    : Index(Index),
      Level(Level),
      PetDmg(PetDmg),
      PetName(std::move(PetName)),
      TranslatorIndex(TranslatorIndex),
      PetIcon(sprite_names::Pet(Index)),
      PetCardCount(PetCardCount),
      Equip(Equip),
      Lock(Lock),
      petGrade(petGrade),
      elementType(elementType),
      elementTypeImg(sprite_names::Element(elementType)),
      SuccessPercnet(SuccessPercnet) {}

// The field StageMode hides the enum of the same name inside the struct, so the parameter type
// needs the leading :: and the parameter is called mode.
Stage::Stage(int32_t StageNumber, RewardType rewardType, int32_t RewardCount, int32_t StageRewardAccept,
             int32_t Lock, int32_t ClearCount, int32_t GameRewardCount, ElementType StageElementType,
             ::StageMode mode)
    : StageNumber(StageNumber),
      rewardType(rewardType),
      RewardCount(RewardCount),
      StageRewardAccept(StageRewardAccept),
      Lock(Lock),
      ClearCount(ClearCount),
      GameRewardCount(GameRewardCount),
      StageElementType(StageElementType),
      StageMode(mode) {}

StageInfo::StageInfo(int32_t StageNumber, int32_t WaveNumber, float WaitTime, ElementType elementType,
                     int32_t EnemyType)
    : StageNumber(StageNumber), WaveNumber(WaveNumber), WaitTime(WaitTime), elementType(elementType),
      EnemyType(EnemyType) {}

Enemy::Enemy(int32_t EnemyNumber, int32_t EnemyLevel, std::string SlotName, float WalkSpeed, float Scale,
             float AttackDistance, float AtkPercent, float HpPercent)
    : EnemyNumber(EnemyNumber),
      EnemyLevel(EnemyLevel),
      SlotName(std::move(SlotName)),
      WalkSpeed(WalkSpeed),
      Scale(Scale),
      AttackDistance(AttackDistance),
      AtkPercent(AtkPercent),
      HpPercent(HpPercent) {}

EnemyInfo::EnemyInfo(int32_t StageNumber, int32_t WaveNumber, int64_t Atk, int64_t Hp, int32_t CoinReward)
    : StageNumber(StageNumber), WaveNumber(WaveNumber), Atk(Atk), Hp(Hp), CoinReward(CoinReward) {}

// A float holds whole numbers exactly only up to 16777216, so larger damage or Hp values may
// already be rounded on arrival: 16777217 comes in as 16777216. Truncation then drops any fraction
// and clamps what int64_t cannot hold.
BossMonster::BossMonster(int32_t Index, std::string bossName, int32_t translateName, float AttackDmg, float Hp,
                         float WalkSpeed, float Scale, float AttackDistance, int32_t rewardCount_Dia,
                         int32_t rewardCount_CombiStone, int32_t waitTime, int32_t Lock)
    : Index(Index),
      bossName(std::move(bossName)),
      translateName(translateName),
      AttackDmg(TruncateToLong(AttackDmg)),
      Hp(TruncateToLong(Hp)),
      WalkSpeed(WalkSpeed),
      Scale(Scale),
      AttackDistance(AttackDistance),
      rewardCount_Dia(rewardCount_Dia),
      rewardCount_CombiStone(rewardCount_CombiStone),
      waitTime(waitTime),
      Lock(Lock),
      bossIcon(sprite_names::Boss(Index)) {}

// The shop icon depends on both number and part; a part without a prefix leaves SkinIcon empty,
// while the rest of the record is still filled.
SkinInfo::SkinInfo(int32_t SkinNumber, int32_t SkinPart, std::string SkinName, int32_t TranslatorIndex,
                   std::string SkinDescription, int32_t SkinValue, purchasing_type PurchasingType, float Price,
                   int32_t Equiped, int32_t Have)
    : SkinNumber(SkinNumber),
      SkinPart(SkinPart),
      SkinName(std::move(SkinName)),
      TranslatorIndex(TranslatorIndex),
      SkinDescription(std::move(SkinDescription)),
      SkinValue(SkinValue),
      SkinIcon(sprite_names::SkinShopIcon(SkinNumber, SkinPart)),
      PurchasingType(PurchasingType),
      Price(Price),
      Equiped(Equiped),
      Have(Have),
      number(0),
      _SKinNumber(SkinNumber) {}

// number and _SKinNumber are not set here and keep their default 0, unlike in SkinInfo, where
// _SKinNumber copies the skin number.
SkinContent::SkinContent(int32_t SkinNumber, int32_t SkinPart) : SkinNumber(SkinNumber), SkinPart(SkinPart) {
  // Names all eleven pieces whatever the part is, and must run before the branches below, which
  // copy from this array.
  for (int32_t i = 0; i < static_cast<int32_t>(tmpSkin.size()); ++i) tmpSkin[i] = sprite_names::SkinPiece(SkinNumber, i);
  // Hair takes piece 0, the face piece 1, the body the nine pieces 2 to 10.
  if (SkinPart == 2) {
    // Skips the hair and face pieces at 0 and 1, leaving 11 - 2 = 9 for the body.
    SkinIcon.assign(tmpSkin.begin() + 2, tmpSkin.end());
  } else if (SkinPart == 1) {
    SkinIcon.push_back(tmpSkin[1]);
  } else if (SkinPart == 0) {
    SkinIcon.push_back(tmpSkin[0]);
  }
}

FightStat::FightStat(int32_t SlotNumber, int32_t SlotLevel, int32_t SlotNameIndex, purchasing_type PriceType)
    : SlotNumber(SlotNumber), SlotLevel(SlotLevel), SlotNameIndex(SlotNameIndex), PriceType(PriceType) {}

// Of the three upgrade slot kinds, this one alone carries an icon, computed from the slot number.
Ally::Ally(int32_t SlotNumber, int32_t SlotLevel, int32_t SlotNameIndex, purchasing_type PriceType)
    : SlotNumber(SlotNumber),
      SlotLevel(SlotLevel),
      SlotNameIndex(SlotNameIndex),
      SlotIcon(sprite_names::AllySlot(SlotNumber)),
      PriceType(PriceType) {}

Item::Item(int32_t ItemNumber, int32_t ItemLevel, int32_t ItemNameIndex, purchasing_type PriceType)
    : ItemNumber(ItemNumber), ItemLevel(ItemLevel), ItemNameIndex(ItemNameIndex), PriceType(PriceType) {}

// The stat comes before the price. Both are numbers, so swapping them in a call with parentheses
// converts them silently and cuts the stat's fraction.
FightStatContent::FightStatContent(int32_t SlotNumber, int32_t SlotLevel, float value, int64_t UpgradePrice)
    : SlotNumber(SlotNumber), SlotLevel(SlotLevel), value(value), UpgradePrice(UpgradePrice) {}

AllyContent::AllyContent(int32_t SlotNumber, int32_t SlotLevel, float value, int64_t UpgradePrice)
    : SlotNumber(SlotNumber), SlotLevel(SlotLevel), value(value), UpgradePrice(UpgradePrice) {}

ItemContent::ItemContent(int32_t ItemNumber, int32_t ItemLevel, float ItemValue, int64_t UpgradePrice)
    : ItemNumber(ItemNumber), ItemLevel(ItemLevel), ItemValue(ItemValue), UpgradePrice(UpgradePrice) {}

// The first four arguments are all int32_t, so their order (mission, step, counter, Accumulate) is
// not checked by the compiler.
Achievement::Achievement(int32_t number, int32_t CurrentProgress, int32_t CurrentAchievementAmount,
                         int32_t Accumulate, RewardType rewardType)
    : number(number),
      CurrentProgress(CurrentProgress),
      CurrentAchievementAmount(CurrentAchievementAmount),
      Accumulate(Accumulate),
      rewardType(rewardType) {}
