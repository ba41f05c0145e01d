#pragma once
// A played game in its lobby with the battle flow on "Main", five arrows equipped, and helpers to
// enter a stage and play it with the campaign bot.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

class StageBattle : public ::testing::Test {
 protected:
  static constexpr int kSlotLevels[5] = {6, 6, 6, 6, 6};
  // Long enough for any stage of the first ten, with time to spare.
  static constexpr int kBattleFrames = 60 * 240;

  void SetUp() override {
    ASSERT_TRUE(g.StepToLobby());
    g.step();
    campaign::AttachFlow();
    db = DataBaseManager::instance;
    ASSERT_NE(db, nullptr);
    ArrowManager* board = ArrowManager::instance;
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 5; ++i) board->Equip_Load(kSlotLevels[i], i);
    g.step();
    director = engine::FindObjectOfType<EnemyCenterManager>(true);
    ASSERT_NE(director, nullptr);
  }

  // Enters `stage` and steps until the battle is on.
  void Enter(int stage) {
    ASSERT_TRUE(campaign::StartStage(stage));
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  }

  // Plays with the bot until `done` holds; false when it did not come in time.
  bool PlayUntil(const std::function<bool()>& done, int frames = kBattleFrames) {
    return g.StepUntil(
        [&] {
          bot.Tick();
          return done();
        },
        frames);
  }
  // Plays with the bot until the battle ends; false when it did not end in time.
  bool Play(int frames = kBattleFrames) { return PlayUntil(campaign::Ended, frames); }

  GameOverManager* over() const { return GameOverManager::instance; }
  Data& record() const { return SaveNLoad::instance->myData; }
  CoinManager& wallet() const { return *CoinManager::instance; }

  // The record as the save file holds it (nullopt without a file).
  std::optional<Data> Saved() const { return game_test::SavedRecord(); }

  game_test::GameHarness g{{.saveFile = game_test::PlayedRecord(4)}};
  DataBaseManager* db = nullptr;
  EnemyCenterManager* director = nullptr;
  campaign::Bot bot;
};
