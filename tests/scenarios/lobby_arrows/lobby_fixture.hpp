#pragma once
// The lobby of the whole game for the arrow production scenarios: a later launch to "Main" with a
// saved board, and the real widgets tapped where a player taps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

namespace lobby_test {

using engine::GameObject;
using engine::Vec2;

// Where an object appears on the screen (camera canvases stand in the world, overlays on the screen).
inline Vec2 ScreenOf(GameObject* go) {
  engine::EventSystem::Of(engine::World::Current()).LayoutAll();
  Vec2 s;
  engine::RectTransformUtility::WorldToScreenPoint(go->GetComponent<engine::RectTransform>(), go->transform()->position(),
                                                  &s);
  return s;
}

inline std::vector<int> Levels(const std::vector<engine::Handle<GameObject>>& list) {
  std::vector<int> out;
  for (const auto& h : list) out.push_back(h ? h->GetComponent<ArrowInfo>()->ArrowNumber : 0);
  return out;
}

// A record at a tutorial state with a board of `levels` in rows far enough apart not to touch.
inline Data LobbyRecord(int tutorialState, const std::vector<int>& levels) {
  Data d = game_test::PlayedRecord(tutorialState);
  d.MainArrowNumber.clear();
  d.MainArrow_x.clear();
  d.MainArrow_y.clear();
  for (size_t i = 0; i < levels.size(); ++i) {
    d.MainArrowNumber.push_back(levels[i]);
    d.MainArrow_x.push_back(-200.f + 140.f * static_cast<float>(i % 4));
    d.MainArrow_y.push_back(150.f - 120.f * static_cast<float>(i / 4));
  }
  d.EquipArrowNumber.clear();
  return d;
}

class LobbyTest : public ::testing::Test {
 public:
  std::unique_ptr<game_test::GameHarness> g;

  void Launch(const Data& record) {
    g = std::make_unique<game_test::GameHarness>(game_test::GameHarnessOptions{.saveFile = record});
    ASSERT_TRUE(g->StepToLobby());
    g->step(2);
    ASSERT_NE(ArrowManager::instance, nullptr);
  }
  ArrowManager& mng() { return *ArrowManager::instance; }
  Data& record() { return SaveNLoad::instance->myData; }
  DataBaseManager& db() { return *DataBaseManager::instance; }
  // Taps a board control (the board's canvas follows the camera).
  void TapBoard(const std::string& name) {
    GameObject* go = g->Find("MainUI/ArrowBoard/" + name);
    ASSERT_NE(go, nullptr) << name;
    g->harness().Tap(ScreenOf(go));
  }
  void TapLobby(const std::string& name) { ASSERT_TRUE(g->Tap(game_test::LobbyPath(name))) << name; }
};

}  // namespace lobby_test
