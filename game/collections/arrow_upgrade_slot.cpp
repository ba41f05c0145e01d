/*
 * Fills one list entry from an arrow record and passes the player's pick on. AddArrow binds the
 * record that Initialize and ClickArrow work on later, so it has to run before them; until then
 * both return at once. ClickArrow leaves the record and this entry on the manager as the current
 * selection and hands the record to the card. SpecialPowerLoad uses the record passed to it, not
 * the bound one, and takes its grades and number formats from the manager.
 */
#include "game/collections/arrow_upgrade_slot.hpp"

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "game/collections/arrow_upgrade_manager.hpp"
#include "game/collections/selected_arrow_slot.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/widgets/one_line_fit.hpp"

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void ArrowUpgradeSlot::OnEnable() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theArrowUpgradeMng) theArrowUpgradeMng = ArrowUpgradeManager::instance;
  // An entry whose toggle is already on selects its arrow again when it is shown, so the manager
  // and the card agree with the list.
  if (engine::Toggle* t = thisToggle.get(); t && t->isOn()) ClickArrow();
}

void ArrowUpgradeSlot::AddArrow(Arrow* arrow) {
  theArrow = arrow;
  if (!arrow) return;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (engine::Text* t = NameText.get()) {
    t->text = theDatabase ? theDatabase->TranslateFunc(arrow->translateName) : "";
    OneLineFit::Refit(t);
  }
  if (engine::Text* t = AtkText.get()) {
    t->text = "<color=#FFFFFF99>DMG </color>" + std::to_string(arrow->ArrowAtk);
    OneLineFit::Refit(t);
  }
  if (engine::Image* img = ArrowImg.get())
    img->sprite = arrow->ArrowIcon.empty() ? nullptr : engine::Sprites()->Load(arrow->ArrowIcon.folder, arrow->ArrowIcon.name);
}

void ArrowUpgradeSlot::Initialize() {
  if (!theArrow) return;
  // A newArrow of 0 means discovered; with another value the cover is shown and the toggle takes
  // no input.
  const bool found = theArrow->newArrow == 0;
  Show(OpenPanel, found);
  Show(LockPanel, !found);
  if (engine::Toggle* t = thisToggle.get()) t->interactable = found;
}

void ArrowUpgradeSlot::ClickArrow() {
  // The instance is the fallback for a call made before OnEnable has found a manager.
  ArrowUpgradeManager* mng = theArrowUpgradeMng ? theArrowUpgradeMng : ArrowUpgradeManager::instance;
  if (!mng || !theArrow) return;
  mng->SelectedArrow = theArrow;
  mng->SelectedSlot = this;
  if (SelectedArrowSlot* card = mng->CardSlot.get()) card->CardAddArrow(theArrow);
}

void ArrowUpgradeSlot::SpecialPowerLoad(Arrow* arrow) {
  ArrowUpgradeManager* mng = theArrowUpgradeMng ? theArrowUpgradeMng : ArrowUpgradeManager::instance;
  if (!mng || !arrow) return;
  const int dg = mng->DegreeGrade(*arrow);
  GradeColor = "<color=#" + ArrowUpgradeManager::GradeHex(dg) + ">";
  const float d = arrow->SpecialDegree;
  const std::string chance = ArrowUpgradeManager::Num(arrow->ActivePercent) + "%";
  // Knockback and Ice get one decimal because their bounds move in steps of 0.5 (0.5 to 3.5).
  // Explosion and Penetrate have whole bounds and use the shortest form.
  switch (arrow->specialPower) {
    case SpecialPower::Explosion:
      specialPowerDegree = mng->Tr(10262) + GradeColor + ArrowUpgradeManager::Num(d) + mng->Tr(10263);
      break;
    case SpecialPower::Knockback:
      specialPowerDegree = mng->Tr(10264) + GradeColor + ArrowUpgradeManager::OneDecimal(d) + mng->Tr(10265);
      break;
    case SpecialPower::Ice:
      specialPowerDegree = mng->Tr(10266) + GradeColor + ArrowUpgradeManager::OneDecimal(d) + mng->Tr(10267);
      break;
    case SpecialPower::Penetrate:
      specialPowerDegree = mng->Tr(10268) + GradeColor + ArrowUpgradeManager::Num(d) + mng->Tr(10269);
      break;
    default: specialPowerDegree = mng->Tr(10261); break;
  }
  // Without a power the chance reads 0.0%, whatever ActivePercent the record still holds.
  specialPowerPercent = arrow->specialPower == SpecialPower::Default ? std::string("0.0%") : chance;
  const engine::Color pc = UsefulManager::hexToColor(ArrowUpgradeManager::GradeHex(mng->PercentGrade(*arrow)));
  if (engine::Text* t = SpecialPowerDegree.get()) {
    t->text = mng->Tr(10280) + specialPowerDegree + "\n" + mng->Tr(10281) + "<color=" + UsefulManager::ToRGBHex(pc) + ">" +
              specialPowerPercent + "</color>";
    OneLineFit::Refit(t);
  }
  if (engine::Text* t = SpecialPowerPercent.get()) t->text = specialPowerPercent;
}
