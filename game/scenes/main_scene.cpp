// "Main": the lobby under MainUI and the battlefield under GameWindow, one camera that SceneMng
// moves between them (x = 0 and x = 100).
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/main_scene_event_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/scene_builders.hpp"
#include "game/scenes/stand_ins/arrow_board_stand_in.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {
// The battle camera's resting orthographic size (the camera shake returns to it).
constexpr float kCameraSize = 10;
constexpr engine::Vec2 kSlotSize{110, 110};
constexpr float kSlotSpacing = 130;
constexpr engine::Color kSlotColor{0.22f, 0.26f, 0.38f, 1};
constexpr engine::Color kArrowColor{0.85f, 0.80f, 0.55f, 1};

engine::GameObject* MakeCamera() {
  engine::GameObject* go = engine::GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetPosition(SceneMng::kLobbyCameraPosition);
  auto* cam = go->AddComponent<engine::Camera>();
  cam->orthographicSize = kCameraSize;
  cam->backgroundColor = ui_kit::kBackdrop;
  return go;
}

// Stand-in for the arrow board: five equip slots, each holding one arrow of the first level.
void MakeArrowBoard(engine::GameObject* parent, SceneMng* mng) {
  using namespace ui_kit;
  engine::GameObject* board = Panel(parent, "ArrowBoard", {720, 170}, {0, 40}, kPanel);
  auto* arrows = board->AddComponent<ArrowManagerStandIn>();
  for (size_t i = 0; i < SceneMng::kSlotCount; ++i) {
    float x = (static_cast<float>(i) - 2.0f) * kSlotSpacing;
    engine::GameObject* s = Panel(board, "Slot" + std::to_string(i), kSlotSize, {x, 0}, kSlotColor);
    s->AddComponent<ArrowSlotStandIn>();
    engine::GameObject* arrow = Panel(s, "Arrow", {70, 70}, {0, 0}, kArrowColor);
    arrow->AddComponent<BoardArrowStandIn>();
    mng->slot[i] = s;
    arrows->slots.push_back(s);
  }
}

// Stand-ins for the stage map and the boss list: one battle each, and a close button.
engine::GameObject* MakeChoicePanel(engine::GameObject* parent, const char* name, const char* title,
                                    const char* choice, std::function<void()> enter) {
  using namespace ui_kit;
  engine::GameObject* panel = Panel(parent, name, {640, 400}, {0, 0}, kPanel);
  Label(panel, "Title", title, 44, {600, 80}, {0, 130});
  engine::GameObject* self = panel;
  Button(panel, "Enter", choice, {280, 90}, {0, 0}, [self, enter] {
    self->SetActive(false);
    enter();
  });
  Button(panel, "Close", "X", {70, 70}, {270, 160}, [self] { self->SetActive(false); }, kButtonQuiet, kLabel);
  panel->SetActive(false);
  return panel;
}

engine::GameObject* MakeLobby(SceneMng* mng) {
  using namespace ui_kit;
  engine::GameObject* mainUI = engine::GameObject::Create("MainUI");
  engine::GameObject* canvas = Canvas("LobbyCanvas", 0);
  canvas->transform()->SetParent(mainUI->transform(), false);
  Label(canvas, "Title", "QUIVER", 56, {600, 80}, {0, 300});
  MakeArrowBoard(canvas, mng);
  Button(canvas, "StageButton", "Stage", {240, 90}, {-140, -190}, [mng] { mng->GameStart(); });
  Button(canvas, "BossButton", "Boss", {240, 90}, {140, -190}, [mng] { mng->BossStart(); });
  mng->MapObj = MakeChoicePanel(canvas, "MapObj", "Stages", "Stage 1", [mng] {
    if (DataBaseManager* db = DataBaseManager::instance) {
      db->StageNumber = 1;
      db->stagemode = StageMode::Normal;
    }
    mng->StageSelect();
  });
  mng->BossObj = MakeChoicePanel(canvas, "BossObj", "Bosses", "Boss 1", [mng] {
    if (DataBaseManager* db = DataBaseManager::instance) db->BossNumber = 1;
    mng->BossSelect();
  });

  engine::GameObject* events = Rect(canvas, "MainSceneEventManager", {160, 70}, {540, 300});
  engine::GameObject* eventBtn = Button(events, "EventButton", "Event", {160, 70}, {0, 0}, {})->gameObject();
  events->AddComponent<MainSceneEventManager>()->eventBtnObj = eventBtn;
  return mainUI;
}

// Stand-in for the battlefield: a lobby button, until the battle is built.
void MakeBattlefieldStandIn(engine::GameObject* gameWindow, SceneMng* mng) {
  using namespace ui_kit;
  engine::GameObject* canvas = Canvas("BattleCanvas", 0);
  canvas->transform()->SetParent(gameWindow->transform(), false);
  Label(canvas, "Title", "Battle", 56, {600, 80}, {0, 300});
  Button(canvas, "LobbyButton", "Lobby", {240, 90}, {0, -250}, [mng] { mng->MainMenu(); });
}
}  // namespace

void BuildMainScene() {
  engine::GameObject* camera = MakeCamera();
  auto* mng = engine::GameObject::Create("SceneMng")->AddComponent<SceneMng>();
  mng->theCamera = camera;
  mng->MainUI = MakeLobby(mng);

  engine::GameObject* gameWindow = engine::GameObject::Create("GameWindow");
  MakeBattlefieldStandIn(gameWindow, mng);
  gameWindow->SetActive(false);  // on only during a battle
  mng->GameWindow = gameWindow;
}
