#pragma once
// Menu_InGame: the pause menu of a battle. Opening it stops the game's time; leaving the battle
// from it credits the totals collected so far, a retry credits nothing.
#include "engine/core/object.hpp"

class Menu_InGame : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> MenuBar;

  void SelectMenu();
  void Start_Continue();
  void TimeScale_0();
  void TimeScale_1();
  void Run_Game();
  void Retry();
  void ToMain();

  void OnDisable() override;
};
