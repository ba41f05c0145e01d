#pragma once
// ArrowUpgradeManager: the special powers of the 24 arrow levels and their panel. Each level's
// power (none, Explosion, Knockback, Ice, Penetrate) with its degree and chance lives in the
// level's arrow record, loaded from the save record when the manager starts (the battle reads the
// records). On the panel the player re-rolls a discovered level's power for diamonds: a random
// power (20), a chosen power (50), or a royal roll (50) whose result the player may keep or refuse.
//
// A roll draws a band (5 % Mythic ... 10 % the lowest) and a value within it; the band bounds are
// the manager's scene values below, rising from _Min to _Max.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

class ArrowUpgradeSlot;
class DataBaseManager;
class SaveNLoad;
class SelectedArrowSlot;
struct Arrow;

// Seven bounds of one quantity, from the top down as the scene lists them.
template <typename T>
struct PowerBands {
  T _Max, _Mythic, _Legend, _Epic, _Unique, _Rare, _Min;
};

class ArrowUpgradeManager : public engine::Behaviour {
 public:
  static constexpr int kLevels = 24;
  static constexpr int kSelect_Random = -1;
  static constexpr int kSelect_Royal = 0;

  static ArrowUpgradeManager* instance;

  SaveNLoad* theSaveNLoad = nullptr;
  DataBaseManager* theDatabase = nullptr;
  Arrow* SelectedArrow = nullptr;
  engine::Handle<SelectedArrowSlot> CardSlot;
  std::vector<engine::Handle<ArrowUpgradeSlot>> slots;
  engine::Transform* SlotParentTrasform = nullptr;
  std::vector<Arrow*> inventoryArrowList;
  engine::Handle<ArrowUpgradeSlot> SelectedSlot;
  engine::Handle<engine::GameObject> ConfirmUI;
  engine::Handle<engine::Text> ConfirmUI_text;
  engine::Handle<engine::GameObject> SpecialpowerSelectUI;
  engine::Handle<engine::Text> OriginalSpecialPowerDegree, OriginalSpecialPowerPercent;
  engine::Handle<engine::Text> NewSpecialPowerDegree, NewSpecialPowerPercent;
  std::string NewSpecialPowerDegreeGrade, NewSpecialPowerPercentGrade;
  int32_t tmpPower = 0;
  float tmpDegree = 0, tmpPercent = 0;
  int32_t SelectNumber = 0;
  int32_t RandomUpgradePrice = 20, RoyalUpgradePrice = 50, SpecialUpgradePrice = 50;
  engine::Handle<engine::Text> RandomUpgradePriceText, RoyalUpgradePriceText;
  std::vector<engine::Handle<engine::Text>> SpecialUpgradePriceText;
  engine::Handle<engine::Button> ConfirmButton;
  engine::Handle<engine::Text> DegreeNoticeText, GradeNoticeText;
  // Band bounds (scene values).
  PowerBands<float> ActivePercent{35, 30, 25, 20, 15, 10, 5};
  PowerBands<float> Explosion{70, 60, 50, 40, 30, 20, 10};
  PowerBands<float> KnockBack{3.5f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f, 0.5f};
  PowerBands<float> Ice{3.5f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f, 0.5f};
  PowerBands<int32_t> Penetrate{7, 6, 5, 4, 3, 2, 1};
  engine::Handle<engine::GameObject> UpgradeEffect;

  ~ArrowUpgradeManager() override;

  void SpecialUpgradeConfirmUI_ON(int number);
  void ConfirmRandomUpgrade();
  void ConfirmRandomUpgrade_Royal();
  void SelectedSlotUpgrade();
  void SelectOriginal();
  void SelectNew();
  void Arrow_SpecialUpgrade(int32_t price);
  void Roayal_SpecialUpgrade(int32_t price);
  float Random_ActivePercent();
  float Random_Explosion();
  float Random_KnockBack();
  float Random_Ice();
  int32_t Random_Penetrate();
  void SaveArrow();
  // Rolls the degree of power 1 to 4, rounded as the power shows it.
  float RollDegree(int32_t power);
  void UpgradeEffect_Arrow();
  void CloseConfirm();

  // ---- grading and texts shared by the list entries and the card
  // Grade 0 (Normal) to 5 (Mythic) of a value against a quantity's bounds.
  template <typename T>
  static int Grade(float v, const PowerBands<T>& b) {
    if (v >= static_cast<float>(b._Mythic)) return 5;
    if (v >= static_cast<float>(b._Legend)) return 4;
    if (v >= static_cast<float>(b._Epic)) return 3;
    if (v >= static_cast<float>(b._Unique)) return 2;
    if (v >= static_cast<float>(b._Rare)) return 1;
    return 0;
  }
  // The grade of a record's degree (none: measured against the Explosion bounds).
  int DegreeGrade(const Arrow& a) const;
  int PercentGrade(const Arrow& a) const;
  static const std::string& GradeHex(int grade);
  std::string GradeName(int grade) const;
  std::string Tr(int32_t id) const;
  // The card's and the royal dialog's "power degree" part (Explosion text 10241 + " " + 40 + "%" ...).
  std::string PowerPart(int32_t power, float degree) const;
  // Numbers as the panel writes them: the shortest form, or one decimal.
  static std::string Num(float v);
  static std::string OneDecimal(float v);
  // The roll's rounding: to the nearest, halves to the even neighbour.
  static float RoundEven(float v);

  void Start() override;
  void OnDestroy() override;

 private:
  // The band for a draw b in [0, 100), then a value inside it.
  template <typename T>
  static std::pair<T, T> Band(int b, const PowerBands<T>& x);
  void LoadPowers();
  void WriteNotices();
  void Redraw();
};
