#pragma once
// The persistent notice layer: the AlarmManager object with its own overlay canvas, drawn above
// every other canvas.
//
//   AlarmManager (AlarmManager)
//     AlarmCanvas (Canvas, overlay)
//       TutorialBox / Text    the lobby tutorial's text box (hidden)
//       AlarmUI / Text        the toast (hidden; AlarmToastAnimation, Actve_Script)
//       PopupAlarm            the simple pop-up: Window / Text, Close
//       PopupAlarm_Battle     the battle pop-up: Window / Text, Close
//       ReviewObj             the review prompt: Window / Text, Review, Later
//       LoadingObj            the loading cover
//       ExitAlarm             the exit dialog: Window / Text, Yes, No
#include "engine/core/object.hpp"

// The toast's clock: it fades in, holds and fades out over kSeconds of real time (so a paused game
// does not pin it on screen), then raises the end event "Active_False" on its object. Switching the
// toast off and on starts it over.
class AlarmToastAnimation : public engine::Behaviour {
 public:
  // Why these: two seconds read a one-line refusal; the short fades soften its coming and going.
  static constexpr float kSeconds = 2.0f;
  static constexpr float kFadeIn = 0.15f;
  static constexpr float kFadeOut = 0.4f;

  float elapsed() const { return elapsed_; }
  void OnEnable() override;
  void Update() override;

 private:
  float elapsed_ = 0;
  bool ended_ = false;
};

// Why: above the lobby's and the battle's canvases (which sort below 100).
inline constexpr int kAlarmCanvasOrder = 100;

engine::GameObject* AlarmManagerObject();
