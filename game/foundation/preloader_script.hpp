#pragma once
// PreloaderScript: the preload scene. On the first launch (the save record's tutorial state 0 or
// less) the language panel, then the story; on later launches straight to the start button. The
// start button fades out, stores the next scene ("Tutorial" on the first launch, else "Main") in
// UsefulCanvas and loads the loading scene. A press while a move is under way is ignored.
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class PreloaderScript : public engine::Behaviour {
 public:
  // How long the fade-out plays before the loading scene is loaded.
  static constexpr float kFadeSeconds = 1.0f;

  // Scene objects.
  engine::Handle<engine::GameObject> PreloaderCanvas;    // the start button's canvas
  engine::Handle<engine::GameObject> SelectLanguage_Obj;  // the language panel
  engine::Handle<engine::GameObject> JustLanguage_Obj;    // kept for the scene data; nothing uses it
  engine::Handle<engine::GameObject> Confirm_Obj;         // kept for the scene data; nothing uses it
  engine::Handle<engine::GameObject> StoryAnimationObj;   // the story
  engine::Handle<engine::GameObject> FadeOut;             // a fade cover
  std::string nextSceneName;

  // A language button: 1 Korean, 0 English; any other number keeps the language. Then the story.
  void LanguageSelect(int _languageNumber);
  // The panel's confirm button: on to the story with the language as it is.
  void SelectedConfirmBtn();
  void OpenLanguagePanel();
  void StartButton();

  // True on the first launch (the tutorial has not been played).
  static bool FirstLaunch();

  void Start() override;

 private:
  engine::Routine MoveToMain();
  engine::Routine MoveToTutorial();
  engine::Routine MoveTo(std::string sceneName);
  void ShowStory();

  bool moving_ = false;
};
