#pragma once
// The lobby with its top bar, reward pop-up and missions panel, on a later launch from a saved
// record; the real widgets tapped where a player taps them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/data_folder.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/lobby/achievement_manager.hpp"
#include "game/lobby/achievement_slot.hpp"
#include "support/game_harness.hpp"

namespace missions_test {

inline constexpr const char* kPanel = "MainUI/MissionCanvas/MissionPanel";
inline constexpr const char* kTopBar = "MainUI/TopBarCanvas/TopBar";

// A record past the lobby tutorial: every arrow level known (no discovery pop-ups), an empty board.
inline Data Record() {
  Data d = game_test::PlayedRecord(4);
  d.newArrow.assign(d.newArrow.size(), 0);
  d.MainArrowNumber.clear();
  d.MainArrow_x.clear();
  d.MainArrow_y.clear();
  return d;
}

inline std::string RowPath(int index) { return std::string(kPanel) + "/Window/List/Mission" + std::to_string(index + 1); }

class MissionsTest : public ::testing::Test {
 public:
  std::unique_ptr<game_test::GameHarness> g;

  void Launch(const Data& record) {
    g = std::make_unique<game_test::GameHarness>(game_test::GameHarnessOptions{.saveFile = record});
    ASSERT_TRUE(g->StepToLobby());
    g->step(2);
    ASSERT_NE(AchievementManager::instance, nullptr);
  }

  Data& record() { return SaveNLoad::instance->myData; }
  DataBaseManager& db() { return *DataBaseManager::instance; }
  CoinManager& wallet() { return *CoinManager::instance; }
  AchievementManager& missions() { return *AchievementManager::instance; }
  AchievementSlot& row(int index) { return *missions().slots[static_cast<size_t>(index)].get(); }

  void OpenMissions() {
    ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/MissionButton"));
    g->step();
    ASSERT_TRUE(g->Shows(kPanel));
  }
  void CloseMissions() {
    ASSERT_TRUE(g->Tap(std::string(kPanel) + "/Window/Close"));
    g->step();
  }
  // Taps a row's claim button (or the cover over it, when the row cannot be claimed).
  void TapClaim(int index) {
    engine::GameObject* cover = g->Find(RowPath(index) + "/BlackPanel");
    const std::string target = cover ? "/BlackPanel" : "/ClaimButton";
    ASSERT_TRUE(g->Tap(RowPath(index) + target)) << RowPath(index) + target;
    g->step();
  }
  std::string TextOf(const std::string& path) {
    engine::GameObject* go = g->Find(path);
    if (!go) return "<none: " + path + ">";
    auto* t = go->GetComponent<engine::Text>();
    return t ? t->text : "<no text>";
  }
  std::string Counter(const char* name) { return TextOf(std::string(kTopBar) + "/" + name + "/Count"); }

  // The record as the save file holds it.
  std::optional<Data> Saved() { return game_test::SavedRecord(); }
};

}  // namespace missions_test
