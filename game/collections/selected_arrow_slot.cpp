/*
 * Fills an arrow's detail card with its name, icon, special power and the chance of that power.
 * ArrowUpgradeManager supplies the texts and two separate grades, one for the power's degree and
 * one for its percentage, each with its own colour. The strings and colours are also kept in
 * members, even where the matching widget is absent.
 */
#include "game/collections/selected_arrow_slot.hpp"

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "game/collections/arrow_upgrade_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/widgets/one_line_fit.hpp"

void SelectedArrowSlot::Awake() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  probString = theDatabase ? theDatabase->TranslateFunc(10233) : std::string();
}

void SelectedArrowSlot::CardAddArrow(Arrow* arrow) {
  ArrowUpgradeManager* mng = theArrowUpgradeMng ? theArrowUpgradeMng : ArrowUpgradeManager::instance;
  theArrow = arrow;
  if (!mng || !arrow) return;
  // Covers a card filled before Awake has run, or an Awake that found no database.
  if (probString.empty()) probString = mng->Tr(10233);
  if (engine::Text* t = ArrowName.get()) t->text = mng->Tr(arrow->translateName);
  if (engine::Image* img = ArrowImg.get())
    img->sprite = arrow->ArrowIcon.empty() ? nullptr : engine::Sprites()->Load(arrow->ArrowIcon.folder, arrow->ArrowIcon.name);
  const int dg = mng->DegreeGrade(*arrow);
  degreeColor = UsefulManager::hexToColor(ArrowUpgradeManager::GradeHex(dg));
  if (engine::Text* t = DegreeGrade.get()) {
    t->text = mng->GradeName(dg);
    t->color = degreeColor;
  }
  // An arrow without a special power gets a fixed text and 0.0%, whatever its SpecialDegree and
  // ActivePercent hold.
  const bool none = arrow->specialPower == SpecialPower::Default;
  specialPowerDegree = none ? mng->Tr(10261) : mng->PowerPart(static_cast<int32_t>(arrow->specialPower), arrow->SpecialDegree);
  specialPowerPercent = none ? std::string("0.0%") : ArrowUpgradeManager::Num(arrow->ActivePercent) + "%";
  if (engine::Text* t = SpecialPowerDegree.get()) {
    t->text = specialPowerDegree;
    // The fit depends on the text's length, so it is redone after the new text is set.
    OneLineFit::Refit(t);
  }
  if (engine::Text* t = SpecialPowerPercent.get()) {
    t->text = probString + " : " + specialPowerPercent;
    OneLineFit::Refit(t);
  }
  const int pg = mng->PercentGrade(*arrow);
  percentColor = UsefulManager::hexToColor(ArrowUpgradeManager::GradeHex(pg));
  if (engine::Text* t = PercentGrade.get()) {
    t->text = mng->GradeName(pg);
    t->color = percentColor;
  }
}
