/*
 * Gives the waves and the archer one set of calls for arming, pushing and ending enemies and for
 * handling their shots. Several calls look for the specific behaviour first (FSM_Enemy or
 * EnemyShot) and fall back to plain object operations when it is absent. A null object is accepted
 * throughout and yields null, false, 0 or no effect.
 */
#include "game/battle/enemies/wave_enemies.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/foundation/data_base_manager.hpp"

namespace wave_enemies {

namespace {

// The pooled shots carry their damage here until the shot behaviour is on them.
class ShotDamageTag : public engine::Behaviour {
 public:
  int64_t Dmg = 0;
};

}  // namespace

Character* Unit(engine::GameObject* enemy) {
  return enemy ? enemy->GetComponentInChildren<Character>(true) : nullptr;
}

// A powerFactor of 1 or less takes the plain wave stats; 2 takes the boss stats with that factor.
// The FSM is set up only after the stats succeed, since it belongs to an enemy that is fit to
// place.
bool Arm(engine::GameObject* enemy, int32_t kind, int32_t stage, int32_t wave, ElementType element,
         int32_t powerFactor) {
  if (!enemy) return false;
  auto* unit = enemy->GetComponent<EnemyCharacter>();
  if (!unit) {
    engine::LogError("'{}' is no enemy (it has no EnemyCharacter); it is not placed", enemy->name);
    return false;
  }
  const bool ok = powerFactor > 1 ? unit->BossStatSetting(kind, stage, wave, element, powerFactor)
                                  : unit->EnemyStatSetting(kind, stage, wave, element);
  if (ok)
    if (auto* fsm = enemy->GetComponent<FSM_Enemy>()) fsm->StatSetting_FSM();
  return ok;
}

// With an FSM the death is left to it. Without one the coins are added here, only once
// Tutorial_State is above 0, and the enemy is switched off. The active check keeps a second call
// from paying the same enemy twice on this path.
void Crystallise(engine::GameObject* enemy) {
  if (!enemy || !enemy->activeInHierarchy()) return;
  if (auto* fsm = enemy->GetComponent<FSM_Enemy>()) {
    fsm->Death_Crystal();
    return;
  }
  Character* unit = Unit(enemy);
  DataBaseManager* db = DataBaseManager::instance;
  if (unit && db && db->Tutorial_State > 0 && GameOverManager::instance)
    GameOverManager::instance->TotalCoin += unit->Stat.RewardCount;
  enemy->SetActive(false);
}

// The FSM is also looked for above the object, so a child such as a collider object will do.
// Without one, a power of 2 pushes the body with a force of 2000 along positive x.
void Knockback(engine::GameObject* enemy, float power) {
  if (!enemy) return;
  if (auto* fsm = enemy->GetComponentInParent<FSM_Enemy>()) {
    fsm->KnockbackFunc(power);
    return;
  }
  if (auto* rb = enemy->GetComponent<engine::Rigidbody2D>()) rb->AddForce({power * 1000, 0});
}

int64_t ShotDamage(engine::GameObject* shot) {
  if (auto* real = shot ? shot->GetComponent<EnemyShot>() : nullptr) return real->Dmg;
  auto* tag = shot ? shot->GetComponent<ShotDamageTag>() : nullptr;
  return tag ? tag->Dmg : 0;
}

// The tag is added once and found again on later calls, so a reused shot has its old damage
// overwritten rather than gaining a second tag.
void SetShotDamage(engine::GameObject* shot, int64_t dmg) {
  if (!shot) return;
  if (auto* real = shot->GetComponent<EnemyShot>()) {
    real->Dmg = dmg;
    return;
  }
  auto* tag = shot->GetComponent<ShotDamageTag>();
  if (!tag) tag = shot->AddComponent<ShotDamageTag>();
  tag->Dmg = dmg;
}

void BurstShot(engine::GameObject* shot) {
  if (!shot) return;
  if (auto* real = shot->GetComponent<EnemyShot>()) {
    real->ExplosionFuc();
    return;
  }
  shot->SetActive(false);
}

engine::GameObject* HeadOf(engine::GameObject* enemy) {
  if (!enemy) return nullptr;
  for (engine::Collider2D* c : enemy->GetComponentsInChildren<engine::Collider2D>(true))
    if (c->gameObject()->name == "HeadCol") return c->gameObject();
  return nullptr;
}

// The arrows are gathered before any is reparented, so the hierarchy is not changed while it is
// being searched. The holder itself is skipped in case it carries an ArrowStat.
void ReleaseStuckArrows(engine::GameObject* holder) {
  if (!holder) return;
  std::vector<ArrowStat*> stuck = holder->GetComponentsInChildren<ArrowStat>(true);
  bowAndArrow* bow = bowAndArrow::instance;
  engine::Transform* home = bow && bow->gameManager ? bow->gameManager->transform() : nullptr;
  for (ArrowStat* a : stuck) {
    if (a->gameObject() == holder) continue;
    a->transform()->SetParent(home, true);
    a->gameObject()->SetActive(false);
  }
}

}  // namespace wave_enemies
