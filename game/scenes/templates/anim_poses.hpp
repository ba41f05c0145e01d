#pragma once
// The poses of the lobby's small animations, drawn from their animators. A controller in data/anim/
// gives the states, their lengths and events; each pose below follows the state its animator is in
// and how far that state has played, and sets the look of its object: a scale, a fade, a turn.
//
//   auto* ani = button->AddComponent<engine::Animator>("StageClaim");
//   button->AddComponent<ClaimPulse>()->ani = ani;   // pulses while "Acceptable"
//
// A pose writes only when its value changes, and a pose on a hidden object costs nothing.
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace anim_poses {
// How far the current state has played, 0 to 1 over its first pass (1 after it, for a clip that
// does not loop); and within the current pass, for a looping one.
float FirstPass(const engine::AnimatorStateInfo& s);
float ThisPass(const engine::AnimatorStateInfo& s);
}  // namespace anim_poses

// StageClaim: the claim button grows and shrinks once per pass of "Acceptable" (a cleared stage
// whose reward waits), and rests at its own size otherwise.
class ClaimPulse : public engine::Behaviour {
 public:
  static constexpr float kGrowth = 0.12f;  // of its size, at the top of a pulse
  engine::Handle<engine::Animator> ani;
  void LateUpdate() override;
};

// TipBox: the tip box fades in over "FadeIn", shows in "Shown" and fades out over "Hidden".
class TipFade : public engine::Behaviour {
 public:
  engine::Handle<engine::Animator> ani;
  engine::Handle<engine::CanvasGroup> group;
  void LateUpdate() override;
};

// Card: a face-down card turns over during "Opened": it narrows to its edge, its back goes, and
// its face widens again. The face's texts show only once the face lies flat: a narrowed card
// would wrap them into a column of letters spilling out of it.
class CardTurn : public engine::Behaviour {
 public:
  static constexpr float kEdge = 0.02f;  // the narrowest it gets (seen edge-on)
  engine::Handle<engine::Animator> ani;
  engine::Handle<engine::GameObject> back;
  void LateUpdate() override;

 private:
  void ShowTexts(bool on);
  std::vector<engine::Handle<engine::Text>> texts_;
  bool textsFound_ = false, textsShown_ = true;
};

// BowMerge: the crafting window comes out of a white flash ("Start"), its cycling icon beats while
// "Crafting", and the result arrives with a second flash ("Success" or "Failure").
class MergeFlash : public engine::Behaviour {
 public:
  static constexpr float kFlash = 0.8f;   // the flash's strength as the result comes
  static constexpr float kBeat = 0.08f;   // the cycling icon's growth at each change
  engine::Handle<engine::Animator> ani;
  engine::Handle<engine::Image> flash;
  engine::Handle<engine::GameObject> icon;
  void LateUpdate() override;
};
