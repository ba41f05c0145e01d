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
#include "game/scenes/boss_list.hpp"
#include "game/scenes/bow_panel.hpp"
#include "game/scenes/collection_panels.hpp"
#include "game/scenes/shop_page.hpp"
#include "game/scenes/stage_map.hpp"
#include "game/scenes/lobby_arrows.hpp"
#include "game/scenes/lobby_tutorial.hpp"
#include "game/scenes/missions_panel.hpp"
#include "game/scenes/services_panels.hpp"
#include "game/scenes/ui_kit.hpp"

namespace {
// The lobby's own controls sit left of the arrow board, which takes the right half of the screen.
constexpr engine::Vec2 kTitle{-320, 300};
constexpr engine::Vec2 kStageButton{-320, -60};
constexpr engine::Vec2 kBossButton{-320, -170};
constexpr engine::Vec2 kEventButton{-540, 300};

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
  mng->BossObj = BuildBossList(canvas);
  mng->MapObj = BuildStageMap(mainUI, mng).map;

  engine::GameObject* events = Rect(canvas, "MainSceneEventManager", {160, 70}, kEventButton);
  engine::GameObject* eventBtn = Button(events, "EventButton", "Event", {160, 70}, {0, 0}, {})->gameObject();
  events->AddComponent<MainSceneEventManager>()->eventBtnObj = eventBtn;
  BowInventory* bows = BuildBowPanel(mainUI, canvas);
  BuildShopPage(mainUI, canvas, bows);  // the shop and its lobby button, until the lobby's tabs take it
  BuildCollectionPanels(mainUI, canvas);  // pets, stat upgrades, skins
  BuildLobbyArrows(mainUI, canvas, board);
  // The currency counters along the top, the reward pop-up and the missions (their own block).
  BuildLobbyTopBar(mainUI);
  BuildMissionsPanel(mainUI, canvas);
  // The outside services: coupon and ranking buttons, the version check, the game-services client.
  BuildServicesPanels(mainUI, canvas);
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

  BuildLobbyTutorial(mng->MainUI.get(), gameWindow);  // the lobby tutorial and its overlay
}
