#include "engine/core/object.hpp"
#include "game/foundation/game_boot.hpp"
#include "game/foundation/ready_scene_script.hpp"
#include "game/scenes/scene_builders.hpp"
#include "game/scenes/templates/alarm_manager.hpp"
#include "game/scenes/templates/useful_manager.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {
// The splash stays only as long as it takes to read the title: start-up should be quick.
constexpr float kSplashSeconds = 0.5f;

// The splash's end moves on by itself; a tap on it moves on at once.
class ReadySplash : public engine::Behaviour {
 public:
  engine::Handle<ReadySceneScript> script;
  void Start() override {
    Invoke("MoveToPreload", kSplashSeconds, [this] {
      if (ReadySceneScript* s = script.get()) s->MoveToPreload();
    });
  }
};
}  // namespace

void BuildReadyScene() {
  using namespace ui_kit;
  // First of all: the persistent managers, before anything of any scene wakes.
  auto* boot = engine::GameObject::Create("GameBoot")->AddComponent<GameBoot>();
  boot->UsefulManagerTemplate = UsefulManagerObject;
  boot->AlarmManagerTemplate = AlarmManagerObject;
  boot->UsefulCanvasTemplate = UsefulCanvasObject;

  PlainCamera();
  engine::GameObject* canvas = Canvas("ReadyCanvas", 0);
  auto* script = canvas->AddComponent<ReadySceneScript>();
  Fill(Stretch(canvas, "Backdrop"), kBackdrop);
  Label(canvas, "Title", "QUIVER", 120, {900, 180}, {0, 40});
  engine::GameObject* tap = Stretch(canvas, "Splash");
  Fill(tap, engine::Color::clear(), true);
  tap->AddComponent<engine::Button>()->onClick.AddListener([script] { script->MoveToPreload(); });
  canvas->AddComponent<ReadySplash>()->script = script;
}
