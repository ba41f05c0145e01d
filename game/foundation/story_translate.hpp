#pragma once
// StoryTranslate: on the story of the first launch. Its timeline shows each narration line by text
// id and ends with SkipAni, as does the skip button.
#include <cstdint>

#include "engine/core/object.hpp"

namespace engine {
class Text;
}

class StoryTranslate : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> naration_text;
  engine::Handle<engine::GameObject> preloadCanvas;

  // Shows text id `_number` in the current language.
  void TranslateText(int32_t _number);
  // Hides the story and shows the preload canvas with the start button.
  void SkipAni();
};
