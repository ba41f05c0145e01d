#pragma once
// TipTextObject: the lobby's rotating tip box. Ten tip texts (ids 12080 to 12089) form five pairs
// of two lines; a pair shows line by line, then the box rests, then the next pair. Hidden while
// the battle tutorial is not yet over (Tutorial_State 0).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

class TipTextObject : public engine::Behaviour {
 public:
  static constexpr int32_t kText_TipsOff = 12068;
  static constexpr float kLineSeconds = 7, kGapSeconds = 0.2f, kRestSeconds = 15, kFirstWait = 1;

  std::vector<std::string> Tips;
  engine::Handle<engine::GameObject> tipBox;
  engine::Handle<engine::Animator> tipBoxAni;  // bool "On"
  engine::Handle<engine::Text> tipText;
  int32_t tip_startNumber = 12080;
  int32_t tip_endNumber = 12090;  // excluded
  int32_t tip_currentNumber = 0;

  // Tells the player the tips are off, stops them and hides the box.
  void ShutOff();
  // Starts the tips again and shows the box.
  void ShutOn();

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine TipIE();
  void SetOn(bool on);
  void Show(int32_t i);
  engine::Routine tipIE_;
};
