#pragma once
// A played game in its lobby with arrows on the board and in the five slots, and helpers to open
// the collection panels and to enter a stage through the lobby's buttons.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/enemies/battle_manager.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

namespace collections_test {

inline constexpr const char* kPanels = "MainUI/CollectionCanvas/";
inline constexpr const char* kLobby = "MainUI/LobbyCanvas/";

inline std::string Panel(const std::string& rest) { return std::string(kPanels) + rest; }
inline std::string InLobby(const std::string& rest) { return game_test::LobbyPath(rest); }

// A record past the tutorials with `board` arrows of level 1..4 on the board and five equipped.
inline Data Record(int board = 8) {
  Data d = game_test::PlayedRecord(4);
  d.MainArrowNumber.clear();
  d.MainArrow_x.clear();
  d.MainArrow_y.clear();
  for (int i = 0; i < board; ++i) {
    d.MainArrowNumber.push_back(1 + i % 4);
    d.MainArrow_x.push_back(-200.0f + 60.0f * static_cast<float>(i % 7));
    d.MainArrow_y.push_back(150.0f - 60.0f * static_cast<float>(i / 7));
  }
  d.EquipArrowNumber = {6, 6, 6, 6, 6};
  d.newArrow.assign(d.newArrow.size(), 0);  // every level known: no discovery pop-up
  return d;
}

// Marks a skin owned (and worn) in the record's lists, which hold one element per skin row.
inline void OwnSkin(Data& d, int32_t number, int32_t part, bool worn) {
  for (size_t i = 0; i < d.SkinNumber.size(); ++i)
    if (d.SkinNumber[i] == number && d.SkinPart[i] == part) {
      d.SkinHave[i] = 1;
      d.SkinEquip[i] = worn ? 1 : 0;
    }
}

// Gives pet row `row` that many cards and equips it (and only it).
inline void EquipPet(Data& d, size_t row, int32_t cards) {
  for (size_t i = 0; i < d.PetEquip.size(); ++i) d.PetEquip[i] = i == row ? 1 : 0;
  d.PetCardCount[row] = cards;
}

class LobbyGame : public ::testing::Test {
 protected:
  explicit LobbyGame(Data record = Record()) : g({.saveFile = std::move(record)}) {}

  void SetUp() override {
    ASSERT_TRUE(g.StepToLobby());
    g.step(2);
    db = DataBaseManager::instance;
    ASSERT_NE(db, nullptr);
  }

  bool Tap(const std::string& path) {
    const bool ok = g.Tap(path);
    g.step();
    return ok;
  }

  // Through the lobby's stage button and the stage panel, until the battle state is Battle.
  bool EnterStage() {
    if (!Tap(InLobby("StageButton"))) return false;
    g.step(2);  // the stage map opens behind the loading cover
    if (!Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton")) return false;
    return g.StepUntil([] { return BattleManager::instance && BattleManager::instance->state == BattleState::Battle; },
                       240);
  }

  Data& record() { return SaveNLoad::instance->myData; }
  CoinManager& wallet() { return *CoinManager::instance; }

  game_test::GameHarness g;
  DataBaseManager* db = nullptr;
};

}  // namespace collections_test
