/*
 * Gives tests a game loaded from a save record and brought to the lobby, with helpers that tap it
 * and read its state. Launch comes first, since the other helpers go through the harness it
 * creates or the managers' static instances.
 */
#pragma once
// A played game in the lobby, tapped as a player taps it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/input/input.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "support/game_harness.hpp"

namespace nav_test {

inline constexpr const char* kLobby = "MainUI/LobbyCanvas/";

class NavTest : public ::testing::Test {
 protected:
  void Launch(Data record) {
    g = std::make_unique<game_test::GameHarness>(game_test::GameHarnessOptions{.saveFile = record});
    ASSERT_TRUE(g->StepToLobby());
    g->step(2);
  }
  void Launch() { Launch(game_test::PlayedRecord(4)); }
  MainUIsManager& nav() { return *MainUIsManager::instance; }
  engine::GameObject* avatar() { return nav().Avatar.get(); }
  float avatarScale() { return avatar()->transform()->localScale().x; }
  // False without a manager or dialog, and also when a parent of the dialog is inactive.
  bool exitShown() {
    AlarmManager* a = AlarmManager::instance;
    return a && a->ExitAlarm && a->ExitAlarm->activeInHierarchy();
  }
  // The back key: down for one frame, then up.
  void Back() { g->harness().PressKey(engine::KeyCode::Escape); }
  // Adds no step after the tap, so a test can check the state before the next frame.
  void TapLobby(const std::string& name) { ASSERT_TRUE(g->Tap(game_test::LobbyPath(name))) << name; }
  // A missing object or text gives a placeholder naming the path, so the result is then not empty.
  std::string TextAt(const std::string& path) {
    engine::GameObject* go = g->Find(path);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string("<no text at " + path + ">");
  }
  std::unique_ptr<game_test::GameHarness> g;
};

}  // namespace nav_test
