#pragma once
// A played game in its lobby with the bow collection, five arrows equipped, and helpers to tap
// through the bow panel and to count the writes of the save file.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/collections/bow_slots.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

namespace bows_test {

inline constexpr const char* kPanel = "MainUI/BowCanvas/BowPanel";
inline constexpr const char* kDetail = "MainUI/BowCanvas/BowPanel/SelectUI";

inline std::string Grid(int bow) { return std::string(kPanel) + "/Grid/Bow" + std::to_string(bow); }

// Counts the times the save file is put in place (each atomic write ends with a rename onto it).
class SaveWrites {
 public:
  SaveWrites() {
    dir_ = engine::storage::DataFolder::Path(SaveNLoad::kSaveFile).parent_path();
    std::filesystem::create_directories(dir_);
    fd_ = inotify_init1(IN_NONBLOCK);
    if (fd_ >= 0) inotify_add_watch(fd_, dir_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~SaveWrites() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // Writes of SaveData.dat since the last call.
  int Take() {
    int n = 0;
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t len = read(fd_, buf, sizeof buf);
      if (len <= 0) break;
      for (ssize_t off = 0; off < len;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
        if (e->len > 0 && std::strcmp(e->name, "SaveData.dat") == 0) ++n;
        off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return n;
  }

 private:
  std::filesystem::path dir_;
  int fd_ = -1;
};

class Bows : public ::testing::Test {
 protected:
  static constexpr int kBattleFrames = 60 * 240;

  // A played record; `edit` changes it before the game starts.
  void Boot(const std::function<void(Data&)>& edit = {}) {
    Data d = game_test::PlayedRecord(4);
    if (edit) edit(d);
    g.emplace(game_test::GameHarnessOptions{.saveFile = d});
    ASSERT_TRUE(g->StepToLobby());
    g->step();
    db = DataBaseManager::instance;
    inv = BowInventory::instance;
    ASSERT_NE(db, nullptr);
    ASSERT_NE(inv, nullptr);
  }

  void EquipArrows() {
    ArrowManager* board = ArrowManager::instance;
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 5; ++i) board->Equip_Load(6, i);
    g->step();
  }

  Bow& bow(int index) { return *db->BowList[static_cast<size_t>(index - 1)]; }
  Data& record() { return SaveNLoad::instance->myData; }
  CoinManager& wallet() { return *CoinManager::instance; }
  std::string toast() {
    AlarmManager* a = AlarmManager::instance;
    return a && a->AlarmUI_Text ? a->AlarmUI_Text->text : std::string();
  }
  std::string T(int id) { return db->TranslateFunc(id); }

  void OpenPanel() { ASSERT_TRUE(g->Tap("MainUI/TabCanvas/BowButton")); }
  // Opens the detail window of a bow from the grid.
  void OpenBow(int index) {
    if (!g->Shows(kPanel)) OpenPanel();
    ASSERT_TRUE(g->Tap(Grid(index)));
    ASSERT_TRUE(g->Shows(kDetail));
  }
  void TapDetail(const std::string& rest) { ASSERT_TRUE(g->Tap(std::string(kDetail) + "/" + rest)) << rest; }

  // Enters stage 1 from the lobby's stage button, as a player does.
  void EnterStageFromLobby() {
    if (g->Shows(kPanel)) {
      ASSERT_TRUE(g->Tap(std::string(kPanel) + "/Close"));
    }
    ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/StageButton"));
    g->step(2);  // the stage map opens behind the loading cover
    ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
    g->step();
  }

  // The nocked arrow's stats.
  ArrowStat* Nocked() {
    bowAndArrow* b = bowAndArrow::instance;
    if (!b) return nullptr;
    engine::GameObject* a = b->arrow.get();
    return a ? a->GetComponent<ArrowStat>() : nullptr;
  }

  std::optional<Data> Saved() const { return game_test::SavedRecord(); }

  std::optional<game_test::GameHarness> g;
  DataBaseManager* db = nullptr;
  BowInventory* inv = nullptr;
};

}  // namespace bows_test
