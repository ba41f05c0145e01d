#pragma once
// The game's scenes and how the game starts.
//
//   index 0  "ReadyScene"    the start-up object makes the persistent managers; a short splash
//   index 1  "PreloadScene"  language choice and story on the first launch, then the start button
//   index 2  "LoadingScene"  the loading bar in front of the next scene
//   index 3  "Tutorial"      the battle tutorial (first launch only)
//   index 4  "Main"          lobby and battlefield
#include <string>

namespace engine {
class World;
}

inline const std::string kReadySceneName = "ReadyScene";
inline const std::string kPreloadSceneName = "PreloadScene";
inline constexpr int kReadySceneIndex = 0;
inline constexpr int kPreloadSceneIndex = 1;
inline constexpr int kLoadingSceneIndex = 2;
inline constexpr int kTutorialSceneIndex = 3;
inline constexpr int kMainSceneIndex = 4;

// Registers the five scenes with the world (once; a second call does nothing).
void RegisterGameScenes(engine::World& world);
// Registers the scenes and loads the ready scene; it is built at the end of the next frame.
void BootGame(engine::World& world);
