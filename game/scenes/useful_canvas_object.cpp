#include "engine/ui/canvas.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "game/scenes/fade_cover.hpp"
#include "game/scenes/scene_builders.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {
// Above every scene's own canvases, so a fade covers the whole screen.
constexpr int kSortingOrder = 900;
}  // namespace

engine::GameObject* UsefulCanvasObject() {
  engine::GameObject* root = ui_kit::Canvas("UsefulCanvas", kSortingOrder);
  auto* canvas = root->AddComponent<UsefulCanvas>();
  canvas->FadeOut = MakeFadeCover(root, "FadeOut", true, UsefulCanvas::kFadeSeconds);
  canvas->FadeIn = MakeFadeCover(root, "FadeIn", false, UsefulCanvas::kFadeSeconds);
  return root;
}
