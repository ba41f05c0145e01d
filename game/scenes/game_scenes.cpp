/*
 * Ties each scene's name and index to the function that builds it, then starts the game from the
 * ready scene.
 */
#include "game/scenes/game_scenes.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/event_system.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/scene_builders.hpp"

void RegisterGameScenes(engine::World& world) {
  // The ready scene stands for the whole set: it is registered first, so finding it is taken to
  // mean the other four were registered too.
  if (world.FindScene(kReadySceneIndex).valid()) return;
  world.RegisterScene(kReadySceneName, kReadySceneIndex, BuildReadyScene);
  world.RegisterScene(kPreloadSceneName, kPreloadSceneIndex, BuildPreloadScene);
  world.RegisterScene(UsefulManager::sceneName_loadingScene, kLoadingSceneIndex, BuildLoadingScene);
  world.RegisterScene(UsefulManager::sceneName_Tutorial, kTutorialSceneIndex, BuildTutorialScene);
  world.RegisterScene(UsefulManager::sceneName_main, kMainSceneIndex, BuildMainScene);
}

void BootGame(engine::World& world) {
  RegisterGameScenes(world);
  engine::EventSystem::Of(world);  // the pointer events of every canvas
  world.LoadScene(kReadySceneIndex);
}
