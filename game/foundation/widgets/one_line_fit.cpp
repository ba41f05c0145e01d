/*
 * Chooses a label's font size by measuring its text at falling sizes.
 */
#include "game/foundation/widgets/one_line_fit.hpp"

#include <string>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

void OneLineFit::Fit() {
  engine::Text* t = GetComponent<engine::Text>();
  engine::RectTransform* rt = GetComponent<engine::RectTransform>();
  if (!t || !rt) return;
  // Markup tags are not drawn, so they must not count towards the width.
  const std::string plain = engine::Text::StripTags(t->text);
  const float width = rt->size().x;
  const bool bold = t->fontStyle == engine::FontStyle::Bold || t->fontStyle == engine::FontStyle::BoldAndItalic;
  // With 15 and 10 the loop measures sizes 15 down to 11 at most; 10 is taken unmeasured, even if
  // the text is still too wide.
  int size = maxSize;
  while (size > minSize && engine::Text::Measure(plain, static_cast<float>(size), bold, 0).x > width) --size;
  t->fontSize = size;
}

void OneLineFit::Refit(engine::Text* t) {
  if (auto* fit = t ? t->GetComponent<OneLineFit>() : nullptr) fit->Fit();
}
