/*
 * Reads the language in use on each enable and repaints both buttons, plate and words, to match.
 */
#include "game/scenes/language_mark.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {
void Mark(engine::Button* b, bool inUse) {
  if (!b) return;
  if (auto* plate = b->GetComponent<engine::Image>()) plate->color = inUse ? ui_kit::kButton : ui_kit::kButtonQuiet;
  for (engine::Text* t : b->gameObject()->GetComponentsInChildren<engine::Text>(true))
    t->color = inUse ? ui_kit::kLabelDark : ui_kit::kLabel;
}
}  // namespace

void LanguageMark::OnEnable() {
  // With no data base manager yet, or any language other than Korean, English is the one marked.
  const bool inKorean = DataBaseManager::instance && DataBaseManager::instance->MyLangauage == GameLanguage::Korean;
  Mark(english.get(), !inKorean);
  Mark(korean.get(), inKorean);
}
