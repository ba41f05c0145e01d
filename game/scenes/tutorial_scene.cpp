#include "game/foundation/data_base_manager.hpp"
#include "game/scenes/scene_builders.hpp"
#include "game/scenes/stand_ins/tutorial_stand_in.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {
// "Training complete! Off to the lobby..."
constexpr int32_t kText_TrainingComplete = 12055;
}  // namespace

void BuildTutorialScene() {
  using namespace ui_kit;
  PlainCamera();
  engine::GameObject* root = Canvas("Tutorial", 0);
  Fill(Stretch(root, "Backdrop"), kBackdrop);
  std::string line = DataBaseManager::instance ? DataBaseManager::instance->TranslateFunc(kText_TrainingComplete) : "";
  Label(root, "Line", line, 44, {1100, 120}, {0, 0});
  root->AddComponent<TutorialStandIn>();
}
