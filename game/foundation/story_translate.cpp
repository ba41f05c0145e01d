/*
 * Puts narration lines, looked up by id through DataBaseManager, into a text widget and finally
 * swaps the story for the preload canvas; without a manager the old text stays.
 */
#include "game/foundation/story_translate.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/data_base_manager.hpp"

void StoryTranslate::TranslateText(int32_t _number) {
  engine::Text* text = naration_text.get();
  if (!text) return;
  if (!DataBaseManager::instance) {
    engine::LogError("The story has no DataBaseManager to translate text {}", _number);
    return;
  }
  text->text = DataBaseManager::instance->TranslateFunc(_number);
}

void StoryTranslate::SkipAni() {
  gameObject()->SetActive(false);
  if (engine::GameObject* canvas = preloadCanvas.get()) canvas->SetActive(true);
}
