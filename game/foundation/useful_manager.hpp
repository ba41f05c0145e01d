#pragma once
// UsefulManager: the persistent holder of the run-time flags that are not saved (sound and music
// off, aim direction), the back-key layer number, scene names, colours written as hex strings,
// translated words cached for the lobby, icon look-ups by reward, price and element, grade names
// and colours, outside links, and small helpers (colour from hex, chance roll, number grouping,
// depth by height). Its creation also fixes the frame rate.
//
// The first copy keeps itself across scene loads (static `instance`); a later copy destroys its own
// object. It must wake after DataBaseManager, whose instance it caches.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;

class UsefulManager : public engine::Behaviour {
 public:
  static UsefulManager* instance;

  DataBaseManager* theDB = nullptr;

  // ---- run-time flags (never saved)
  bool SoundOff = false;           // effects muted
  bool BgmOff = false;             // music muted
  bool AimDirection_PULL = false;  // aim convention of the battle bow
  int32_t Opened_UI_layerNumber = 0;  // layer of the panel the back key closes next

  // ---- outside pages (from the settings when left empty)
  std::string facebookURL;
  std::string reviewLinkUrl;

  // ---- icons, in the index orders the look-ups below use
  std::vector<const engine::Sprite*> coinImgs;         // at least 5
  std::vector<const engine::Sprite*> rewarImgs;        // at least 12
  const engine::Sprite* Rw_ArrowImg = nullptr;
  std::vector<const engine::Sprite*> ElementTypeImgs;  // Fire..Wind

  // ---- scene names and shared constants
  static inline const std::string sceneName_main = "Main";
  static inline const std::string sceneName_Tutorial = "Tutorial";
  static inline const std::string sceneName_loadingScene = "LoadingScene";
  static constexpr engine::Vec3 arrowSpawnScale{0.7f, 0.7f, 0.7f};

  // ---- colours (hex strings for hexToColor: 6 digits opaque, 8 with alpha last)
  static inline const std::string color_enemy = "FF3949";
  static inline const std::string color_ally = "99FF00";
  static inline const std::string color_gold = "5050ABFF";
  static inline const std::string color_dia = "5050ABFF";
  static inline const std::string color_soul = "5050ABFF";
  static inline const std::string color_grade_normal = "5050ABFF";
  static inline const std::string color_grade_rare = "B3640B";
  static inline const std::string color_grade_unique = "B200FF";
  static inline const std::string color_grade_epic = "008CFF";
  static inline const std::string color_grade_legend = "4EFFA7";
  static inline const std::string color_grade_mythic = "FF3C00";
  static inline const std::string color_grade_fire = "FF3500";
  static inline const std::string color_grade_ice = "00A7FF";
  static inline const std::string color_grade_wind = "00FFBF";
  static inline const std::string color_grade_thunder = "FFC337";
  static inline const std::string color_monster_fire = "FF2300";
  static inline const std::string color_monster_wood = "43B35E";
  static inline const std::string color_monster_earth = "6A4F3D";
  static inline const std::string color_monster_thunder = "FFD400";
  static inline const std::string color_monster_ice = "0044FF";
  static inline const std::string color_monster_wind = "11D9B3";
  static inline const std::string Locked_color_grade_normal = "473EBEFF";
  static inline const std::string Locked_color_grade_rare = "936100FF";
  static inline const std::string Locked_color_grade_unique = "76006CFF";
  static inline const std::string Locked_color_grade_epic = "76006CFF";
  static inline const std::string Locked_color_grade_legend = "800D00FF";
  static inline const std::string Locked_color_grade_mythic = "800D00FF";
  static inline const std::string color_gage_full = "00FF70  FF";  // ten characters: read as opaque 00FF70
  static inline const std::string color_gage_notEnough = "32FDFAFF";
  static inline const std::string color_btn_mainOff = "000000FF";
  static inline const std::string color_btn_mainOn = "ACAAFFFF";
  static inline const std::string color_btn_icon_mainOff = "000000FF";
  static inline const std::string color_btn_icon_mainOn = "FFFFFFFF";

  // What hexToColor gives for a string it cannot read: loud, so the mistake shows on screen.
  static constexpr engine::Color kBadHexColor{1, 0, 1, 1};

  // ---- words cached from the language table by GetTranslates
  std::string rw_WraithBox, rw_RoyalBox, rw_Arrow, rw_Bow;
  std::string rw_Normal, rw_Rare, rw_Unique, rw_Epic, rw_Legend, rw_Mythic;
  std::string rw_Gold, rw_Dia, rw_Soul, rw_Fstone;
  std::string display_pp, display_purchased, display_battleMonsterType;
  std::string display_fire, display_wood, display_earth, display_elect, display_ice, display_wind;
  std::string display_NotEnoughGold, display_NotEnoughDia, display_NotEnoughSoul;
  std::string display_seconds, display_attack, display_receive;

  ~UsefulManager() override;

  // ---- static helpers
  // "#", "0x" are dropped; pairs 0, 2, 4 are r, g, b (blanks around a digit allowed); alpha from
  // pair 6 when exactly 8 characters remain, else opaque. A string it cannot read is logged and
  // gives kBadHexColor.
  static engine::Color hexToColor(std::string_view hex);
  // "#RRGGBB" in upper case; alpha is ignored.
  static std::string ToRGBHex(engine::Color c);
  static uint8_t ToByte(float f);
  // The chance roll: a whole number drawn from 1 to 99 is at most `percent`.
  static bool Probability(float percent);
  // A number with its thousands grouped by commas, rounded to a whole number ("0" for zero).
  static std::string GTCT(double value);
  // An enemy's tint by element (grey for None).
  static engine::Color ElementColor_Monster(ElementType type);
  // A debug hook that goes nowhere.
  static void DebugX(const std::string&) {}
  // The same two colour conversions, grouped for callers that want them by themselves.
  struct ColorTypeConverter {
    static std::string ToRGBHex(engine::Color c) { return UsefulManager::ToRGBHex(c); }
    static uint8_t ToByte(float f) { return UsefulManager::ToByte(f); }
  };

  // ---- look-ups (null when the icon is missing from the arrays)
  const engine::Sprite* RewardImgSprite(RewardType type) const;
  const engine::Sprite* CoinImageSprite(purchasing_type type) const;
  const engine::Sprite* ElementTypeImg(ElementType type) const;
  // The grade's name in the current language (text 10090 + grade).
  std::string GradeTranslateText(BowGrade grade) const;
  // Fills the cached words in the current language.
  void GetTranslates();

  // ---- outside pages
  // The address of a link key: "facebook", "youtube", "insta", "review"; no key or any other key
  // gives the review address.
  std::string switchUrl(std::string_view key = {}) const;
  // Opens switchUrl(key) in the system browser.
  void LinkUrl(std::string_view key = {});

  // Depth by height: z becomes 5 times y, x and y kept.
  static void ZposByYpos(engine::GameObject* go);
  // Keeps the window as the settings want it ("game.fullscreen"; windowed by default).
  void SetScreenSize();
  // The index of the newest touch (the number of touches minus one; -1 with none).
  int CurrentShoot_TouchId() const;
  // The banner belongs to the advert manager; this asks for nothing.
  void GetBannerAD() {}

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static const engine::Sprite* At(const std::vector<const engine::Sprite*>& icons, size_t i, const char* what);
};
