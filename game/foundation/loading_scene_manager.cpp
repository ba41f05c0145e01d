/*
 * Carries the player from the loading scene to the scene named in UsefulCanvas while a bar fills.
 * Start launches one coroutine, which checks the target, loads it in the background with
 * activation held back, and lets it in once the bar is full. A target that cannot be loaded leads
 * to GoInstead, which picks another scene through FallbackFor.
 */
#include "game/foundation/loading_scene_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
float Lerp(float a, float b, float t) {
  // Clamping lets callers pass a `t` that keeps growing: past 1 the result stays at `b`.
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}
}  // namespace

std::string LoadingSceneManager::LoadingText(int percent) { return "Loading ... " + std::to_string(percent) + "%"; }

void LoadingSceneManager::Start() {
  if (UsefulCanvas::instance) {
    if (engine::GameObject* fade = UsefulCanvas::instance->FadeOut.get()) fade->SetActive(false);
  }
  // Nothing to release here: the generated sprites and clips are small caches that the next scene
  // reuses, and there is no collector to ask.
  StartCoroutine(LoadingProgress());
}

void LoadingSceneManager::Show(float fill, int percent) {
  if (engine::Image* bar = Loadingbar_Image.get()) bar->SetFillAmount(fill);
  if (engine::Text* text = Loadingbar_Text.get()) text->text = LoadingText(percent);
}

std::string LoadingSceneManager::FallbackFor(const std::string& target) const {
  const std::string& main = UsefulManager::sceneName_main;
  // When the main scene is itself the target that failed, it is passed over for the preload scene;
  // an empty result means neither can be used.
  if (target != main && world().FindScene(main).valid()) return main;
  engine::SceneInfo preload = world().FindScene(kPreloadSceneIndex);
  return preload.valid() ? preload.name : std::string();
}

void LoadingSceneManager::GoInstead(const std::string& target, const char* why) {
  std::string instead = FallbackFor(target);
  if (instead.empty()) {
    engine::LogError("The loading scene cannot load '{}' ({}) and has no other scene to go to", target, why);
    return;
  }
  engine::LogError("The loading scene cannot load '{}' ({}); going to '{}' instead", target, why, instead);
  engine::SceneManager::LoadScene(instead);
}

engine::Routine LoadingSceneManager::LoadingProgress() {
  // A copy, so a later change of nextSceneName does not affect this load.
  std::string target = UsefulCanvas::instance ? UsefulCanvas::instance->nextSceneName : std::string();
  Show(0, 0);
  if (target.empty()) {
    GoInstead(target, "no scene was named");
    co_return;
  }
  if (!world().FindScene(target).valid()) {
    GoInstead(target, "no scene of that name");
    co_return;
  }
  if (target == UsefulManager::sceneName_loadingScene) {
    GoInstead(target, "the loading scene cannot load itself");
    co_return;
  }
  async_operation = engine::SceneManager::LoadSceneAsync(target);
  // Held back at once, before the first wait, so the scene cannot replace this one ahead of the
  // bar.
  async_operation->allowSceneActivation = false;
  const double began = world().unscaledTime();
  bool forced = false;
  float fill = 0;
  float t = 0;
  while (true) {
    if (async_operation->failed()) {
      GoInstead(target, "the background load failed");
      co_return;
    }
    if (async_operation->isDone()) co_return;
    co_await engine::NextFrame();
    const double waited = world().unscaledTime() - began;
    // Measured in unscaled time, since `t` grows by game time and would stand still with it.
    if (!forced && waited > kGiveUpSeconds) {
      // The bar is stuck (game time stands still, say): let the scene in without it.
      engine::LogWarn("The loading bar did not fill in {} s; '{}' is let in as it is", kGiveUpSeconds, target);
      async_operation->allowSceneActivation = true;
      forced = true;
    }
    // Counted from the same start, so the forced activation gets one more kGiveUpSeconds to
    // finish.
    if (waited > 2 * kGiveUpSeconds) {
      GoInstead(target, "the background load did not finish");
      co_return;
    }
    t += engine::Time::deltaTime();
    float progress = async_operation->progress();
    // The number runs ahead of the load: progress 0.5 with t 0.5 shows 75.
    int percent = static_cast<int>(Lerp(progress * 100, 100, t));
    if (progress >= 0.9f) {
      fill = Lerp(fill, 1, t);
      // The exact comparison can succeed because Lerp closes the whole gap once t reaches 1.
      if (fill == 1.0f) async_operation->allowSceneActivation = true;
    } else {
      fill = Lerp(fill, progress, t);
      // Having caught up, the easing starts afresh for the next rise in progress.
      if (fill >= progress) t = 0;
    }
    Show(fill, percent);
  }
}
