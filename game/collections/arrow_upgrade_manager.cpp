/*
 * Sells rolls of an arrow's special power for dia and keeps the results in the arrow records.
 * Start binds the records, loads the saved powers and fills the entries; after that
 * SpecialUpgradeConfirmUI_ON fixes the power in SelectNumber and wires the confirm button to one
 * of three routines. The normal rolls write straight into the selected record, while the royal
 * roll waits in the tmp fields until SelectNew takes it or SelectOriginal leaves it. Each path
 * ends with SaveArrow, which copies the records into the save data, followed by CallSave.
 */
#include "game/collections/arrow_upgrade_manager.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "game/collections/arrow_upgrade_slot.hpp"
#include "game/collections/selected_arrow_slot.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/widgets/one_line_fit.hpp"

ArrowUpgradeManager* ArrowUpgradeManager::instance = nullptr;

ArrowUpgradeManager::~ArrowUpgradeManager() {
  // Cleared only when it still points here, so an old manager going away cannot wipe the pointer
  // to a newer one.
  if (instance == this) instance = nullptr;
}

void ArrowUpgradeManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------------ numbers and texts

std::string ArrowUpgradeManager::Num(float v) {
  char buf[32];
  // Seven significant digits hide float noise and drop trailing zeros: 25 prints as "25" and 1.2f
  // as "1.2".
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

std::string ArrowUpgradeManager::OneDecimal(float v) {
  char buf[32];
  // Keeps the decimal even when it is zero, so 2 prints as "2.0".
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

float ArrowUpgradeManager::RoundEven(float v) {
  // nearbyint rounds in the current mode; the default mode is to the nearest, halves to even.
  return std::nearbyint(v);
}

std::string ArrowUpgradeManager::Tr(int32_t id) const {
  // Falls back to the global instance, so texts also resolve before Start has set theDatabase;
  // without a database the text is empty.
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;
  return db ? db->TranslateFunc(id) : std::string();
}

const std::string& ArrowUpgradeManager::GradeHex(int grade) {
  switch (grade) {
    case 1: return UsefulManager::color_grade_rare;
    case 2: return UsefulManager::color_grade_unique;
    case 3: return UsefulManager::color_grade_epic;
    case 4: return UsefulManager::color_grade_legend;
    case 5: return UsefulManager::color_grade_mythic;
    // Grade 0 and anything outside 1 to 5 get the normal colour.
    default: return UsefulManager::color_grade_normal;
  }
}

std::string ArrowUpgradeManager::GradeName(int grade) const {
  if (UsefulManager::instance) return UsefulManager::instance->GradeTranslateText(static_cast<BowGrade>(grade));
  // Without UsefulManager the name comes from the language table by offset: grade 3 reads text
  // 10093.
  return Tr(10090 + grade);
}

// Each power is graded against its own bands, since a degree is a percentage, a distance, a time
// or a count depending on the power. Values other than the three named cases use the explosion
// bands.
int ArrowUpgradeManager::DegreeGrade(const Arrow& a) const {
  switch (a.specialPower) {
    case SpecialPower::Knockback: return Grade(a.SpecialDegree, KnockBack);
    case SpecialPower::Ice: return Grade(a.SpecialDegree, Ice);
    case SpecialPower::Penetrate: return Grade(a.SpecialDegree, Penetrate);
    default: return Grade(a.SpecialDegree, Explosion);
  }
}

int ArrowUpgradeManager::PercentGrade(const Arrow& a) const { return Grade(a.ActivePercent, ActivePercent); }

std::string ArrowUpgradeManager::PowerPart(int32_t power, float degree) const {
  const std::string seconds = UsefulManager::instance ? UsefulManager::instance->display_seconds : std::string("s");
  switch (static_cast<SpecialPower>(power)) {
    case SpecialPower::Explosion: return Tr(10241) + " " + Num(degree) + "%";
    case SpecialPower::Knockback: return Tr(10242) + " " + OneDecimal(degree) + "m";
    case SpecialPower::Ice: return Tr(10243) + " " + OneDecimal(degree) + seconds;
    case SpecialPower::Penetrate: return Tr(10244) + " " + Num(degree) + Tr(10277);
    // Reached for power 0, which has no degree to show.
    default: return Tr(10261);
  }
}

// ------------------------------------------------------------------ start

void ArrowUpgradeManager::Start() {
  // The order matters: the records are gathered first, then LoadPowers overwrites their powers
  // with the saved ones, and only then are the entries filled from them.
  instance = this;
  theSaveNLoad = SaveNLoad::instance;
  theDatabase = DataBaseManager::instance ? DataBaseManager::instance : engine::FindObjectOfType<DataBaseManager>(true);
  inventoryArrowList.clear();
  if (theDatabase)
    for (const auto& r : theDatabase->ArrowList) inventoryArrowList.push_back(r.get());
  LoadPowers();

  slots.clear();
  if (SlotParentTrasform)
    for (ArrowUpgradeSlot* s : SlotParentTrasform->gameObject()->GetComponentsInChildren<ArrowUpgradeSlot>(true))
      slots.push_back(s);
  // Entry i shows record i; surplus entries stay unbound and surplus records have no entry.
  for (size_t i = 0; i < slots.size() && i < inventoryArrowList.size(); ++i) {
    ArrowUpgradeSlot* entry = slots[i].get();
    entry->theArrowUpgradeMng = this;
    entry->AddArrow(inventoryArrowList[i]);
    entry->SpecialPowerLoad(inventoryArrowList[i]);
    entry->Initialize();
  }

  // The prices are set here on each start, before the labels are written from them.
  RandomUpgradePrice = 20;
  RoyalUpgradePrice = 50;
  SpecialUpgradePrice = 50;
  if (engine::Text* t = RandomUpgradePriceText.get()) t->text = std::to_string(RandomUpgradePrice);
  if (engine::Text* t = RoyalUpgradePriceText.get()) t->text = std::to_string(RoyalUpgradePrice);
  for (auto& h : SpecialUpgradePriceText)
    if (engine::Text* t = h.get()) t->text = std::to_string(SpecialUpgradePrice);
  WriteNotices();
}

void ArrowUpgradeManager::LoadPowers() {
  Data* d = theSaveNLoad ? &theSaveNLoad->myData : nullptr;
  if (!d) {
    engine::LogError("ArrowUpgradeManager: there is no save record; the special powers keep the table's values");
    return;
  }
  // The saved lists run parallel to the arrow table, one value per row. A row beyond the end of a
  // list keeps the table's value, and each list is checked on its own, so a short one does not
  // affect the others.
  const size_t rows = inventoryArrowList.size();
  if (d->specialPower.size() < rows || d->SpecialDegree.size() < rows || d->ActivePercent.size() < rows)
    engine::LogWarn("the saved special powers hold {}, {} and {} values for {} arrow rows: the rows without one keep "
                    "the table's values",
                    d->specialPower.size(), d->SpecialDegree.size(), d->ActivePercent.size(), rows);
  bool repaired = false;
  for (size_t i = 0; i < rows; ++i) {
    Arrow* rec = inventoryArrowList[i];
    if (!rec) continue;
    if (i < d->specialPower.size()) {
      int32_t p = d->specialPower[i];
      // The range is checked on the integer before the cast, so no value outside the enum reaches
      // a record: 7 is read as 4 and -1 as 0.
      if (p < 0 || p > 4) {
        engine::LogWarn("saved special power {} of arrow row {} is outside 0 to 4: it is read as {}", p, i,
                        std::clamp(p, 0, 4));
        p = std::clamp(p, 0, 4);
        repaired = true;
      }
      rec->specialPower = static_cast<SpecialPower>(p);
    }
    // Missing and damaged values differ: a row past the end of the list returns the table's value,
    // whereas NaN or infinity becomes 0 and marks the record for rewriting.
    auto finite = [&](const std::vector<float>& list, float fallback, const char* what) {
      if (i >= list.size()) return fallback;
      if (std::isfinite(list[i])) return list[i];
      engine::LogWarn("saved {} of arrow row {} is not a number: it is read as 0", what, i);
      repaired = true;
      return 0.f;
    };
    rec->SpecialDegree = finite(d->SpecialDegree, rec->SpecialDegree, "special degree");
    rec->ActivePercent = finite(d->ActivePercent, rec->ActivePercent, "activation chance");
  }
  // Runs after the loop because SaveArrow rebuilds all three lists from the records; earlier it
  // would overwrite saved rows not yet read. Only the save data changes here, not the file.
  if (repaired) SaveArrow();
}

void ArrowUpgradeManager::WriteNotices() {
  if (engine::Text* t = DegreeNoticeText.get()) {
    // The sentence is built from text fragments with the band limits between them, so the order of
    // the ids has to match the language table. The limits come from the same bands the rolls use.
    t->text = Tr(10201) + Tr(10202) + Num(Explosion._Min) + Tr(10203) + Num(Explosion._Max) + Tr(10204) + Tr(10205) +
              Num(KnockBack._Min) + Tr(10206) + Num(KnockBack._Max) + Tr(10207) + Tr(10208) + Num(Ice._Min) +
              Tr(10209) + Num(Ice._Max) + Tr(10210) + Tr(10211) + std::to_string(Penetrate._Min) + Tr(10212) +
              std::to_string(Penetrate._Max) + Tr(10213) + Tr(10214) + Tr(10215) + Num(ActivePercent._Min) + "~" +
              Num(ActivePercent._Max) + Tr(10217);
  }
  if (engine::Text* t = GradeNoticeText.get()) {
    t->text = Tr(10218) + UsefulManager::color_grade_normal + Tr(10219) + UsefulManager::color_grade_rare + Tr(10220) +
              UsefulManager::color_grade_unique + Tr(10221) + UsefulManager::color_grade_epic + Tr(10222) +
              UsefulManager::color_grade_legend + Tr(10223) + UsefulManager::color_grade_mythic + Tr(10224);
  }
}

// ------------------------------------------------------------------ rolls

template <typename T>
std::pair<T, T> ArrowUpgradeManager::Band(int b, const PowerBands<T>& x) {
  // b is a roll from 0 to 99, tested from the top down. That gives 5 in 100 for the mythic band,
  // 10 for legend, 25 for epic, 35 for unique, 15 for rare and 10 for the lowest. A roll of 70
  // fails 95 and 85, passes 60 and returns the range from _Epic to _Legend.
  if (b >= 95) return {x._Mythic, x._Max};
  if (b >= 85) return {x._Legend, x._Mythic};
  if (b >= 60) return {x._Epic, x._Legend};
  if (b >= 25) return {x._Unique, x._Epic};
  if (b >= 10) return {x._Rare, x._Unique};
  return {x._Min, x._Rare};
}

namespace {
// A draw inside [lo, hi] that gives the lower bound when the bounds are equal (or out of order).
float Draw(std::pair<float, float> band) {
  // Written as a negated comparison so that a NaN bound also ends here instead of reaching the
  // random draw.
  if (!(band.second > band.first)) return band.first;
  return engine::Random::Range(band.first, band.second);
}
int32_t Draw(std::pair<int32_t, int32_t> band) {
  if (band.second <= band.first) return band.first;
  return engine::Random::Range(band.first, band.second);
}
}  // namespace

// Each of these five rolls twice: first for the band, then for a value inside it. The chance of a
// grade therefore does not depend on how wide its band is.
float ArrowUpgradeManager::Random_ActivePercent() { return Draw(Band(engine::Random::Range(0, 100), ActivePercent)); }
float ArrowUpgradeManager::Random_Explosion() { return Draw(Band(engine::Random::Range(0, 100), Explosion)); }
float ArrowUpgradeManager::Random_KnockBack() { return Draw(Band(engine::Random::Range(0, 100), KnockBack)); }
float ArrowUpgradeManager::Random_Ice() { return Draw(Band(engine::Random::Range(0, 100), Ice)); }
int32_t ArrowUpgradeManager::Random_Penetrate() { return Draw(Band(engine::Random::Range(0, 100), Penetrate)); }

float ArrowUpgradeManager::RollDegree(int32_t power) {
  switch (static_cast<SpecialPower>(power)) {
    // Degrees are stored at the precision they are shown in: explosion as a whole number,
    // knockback and ice in tenths. A knockback draw of 1.234 becomes 12.34, rounds to 12 and is
    // stored as 1.2.
    case SpecialPower::Explosion: return RoundEven(Random_Explosion());
    case SpecialPower::Knockback: return RoundEven(10 * Random_KnockBack()) * 0.1f;
    case SpecialPower::Ice: return RoundEven(10 * Random_Ice()) * 0.1f;
    case SpecialPower::Penetrate: return static_cast<float>(Random_Penetrate());
    default: return 0;
  }
}

// ------------------------------------------------------------------ the dialogs

void ArrowUpgradeManager::SpecialUpgradeConfirmUI_ON(int number) {
  if (engine::GameObject* ui = ConfirmUI.get()) ui->SetActive(true);
  engine::Button* confirm = ConfirmButton.get();
  // The button is shared by all three kinds of roll. Without this, listeners from earlier openings
  // would run as well, and one press would pay and roll several times.
  if (confirm) confirm->onClick.RemoveAllListeners();
  engine::Text* text = ConfirmUI_text.get();
  if (number == kSelect_Royal) {
    if (text) text->text = Tr(10232);
    // The power is drawn when the dialog opens, from 1 to 4 as the upper bound is exclusive;
    // confirming uses this number and does not draw the power again.
    SelectNumber = engine::Random::Range(1, 5);
    if (confirm) confirm->onClick.AddListener([this] { ConfirmRandomUpgrade_Royal(); });
  } else if (number == kSelect_Random) {
    if (text) text->text = Tr(10231);
    SelectNumber = engine::Random::Range(1, 5);
    if (confirm) confirm->onClick.AddListener([this] { ConfirmRandomUpgrade(); });
  } else {
    // Here the player has picked the power, so number is the power itself. A value outside 1 to 4
    // leaves the text alone and is turned down by Arrow_SpecialUpgrade before payment.
    SelectNumber = number;
    if (number >= 1 && number <= 4 && text) text->text = Tr(10250 + number);
    if (confirm) confirm->onClick.AddListener([this] { SelectedSlotUpgrade(); });
  }
}

void ArrowUpgradeManager::CloseConfirm() {
  if (engine::GameObject* ui = ConfirmUI.get()) ui->SetActive(false);
}

void ArrowUpgradeManager::ConfirmRandomUpgrade() {
  Arrow_SpecialUpgrade(RandomUpgradePrice);
  CloseConfirm();
  // The save data has to be refreshed before CallSave, or the file would get the power from before
  // the roll.
  SaveArrow();
  if (theSaveNLoad) theSaveNLoad->CallSave();
}

void ArrowUpgradeManager::SelectedSlotUpgrade() {
  Arrow_SpecialUpgrade(SpecialUpgradePrice);
  CloseConfirm();
  SaveArrow();
  if (theSaveNLoad) theSaveNLoad->CallSave();
}

void ArrowUpgradeManager::ConfirmRandomUpgrade_Royal() {
  // The confirm closes before the keep-or-take window opens: the back key's layer is set by the
  // last window shown or hidden, so closing it after would leave the keep-or-take window under the
  // panel's layer, and the next press would close the panel behind it.
  CloseConfirm();
  Roayal_SpecialUpgrade(RoyalUpgradePrice);
  // The royal result is still pending at this point, so the records, and with them this save, hold
  // the old power.
  SaveArrow();
  if (theSaveNLoad) theSaveNLoad->CallSave();
}

namespace {
bool PayDia(int32_t price) {
  CoinManager* coins = CoinManager::instance;
  // Without a wallet the answer is false, which the callers treat like a refused payment: they
  // return before rolling.
  if (!coins) {
    engine::LogError("there is no wallet to pay a special-power roll from");
    return false;
  }
  return coins->DiaUse(price);
}
}  // namespace

void ArrowUpgradeManager::Arrow_SpecialUpgrade(int32_t price) {
  // What is rolled is known before anything is paid: no level, or no power to roll, costs nothing.
  if (!SelectedArrow) {
    engine::LogWarn("a special-power roll with no arrow selected: nothing is paid or rolled");
    return;
  }
  if (SelectNumber < 1 || SelectNumber > 4) {
    engine::LogWarn("a special-power roll for power {}, which does not exist: nothing is paid or rolled", SelectNumber);
    return;
  }
  if (!PayDia(price)) return;
  // Power, degree and chance are replaced together, because a degree only has meaning for the
  // power it was rolled for.
  SelectedArrow->specialPower = static_cast<SpecialPower>(SelectNumber);
  SelectedArrow->SpecialDegree = RollDegree(SelectNumber);
  SelectedArrow->ActivePercent = RoundEven(Random_ActivePercent());
  Redraw();
  UpgradeEffect_Arrow();
}

void ArrowUpgradeManager::Redraw() {
  if (SelectedArrowSlot* card = CardSlot.get()) card->CardAddArrow(SelectedArrow);
  // The list entry reloads from its own record, so the new values show there only if they were
  // written before this call.
  if (ArrowUpgradeSlot* entry = SelectedSlot.get()) entry->SpecialPowerLoad(entry->theArrow);
}

void ArrowUpgradeManager::Roayal_SpecialUpgrade(int32_t price) {
  if (!SelectedArrow) {
    engine::LogWarn("a royal special-power roll with no arrow selected: nothing is paid or rolled");
    return;
  }
  if (SelectNumber < 1 || SelectNumber > 4) {
    engine::LogWarn("a royal roll for power {}, which does not exist: nothing is paid or rolled", SelectNumber);
    return;
  }
  if (!PayDia(price)) return;
  // The result is parked in the tmp fields and the selected record stays untouched, so keeping the
  // original needs no undo.
  tmpPower = SelectNumber;
  tmpDegree = RollDegree(tmpPower);
  tmpPercent = RoundEven(Random_ActivePercent());

  // A throwaway record lets the pending values go through the same grading as real ones.
  Arrow pending;
  pending.specialPower = static_cast<SpecialPower>(tmpPower);
  pending.SpecialDegree = tmpDegree;
  pending.ActivePercent = tmpPercent;
  const int dg = DegreeGrade(pending);
  NewSpecialPowerDegreeGrade = GradeName(dg);
  if (engine::Text* t = NewSpecialPowerDegree.get()) {
    t->color = UsefulManager::hexToColor(GradeHex(dg));
    t->text = Tr(10275) + " : " + PowerPart(tmpPower, tmpDegree) + " (" + NewSpecialPowerDegreeGrade + ")";
    OneLineFit::Refit(t);
  }
  const int pg = PercentGrade(pending);
  NewSpecialPowerPercentGrade = GradeName(pg);
  if (engine::Text* t = NewSpecialPowerPercent.get()) {
    t->color = UsefulManager::hexToColor(GradeHex(pg));
    t->text = Tr(10233) + " : " + OneDecimal(tmpPercent) + "% (" + NewSpecialPowerPercentGrade + ")";
    OneLineFit::Refit(t);
  }

  if (engine::GameObject* ui = SpecialpowerSelectUI.get()) ui->SetActive(true);
  if (SelectedArrowSlot* card = CardSlot.get()) {
    auto text = [](const engine::Handle<engine::Text>& h) { return h ? h->text : std::string(); };
    // The old power's texts and colours are copied from the card, which still shows them because
    // Redraw waits until the new power is taken.
    if (engine::Text* t = OriginalSpecialPowerDegree.get()) {
      t->text = Tr(10275) + " : " + text(card->SpecialPowerDegree) + " (" + text(card->DegreeGrade) + ")";
      t->color = card->degreeColor;
      OneLineFit::Refit(t);
    }
    if (engine::Text* t = OriginalSpecialPowerPercent.get()) {
      t->text = text(card->SpecialPowerPercent) + " (" + text(card->PercentGrade) + ")";
      t->color = card->percentColor;
      OneLineFit::Refit(t);
    }
  }
  UpgradeEffect_Arrow();
}

void ArrowUpgradeManager::SelectOriginal() {
  if (engine::GameObject* ui = SpecialpowerSelectUI.get()) ui->SetActive(false);
  // The record was never changed by the royal roll, so declining it only closes the window and
  // saves.
  SaveArrow();
  if (theSaveNLoad) theSaveNLoad->CallSave();
}

void ArrowUpgradeManager::SelectNew() {
  if (engine::GameObject* ui = SpecialpowerSelectUI.get()) ui->SetActive(false);
  if (SelectedArrow) {
    // Copies the parked roll into the record. Redraw follows the three assignments, so the card
    // and the entry show the complete new power.
    SelectedArrow->specialPower = static_cast<SpecialPower>(tmpPower);
    SelectedArrow->SpecialDegree = tmpDegree;
    SelectedArrow->ActivePercent = tmpPercent;
    Redraw();
  }
  SaveArrow();
  if (theSaveNLoad) theSaveNLoad->CallSave();
}

void ArrowUpgradeManager::UpgradeEffect_Arrow() {
  if (engine::GameObject* fx = UpgradeEffect.get()) {
    // Switching it off first restarts an effect that is still showing from the previous roll.
    fx->SetActive(false);
    fx->SetActive(true);
  }
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::UpgradeBtn, 0.3f, SoundStyle::EffectSound);
}

void ArrowUpgradeManager::SaveArrow() {
  Data* d = theSaveNLoad ? &theSaveNLoad->myData : nullptr;
  if (!d) return;
  // The lists are rebuilt from scratch in table order, since LoadPowers matches values to arrows
  // by position alone. All three get one value per record and so stay the same length.
  d->specialPower.clear();
  d->SpecialDegree.clear();
  d->ActivePercent.clear();
  for (const Arrow* rec : inventoryArrowList) {
    d->specialPower.push_back(static_cast<int32_t>(rec->specialPower));
    d->SpecialDegree.push_back(rec->SpecialDegree);
    d->ActivePercent.push_back(rec->ActivePercent);
  }
}
