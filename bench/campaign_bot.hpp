#pragma once
// The campaign bot: plays stages headless by aiming the battle bow at the nearest enemy's head (or
// the wave base when no enemy stands), through the bow's own aim calls. It reads the game's state
// to aim; it is a test tool, not a feature of the game.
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

// A launch that reaches (dx, dy) from the bow: the world angle in degrees and the speed.
struct Launch {
  float angle = 0;
  float speed = 0;
};

// The lowest launch angle whose speed stays within `maxSpeed` (and above `minSpeed`, so it is no
// tap), under gravity `g`, with the physics step's own drop made good.
inline std::optional<Launch> Solve(float dx, float dy, float g, float minSpeed, float maxSpeed, float step) {
  if (dx <= 0.5f) return std::nullopt;
  for (int deg = -20; deg <= 75; ++deg) {
    const float th = static_cast<float>(deg) * engine::kDeg2Rad;
    float lift = 0;
    for (int pass = 0; pass < 2; ++pass) {
      const float c = std::cos(th);
      const float denom = 2 * c * c * (dx * std::tan(th) - (dy + lift));
      if (denom <= 0) break;
      const float v = std::sqrt(g * dx * dx / denom);
      if (pass == 1) {
        if (v <= maxSpeed && v >= minSpeed) return Launch{static_cast<float>(deg), v};
        break;
      }
      lift = 0.5f * g * step * (dx / (v * c));
    }
  }
  return std::nullopt;
}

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

  // The head of the nearest enemy of the wave ahead, led by its walk; else the standing base.
  std::optional<engine::Vec2> Nearest(engine::Vec3 from) {
    if (!director_) director_ = engine::FindObjectOfType<EnemyCenterManager>(true);
    EnemyCenterManager* dir = director_.get();
    if (!dir) return std::nullopt;
    std::optional<engine::Vec2> best;
    float bestDx = std::numeric_limits<float>::max();
    for (const auto& e : dir->EnemyList) {
      engine::GameObject* enemy = e.get();
      if (!enemy || !enemy->activeInHierarchy()) continue;
      engine::GameObject* headObj = wave_enemies::HeadOf(enemy);
      if (!headObj) continue;
      engine::Transform* head = headObj->transform();
      auto* col = headObj->GetComponent<engine::Collider2D>();
      if (!col || !col->enabled()) continue;
      Character* unit = enemy->GetComponent<Character>();
      if (unit && unit->Stat.Hp_cur <= 0) continue;
      const engine::Vec3 p = head->position();
      const float dx = p.x - from.x;
      if (dx <= 1 || dx >= bestDx) continue;
      const bool walking = unit && dx > unit->Stat.AttackDistance + 1;
      // About 0.6 s of flight: aim where a walker will be.
      const float lead = walking ? unit->Stat.walkSpeed * 0.6f : 0;
      bestDx = dx;
      best = engine::Vec2{p.x - lead, p.y};
    }
    if (best) return best;
    if (dir->EnemyCenter) {
      auto* base = dir->EnemyCenter->GetComponent<EnemyCenter>();
      if (base && base->CenterCol && base->CenterCol->enabled() && !base->death) {
        const engine::Vec3 p = base->transform()->position();
        return engine::Vec2{p.x, p.y + 2.5f};
      }
    }
    return std::nullopt;
  }

  engine::Handle<EnemyCenterManager> director_;
  int cooldown_ = 0;
};

}  // namespace campaign
