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
#include "game/scenes/lobby_nav.hpp"
#include "game/foundation/translator.hpp"
#include "engine/core/log.hpp"

namespace {
// The event button sits under the top bar, over the empty top of the board's half: low enough
// that the Settings, My info and Missions windows, whose tops lie above it, cover it whole, and
// below the offline notice.
constexpr engine::Vec2 kEventButton{200, 196}, kEventButtonSize{160, 56};
constexpr int32_t kText_Event = 16802;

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
  mng->BossObj = BuildBossList(mainUI);
  mng->MapObj = BuildStageMap(mainUI, mng).map;

  engine::GameObject* events = Rect(canvas, "MainSceneEventManager", kEventButtonSize, kEventButton);
  engine::GameObject* eventBtn = Button(events, "EventButton", "", kEventButtonSize, {0, 0}, {})->gameObject();
  Translate(eventBtn->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>(), kText_Event);
  events->AddComponent<MainSceneEventManager>()->eventBtnObj = eventBtn;

  LobbyPanels panels;
  panels.bows = BuildBowPanel(mainUI);
  BuildShopPage(mainUI, panels.bows);
  BuildCollectionPanels(mainUI);  // pets, stat upgrades, skins
  LobbyArrowsObjects arrows = BuildLobbyArrows(mainUI, canvas, board);
  // The currency counters along the top, the reward pop-up and the missions.
  BuildLobbyTopBar(mainUI);
  BuildMissionsPanel(mainUI, canvas);
  // The outside services: coupon and ranking buttons, the version check, the game-services client.
  BuildServicesPanels(mainUI, canvas);
  auto panel = [mainUI](const char* path) {
    engine::Transform* t = mainUI->transform()->Find(path);
    if (!t) engine::LogError("the lobby has no panel {}", path);
    return t ? t->gameObject() : nullptr;
  };
  panels.bow = panel("BowCanvas/BowPanel");
  panels.pet = panel("CollectionCanvas/PetPanel");
  panels.enforce = panel("CollectionCanvas/UpgradePanel");
  panels.costume = panel("CollectionCanvas/SkinPanel");
  panels.shop = panel("ShopCanvas/ShopPanel");
  panels.quest = panel("MissionCanvas/MissionPanel");
  panels.arrow = arrows.powerPanel;
  panels.book = arrows.bookPanel;
  panels.map = mng->MapObj.get();
  panels.boss = mng->BossObj.get();
  panels.avatar = arrows.avatar;
  panels.archer = arrows.archer;
  BuildLobbyNav(mainUI, canvas, panels);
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
