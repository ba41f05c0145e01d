/*
 * Chooses a point to shoot at and works out the mouse drag that sends an arrow there. PickTarget
 * tries live enemy heads first, then the target wave's point, then the standing wave base, and
 * PullFor turns such a point into a drag by way of Solve. Nothing is kept between calls, and an
 * empty result means no target or no launch within the speed limits.
 */
#include "game/bot/battle_aim.hpp"

#include <cmath>
#include <limits>

#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "game/battle/bosses/enemy_target_manager.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/scenes/battlefield.hpp"

namespace bot_aim {

std::optional<Launch> Solve(float dx, float dy, float g, float minSpeed, float maxSpeed, float step) {
  if (dx <= 0.5f) return std::nullopt;
  // Whole degrees are tried from the flattest up, so the first speed within limits gives the
  // lowest arc.
  for (int deg = -20; deg <= 75; ++deg) {
    const float th = static_cast<float>(deg) * engine::kDeg2Rad;
    float lift = 0;
    for (int pass = 0; pass < 2; ++pass) {
      const float c = std::cos(th);
      const float denom = 2 * c * c * (dx * std::tan(th) - (dy + lift));
      // At this angle even a straight line passes at or below the raised point, so no speed
      // reaches it and the next degree is tried.
      if (denom <= 0) break;
      const float v = std::sqrt(g * dx * dx / denom);
      if (pass == 1) {
        if (v <= maxSpeed && v >= minSpeed) return Launch{static_cast<float>(deg), v};
        break;
      }
      // Stepped physics falls about half a step's gravity further over the flight, so the second
      // pass aims that much higher. With dx 10, dy 0, g 50, step 0.02 at 45 degrees, speed 22.4
      // gives a lift of 0.32 and a final speed of 22.7.
      lift = 0.5f * g * step * (dx / (v * c));
    }
  }
  return std::nullopt;
}

EnemyTargetManager* TargetWave(EnemyCenterManager* dir) {
  if (!dir || !dir->EnemyTarget || !dir->EnemyTarget->activeInHierarchy()) return nullptr;
  return dir->EnemyTarget->GetComponent<EnemyTargetManager>();
}

std::optional<engine::Vec2> PickTarget(EnemyCenterManager* dir, engine::Vec3 from) {
  if (!dir) return std::nullopt;
  std::optional<engine::Vec2> best;
  float bestDx = std::numeric_limits<float>::max();
  for (const auto& e : dir->EnemyList) {
    engine::GameObject* enemy = e.get();
    if (!enemy || !enemy->activeInHierarchy()) continue;
    engine::GameObject* headObj = wave_enemies::HeadOf(enemy);
    if (!headObj) continue;
    auto* col = headObj->GetComponent<engine::Collider2D>();
    if (!col || !col->enabled()) continue;
    Character* unit = enemy->GetComponent<Character>();
    if (unit && unit->Stat.Hp_cur <= 0) continue;
    const engine::Vec3 p = headObj->transform()->position();
    const float dx = p.x - from.x;
    // Keeps the nearest head more than one unit ahead; distances are compared before any lead is
    // applied.
    if (dx <= 1 || dx >= bestDx) continue;
    const bool walking = unit && dx > unit->Stat.AttackDistance + 1;
    // About 0.6 s of flight: aim where a walker will be.
    const float lead = walking ? unit->Stat.walkSpeed * 0.6f : 0;
    bestDx = dx;
    best = engine::Vec2{p.x - lead, p.y};
  }
  if (best) return best;
  // A target stage's target: only the archer's own arrows count on it.
  if (EnemyTargetManager* wave = TargetWave(dir); wave && wave->TargetShown()) return wave->TargetPoint();
  // The base is the last resort, so it is aimed at only when no head or shown target was found.
  if (dir->EnemyCenter) {
    auto* base = dir->EnemyCenter->GetComponent<EnemyCenter>();
    if (base && base->CenterCol && base->CenterCol->enabled() && !base->death) {
      const engine::Vec3 p = base->transform()->position();
      return engine::Vec2{p.x, p.y + 2.5f};
    }
  }
  return std::nullopt;
}

std::optional<engine::Vec2> PullFor(const bowAndArrow& bow, engine::Vec2 target) {
  const engine::Vec3 from = bow.transform()->position();
  const float g = std::abs(engine::Physics2D::gravity().y);
  // The 2% margin keeps the draw below the bow's full power.
  const float maxSpeed = bow.dragPowerMax * kShotSpeedPerPower * 0.98f;
  const float minSpeed = (bowAndArrow::kTapMaxPower + 2) * kShotSpeedPerPower;
  auto launch = Solve(target.x - from.x, target.y - from.y, g, minSpeed, maxSpeed, kBattlePhysicsStep);
  if (!launch) return std::nullopt;
  const float power = launch->speed / kShotSpeedPerPower;
  const float length = power / (bow.dragPower_Scaler * (bow.dragPower_Sensitivity + 1));
  const float th = launch->angle * engine::kDeg2Rad;
  // The bow pulls by default: the arrow flies away from the drag.
  const float sign = bowAndArrow::AimPull() ? 1.0f : -1.0f;
  // At 45 degrees and length 2, pulling gives a drag of (-1.41, -1.41); the other mode gives
  // (1.41, 1.41).
  return engine::Vec2{-sign * std::cos(th) * length, -sign * std::sin(th) * length};
}

}  // namespace bot_aim
