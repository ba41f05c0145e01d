#pragma once
// The arrow board in a headless world: the persistent managers with the game's own tables, and a
// scene "Main" that holds only what the board needs (the camera, the lobby pool, the lobby root and
// the board built by BuildArrowBoard). The test writes the saved board into the record, then loads
// the scene; loading it again rebuilds the board from the record, as a reload of "Main" does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/collections/arrow_board_hooks.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/arrow_slot.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/arrow_board.hpp"

namespace board_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A saved board: levels with local positions on the board, and the equipped levels in list order.
struct SavedBoard {
  std::vector<int> levels{};
  std::vector<Vec2> positions{};  // default: rows 150 board units apart, far enough not to touch
  std::vector<int> equipped{};
  int capacity = 15;
  std::function<void(Data&)> edit{};  // any other change to the record before the board reads it
};

inline Vec2 RowPosition(size_t i) { return {-210.f + 150.f * static_cast<float>(i % 4), 120.f - 130.f * static_cast<float>(i / 4)}; }

class BoardTest : public ::testing::Test {
 public:
  engine::testkit::Harness h;
  ArrowBoardObjects board;
  std::vector<std::string> hookCalls;

  void SetUp() override {
    Notices::Reset();
    arrow_board_hooks::SetObserver(
        [this](std::string_view call, int value) { hookCalls.push_back(std::string(call) + " " + std::to_string(value)); });
    h.world().RegisterScene("Main", 1, [this] { BuildLobby(); });
    GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
    GameObject::Create("SaveNLoad")->AddComponent<SaveNLoad>();
  }
  void TearDown() override {
    arrow_board_hooks::SetObserver({});
    Notices::Reset();
  }

  DataBaseManager& db() { return *DataBaseManager::instance; }
  Data& record() { return SaveNLoad::instance->myData; }
  ArrowManager& mng() { return *board.manager; }

  // Writes the board into the record and loads "Main".
  void Boot(const SavedBoard& saved) {
    Data& d = record();
    d.Tutorial_State = 4;
    d.MainArrowNumber.clear();
    d.MainArrow_x.clear();
    d.MainArrow_y.clear();
    for (size_t i = 0; i < saved.levels.size(); ++i) {
      Vec2 p = i < saved.positions.size() ? saved.positions[i] : RowPosition(i);
      d.MainArrowNumber.push_back(saved.levels[i]);
      d.MainArrow_x.push_back(p.x);
      d.MainArrow_y.push_back(p.y);
    }
    d.EquipArrowNumber.assign(saved.equipped.begin(), saved.equipped.end());
    db().ArrowHavingMaxCount = saved.capacity;
    if (saved.edit) saved.edit(d);
    Reload();
  }
  // Loads "Main" again: the board is rebuilt from the record.
  void Reload() {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    h.step(2);
    ASSERT_NE(board.manager, nullptr);
  }

  // ---- look-ups
  ArrowInfo* OnBoard(size_t i) { return ArrowManager::Info(mng().MainArrowList.at(i)); }
  ArrowInfo* InSlot(int i) {
    GameObject* go = board.slots[static_cast<size_t>(i)]->GetComponent<ArrowSlot>()->item();
    return go ? go->GetComponent<ArrowInfo>() : nullptr;
  }
  ArrowSlot* Slot(int i) { return board.slots[static_cast<size_t>(i)]->GetComponent<ArrowSlot>(); }
  std::vector<int> BoardLevels() {
    std::vector<int> out;
    for (auto& a : mng().MainArrowList) out.push_back(ArrowManager::Info(a)->ArrowNumber);
    return out;
  }
  // Level in each slot, 0 for an empty one.
  std::vector<int> SlotLevels() {
    std::vector<int> out;
    for (int i = 0; i < ArrowManager::kSlotCount; ++i) out.push_back(InSlot(i) ? InSlot(i)->ArrowNumber : 0);
    return out;
  }
  std::vector<int> EquipListLevels() {
    std::vector<int> out;
    for (auto& a : mng().EquipArrowList) out.push_back(ArrowManager::Info(a)->ArrowNumber);
    return out;
  }
  Arrow& RecordOf(int level) { return *mng().RecordOfLevel(level); }
  // Where an object appears on the screen, in pixels.
  static Vec2 ScreenOf(const GameObject* go) {
    Vec2 s;
    engine::RectTransformUtility::WorldToScreenPoint(go->GetComponent<engine::RectTransform>(),
                                                    go->transform()->position(), &s);
    return s;
  }
  // A pointer gesture: down at the first point, through the others, up at the last; a frame each.
  void Gesture(const std::vector<Vec2>& path) {
    h.PointerDown(path.front());
    h.step();
    for (size_t i = 1; i < path.size(); ++i) {
      h.PointerMove(path[i]);
      h.step();
    }
    h.PointerUp(path.back());
    h.step();
  }
  // Drags an object's centre to a screen point in a few frames.
  void DragTo(const GameObject* go, Vec2 to, int frames = 6) {
    const Vec2 from = ScreenOf(go);
    std::vector<Vec2> path{from};
    for (int i = 1; i <= frames; ++i) path.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / frames));
    Gesture(path);
  }
  int ActiveArrowObjects() {
    int n = 0;
    for (auto* a : engine::FindObjectsOfType<ArrowInfo>()) n += a->gameObject()->activeInHierarchy() ? 1 : 0;
    return n;
  }

 private:
  void BuildLobby() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -90});
    cam->AddComponent<engine::Camera>()->orthographicSize = 10;
    GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
    GameObject* mainUI = GameObject::Create("MainUI");
    board = BuildArrowBoard(mainUI->transform());
  }
};

}  // namespace board_test
