#pragma once
// The stage tests' shooter: aims the battle bow at the nearest enemy's head (or the wave base when no
// enemy stands) through the bow's own aim calls, with the player bot's aim (game/bot/battle_aim).
// The player bot (game/bot/player_bot) plays through the real widgets instead; the campaign
// benchmark uses that.
//
//   campaign::Bot bot;
//   campaign::StartStage(3);
//   while (!campaign::Ended()) { bot.Tick(); harness.step(); }
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/bot/battle_aim.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/battle_flow.hpp"
#include "game/scenes/battlefield.hpp"

namespace campaign {

// The battle flow on the loaded "Main" (nothing when it is there already).
inline void AttachFlow() {
  if (SceneMng::instance && SceneMng::instance->GameWindow) BuildBattleFlowUnder(SceneMng::instance->GameWindow.get());
}

// Enters stage `stage` of the stage table as the lobby's stage panel does.
// `mode` replaces the stage's own kind (a test plays a stage as a Time stage).
inline bool StartStage(int stage, std::optional<StageMode> mode = std::nullopt) {
  DataBaseManager* db = DataBaseManager::instance;
  if (!db || !SceneMng::instance) return false;
  db->StageNumber = stage;
  db->stagemode = StageMode::Normal;
  for (const auto& s : db->StageList)
    if (s && s->StageNumber == stage) {
      db->stagemode = s->StageMode;
      db->RewardCount = s->RewardCount;
    }
  if (mode) db->stagemode = *mode;
  SceneMng::instance->StageSelect();
  return true;
}

inline BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }
inline bool Ended() { return State() == BattleState::Victory || State() == BattleState::Lose; }

using bot_aim::Launch;
using bot_aim::Solve;

class Bot {
 public:
  // Frames between two shots: about three shots a second, what a quick player manages.
  int shotGap = 20;
  int shots = 0;

  // Why the last tick did not shoot (for the benchmark's report).
  int noTarget = 0, noLaunch = 0;

  void Tick() {
    if (cooldown_ > 0) --cooldown_;
    bowAndArrow* bow = bowAndArrow::instance;
    PlayerManager* archer = PlayerManager::instance;
    if (!bow || !archer || State() != BattleState::Battle || cooldown_ > 0) return;
    if (!bow->nocked() || bow->arrowCount <= 0) return;
    const engine::Vec3 from = bow->transform()->position();
    std::optional<engine::Vec2> target = Nearest(from);
    if (!target) {
      ++noTarget;
      cooldown_ = kRetryGap;
      return;
    }
    const float g = std::abs(engine::Physics2D::gravity().y);
    const float perPower = kShotSpeedPerPower;
    const float maxSpeed = bow->dragPowerMax * perPower * 0.98f;
    const float minSpeed = (bowAndArrow::kTapMaxPower + 2) * perPower;
    auto launch = Solve(target->x - from.x, target->y - from.y, g, minSpeed, maxSpeed, kBattlePhysicsStep);
    if (!launch) {
      ++noLaunch;
      cooldown_ = kRetryGap;
      return;
    }
    const float power = launch->speed / perPower;
    const float length = power / (bow->dragPower_Scaler * (bow->dragPower_Sensitivity + 1));
    const float th = launch->angle * engine::kDeg2Rad;
    // The bow pulls: the arrow flies away from the drag.
    const float sign = bowAndArrow::AimPull() ? 1.0f : -1.0f;
    const engine::Vec2 start{0, 0};
    const engine::Vec2 end{-sign * std::cos(th) * length, -sign * std::sin(th) * length};
    bow->WhenMouseDown(start);
    bow->WhenMouse(end);
    bow->WhenMouseUp();
    ++shots;
    cooldown_ = shotGap;
  }

 private:
  static constexpr int kRetryGap = 5;

  std::optional<engine::Vec2> Nearest(engine::Vec3 from) {
    if (!director_) director_ = engine::FindObjectOfType<EnemyCenterManager>(true);
    return bot_aim::PickTarget(director_.get(), from);
  }

  engine::Handle<EnemyCenterManager> director_;
  int cooldown_ = 0;
};

}  // namespace campaign
