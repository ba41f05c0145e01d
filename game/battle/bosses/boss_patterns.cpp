/*
 * Runs the attack rhythm of the caster bosses and the rabbit, and the hovering of the harpy.
 * Casters and rabbit each start a looping routine when enabled, which switches their FSM_Enemy
 * between Attack and Idle until the boss is dead. The loops fire nothing themselves: shots leave
 * through DistanceShot, a separate entry point. Shots and markers are borrowed from the battle
 * pool, placed, then switched on, and a shot gets its damage last. The harpy has no routine and
 * moves one step per frame.
 */
#include "game/battle/bosses/boss_patterns.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/foundation/object_pooler_game.hpp"

namespace {

// Null when there is no pool or it hands nothing out; the callers then give up that shot or
// marker.
engine::GameObject* FromBattlePool(int key) {
  return ObjectPooler_Game::current ? ObjectPooler_Game::current->GetPooledObject(key) : nullptr;
}

bool IdleOrMove(const FSM_Enemy* f) { return f->state == CharacterState::Idle || f->state == CharacterState::Move; }

// HP at 0 or below counts as dead even before deadCheck is set. A missing state machine counts as
// not dead, so callers that need one test the pointer as well.
bool IsDead(const FSM_Enemy* f) {
  if (!f) return false;
  if (f->deadCheck) return true;
  const EnemyCharacter* unit = f->myCharacterBase.get();
  return unit && unit->Stat.Hp_cur <= 0;
}

}  // namespace

// ---- the Ent and the orc

bool BossCaster::Dead() const { return IsDead(EnemyFSM.get()); }

void BossCaster::OnEnable() {
  markers_.clear();
  lastPattern = -1;
  StopAndGoIE_CenterAttack(Distanceshot_Coroutine());
}

void BossCaster::OnDisable() {
  StopCoroutine(attackCoroutine);
  StopCoroutine(comboAttack);
  // A marker still showing when the boss goes (its death ended, or the battle was left) would stay
  // on screen and out of its pool until the battle root switches off.
  for (auto& m : markers_)
    if (m) m->SetActive(false);
  markers_.clear();
}

// Each of the three slots holds one routine, and the old one is stopped before its successor
// starts. Choosing the same pattern again therefore restarts it, while routines in the other slots
// run on.
void BossCaster::StopAndGoIE_CenterAttack(engine::Routine r) {
  StopCoroutine(DistanceAttack);
  DistanceAttack = StartCoroutine(std::move(r));
}
void BossCaster::StopAndGoIE_StraightAttack(engine::Routine r) {
  StopCoroutine(attackCoroutine);
  attackCoroutine = StartCoroutine(std::move(r));
}
void BossCaster::StopAndGoIE_ComboAttack(engine::Routine r) {
  StopCoroutine(comboAttack);
  comboAttack = StartCoroutine(std::move(r));
}

engine::Routine BossCaster::Distanceshot_Coroutine() {
  // BossManager::MakeBoss adds an FSM_Enemy to a boss that has none, so the loop waits until the
  // component is there.
  co_await engine::WaitUntil([this] { return GetComponent<FSM_Enemy>() != nullptr; });
  if (!EnemyFSM) EnemyFSM = GetComponent<FSM_Enemy>();
  if (auto* rb = GetComponent<engine::Rigidbody2D>()) rb->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
  for (;;) {
    FSM_Enemy* f = EnemyFSM.get();
    if (!f || Dead()) co_return;
    // The loop takes over from Idle or Move alone; any other state is left to finish, and is
    // looked at again next frame.
    if (!IdleOrMove(f)) {
      co_await engine::NextFrame();
      continue;
    }
    // A frozen boss is not sent into Attack, yet it still waits out the whole cycle before going
    // back to Idle.
    if (!f->IceState) f->SetState(CharacterState::Attack);
    co_await engine::WaitForSeconds(kCycleSeconds);
    if (Dead()) co_return;
    f->SetState(CharacterState::Idle);
  }
}

void BossCaster::DistanceShot() {
  if (Dead()) return;
  lastPattern = engine::Random::Range(0, 4);
  switch (lastPattern) {
    case 0: NormalShot(); break;
    case 1: StopAndGoIE_StraightAttack(StraightAttack()); break;
    case 2: ComboShot(); break;
    default: StopAndGoIE_ComboAttack(NormalShot_Three()); break;
  }
}

void BossCaster::NormalShot() {
  FSM_Enemy* f = EnemyFSM.get();
  // An aimed shot needs a target; this is tested before the pool is asked, so no shot is taken out
  // in vain.
  if (!f || !f->AttackTarget || Dead()) return;
  engine::GameObject* shot = FromBattlePool(kAimedShotKey);
  if (!shot) return;
  const engine::Vec3 muzzle = shotposition ? shotposition->transform()->position() : transform()->position();
  shot->transform()->SetPosition(muzzle);
  shot->SetActive(true);
  const engine::Vec2 aim = engine::Vec2(f->AttackTarget->transform()->position()) + engine::Vec2{0, AimRise()};
  const engine::Vec2 v = engine::Vec2(FSM_Enemy::SetDestinationVector(engine::Vec2(muzzle), aim)) * kAimedShotSpeed;
  auto* es = shot->GetComponent<EnemyShot>();
  // The body linked in EnemyShot is preferred; without that link, the one on the shot object
  // itself is used.
  engine::Rigidbody2D* rb = es && es->myRb ? es->myRb.get() : shot->GetComponent<engine::Rigidbody2D>();
  if (rb) rb->SetVelocity(v);
  if (auto* col = shot->GetComponent<engine::Collider2D>()) col->SetEnabled(true);
  wave_enemies::SetShotDamage(shot, f->AttackDmg);
}

engine::Routine BossCaster::NormalShot_Three() {
  for (int i = 0; i < BurstShots(); ++i) {
    // The wait comes first, so the opening shot is one step late, and death is tested after each
    // wait so that a dying boss breaks off its burst.
    co_await engine::WaitForSeconds(kBurstStep);
    if (Dead()) co_return;
    NormalShot();
  }
}

engine::Routine BossCaster::StraightAttack() {
  for (int i = 1; i <= kStraightDrops; ++i) {
    co_await engine::WaitForSeconds(kStraightStep);
    if (Dead()) co_return;
    // Each warning runs as its own routine, so the next drop does not wait for this one to fall,
    // and restarting the pattern does not recall warnings already begun. The spacing loses its
    // fraction before it is multiplied: 2.5 would give offsets of 2, 4, 6.
    StartCoroutine(WarningShot(static_cast<int>(kStraightSpacing) * i));
  }
}

void BossCaster::ComboShot() {
  // Five shots appear at once, without markers, at multiples 3 to 7 of one random gap: a = 4 puts
  // them 12, 16, 20, 24 and 28 units to the boss's left.
  const int a = engine::Random::Range(3, 6);
  for (int k = 3; k <= 7; ++k) WarningAttack(k * a);
}

engine::Routine BossCaster::WarningShot(int x) {
  engine::GameObject* marker = FromBattlePool(kMarkerKey);
  if (!marker) co_return;
  const engine::Vec3 at = transform()->position();
  marker->transform()->SetPosition({at.x - static_cast<float>(x), kMarkerY, at.z});
  marker->SetActive(true);
  markers_.emplace_back(marker);
  co_await engine::WaitForSeconds(kDropWarning);
  marker->SetActive(false);
  // The marker leaves the list once it is off; otherwise OnDisable could later switch off the same
  // pooled object while it serves someone else. Handles whose object is gone are swept out too.
  std::erase_if(markers_, [marker](const auto& h) { return !h || h.get() == marker; });
  // Only the offset is passed on, and the position is taken afresh from the boss, so the shot
  // falls on its marker as long as the boss has not moved during the warning.
  WarningAttack(x);
}

void BossCaster::WarningAttack(int x) {
  FSM_Enemy* f = EnemyFSM.get();
  engine::GameObject* shot = FromBattlePool(DropShotKey());
  if (!shot) return;
  FirstEnemyShot = shot;
  const engine::Vec3 at = transform()->position();
  shot->transform()->SetPosition({at.x - static_cast<float>(x), kDropHeight, at.z});
  shot->SetActive(true);
  // Without a state machine the shot still falls, but with 0 damage.
  wave_enemies::SetShotDamage(shot, f ? f->AttackDmg : 0);
}

// ---- the rabbit

bool Boss_Rabit::Dead() const { return IsDead(EnemyFSM.get()); }

void Boss_Rabit::OnEnable() {
  StopCoroutine(DistanceAttack);
  DistanceAttack = StartCoroutine(Distanceshot_Coroutine());
}

engine::Routine Boss_Rabit::Distanceshot_Coroutine() {
  co_await engine::WaitUntil([this] { return GetComponent<FSM_Enemy>() != nullptr; });
  if (!EnemyFSM) EnemyFSM = GetComponent<FSM_Enemy>();
  for (;;) {
    FSM_Enemy* f = EnemyFSM.get();
    if (!f || Dead()) co_return;
    if (!IdleOrMove(f)) {
      co_await engine::NextFrame();
      continue;
    }
    // A rabbit that walks on spends one step walking and one attacking, so its round lasts two
    // steps; a standing or frozen one takes a single step.
    if (!f->IceState && f->WalksOn()) {
      f->SetState(CharacterState::Move);
      co_await engine::WaitForSeconds(kStepSeconds);
      if (Dead()) co_return;
      // Ice is tested again because it may have set in during the walk.
      if (!f->IceState) f->SetState(CharacterState::Attack);
      co_await engine::WaitForSeconds(kStepSeconds);
    } else if (!f->IceState) {
      f->SetState(CharacterState::Attack);
      co_await engine::WaitForSeconds(kStepSeconds);
    } else {
      co_await engine::WaitForSeconds(kStepSeconds);
    }
    if (Dead()) co_return;
    f->SetState(CharacterState::Idle);
  }
}

void Boss_Rabit::DistanceShot() {
  FSM_Enemy* f = EnemyFSM.get();
  if (Dead()) return;
  engine::GameObject* shot = FromBattlePool(kLobKey);
  if (!shot) return;
  CenterShot = shot;
  const engine::Vec3 at = transform()->position();
  shot->transform()->SetPosition({at.x, at.y + kLobRise, at.z});
  shot->SetActive(true);
  auto* rb = shot->GetComponent<engine::Rigidbody2D>();
  if (rb) {
    // Speed left from an earlier use would add to the push below, so the shot starts from rest;
    // mass and gravity are set before the force, as they shape the arc.
    rb->SetVelocity({0, 0});
    rb->SetMass(kLobMass);
    rb->SetGravityScale(kLobGravity);
  }
  if (auto* col = shot->GetComponent<engine::Collider2D>()) col->SetEnabled(true);
  // Angle and force are constants and the target is not consulted, so where the lob lands depends
  // on where the rabbit stands (see BossManager::BossSet).
  const float rad = kLobAngle * engine::kDeg2Rad;
  const float force = kLobForce * kLobForceScale;
  if (rb) rb->AddForce({std::cos(rad) * force, std::sin(rad) * force});
  wave_enemies::SetShotDamage(shot, (f ? f->AttackDmg : 0) / kDamageDivisor);
}

// ---- the harpy

void Boss_Harpy::OnEnable() { dir = HarphyNumber == 1 ? 1 : 2; }

// Each step also records its direction (1 up, 2 down), which Move then follows. It sets z to 0 as
// well.
void Boss_Harpy::Move_Up() {
  dir = 1;
  const engine::Vec3 p = transform()->position();
  transform()->SetPosition({p.x, p.y + kStep, 0});
}

void Boss_Harpy::Move_Down() {
  dir = 2;
  const engine::Vec3 p = transform()->position();
  transform()->SetPosition({p.x, p.y - kStep, 0});
}

void Boss_Harpy::Move() {
  if (dir == 1) {
    Move_Up();
  } else {
    Move_Down();
  }
}

void Boss_Harpy::Update() {
  // It hovers in game time: a paused battle holds it where it is.
  if (world().timeScale() == 0) return;
  // Past a limit the harpy steps back and its direction flips. Between the limits it keeps its
  // last direction, so it travels the whole band instead of trembling at one edge.
  const float y = transform()->position().y;
  if (y > kHigh) {
    Move_Down();
  } else if (y < kLow) {
    Move_Up();
  } else {
    Move();
  }
}
