#pragma once
// LoadingSceneManager: the loading scene. It loads the scene named in UsefulCanvas.nextSceneName in
// the background behind a bar and the text "Loading ... N%", and lets the scene in once the bar is
// full.
//
// The bar, frame by frame (t counts frame time and every lerp clamps it to [0, 1]):
//   text  "Loading ... " + the whole part of lerp(progress x 100, 100, t) + "%"
//   fill  lerp(fill, 1, t) once the load holds at 0.9 (activation allowed when the fill is exactly
//         1), else lerp(fill, progress, t) with t back to 0 whenever the fill has caught up.
//
// The loading scene never strands the player: a name that is empty or names no scene, or a
// background load that fails, is logged and the game goes to a scene that works instead ("Main", or
// the preload scene when "Main" itself cannot be loaded). A bar that has not filled after
// kGiveUpSeconds of real time (game time standing still) is logged and the scene let in as it is;
// a load still not through after twice that goes the same way as a failed one.
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class AsyncOperation;
class Image;
class Text;
}  // namespace engine

class LoadingSceneManager : public engine::Behaviour {
 public:
  static constexpr double kGiveUpSeconds = 10;
  static constexpr int kPreloadSceneIndex = 1;

  std::shared_ptr<engine::AsyncOperation> async_operation;
  engine::Handle<engine::Image> Loadingbar_Image;
  engine::Handle<engine::Text> Loadingbar_Text;

  // "Loading ... 42%"
  static std::string LoadingText(int percent);

  void Start() override;

 private:
  engine::Routine LoadingProgress();
  // The scene to load instead of `target`, which cannot be loaded; empty when there is none.
  std::string FallbackFor(const std::string& target) const;
  void GoInstead(const std::string& target, const char* why);
  void Show(float fill, int percent);
};
