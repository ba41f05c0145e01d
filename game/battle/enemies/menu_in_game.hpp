#pragma once
// Menu_InGame: the pause menu of a battle. Opening it stops the game's time; leaving the battle
// from it credits the totals collected so far, a retry credits nothing.
//
// The menu opens only while the battle is fought: over a result panel the pause button does
// nothing (and is hidden). While it is open the battlefield takes no input (the menu covers the
// whole screen, and the bow and the direction keys refuse input at time scale 0), and the
// empty-gauge warning is put away. Leaving the battle root (the lobby, a retry, the next stage)
// ends the pause: every battle and the lobby run at time scale 1.
#include "engine/core/object.hpp"

class Menu_InGame : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> MenuBar;
  // The battle screen's pause button; hidden once the battle has ended.
  engine::Handle<engine::GameObject> PauseButton;

  // True while the pause menu is shown.
  bool Paused() const;

  void SelectMenu();
  void Start_Continue();
  void TimeScale_0();
  void TimeScale_1();
  void Run_Game();
  void Retry();
  void ToMain();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};
