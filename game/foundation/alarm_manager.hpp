#pragma once
// AlarmManager: the persistent notice layer: a short toast, a simple pop-up, a battle pop-up that
// stops game time, a loading cover, a review prompt, the exit dialog toggled by the back key
// (Escape) and the text box the lobby tutorial writes into.
//
//   AlarmManager::instance->AlarmUp(texts.display_NotEnoughGold);   // a refusal toast with a beep
//   AlarmManager::instance->PopupSimpleAlarm("LOADED");
//
// When it is created it becomes the sink of Notices, so notices raised before it existed (a save
// restored at start-up) show as pop-ups, one after the other, and later ones reach it directly.
//
// The first copy keeps itself across scene loads (static `instance`); a later copy destroys its own
// object. Its objects are built by AlarmManagerObject() (game/scenes/templates/alarm_manager.hpp).
#include <deque>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class AlarmManager : public engine::Behaviour {
 public:
  static AlarmManager* instance;

  // The toast's background for refusals.
  static inline const std::string kAlarmColor = "D92E00";

  engine::Handle<engine::GameObject> ExitAlarm;  // the exit dialog
  bool exitBool = false;
  engine::Handle<engine::GameObject> AlarmUI;    // the toast
  engine::Handle<engine::Text> AlarmUI_Text;
  engine::Handle<engine::Image> AlarmImg;        // the toast's background, taken from AlarmUI
  engine::Handle<engine::GameObject> popupAlarmObj;
  engine::Handle<engine::Text> popUpText;
  engine::Handle<engine::GameObject> popupAlarmObj_Battle;
  engine::Handle<engine::Text> popUpText_battle;
  engine::Handle<engine::GameObject> LoadingObj;
  engine::Handle<engine::Text> TutorialText;
  engine::Handle<engine::GameObject> ReviewObj;

  ~AlarmManager() override;

  // The toast: shown again from the start with the text, on the alarm colour, with AlarmBeep at 0.5.
  void AlarmUp(const std::string& text);
  // The same toast on another colour, silent.
  void AlarmUp_color(const std::string& text, engine::Color color);
  // Hides the toast (the end of its animation).
  void Active_False();

  // Shows the simple pop-up with the text; a button of the pop-up closes it. While the pop-up shows
  // an unanswered notice, a different one waits its turn and shows when OK closes the first (the
  // same notice again adds nothing).
  void PopupSimpleAlarm(const std::string& text);
  // Puts the text into the pop-up in place of the one it shows (or shows it), without queueing.
  void ReplaceSimpleAlarm(const std::string& text);
  // While one lives, a new pop-up replaces the shown one instead of waiting its turn (a step whose
  // own notice stands for the one just raised, as a coupon's restore does).
  class Replacing {
   public:
    Replacing();
    ~Replacing();
    Replacing(const Replacing&) = delete;
    Replacing& operator=(const Replacing&) = delete;
  };
  // Notices waiting for the shown one to be answered, oldest first.
  const std::deque<std::string>& queuedPopups() const { return queued_; }
  // Shows the battle pop-up and stops game time; closing it gives back the time scale it found.
  void PopupBattleAlarm(const std::string& text);
  void PopupBattleAlarmOff();
  // Closes a pop-up: hides it and plays the close click (BtnOff at 0.5).
  void ActiveFalse(engine::GameObject* panel);

  void LoadingObjectOnOff(bool on);
  void PopupReview();
  void GameExit();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine ExitIE();
  void ShowToast(const std::string& text, engine::Color color);

  void ShowPopup(const std::string& text);
  void NextPopup();

  std::deque<std::string> queued_;
  static int replacing_;
  float timeScaleBeforeBattlePopup_ = 1;
  bool battlePopupStoppedTime_ = false;
};
