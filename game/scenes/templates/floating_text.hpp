#pragma once
// The floating-text template of the pools (battle key 3, lobby key 20): a UI text that rises and
// fades while its "FloatingText" animation plays, then switches itself off.
//
//   FloatingText (RectTransform, FloatingText, Animator "FloatingText", PoolingNumber)
//     Text       (RectTransform, Text, Outline, FloatingTextRise)
#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

// The motion of the float animation: the text climbs from its anchor and fades out near the end,
// on game time (a paused game holds it, as it holds the animation's end).
class FloatingTextRise : public engine::Behaviour {
 public:
  // Why these: the clip lasts 0.8 s; a climb of three lines of size-20 text reads as "rising",
  // and fading over the last 0.3 s hides the jump back to the anchor.
  static constexpr float kClipSeconds = 0.8f;
  static constexpr float kRise = 60;  // canvas units over the clip
  static constexpr float kFadeSeconds = 0.3f;

  float elapsed() const { return elapsed_; }

  void OnEnable() override;
  void Update() override;
  // Gives the text its alpha back, so a copy used again without a new colour still shows.
  void OnDisable() override;

 private:
  void Apply();
  float elapsed_ = 0;
  float baseAlpha_ = -1;  // the text's alpha as the caller set it, taken at the first frame
};

// Builds one floating text with the given pool key.
engine::GameObject* FloatingTextTemplate(int poolKey);
