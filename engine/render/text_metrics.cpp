#include "engine/render/text_metrics.hpp"

#include "engine/render/text.hpp"
#include "engine/ui/text.hpp"

namespace engine {
void InstallTextMetrics() {
  if (!TextRenderer::Get().available()) return;  // keep the estimate; the text module has logged why
  Text::SetMeasure([](std::string_view text, float fontSize, bool bold, float wrapWidth) {
    return TextRenderer::Get().Measure(text, fontSize, wrapWidth, /*richText=*/false, bold);
  });
}
}  // namespace engine
