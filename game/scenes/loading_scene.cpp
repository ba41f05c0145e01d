/*
 * Builds the loading screen from a backdrop, a bar and a line of text, then hands the bar and the
 * text to the manager on the canvas object.
 */
#include "game/foundation/loading_scene_manager.hpp"
#include "game/scenes/scene_builders.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {
constexpr engine::Vec2 kBarSize{760, 36};
constexpr engine::Color kBarBack{0.20f, 0.23f, 0.32f, 1};
constexpr engine::Color kBarFill{0.40f, 0.85f, 0.55f, 1};
}  // namespace

void BuildLoadingScene() {
  using namespace ui_kit;
  PlainCamera();
  engine::GameObject* root = Canvas("LoadingScene", 0);
  Fill(Stretch(root, "Backdrop"), kBackdrop);
  engine::GameObject* back = Panel(root, "LoadingbarBack", kBarSize, {0, -60}, kBarBack);
  engine::GameObject* fill = Stretch(back, "Loadingbar");
  engine::Image* bar = Fill(fill, kBarFill);
  // A filled image draws only the share given by its fill amount, from the left here, so progress
  // needs no resizing: 0 is empty, 0.5 covers half the bar.
  bar->type = engine::Image::Type::Filled;
  bar->fillMethod = engine::Image::FillMethod::Horizontal;
  bar->fillOrigin = engine::Image::Left;
  bar->SetFillAmount(0);
  engine::Text* text = Label(root, "LoadingText", LoadingSceneManager::LoadingText(0), 36, {760, 60}, {0, 10});

  auto* manager = root->AddComponent<LoadingSceneManager>();
  manager->Loadingbar_Image = bar;
  manager->Loadingbar_Text = text;
}
