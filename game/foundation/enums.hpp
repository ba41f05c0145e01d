#pragma once
// The game's enumerations with their stored numeric values. Every enumeration has a fixed
// 32-bit underlying type, so a value read from a table or the save record that has no name
// (an item stage's element 10, say) is still held as it is; code that switches on one must
// have a default.
#include <cstdint>
#include <type_traits>

enum class ElementType : int32_t { Fire = 0, Wood = 1, Earth = 2, Thunder = 3, Ice = 4, Wind = 5, None = 6 };

enum class BowGrade : int32_t { Normal = 0, Rare = 1, Unique = 2, Epic = 3, Legend = 4, Mythic = 5, GOD = 6 };
enum class PetGrade : int32_t { Normal = 0, Rare = 1, Unique = 2, Epic = 3, Legend = 4, Mythic = 5, GOD = 6 };

enum class SpecialPower : int32_t { Default = 0, Explosion = 1, Knockback = 2, Ice = 3, Penetrate = 4 };

enum class BattleState : int32_t { Ready = 0, Battle = 1, Move = 2, Lose = 3, Victory = 4 };
enum class BattleMode : int32_t { Stage = 0, Boss = 1, Target = 2 };
enum class StageMode : int32_t { Normal = 0, Time = 1, Target = 2 };

enum class CharacterState : int32_t {
  Stop = 0, Idle = 1, Move = 2, Attack = 3, Hit = 4, KnockBack = 5, Dead = 6, Stuned = 7
};
enum class CharacterType : int32_t { Ally = 0, Ally_Champion = 1, Enemy_Monster = 10, Boss = 100 };

// Reward ids of stages, missions, bosses and cards.
enum class RewardType : int32_t {
  None = 0,
  NormalBow = 1, RareBow = 2, UniqueBow = 3, EpicBow = 4, LegendBow = 5, MythicBow = 6,
  Coin = 11, Soul = 12, Dia = 13, CombiStone = 14,
  WraithBox = 21, GoldBox = 22, NormalBox = 23, RareBox = 24, UniqueBox = 25, EpicBox = 26, LengendBox = 27,
  Arrow_basic = 100,
  Arrow_1 = 101, Arrow_2, Arrow_3, Arrow_4, Arrow_5, Arrow_6, Arrow_7, Arrow_8, Arrow_9, Arrow_10,
  Arrow_11, Arrow_12, Arrow_13, Arrow_14, Arrow_15, Arrow_16, Arrow_17, Arrow_18, Arrow_19, Arrow_20,
  Arrow_21, Arrow_22, Arrow_23, Arrow_24 = 124,
};

// What a rewarded advert grants.
enum class rewardType_AD : int32_t {
  Default = 0, AD_Dia10 = 1, AD_WeaponBox_Better_2 = 2, RewardMultifly_Victory = 3, RewardMultifly_Defeat = 4,
  AD_fusion_probabillity_Up = 5, AD_devilsfruit = 6, AD_10BOX = 7, AD_10BOX_RoyalBox = 8, AD_Combistone = 9,
  AD_Costume = 10,
};

// The currency a counter shows (only gold to combinationstone count).
enum class CoinType : int32_t {
  dollar = 0, gold = 1, dia = 2, soul = 3, combinationstone = 4, soul2 = 5, soul3 = 6, ads = 7
};

// What a price is paid with. Value 2 has no name in this game.
enum class purchasing_type : int32_t { useGold = 0, useDia = 1, useAds = 3, useSoul = 4, useCombinationStone = 5 };

// Articles of the shop pipeline (the members the game uses).
enum class ShopItem_Name : int32_t {
  WeaponBox_SOUL_1 = 19, WeaponBox_SOUL_11 = 20, WeaponBox_DIA_1 = 21, WeaponBox_DIA_11 = 22,
  WeaponBox_BEST_1 = 23, WeaponBox_BEST_12 = 24, AD_Dia10 = 1000, AD_WeaponBox_Better_2 = 1001,
};

enum class GameLanguage : int32_t { English = 0, Korean = 1 };

enum class SoundNumber : int32_t {
  BtnOn = 0, BtnOff = 1, SwitchOn = 2, SwitchOff = 3, Victory = 10, Defeat = 11, FeverStart = 12,
  ArcadeEnabled = 13, ArcadeBtn0 = 14, ArcadeBtn1 = 15, FailBtn = 16, Start = 17, Fight = 18, SkillUse = 19,
  ReleaseArrow = 21, Fire1 = 22, Fire2 = 23, Hit0 = 31, FootStep0 = 40, Bgm_Main = 50, Bgm_Battle00 = 55,
  hitSound = 60, CardOpen = 201, ArrowMerge = 210, ArrowGhostShot = 211, AlarmBeep = 212, UpgradeBtn = 213,
  normalClick = 214, getNewArrow = 215, mergeSuccess = 216, mergeFail = 217, merging = 218,
  victorySound = 219, defeatSound = 220, boxOn = 221, SwooshSound = 222, PullingSound = 223, Defence = 224,
};
enum class SoundStyle : int32_t { EffectSound = 1, BattleSound = 2 };

enum class LeaderboardType : int32_t { BestArrow = 0, LastStage = 1 };

// Step kinds of the lobby tutorial; the last four are directions of the pointing hand.
enum class tutorialType : int32_t { buttonClick = 1, dialogue = 2, dir5 = 10, dir8 = 11, dir11 = 12, btm = 13 };

enum class MoveDirection : int32_t { Left = 0, Right = 1 };

// The stored number of an enumeration value.
template <typename E>
constexpr std::underlying_type_t<E> EnumValue(E e) {
  static_assert(std::is_enum_v<E>);
  return static_cast<std::underlying_type_t<E>>(e);
}
