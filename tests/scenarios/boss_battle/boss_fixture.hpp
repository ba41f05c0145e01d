#pragma once
// A played game in its lobby with five arrows equipped, for boss battles and Target stages, and a
// scripted aimer that shoots the battle bow at a point the way a player drags it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/bosses/boss_manager.hpp"
#include "game/battle/bosses/enemy_target_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/lobby/boss_slot.hpp"
#include "support/game_harness.hpp"

namespace boss_test {

inline constexpr const char* kList = "MainUI/BossListCanvas/BossList/BossObj";
inline std::string Row(int i) { return std::string(kList) + "/Window/Slots/Boss" + std::to_string(i); }

// Shoots the bow at `target` (world point) with a drag a player could make; false when no shot
// was ready or the point is out of reach.
inline bool ShootAt(engine::Vec2 target) {
  bowAndArrow* bow = bowAndArrow::instance;
  if (!bow || !bow->nocked() || bow->arrowCount <= 0) return false;
  const engine::Vec3 from = bow->transform()->position();
  const float g = std::abs(engine::Physics2D::gravity().y);
  const float perPower = kShotSpeedPerPower;
  const float maxSpeed = bow->dragPowerMax * perPower * 0.98f;
  const float minSpeed = (bowAndArrow::kTapMaxPower + 2) * perPower;
  auto launch = campaign::Solve(target.x - from.x, target.y - from.y, g, minSpeed, maxSpeed, kBattlePhysicsStep);
  if (!launch) return false;
  const float power = launch->speed / perPower;
  const float length = power / (bow->dragPower_Scaler * (bow->dragPower_Sensitivity + 1));
  const float th = launch->angle * engine::kDeg2Rad;
  const float sign = bowAndArrow::AimPull() ? 1.0f : -1.0f;
  bow->WhenMouseDown({0, 0});
  bow->WhenMouse({-sign * std::cos(th) * length, -sign * std::sin(th) * length});
  bow->WhenMouseUp();
  return true;
}

class Lobby : public ::testing::Test {
 protected:
  explicit Lobby(Data record = game_test::PlayedRecord(4)) : g({.saveFile = std::move(record)}) {}

  void SetUp() override {
    ASSERT_TRUE(g.StepToLobby());
    g.step();
    db = DataBaseManager::instance;
    ASSERT_NE(db, nullptr);
    ArrowManager* board = ArrowManager::instance;
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 5; ++i) board->Equip_Load(6, i);
    g.step();
    director = engine::FindObjectOfType<EnemyCenterManager>(true);
    ASSERT_NE(director, nullptr);
  }

  // The lobby's "Boss" button, then the fight button of row `i`.
  void PressFight(int i) {
    if (!g.Shows(kList)) {
      ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/BossButton"));
      g.step();  // the boss list opens behind the loading cover
    }
    ASSERT_TRUE(g.Shows(kList));
    ASSERT_TRUE(g.Tap(Row(i) + "/Fight"));
    g.step();
  }

  std::vector<EnemyCharacter*> Bosses() const {
    std::vector<EnemyCharacter*> out;
    for (const auto& e : director->EnemyList)
      if (e && e->activeInHierarchy())
        if (auto* u = e->GetComponent<EnemyCharacter>()) out.push_back(u);
    return out;
  }

  // Plays with the campaign bot (it aims at the bosses' heads) until the battle ends.
  bool Play(int frames) {
    return g.StepUntil(
        [this] {
          bot.Tick();
          return campaign::Ended();
        },
        frames);
  }

  std::string ClockOf(int i) {
    engine::GameObject* go = g.Find(Row(i) + "/Clock");
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
  }

  std::optional<Data> Saved() const { return game_test::SavedRecord(); }

  GameOverManager* over() const { return GameOverManager::instance; }
  CoinManager& wallet() const { return *CoinManager::instance; }
  PlayTime& clock() const { return *PlayTime::instance; }

  game_test::GameHarness g;
  DataBaseManager* db = nullptr;
  EnemyCenterManager* director = nullptr;
  campaign::Bot bot;
};

}  // namespace boss_test
