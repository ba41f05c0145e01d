#pragma once
// ArrowUpgradeSlot: one level's entry in the special-power list: icon, name, attack and the power
// with its chance, coloured by grade. An undiscovered level is covered and cannot be picked.
#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

class ArrowUpgradeManager;
class DataBaseManager;
struct Arrow;

class ArrowUpgradeSlot : public engine::Behaviour {
 public:
  DataBaseManager* theDatabase = nullptr;
  ArrowUpgradeManager* theArrowUpgradeMng = nullptr;
  Arrow* theArrow = nullptr;
  engine::Handle<engine::Image> ArrowImg;
  engine::Handle<engine::Text> NameText, AtkText, SpecialPowerDegree, SpecialPowerPercent;
  engine::Handle<engine::GameObject> OpenPanel, LockPanel;
  engine::Handle<engine::Toggle> thisToggle;
  std::string specialPowerDegree, specialPowerPercent, GradeColor;

  void Initialize();
  void ClickArrow();
  void SpecialPowerLoad(Arrow* arrow);
  void AddArrow(Arrow* arrow);

  void OnEnable() override;
};
