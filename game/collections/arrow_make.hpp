#pragma once
// ArrowMake: the make button. It holds up to `Arrow_MaxCount` charges; while it is not full a
// charge builds up over 201 steps of 0.1 s, but only once the lobby tutorial is done. A press
// spends a charge on a level-1 arrow. The bar goes on from where it stood each time the button
// shows again (after a battle, or when the lobby tutorial brings the button back).
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/gage.hpp"

class ArrowMake : public engine::Behaviour {
 public:
  static constexpr float Make_time = 20;       // points per charge
  static constexpr float Make_time_lerp = 0.1f;  // points per step
  static constexpr double waitTime = 0.1;      // seconds per step
  static constexpr int32_t kTutorialDone = 4;

  int32_t Arrow_MaxCount = 5;
  int32_t Arrow_CurCount = 0;
  engine::Handle<engine::Text> ArrowCountText;
  Gage MakeBar;
  float Make_cur = 0;
  engine::Routine MakeFillCoroutineIE;

  void MakeArrowBtn();

  void Start() override;
  void OnEnable() override;

 private:
  engine::Routine MakeFill();
  void Step();
  void StartFill();
};
