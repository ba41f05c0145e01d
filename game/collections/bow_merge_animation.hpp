#pragma once
// BowMergeAnimation: the window an x1 craft shows. Its animator (BowMerge.controller) plays the
// craft: the crafting sound, then the icons of the materials in turn, each change an event of the
// clip; the first press of the primary pointer reveals the crafted bow (animator "state" 1, or 2 for
// a failure), the second closes the window.
//
// BowCombinationSlot_OnDisable: the crafting window's advert button for 30 combination stones, with
// its countdown over the shared advert cooldown.
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class BowMergeAnimation : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> FadeIn;
  engine::Handle<engine::Animator> Ani;  // on this window's object: its events call the methods below
  std::vector<const engine::Sprite*> BowSprite;
  int bowNumber = 0;
  engine::Handle<engine::Image> bowImg;
  int stateNumber = 0;
  engine::Handle<engine::Image> ResultBowImg;
  engine::Handle<engine::GameObject> ResultObj;  // shown once the result is revealed
  bool Success = false;
  // The animator's "state": 0 idle, 1 success, 2 failure.
  int state = 0;
  // Set by the reveal; the lobby tutorial waits for it.
  bool tut_BowMerge = false;

  void BOW_SPRITE_UPDATE();
  void StartSound();
  void ResultImage() {}
  void ResultSound() {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

class BowCombinationSlot_OnDisable : public engine::Behaviour {
 public:
  static constexpr int32_t kText_Ready = 20192;

  bool AD_possible_stone = false;
  int32_t TimeInt_stone = 0;
  int32_t minute_stone = 0, second_stone = 0;
  engine::Handle<engine::Text> TimecountText_stone;

  void AD_btn_stone();
  void RewardBox_VIDEO_WATCHED_stone();
  void OnEnable() override;
  void StopAndGoIE_Count();

 private:
  engine::Routine Count();
  engine::Routine count_;
};

namespace bow_view {
// "MM : SS" of (seconds mod 3600).
std::string CooldownLabel(int32_t seconds);
}  // namespace bow_view
