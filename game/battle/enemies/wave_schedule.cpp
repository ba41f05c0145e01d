/*
 * Holds the steps the wave code shares: reading a wave's rows, choosing spawn positions, placing
 * pooled enemies, firing pooled shots and deciding what follows a finished wave. An enemy goes
 * from FromEnemyPool to Place, which lists it with the director and arms it. A shot goes from
 * TakeShot, which sets its damage, to Lob or Drop, which position it and switch it on. Battle
 * state, pools and the archer are reached through global instances, and a missing one has a
 * fallback.
 */
#include "game/battle/enemies/wave_schedule.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/set_character_color.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"

namespace wave_schedule {

// Without a BattleManager the state reads as Ready, so Over is false and WaveOver starts no
// further wave.
BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }

bool Over() { return State() == BattleState::Lose || State() == BattleState::Victory; }

// Fills three parallel lists: index i in each describes the same spawn row. They are cleared
// first, so nothing of an earlier wave remains, and the returned count is the length of each. Too
// few rows only log a warning, so callers must go by the count.
int32_t ReadRows(const DataBaseManager& db, int32_t stage, int32_t wave, std::vector<float>& waitTime,
                 std::vector<int32_t>& elementType, std::vector<int32_t>& EnemyType, const char* what) {
  const auto rows = wave_rows::Rows(db, stage, wave);
  const auto count = static_cast<int32_t>(rows.size());
  waitTime.clear();
  elementType.clear();
  EnemyType.clear();
  for (const StageInfo* r : rows) {
    waitTime.push_back(r->WaitTime);
    elementType.push_back(static_cast<int32_t>(r->elementType));
    EnemyType.push_back(r->EnemyType);
  }
  if (count < wave_rows::kMinRowsPerWave)
    engine::LogWarn("{} {} wave {}: {} spawn rows; the wave spawns only what it has", what, stage, wave, count);
  return count;
}

// A flyer draws from its own height range even in the opening; only ground enemies switch to
// openingYMax.
float SpawnY(const SpawnPlaces& p, int kind, bool opening) {
  if (kind == kFlyerKind) return engine::Random::Range(p.flyerYMin, p.flyerYMax);
  return engine::Random::Range(p.groundYMin, opening ? p.openingYMax : p.groundYMax);
}

// A flyer with flyerBehind set ignores the opening offset. With waveX 20, a flyerBehind of 5 gives
// 15, while an opening offset of 3 gives 23 for other kinds.
float SpawnX(const SpawnPlaces& p, int kind, float waveX, std::optional<float> opening) {
  if (kind == kFlyerKind && p.flyerBehind) return waveX - *p.flyerBehind;
  return opening ? waveX + *opening : waveX;
}

engine::GameObject* FromEnemyPool(int kind) {
  ObjectPooler_Enemy* pool = ObjectPooler_Enemy::current;
  return pool ? pool->GetPooledObject(kind) : nullptr;
}

// The enemy must not be null. It joins EnemyList before it is armed, so a failed Arm has to take
// it out again and switch it off; otherwise the director would keep an enemy without valid stats.
void Place(engine::GameObject* enemy, int kind, int element, engine::Vec3 at, engine::GameObject* parent,
           EnemyCenterManager& director, int32_t stage, int32_t wave) {
  enemy->transform()->SetPosition(at);
  // The element tint is read when the model switches on, so it is written first.
  if (auto* tint = enemy->GetComponentInChildren<SetCharacterColor>(true)) tint->elementType = static_cast<ElementType>(element);
  if (enemy->transform()->childCount() > 0) enemy->transform()->GetChild(0)->gameObject()->SetActive(true);
  enemy->SetActive(true);
  director.EnemyList.emplace_back(enemy);
  if (parent) enemy->transform()->SetParent(parent->transform(), true);
  if (!wave_enemies::Arm(enemy, kind, stage, wave, static_cast<ElementType>(element))) {
    std::erase_if(director.EnemyList, [enemy](const auto& h) { return h.get() == enemy; });
    enemy->SetActive(false);
    return;
  }
  // The unit's stats are read only after Arm has succeeded. A Scale_Character of 0 or less leaves
  // the model's scale as it is.
  Character* unit = wave_enemies::Unit(enemy);
  if (unit && unit->AniObj && unit->Stat.Scale_Character > 0) {
    const float s = unit->Stat.Scale_Character;
    unit->AniObj->transform()->SetLocalScale({s, s, s});
  }
  // The size factor applies to the enemy's own size (facing left, 1 unit), never on top of the
  // factor of its last life: a pooled enemy would otherwise grow with every reuse.
  const float f = engine::Random::Range(kSizeMin, kSizeMax);
  enemy->transform()->SetLocalScale({-f, f, f});
  // The inverse scale cancels the enemy's size factor, so damage text and HP bar keep their size:
  // a factor of 1.25 gives 0.8, and 1.25 * 0.8 = 1.
  if (unit && unit->TextTransform) unit->TextTransform->transform()->SetLocalScale({1 / f, 1 / f, 1 / f});
  if (unit && unit->HpBar.Bar_object) unit->HpBar.Bar_object->transform()->SetLocalScale({1 / f, 1 / f, 1 / f});
}

// The shot comes back with its damage set but not yet placed; null means there is no pool or the
// pool gave none.
engine::GameObject* TakeShot(int64_t dmg) {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* shot = pool ? pool->GetPooledObject(kShotKey) : nullptr;
  if (!shot) return nullptr;
  // A reused shot starts at rest.
  if (auto* rb = shot->GetComponent<engine::Rigidbody2D>()) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  wave_enemies::SetShotDamage(shot, dmg);
  return shot;
}

// Returns the drawn power, which LobShot stores for its caller.
float Lob(engine::GameObject* shot, engine::Vec3 from) {
  shot->transform()->SetPosition({from.x, from.y + kShotRise, from.z});
  shot->SetActive(true);
  auto* rb = shot->GetComponent<engine::Rigidbody2D>();
  if (rb) {
    rb->SetMass(kShotMass);
    rb->SetGravityScale(kShotGravity);
  }
  if (auto* col = shot->GetComponent<engine::Collider2D>()) col->SetEnabled(true);
  // The angle is in degrees from positive x. Beyond 90 the cosine is negative, so the shot flies
  // up and to the left.
  const int e = engine::Random::Range(100, 120);
  // Flatter throws may be stronger: an angle of 112 draws its power from 45 up to 55, one of 117
  // from 45 up to 60.
  const int top = e >= 115 ? 60 : (e >= 111 ? 55 : 50);
  const auto power = static_cast<float>(engine::Random::Range(45, top));
  const float rad = static_cast<float>(e) * engine::kDeg2Rad;
  if (rb) rb->AddForce({std::cos(rad) * power * kShotForce, std::sin(rad) * power * kShotForce});
  return power;
}

// The marker's own x is used, not the archer's current one, so the shot falls where the marker was
// shown even if the archer has moved since. Without a marker it falls at the owner's x.
void Drop(engine::GameObject* shot, const engine::GameObject* marker, engine::Vec3 owner) {
  const float x = marker ? marker->transform()->position().x : owner.x;
  shot->transform()->SetPosition({x, kDropHeight, owner.z});
  shot->SetActive(true);
}

// When no shot is available, slot and power keep their former values. DropShot leaves its slot
// alone in the same way.
void LobShot(engine::Handle<engine::GameObject>& slot, float& power, int64_t dmg, engine::Vec3 from) {
  engine::GameObject* shot = TakeShot(dmg);
  if (!shot) return;
  slot = shot;
  power = Lob(shot, from);
}

void DropShot(engine::Handle<engine::GameObject>& slot, int64_t dmg, const engine::GameObject* marker, engine::Vec3 owner) {
  engine::GameObject* shot = TakeShot(dmg);
  if (!shot) return;
  slot = shot;
  Drop(shot, marker, owner);
}

void ShowMarker(engine::GameObject* marker, float z) {
  // The spot is where the archer stands when the marker shows.
  const float x = PlayerManager::instance ? PlayerManager::instance->transform()->position().x : 0;
  if (!marker) return;
  marker->transform()->SetPosition({x, kMarkerY, z});
  marker->SetActive(true);
}

// Stage 5 is won after wave 3. Stage 7 is a boss stage: waves 1 to 3 lead to the next wave and
// wave 4 brings the boss. Every step needs the Battle state, except the win of a normal stage when
// lastWaveWinsOnlyInBattle is false.
void WaveOver(EnemyCenterManager& director, GameOverManager* gameover, int32_t stage, bool lastWaveWinsOnlyInBattle) {
  const BattleState s = State();
  if (!wave_rows::IsBossStage(stage)) {
    if (director.WaveNumber >= wave_rows::kWavesPerStage) {
      if (!lastWaveWinsOnlyInBattle || s == BattleState::Battle) {
        // Set before victory is called, because from this flag on the battle can only be won.
        director.GameClear = true;
        if (gameover) gameover->victory();
      }
    } else if (s == BattleState::Battle) {
      director.NextWave();
    }
  } else if (s == BattleState::Battle) {
    if (director.WaveNumber >= wave_rows::kWavesPerBossStage) {
      director.NextWave_Boss(EnemyCenterManager::kBossPower);
    } else {
      director.NextWave();
    }
  }
}

}  // namespace wave_schedule
