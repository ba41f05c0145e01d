/*
 * Shows the game's notices and runs the exit dialog. Awake makes the first copy the shared
 * instance and connects it to Notices, whose popup notices go to PopupSimpleAlarm and the others
 * to AlarmUp. The simple pop-up shows one text at a time and holds further ones in queued_, which
 * ActiveFalse moves on when that pop-up is closed. The battle pop-up stands apart from the queue
 * and must be closed through PopupBattleAlarmOff, which restores the time scale.
 */
#include "game/foundation/alarm_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/services/application.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

AlarmManager* AlarmManager::instance = nullptr;

namespace {
void SetActive(const engine::Handle<engine::GameObject>& h, bool on) {
  if (engine::GameObject* go = h.get()) go->SetActive(on);
}
bool IsShown(const engine::Handle<engine::GameObject>& h) {
  engine::GameObject* go = h.get();
  return go && go->activeSelf();
}
}  // namespace

AlarmManager::~AlarmManager() {
  // A later copy destroyed in Awake fails this test, so it cannot disconnect the live one from
  // Notices.
  if (instance == this) {
    instance = nullptr;
    Notices::SetSink({});
  }
}

void AlarmManager::Awake() {
  if (instance != nullptr && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  if (engine::GameObject* toast = AlarmUI.get())
    if (auto* img = toast->GetComponent<engine::Image>()) AlarmImg = img;
  // Connected after instance is set, because the sink drops a notice while instance is null. It
  // captures no pointer and looks instance up at each notice.
  Notices::SetSink([](NoticeKind kind, const std::string& text) {
    if (!instance) return;
    if (kind == NoticeKind::Popup) {
      instance->PopupSimpleAlarm(text);
    } else {
      instance->AlarmUp(text);
    }
  });
}

void AlarmManager::OnEnable() {
  // The check keeps a rejected copy from starting a second routine, which would toggle the dialog
  // twice for one key press.
  if (instance == this) StartCoroutine(ExitIE());
}

void AlarmManager::OnDisable() { SetActive(AlarmUI, false); }

void AlarmManager::OnDestroy() {
  if (instance == this) {
    instance = nullptr;
    Notices::SetSink({});
  }
}

// ---- toast

void AlarmManager::ShowToast(const std::string& text, engine::Color color) {
  engine::GameObject* toast = AlarmUI.get();
  if (!toast) {
    engine::LogWarn("AlarmManager has no toast to show '{}'", text);
    return;
  }
  toast->SetActive(false);  // off and on again: its animation plays from the start
  toast->SetActive(true);
  if (engine::Text* t = AlarmUI_Text.get()) t->text = text;
  if (engine::Image* img = AlarmImg.get()) img->color = color;
}

void AlarmManager::AlarmUp(const std::string& text) {
  ShowToast(text, UsefulManager::hexToColor(kAlarmColor));
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::AlarmBeep, 0.5f, SoundStyle::EffectSound);
}

void AlarmManager::AlarmUp_color(const std::string& text, engine::Color color) { ShowToast(text, color); }

void AlarmManager::Active_False() { SetActive(AlarmUI, false); }

// ---- pop-ups

int AlarmManager::replacing_ = 0;

// A count, not a flag, lets these objects nest: with two alive it is 2, and the end of the inner
// one leaves 1, so pop-ups still replace.
AlarmManager::Replacing::Replacing() { ++replacing_; }
AlarmManager::Replacing::~Replacing() { --replacing_; }

void AlarmManager::ShowPopup(const std::string& text) {
  SetActive(popupAlarmObj, true);
  if (engine::Text* t = popUpText.get()) t->text = text;
}

void AlarmManager::PopupSimpleAlarm(const std::string& text) {
  if (replacing_ > 0) return ReplaceSimpleAlarm(text);
  engine::Text* shown = popUpText.get();
  if (IsShown(popupAlarmObj) && shown) {
    // One notice at a time: the player answers each, none is lost under another.
    if (shown->text == text) return;
    for (const std::string& q : queued_)
      if (q == text) return;
    queued_.push_back(text);
    return;
  }
  if (!queued_.empty()) {  // the pop-up was closed some other way: the oldest waiting one first
    // If A is waiting and B arrives, the queue becomes A, B; A shows now and B waits for it to
    // close.
    queued_.push_back(text);
    return NextPopup();
  }
  ShowPopup(text);
}

void AlarmManager::ReplaceSimpleAlarm(const std::string& text) { ShowPopup(text); }

void AlarmManager::NextPopup() {
  if (queued_.empty() || IsShown(popupAlarmObj)) return;
  std::string next = std::move(queued_.front());
  queued_.pop_front();
  ShowPopup(next);
}

void AlarmManager::PopupBattleAlarm(const std::string& text) {
  // A second pop-up over the first keeps the time scale the first one found.
  if (!battlePopupStoppedTime_) {
    // At a scale of 2 the first pop-up stores 2. Storing again for a second one would read 0, and
    // closing would leave the game stopped.
    timeScaleBeforeBattlePopup_ = engine::Time::timeScale();
    battlePopupStoppedTime_ = true;
  }
  engine::Time::SetTimeScale(0);
  SetActive(popupAlarmObj_Battle, true);
  if (engine::Text* t = popUpText_battle.get()) t->text = text;
}

void AlarmManager::PopupBattleAlarmOff() {
  if (battlePopupStoppedTime_) {
    engine::Time::SetTimeScale(timeScaleBeforeBattlePopup_);
    battlePopupStoppedTime_ = false;
  }
  SetActive(popupAlarmObj_Battle, false);
}

void AlarmManager::ActiveFalse(engine::GameObject* panel) {
  // Hidden before the queue moves on, since NextPopup does nothing while the pop-up is shown.
  if (panel) panel->SetActive(false);
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOff, 0.5f, SoundStyle::EffectSound);
  // The simple pop-up answered: the next waiting notice takes its place.
  if (panel && panel == popupAlarmObj.get()) NextPopup();
}

// ---- cover, review, exit

void AlarmManager::LoadingObjectOnOff(bool on) { SetActive(LoadingObj, on); }

void AlarmManager::PopupReview() { SetActive(ReviewObj, true); }

void AlarmManager::GameExit() { engine::Application::Quit(); }

engine::Routine AlarmManager::ExitIE() {
  while (true) {
    co_await engine::WaitUntil([] { return engine::Input::GetKeyDown(engine::KeyCode::Escape); });
    // The dialog's own state decides, so the toggle stays right when something else has closed it.
    if (!IsShown(ExitAlarm)) {
      SetActive(ExitAlarm, true);
      engine::LogDebug("aaa");
    } else {
      SetActive(ExitAlarm, false);
    }
    // The pause keeps one key press from opening the dialog and closing it again at once.
    co_await engine::WaitForSeconds(0.1);
  }
}
