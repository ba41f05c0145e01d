/*
 * Runs the start screen and the way out of it. Start opens the language panel on a first launch
 * and the start panel otherwise; LanguageSelect stores the choice and moves on to the story.
 * StartButton picks the tutorial or the main scene and starts MoveTo, which fades, leaves the
 * scene name in UsefulCanvas and loads the loading scene. moving_ and the canvas's transition
 * state together keep a second press from starting another move.
 */
#include "game/foundation/preloader_script.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
  if (engine::GameObject* g = go.get()) g->SetActive(value);
}
}  // namespace

// Read from the record at each call, by Start and again by StartButton: state 0 leads to the
// tutorial, 1 to the main scene.
bool PreloaderScript::FirstLaunch() {
  if (!SaveNLoad::instance) {
    engine::LogError("The preload scene started without SaveNLoad: treated as a first launch");
    return true;
  }
  return SaveNLoad::instance->myData.Tutorial_State <= 0;
}

void PreloaderScript::Start() {
  // All three go off first, so that the branch below decides which one is showing, whatever the
  // scene had switched on.
  SetActive(PreloaderCanvas, false);
  SetActive(SelectLanguage_Obj, false);
  SetActive(StoryAnimationObj, false);
  if (FirstLaunch()) {
    SetActive(SelectLanguage_Obj, true);
  } else {
    // A returning player reads the start screen in the language saved last time.
    if (DataBaseManager::instance && SaveNLoad::instance)
      DataBaseManager::instance->MyLangauage = static_cast<GameLanguage>(SaveNLoad::instance->myData.language);
    SetActive(PreloaderCanvas, true);
  }
}

void PreloaderScript::LanguageSelect(int _languageNumber) {
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::SwitchOn, 0.5f, SoundStyle::EffectSound);
  GameLanguage language;
  if (_languageNumber == static_cast<int>(GameLanguage::Korean)) {
    language = GameLanguage::Korean;
  } else if (_languageNumber == static_cast<int>(GameLanguage::English)) {
    language = GameLanguage::English;
  } else {
    // An unknown number leaves the stored language as it was, yet the story still opens so the
    // player can go on.
    ShowStory();
    return;
  }
  if (DataBaseManager::instance) DataBaseManager::instance->MyLangauage = language;
  // The record has to change along with the live value, because StartButton copies the language
  // back from it and would otherwise undo the choice.
  if (SaveNLoad::instance) SaveNLoad::instance->myData.language = static_cast<int32_t>(language);
  ShowStory();
}

void PreloaderScript::SelectedConfirmBtn() { ShowStory(); }

void PreloaderScript::ShowStory() {
  SetActive(SelectLanguage_Obj, false);
  SetActive(StoryAnimationObj, true);
}

void PreloaderScript::OpenLanguagePanel() { SetActive(SelectLanguage_Obj, true); }

void PreloaderScript::StartButton() {
  if (moving_) return;
  // A refused transition returns before moving_ is set, so a later press can try again.
  if (UsefulCanvas::instance && !UsefulCanvas::instance->BeginTransition()) return;
  moving_ = true;
  if (FirstLaunch()) {
    StartCoroutine(MoveToTutorial());
  } else {
    StartCoroutine(MoveToMain());
  }
  if (DataBaseManager::instance && SaveNLoad::instance)
    DataBaseManager::instance->MyLangauage = static_cast<GameLanguage>(SaveNLoad::instance->myData.language);
}

engine::Routine PreloaderScript::MoveToMain() { return MoveTo(UsefulManager::sceneName_main); }
engine::Routine PreloaderScript::MoveToTutorial() { return MoveTo(UsefulManager::sceneName_Tutorial); }

// The name is taken by value so that it lives in the coroutine across the wait.
engine::Routine PreloaderScript::MoveTo(std::string sceneName) {
  SetActive(FadeOut, true);
  co_await engine::WaitForSeconds(kFadeSeconds);
  nextSceneName = std::move(sceneName);
  if (UsefulCanvas::instance) {
    // Has to be set before LoadScene, since the loading scene takes its target from here.
    UsefulCanvas::instance->nextSceneName = nextSceneName;
  } else {
    engine::LogError("There is no UsefulCanvas to carry the next scene '{}' to the loading scene", nextSceneName);
  }
  if (!engine::SceneManager::LoadScene(UsefulManager::sceneName_loadingScene)) {
    // The start screen stays when the load is refused, so both guards are released; otherwise
    // StartButton would turn every later press away.
    moving_ = false;
    if (UsefulCanvas::instance) UsefulCanvas::instance->EndTransition();
  }
}
