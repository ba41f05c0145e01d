#include "game/foundation/useful_canvas.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/persistent_singleton.hpp"
#include "game/foundation/useful_manager.hpp"

UsefulCanvas* UsefulCanvas::instance = nullptr;

UsefulCanvas::~UsefulCanvas() { ReleasePersistentInstance(instance, this); }

void UsefulCanvas::Awake() {
  // Claimed at creation rather than at start: the preload scene's start button may hand over the
  // next scene's name before this canvas has had its first frame.
  if (!ClaimPersistentInstance(instance, this)) return;
  engine::Handle<UsefulCanvas> self(this);
  world().sceneLoaded.push_back([self](const engine::SceneInfo& scene) {
    if (UsefulCanvas* c = self.get()) c->OnSceneLoaded(scene.name);
  });
}

void UsefulCanvas::OnDestroy() { ReleasePersistentInstance(instance, this); }

void UsefulCanvas::OnSceneLoaded(const std::string& name) {
  // A move ends when the scene it leads to is active; the loading scene is only the way there.
  if (name != UsefulManager::sceneName_loadingScene) transitionUnderWay_ = false;
}

bool UsefulCanvas::BeginTransition() {
  if (transitionUnderWay_) {
    engine::LogInfo("A move to the loading scene is already under way; the request is ignored");
    return false;
  }
  transitionUnderWay_ = true;
  return true;
}

void UsefulCanvas::MoveToMain() {
  if (!BeginTransition()) return;
  StartCoroutine(MoveToMain_Routine());
}

engine::Routine UsefulCanvas::MoveToMain_Routine() {
  if (engine::GameObject* fade = FadeOut.get()) {
    fade->SetActive(false);
    fade->SetActive(true);
  }
  co_await engine::WaitForSeconds(kFadeSeconds);
  nextSceneName = UsefulManager::sceneName_main;
  if (!engine::SceneManager::LoadScene(UsefulManager::sceneName_loadingScene)) EndTransition();
}

void UsefulCanvas::StartButton() {
  DataBaseManager* db = DataBaseManager::instance;
  if (db && db->GhostKillCount > 0) MoveToMain();
}

void UsefulCanvas::FadeInStart() {
  if (engine::GameObject* fade = FadeIn.get()) {
    fade->SetActive(false);
    fade->SetActive(true);
  }
}
