#pragma once
// UsefulCanvas: the persistent canvas of the fade covers. It carries the name of the scene that the
// loading scene loads next, and it runs the move back to "Main" through the loading scene (the end
// of the battle tutorial, a language switch in the lobby), on its own object so that the move
// outlives the scene that asked for it.
//
// One move at a time: from the start of a move to the loading scene until the scene it leads to is
// active, every further request (a second press of a start button, a coupon during a move) is
// ignored. The preload scene's start button goes through the same gate.
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class UsefulCanvas : public engine::Behaviour {
 public:
  // How long the fade-out plays before the loading scene is loaded.
  static constexpr float kFadeSeconds = 1.0f;

  static UsefulCanvas* instance;

  std::string userAddress;    // kept for the scene data; nothing reads it
  std::string nextSceneName;  // what the loading scene loads next; keeps its last value
  engine::Handle<engine::GameObject> FadeOut;  // plays its fade when switched on
  engine::Handle<engine::GameObject> FadeIn;

  ~UsefulCanvas() override;

  // Reloads "Main" through the loading scene: the fade-out replays, 1 s later the loading scene.
  void MoveToMain();
  // A language switch in the lobby: reloads "Main" once the lobby archer has shot a ghost;
  // before that the switch takes effect without a reload and this does nothing.
  void StartButton();
  // Replays the fade-in (the lobby calls it when it starts).
  void FadeInStart();
  void OpenLanguagePanel() {}

  // The gate of the moves to the loading scene. False, and nothing marked, while one is under way.
  bool BeginTransition();
  // Opens the gate again after a move that could not load the loading scene.
  void EndTransition() { transitionUnderWay_ = false; }
  bool transitionUnderWay() const { return transitionUnderWay_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine MoveToMain_Routine();
  void OnSceneLoaded(const std::string& name);

  bool transitionUnderWay_ = false;
};
