/*
 * Loads the tip texts once and cycles through them in pairs for as long as the box is enabled.
 * TipIE owns the timing and the box's visibility; ShutOff and ShutOn stop and restart it through
 * the stored routine.
 */
#include "game/lobby/tip_text_object.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"

void TipTextObject::Awake() {
  Tips.clear();
  if (DataBaseManager* db = DataBaseManager::instance)
    for (int32_t id = tip_startNumber; id < tip_endNumber; ++id) Tips.push_back(db->TranslateFunc(id));
  // TipIE reads the text after the current one, so the list must have an even length for each pair
  // to be whole.
  if (Tips.size() % 2 != 0) {
    engine::LogWarn("TipTextObject: {} tip texts make no whole pairs; the last one is left out", Tips.size());
    Tips.pop_back();
  }
}

void TipTextObject::OnEnable() { tipIE_ = StartCoroutine(TipIE()); }

void TipTextObject::SetOn(bool on) {
  if (tipBoxAni) tipBoxAni->SetBool("On", on);
}

void TipTextObject::Show(int32_t i) {
  if (tipText && i >= 0 && static_cast<size_t>(i) < Tips.size()) tipText->text = Tips[static_cast<size_t>(i)];
}

engine::Routine TipTextObject::TipIE() {
  if (tipBox) tipBox->SetActive(false);
  co_await engine::WaitForSeconds(kFirstWait);
  if (Tips.empty()) co_return;
  // Doubling the drawn pair index keeps the start on a first line: pair 3 gives texts 6 and 7.
  tip_currentNumber = 2 * engine::Random::Range(0, static_cast<int>(Tips.size() / 2));
  co_await engine::WaitUntil([] {
    return DataBaseManager::instance && DataBaseManager::instance->Tutorial_State > 0;
  });
  while (true) {
    if (tipBox) tipBox->SetActive(true);
    SetOn(true);
    Show(tip_currentNumber);
    co_await engine::WaitForSeconds(kLineSeconds);
    SetOn(false);
    co_await engine::WaitForSeconds(kGapSeconds);
    SetOn(true);
    Show(tip_currentNumber + 1);
    co_await engine::WaitForSeconds(kLineSeconds);
    SetOn(false);
    // The animator is already off here, but the box object stays active for one more line time
    // before it is hidden.
    co_await engine::WaitForSeconds(kLineSeconds);
    if (tipBox) tipBox->SetActive(false);
    co_await engine::WaitForSeconds(kRestSeconds);
    tip_currentNumber += 2;
    // With ten texts, the pair at 8 and 9 is followed by 10, which wraps to 0.
    if (static_cast<size_t>(tip_currentNumber) >= Tips.size()) tip_currentNumber = 0;
  }
}

void TipTextObject::ShutOff() {
  if (AlarmManager::instance && DataBaseManager::instance)
    AlarmManager::instance->PopupSimpleAlarm(DataBaseManager::instance->TranslateFunc(kText_TipsOff));
  StopCoroutine(tipIE_);
  if (tipBox) tipBox->SetActive(false);
}

void TipTextObject::ShutOn() {
  // The running routine is stopped first, so that two cycles never drive the same box.
  StopCoroutine(tipIE_);
  tipIE_ = StartCoroutine(TipIE());
  // While the battle tutorial is pending the box stays hidden, "tips on" or not: the routine shows
  // it once the state moves on, and a box shown before that would stand there with no tip in it.
  if (tipBox && DataBaseManager::instance && DataBaseManager::instance->Tutorial_State > 0) tipBox->SetActive(true);
}
