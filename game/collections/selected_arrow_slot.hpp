#pragma once
// SelectedArrowSlot: the special-power panel's card of the selected level: name, icon, the power
// with its grade and the chance with its grade.
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class ArrowUpgradeManager;
class DataBaseManager;
struct Arrow;

class SelectedArrowSlot : public engine::Behaviour {
 public:
  ArrowUpgradeManager* theArrowUpgradeMng = nullptr;
  DataBaseManager* theDatabase = nullptr;
  Arrow* theArrow = nullptr;
  engine::Handle<engine::Image> ArrowImg;
  engine::Handle<engine::Text> ArrowName, SpecialPowerDegree, SpecialPowerPercent, DegreeGrade, PercentGrade;
  std::string specialPowerDegree, specialPowerPercent;
  std::string probString;  // text 10233
  // The grade colours last shown (the royal dialog shows the old roll in them).
  engine::Color degreeColor = engine::Color::white(), percentColor = engine::Color::white();

  void CardAddArrow(Arrow* arrow);

  void Awake() override;
};
