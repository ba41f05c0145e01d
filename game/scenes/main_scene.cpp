// "Main": the lobby under MainUI and the battlefield under GameWindow, one camera that SceneMng
// moves between them (x = 0 and x = 100).
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/archer/camera_management.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/main_scene_event_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/scene_builders.hpp"
#include "game/scenes/arrow_board.hpp"
#include "game/scenes/battle_flow.hpp"
#include "game/scenes/battlefield.hpp"
#include "game/scenes/lobby_arrows.hpp"
#include "game/scenes/stand_ins/lobby_tutorial_stand_in.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {
// The lobby's own controls sit left of the arrow board, which takes the right half of the screen.
constexpr engine::Vec2 kTitle{-320, 300};
constexpr engine::Vec2 kStageButton{-320, -60};
constexpr engine::Vec2 kBossButton{-320, -170};
constexpr engine::Vec2 kEventButton{-540, 300};
// The stage map and the boss list cover the lobby's half of the screen.
constexpr engine::Vec2 kChoicePanel{-320, 0};
constexpr engine::Vec2 kChoicePanelSize{600, 680};
constexpr engine::Color kModalPanel{0.13f, 0.16f, 0.24f, 1};

engine::GameObject* MakeCamera() {
  engine::GameObject* go = engine::GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetPosition(SceneMng::kLobbyCameraPosition);
  auto* cam = go->AddComponent<engine::Camera>();
  cam->orthographicSize = CameraManagement::kRestingSize;
  cam->backgroundColor = ui_kit::kBackdrop;
  go->AddComponent<CameraManagement>();
  return go;
}

// Stand-ins for the stage map and the boss list: one battle each, and a close button.
engine::GameObject* MakeChoicePanel(engine::GameObject* parent, const char* name, const char* title,
                                    const char* choice, std::function<void()> enter) {
  using namespace ui_kit;
  engine::GameObject* panel = Rect(parent, name, kChoicePanelSize, kChoicePanel);
  Fill(panel, kModalPanel, true);  // opaque, and it keeps the lobby buttons under it from being pressed
  Label(panel, "Title", title, 44, {500, 80}, {0, 250});
  engine::GameObject* self = panel;
  Button(panel, "Enter", choice, {280, 90}, {0, 0}, [self, enter] {
    self->SetActive(false);
    enter();
  });
  Button(panel, "Close", "X", {70, 70}, {255, 290}, [self] { self->SetActive(false); }, kButtonQuiet, kLabel);
  panel->SetActive(false);
  return panel;
}

engine::GameObject* MakeLobby(SceneMng* mng) {
  using namespace ui_kit;
  engine::GameObject* mainUI = engine::GameObject::Create("MainUI");
  ArrowBoardObjects board = BuildArrowBoard(mainUI->transform());
  for (size_t i = 0; i < SceneMng::kSlotCount; ++i) mng->slot[i] = board.slots[i];

  engine::GameObject* canvas = Canvas("LobbyCanvas", 0);
  canvas->transform()->SetParent(mainUI->transform(), false);
  Label(canvas, "Title", "QUIVER", 56, {500, 80}, kTitle);
  Button(canvas, "StageButton", "Stage", {280, 90}, kStageButton, [mng] { mng->GameStart(); });
  Button(canvas, "BossButton", "Boss", {280, 90}, kBossButton, [mng] { mng->BossStart(); });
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

  engine::GameObject* events = Rect(canvas, "MainSceneEventManager", {160, 70}, kEventButton);
  engine::GameObject* eventBtn = Button(events, "EventButton", "Event", {160, 70}, {0, 0}, {})->gameObject();
  events->AddComponent<MainSceneEventManager>()->eventBtnObj = eventBtn;
  BuildLobbyArrows(mainUI, canvas, board);
  return mainUI;
}

}  // namespace

void BuildMainScene() {
  engine::GameObject* camera = MakeCamera();
  engine::GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();  // the lobby pool, before the board
  auto* mng = engine::GameObject::Create("SceneMng")->AddComponent<SceneMng>();
  mng->theCamera = camera;
  mng->MainUI = MakeLobby(mng);

  engine::GameObject* gameWindow = engine::GameObject::Create("GameWindow");
  BuildBattleFlow(BuildBattlefield(gameWindow->transform()));
  gameWindow->SetActive(false);  // on only during a battle
  mng->GameWindow = gameWindow;

  engine::GameObject::Create("LobbyTutorial")->AddComponent<LobbyTutorialStandIn>();
}
