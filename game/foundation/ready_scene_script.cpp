#include "game/foundation/ready_scene_script.hpp"

#include "engine/core/world.hpp"

void ReadySceneScript::MoveToPreload() {
  if (moving_) return;  // the splash's end and a tap in the same frame
  moving_ = engine::SceneManager::LoadScene(kPreloadSceneIndex);
}
