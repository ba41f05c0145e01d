/*
 * Gives a test a lobby that can be loaded, reloaded and played one step at a time. SetUp makes the
 * persistent managers and only registers "Main"; nothing of the lobby exists until Boot has
 * written the record and loaded the scene. Loading runs BuildLobby, which fills `board` and
 * `lobby`, and the other helpers reach the arrow manager through `board`. A test therefore calls
 * Boot first, then places ghosts, fires wisps or taps, and steps the harness before it checks the
 * outcome.
 */
#pragma once
// The lobby's arrow production in a headless world: the persistent managers with the game's own
// tables and a wallet, and a scene "Main" holding the camera, the lobby pool, the arrow board and
// what BuildLobbyArrows adds (make button, automatic maker, lobby archer, ghosts, walls, the book
// and the special-power panel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/collections/arrow_board_hooks.hpp"
#include "game/collections/arrow_ghost.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_main.hpp"
#include "game/collections/arrow_make.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/arrow_upgrade_manager.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/arrow_board.hpp"
#include "game/scenes/lobby_arrows.hpp"
#include "game/scenes/ui_kit.hpp"

namespace production_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class ProductionTest : public ::testing::Test {
 public:
  engine::testkit::Harness h;
  ArrowBoardObjects board;
  // Filled anew by BuildLobby, as `board` is, so object pointers taken before a Reload belong to
  // the earlier scene.
  LobbyArrowsObjects lobby;
  std::vector<std::string> hookCalls;

  void SetUp() override {
    Notices::Reset();
    // A fixed seed gives each test the same random sequence.
    engine::Random::InitState(7);
    // The observer captures `this`, so TearDown has to remove it before the fixture is gone. An
    // entry reads as the call's name, a space and the value.
    arrow_board_hooks::SetObserver(
        [this](std::string_view call, int value) { hookCalls.push_back(std::string(call) + " " + std::to_string(value)); });
    h.world().RegisterScene("Main", 1, [this] { BuildLobby(); });
    GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
    GameObject::Create("SaveNLoad")->AddComponent<SaveNLoad>();
    GameObject::Create("CoinManager")->AddComponent<CoinManager>();
  }
  void TearDown() override {
    arrow_board_hooks::SetObserver({});
    engine::Random::SetIntSource({});
    engine::Random::SetFloatSource({});
    Notices::Reset();
  }

  DataBaseManager& db() { return *DataBaseManager::instance; }
  // The live record, not a copy: what a test writes here before Boot is what the scene starts
  // from.
  Data& record() { return SaveNLoad::instance->myData; }
  ArrowManager& mng() { return *board.manager; }

  // Lays `levels` on the board in the record (rows far apart), marks levels 1..known found, and
  // loads "Main".
  void Boot(const std::vector<int>& levels, int capacity = 15, int known = 1) {
    Data& d = record();
    d.Tutorial_State = 4;
    d.MainArrowNumber.clear();
    d.MainArrow_x.clear();
    d.MainArrow_y.clear();
    for (size_t i = 0; i < levels.size(); ++i) {
      d.MainArrowNumber.push_back(levels[i]);
      // Seven arrows to a row, 70 apart: arrow 0 lies at (-210, 150), arrow 6 at (210, 150) and
      // arrow 7 starts the next row at (-210, 80).
      d.MainArrow_x.push_back(-210.f + 70.f * static_cast<float>(i % 7));
      d.MainArrow_y.push_back(150.f - 70.f * static_cast<float>(i / 7));
    }
    d.EquipArrowNumber.clear();
    for (size_t i = 0; i < d.newArrow.size(); ++i) d.newArrow[i] = static_cast<int>(i) < known ? 0 : 1;
    db().ArrowHavingMaxCount = capacity;
    Reload();
  }
  void Reload() {
    // An ASSERT needs a void function and on failure leaves only this helper, not the test that
    // called it.
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    h.step(2);
    ASSERT_NE(board.manager, nullptr);
  }

  std::vector<int> BoardLevels() {
    std::vector<int> out;
    for (auto& a : mng().MainArrowList) out.push_back(ArrowManager::Info(a)->ArrowNumber);
    return out;
  }
  template <typename T>
  int ActiveCount() {
    int n = 0;
    // The search takes in inactive objects, so pooled copies are found too and the hierarchy check
    // sorts them out.
    for (auto* b : engine::FindObjectsOfType<T>(true)) n += b->gameObject()->activeInHierarchy() ? 1 : 0;
    return n;
  }
  template <typename T>
  int AllCount() {
    return static_cast<int>(engine::FindObjectsOfType<T>(true).size());
  }
  static Vec2 ScreenOf(const GameObject* go) {
    Vec2 s;
    engine::RectTransformUtility::WorldToScreenPoint(go->GetComponent<engine::RectTransform>(),
                                                    go->transform()->position(), &s);
    return s;
  }
  // A ghost of `level` standing still at a world point.
  ArrowGhost* PlaceGhost(int level, Vec3 at) {
    GameObject* go = ObjectPooler::current->GetPooledObject(ArrowManager::kPoolKey_Ghost);
    auto* ghost = go->GetComponent<ArrowGhost>();
    ghost->GhostLevel = level;
    // Parenting without keeping the world position would shift the ghost, so its position is set
    // afterwards.
    go->transform()->SetParent(mng().GhostPool, false);
    go->transform()->SetPosition(at);
    go->SetActive(true);
    // Stopped after activation, so that no speed it has by then carries it away.
    ghost->rb->SetVelocity({0, 0});
    return ghost;
  }
  // A wisp flying from `from` along `dir` at the archer's speed.
  Arrow_Main* Fire(Vec3 from, Vec2 dir) {
    GameObject* go = ObjectPooler::current->GetPooledObject(ArrowManager::kPoolKey_Wisp);
    go->SetActive(true);
    go->transform()->SetPosition(from);
    auto* wisp = go->GetComponent<Arrow_Main>();
    // `dir` is expected to have length 1; a longer one would make the wisp faster than the
    // archer's.
    wisp->rb->SetVelocity({dir.x * Player_Menu::kWispSpeed, dir.y * Player_Menu::kWispSpeed});
    return wisp;
  }
  // Leaves only the ghosts a test places. Call it after Boot, since the manager comes with the
  // scene.
  void StopGhosts() { mng().StopCoroutine(mng().ghostCoroutine); }

 private:
  void BuildLobby() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -90});
    cam->AddComponent<engine::Camera>()->orthographicSize = 10;
    GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
    GameObject* mainUI = GameObject::Create("MainUI");
    board = BuildArrowBoard(mainUI->transform());
    GameObject* canvas = ui_kit::Canvas("LobbyCanvas", 0);
    canvas->transform()->SetParent(mainUI->transform(), false);
    // Comes last because it takes the finished board as well as the canvas.
    lobby = BuildLobbyArrows(mainUI, canvas, board);
  }
};

}  // namespace production_test
