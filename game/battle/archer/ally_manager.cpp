/*
 * Drives a summoned ally from arming to death, and the shots it fires. The Idle and forward Move
 * routines search by box cast, and the result, shared through AttackTarget, targetPos and
 * distance, selects the next state. In Attack the animation event travels through
 * CharacterAttack_Ani to Fight_Attack, which searches again and launches a pooled AllyShot. Enemy
 * shots and blows lower the HP kept in AllyManager and, at zero, lead to StartDeath, whose dead_
 * flag shuts out further damage. AllySetting has to fill Stat before StatSetting_FSM copies it,
 * because shots are armed from the copied AttackDmg.
 */
#include "game/battle/archer/ally_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/element_rule.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
// The ally's children: the animated body first, the HP bar's anchor second.
constexpr int kModelChild = 0;
constexpr engine::Vec3 kBarLocal{0, 0, 90};

engine::GameObject* FromBattlePool(int key) {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  return pool ? pool->GetPooledObject(key) : nullptr;
}
}  // namespace

// ================================================================ AllyManager

void AllyManager::Awake() {
  Character::Awake();
  theDatabase = DataBaseManager::instance;
  thePlayer = PlayerManager::instance ? PlayerManager::instance : engine::FindObjectOfType<PlayerManager>(true);
  WireHpCanvas(kBarLocal, UsefulManager::hexToColor(UsefulManager::color_ally));
  engine::Transform* t = transform();
  if (t->childCount() > kModelChild) AniObj = t->GetChild(kModelChild)->gameObject();
}

void AllyManager::OnEnable() {
  // The bar stays hidden until the first damage: OnTriggerEnter2D and Fight_Hit switch it on.
  if (HpBar.Bar_object) HpBar.Bar_object->SetActive(false);
}

void AllyManager::OnDisable() { gameObject()->SetActive(false); }

// HP and attack both include the bow's damage: Ally_Hp 100, Ally_Atk 30 and BowDmg 20 give 120 HP
// and 50 attack. Current HP is refilled here, which a reused ally needs after dying at zero.
// Without a database Stat keeps its former values.
void AllyManager::AllySetting() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!thePlayer) thePlayer = PlayerManager::instance;
  DataBaseManager* db = theDatabase;
  if (!db) return;
  Stat.Hp_max = db->Ally_Hp + db->BowDmg;
  Stat.Hp_cur = Stat.Hp_max;
  Stat.AttackDmg = db->Ally_Atk + db->BowDmg;
  Stat.CriticalPercent = db->Ally_CriticalPercent;
  Stat.CriticalDmg = db->Ally_CriticalDmg;
  Stat.elementType = db->BowData ? db->BowData->elementType : ElementType::None;
  Initialize();
}

void AllyManager::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("EnemyShot")) return;
  auto* fsm = GetComponent<FSM_Character>();
  if (fsm && fsm->dead()) return;
  if (HpBar.Bar_object) HpBar.Bar_object->SetActive(true);
  const int64_t dmg = wave_enemies::ShotDamage(other->gameObject());
  GetDamage(dmg);
  FloatText(dmg, engine::Color::white());
  if (Stat.Hp_cur <= 0 && fsm) fsm->Death();
}

void AllyManager::GetHeal() {
  if (Stat.Hp_cur < 1) return;
  if (auto* fsm = GetComponent<FSM_Character>(); fsm && fsm->dead()) return;
  const float share = thePlayer ? thePlayer->HealPercent : 0;
  // HealPercent is used as a fraction, not as a number out of 100: 251 maximum HP at 0.5 gives
  // 125.5, cut to 125.
  const auto heal = static_cast<int64_t>(static_cast<float>(Stat.Hp_max) * share);
  Heal(heal);
  FloatText_String("+" + std::to_string(heal), kHealColor, kHealOutline);
}

// ================================================================ FSM_Character

FSM_Character::FSM_Character() {
  type = CharacterType::Ally;
  SetStateRoutine(CharacterState::Stop, [this] { return Stop(); });
  SetStateRoutine(CharacterState::Idle, [this] { return Idle(); });
  SetStateRoutine(CharacterState::Move, [this] { return Move(); });
  SetStateRoutine(CharacterState::Attack, [this] { return Attack(); });
  SetStateRoutine(CharacterState::KnockBack, [this] { return KnockBack(); });
  SetStateRoutine(CharacterState::Dead, [this] { return Dead(); });
}

void FSM_Character::Awake() {
  FSM_Base::Awake();
  theDatabase = DataBaseManager::instance;
  thePlayer = PlayerManager::instance ? PlayerManager::instance : engine::FindObjectOfType<PlayerManager>(true);
  theEnemyCenterManager = engine::FindObjectOfType<EnemyCenterManager>(true);
  if (theEnemyCenterManager) EnemyCenter = theEnemyCenterManager->EnemyCenter;
  if (!mycol) mycol = gameObject()->GetComponentInChildren<engine::Collider2D>(true);
  engine::Transform* t = transform();
  if (t->childCount() > kModelChild) AniObj = t->GetChild(kModelChild)->gameObject();
}

// Readies a reused ally. Dead left its colliders off, and they come back on here; Dir is reset
// because a former life may have ended in retreat, and Move searches only when Dir is (1, 0).
void FSM_Character::OnEnable() {
  if (!theEnemyCenterManager) theEnemyCenterManager = engine::FindObjectOfType<EnemyCenterManager>(true);
  if (theEnemyCenterManager && !EnemyCenter) EnemyCenter = theEnemyCenterManager->EnemyCenter;
  if (!thePlayer) thePlayer = PlayerManager::instance;
  distance = std::numeric_limits<float>::infinity();
  myCharacterBase = GetComponent<AllyManager>();
  initialVel_normalized = {1, 0, 0};
  dead_ = false;
  FSM_Base::OnEnable();
  Colliders(true);
  Dir = {1, 0};
}

void FSM_Character::OnDisable() {
  // Stopped first, so that no routine left from this life acts on the object once it is reused.
  StopAllCoroutines();
  transform()->SetLocalPosition({0, 0, 1});
  SetState(CharacterState::Idle);
  dead_ = false;
}

// Needs myCharacterBase, which OnEnable finds. The attack and critical values are copies, so a
// later change to Stat does not reach shot damage until this runs again.
void FSM_Character::StatSetting_FSM() {
  if (AllyManager* a = myCharacterBase.get()) {
    AttackDmg = a->Stat.AttackDmg;
    CriticalPercent = a->Stat.CriticalPercent;
    CriticalDmg = a->Stat.CriticalDmg;
  }
  walkSpeed = kWalkSpeed;
  AttackDistance = kAttackDistance;
}

void FSM_Character::Move_Front() {
  if (dead_) return;
  Dir = {1, 0};
  SetState(CharacterState::Move);
}

// With Dir at (-1, 0) Move leaves out the search, so an enemy in range cannot draw the retreating
// ally back into Attack. Move_Front or a new OnEnable turns it forward again.
void FSM_Character::MoveBack() {
  if (dead_) return;
  Dir = {-1, 0};
  SetState(CharacterState::Move);
}

// Returns a unit direction: from (0, 0) to (3, 4) the length is 5 and the result (0.6, 0.8, 0).
// Coinciding points, or an infinite or NaN length, give the zero vector instead of a bad division.
engine::Vec3 FSM_Character::SetDestinationVector(engine::Vec2 current, engine::Vec2 target) {
  const engine::Vec2 d{target.x - current.x, target.y - current.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0 || !std::isfinite(len)) return {0, 0, 0};
  return {d.x / len, d.y / len, 0};
}

bool FSM_Character::CheckDistanceSame_b(engine::Vec2 a, engine::Vec2 b, float d) {
  return engine::Vec2::Distance(a, b) == d;
}

void FSM_Character::Search(bool decide) {
  const engine::Vec3 me = transform()->position();
  const float facing = AniObj && AniObj->transform()->localScale().x < 0 ? -1.0f : 1.0f;
  const int mask = engine::LayerMask::GetMask({"Enemy"});
  engine::RaycastHit2D hit =
      engine::Physics2D::BoxCast({me.x, me.y}, kSearchBox, 0, {facing, 0}, engine::Physics2D::kInfinity, mask);
  if (hit) {
    AttackTarget = hit.collider->gameObject();
    const engine::Vec3 p = AttackTarget->transform()->position();
    targetPos = {p.x, p.y};
    // Signed horizontal gap between the two objects, not the length of the cast. With
    // AttackDistance 15, an ally at x = 2 walks towards an enemy at x = 20 (gap 18) and attacks
    // one at x = 17 (gap 15), since the limit itself counts as near.
    distance = p.x - me.x;
  } else {
    // targetPos and distance keep the values of the last hit, so AttackTarget is what tells
    // whether this cast found something.
    AttackTarget.reset();
  }
  // Fight_Attack searches with decide off, so the target is refreshed while the state stays its
  // own to choose.
  if (!decide) return;
  if (!AttackTarget) {
    SetState(CharacterState::Idle);
  } else if (distance > AttackDistance) {
    SetState(CharacterState::Move);
  } else {
    SetState(CharacterState::Attack);
  }
}

void FSM_Character::FindCharacter() { Search(true); }
void FSM_Character::FindEnemy() { Search(false); }

int FSM_Character::ElemeyTypeCheck(ElementType EnemyElementType) const {
  const ElementType mine = myCharacterBase ? myCharacterBase->Stat.elementType : ElementType::None;
  return element_rule::AllyCheck(mine, EnemyElementType);
}

// Searches again because the target that led to Attack may have moved or fallen since, and checks
// that it has HP left before shooting. A forward-moving ally then returns to Idle, whose search
// decides whether to walk, wait or attack again, so each event gives at most one shot.
void FSM_Character::Fight_Attack() {
  // The attack animation may still fire after the state has moved on (a retreat began): only an
  // ally that is attacking shoots.
  if (dead_ || state != CharacterState::Attack) return;
  if (!myCharacterBase || myCharacterBase->Stat.Hp_cur <= 0) return;
  FindEnemy();
  if (!AttackTarget) {
    SetState(CharacterState::Idle);
    return;
  }
  engine::GameObject* target = AttackTarget.get();
  if (target != EnemyCenter.get()) {
    TargetCharacterBase = target->GetComponentInParent<FSM_Enemy>();
    if (FSM_Enemy* enemy = TargetCharacterBase.get()) {
      Character* unit = wave_enemies::Unit(enemy->gameObject());
      if (!unit || unit->Stat.Hp_cur <= 0) {
        AttackTarget.reset();
      } else {
        DistanceAttack();
      }
    }
  } else {
    // The leading :: names the class, because inside FSM_Character plain EnemyCenter is the member
    // handle.
    TargetCharacter = target->GetComponent<::EnemyCenter>();
    if (::EnemyCenter* base = TargetCharacter.get(); base && !base->death) {
      if (base->Stat.Hp_cur < 1) {
        AttackTarget.reset();
        SetState(CharacterState::Idle);
      } else {
        DistanceAttack();
        SetState(CharacterState::Idle);
      }
      return;
    }
  }
  if (Dir.x == 1 && Dir.y == 0) SetState(CharacterState::Idle);
}

// The pooled shot is placed before it is enabled, so AllyShot::OnEnable runs at the starting
// point. When the pool yields nothing, no shot is fired.
void FSM_Character::DistanceAttack() {
  engine::GameObject* go = FromBattlePool(kShotKey);
  if (!go) return;
  const engine::Vec3 me = transform()->position();
  go->transform()->SetPosition({me.x, me.y + kShotRise, me.z});
  go->SetActive(true);
  auto* shot = go->GetComponent<AllyShot>();
  const engine::Vec3 p = go->transform()->position();
  // Aimed at the middle of the collider the search found: a wave base's box stands on the ground
  // above its own place, and a shot aimed at its feet would meet the ground first.
  engine::Vec2 to = targetPos;
  if (AttackTarget) {
    to = engine::Vec2(AttackTarget->transform()->position());
    if (auto* col = AttackTarget->GetComponent<engine::Collider2D>()) to = col->bounds().center;
  }
  const engine::Vec3 dir = SetDestinationVector({p.x, p.y}, to);
  // Scaling the unit direction keeps the speed at 20 whatever the distance: a shot at (0, 2) aimed
  // at (3, 6) gets direction (0.6, 0.8) and velocity (12, 16).
  if (auto* rb = go->GetComponent<engine::Rigidbody2D>()) rb->SetVelocity({dir.x * kShotSpeed, dir.y * kShotSpeed});
  if (auto* col = go->GetComponent<engine::Collider2D>()) col->SetEnabled(true);
  if (shot && myCharacterBase) shot->Arm(AttackDmg, myCharacterBase->Stat.elementType);
}

// Takes blows that arrive as a direct call, then follows the same steps as OnTriggerEnter2D. A
// dead ally returns early, so a late blow shows no number and cannot start death twice.
void FSM_Character::Fight_Hit(int64_t damage) {
  AllyManager* a = myCharacterBase.get();
  if (!a || dead_) return;
  if (a->HpBar.Bar_object) a->HpBar.Bar_object->SetActive(true);
  a->GetDamage(damage);
  a->FloatText(damage, engine::Color::white());
  if (a->Stat.Hp_cur <= 0) Death();
}

void FSM_Character::SoulEffect() {
  engine::GameObject* fx = FromBattlePool(kSoulKey);
  if (!fx) return;
  fx->SetActive(true);
  const engine::Vec3 me = transform()->position();
  const float y = myCharacterBase && myCharacterBase->TextTransform
                      ? myCharacterBase->TextTransform->transform()->position().y
                      : me.y;
  // An ally whose TextTransform stands at y = 3 gets its soul at y = 1; without one, the soul
  // appears 2 below the ally's own position.
  fx->transform()->SetPosition({me.x, y - kSoulDrop, me.z});
}

// Sets dead_ first, so a second fatal hit returns at the guard. Running routines are stopped
// before the death routine starts, as the reverse order would stop that one too. Death takes the
// ally off AllyList, while Death_Player leaves the list alone, so code walking the list can call
// it without invalidating its iterators.
void FSM_Character::StartDeath(bool leaveList) {
  if (dead_) return;
  dead_ = true;
  SoulEffect();
  StopAllCoroutines();
  // Off the archer's list at once, so the soul gauge can charge for the next one.
  if (leaveList && thePlayer) {
    auto& list = thePlayer->AllyList;
    engine::GameObject* me = gameObject();
    list.erase(std::remove_if(list.begin(), list.end(), [me](const auto& h) { return !h || h.get() == me; }), list.end());
  }
  StartCoroutine(leaveList ? Dead() : Dead_Player());
}

void FSM_Character::Death() { StartDeath(true); }
void FSM_Character::Death_Player() { StartDeath(false); }

void FSM_Character::KnockbackFunc() {
  if (gameObject()) StartCoroutine(KnockBack());
}

// Keeps one wait at a time: the previous one, if left running, would set Idle in the middle of the
// new wait.
void FSM_Character::StopAndGoIE_waitIdle(engine::Routine r) {
  StopCoroutine(waitCoroutine);
  waitCoroutine = StartCoroutine(std::move(r));
}

engine::Routine FSM_Character::waitIdle(float time) {
  SetState(CharacterState::Attack);
  co_await engine::WaitForSeconds(time);
  SetState(CharacterState::Idle);
}

engine::Routine FSM_Character::DistanceAttackCoroutine() {
  DistanceAttack();
  co_await engine::WaitForSeconds(kDistanceAttackSeconds);
  SetState(CharacterState::Idle);
}

void FSM_Character::Colliders(bool on) {
  for (engine::Collider2D* c : gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(on);
}

// Limits the horizontal position in viewport units, where 0 is the left edge and 1 the right. An
// ally at -0.3 is put back to -0.1, a little outside the left edge; one at 0.5 is left untouched.
// World y and z are kept, so the conversion there and back cannot shift them.
void FSM_Character::HoldOnScreen() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Transform* t = transform();
  engine::Vec3 vp = cam->WorldToViewportPoint(t->position());
  const float clamped = std::clamp(vp.x, kViewMin, kViewMax);
  if (clamped == vp.x) return;
  vp.x = clamped;
  const engine::Vec3 w = cam->ViewportToWorldPoint(vp);
  t->SetPosition({w.x, t->position().y, t->position().z});
}

// ---- state routines

// Stop and Idle are the enemies' too; an ally searches only while it stands or advances, and
// stands still in Attack (its shot comes from the animation).
engine::Routine FSM_Character::Stop() {
  return WhileState(CharacterState::Stop, true, [this] { SetVelocity({0, 0}); });
}

engine::Routine FSM_Character::Idle() {
  return WhileState(CharacterState::Idle, true, [this] { FindCharacter(); });
}

engine::Routine FSM_Character::Move() {
  return WhileState(CharacterState::Move, true, [this] {
    SetVelocity(Dir * walkSpeed);
    if (Dir.x == 1 && Dir.y == 0) FindCharacter();
    HoldOnScreen();
  });
}

engine::Routine FSM_Character::Attack() {
  return WhileState(CharacterState::Attack, false, [this] { SetVelocity({0, 0}); });
}

engine::Routine FSM_Character::KnockBack() {
  return WhileState(CharacterState::KnockBack, true, [this] { FindCharacter(); });
}

// Colliders go off before the one-second wait, so the body takes no hits meanwhile. Switching the
// object off at the end runs OnDisable, which clears the death mark for the next use.
engine::Routine FSM_Character::Dead() {
  SetState(CharacterState::Dead);
  if (AllyManager* a = myCharacterBase.get(); a && a->HpBar.Bar_object) a->HpBar.Bar_object->SetActive(false);
  Colliders(false);
  SetVelocity({0, 0});
  co_await engine::WaitForSeconds(kDeadSeconds);
  gameObject()->SetActive(false);
}

engine::Routine FSM_Character::Dead_Player() { return Dead(); }

// ================================================================ CharacterAttack_Ani

CharacterAttack_Ani::CharacterAttack_Ani() {
  // The event finds the method by this string, so renaming it here alone would cut the animation
  // off from Fight_Attack.
  DefineMethod("Attack", [this] { Attack(); });
}

void CharacterAttack_Ani::Attack() {
  if (auto* fsm = gameObject()->GetComponentInParent<FSM_Character>()) fsm->Fight_Attack();
}

// ================================================================ AllyShot

AllyShot::AllyShot() {
  DefineMethod("Destroy", [this] { Destroy(); });
}

void AllyShot::OnEnable() {
  myRb = GetComponent<engine::Rigidbody2D>();
  MyCol = GetComponent<engine::Collider2D>();
  if (MyCol) MyCol->SetEnabled(true);
  // The string must match the name given to DefineMethod. At 20 units per second, two seconds let
  // an unspent shot travel about 40 units.
  Invoke("Destroy", kLifeSeconds);
}

void AllyShot::OnDisable() {
  // Without this a timer from one flight could cut the next short: a shot that burst at 0.5 s and
  // was fired again at 1 s would vanish at 2 s, after one second in the air.
  CancelInvoke();
  gameObject()->SetActive(false);
}

void AllyShot::Destroy() { gameObject()->SetActive(false); }

// Touching an enemy does nothing here; ExplosionFuc is exposed through AllyShotHit for whoever
// judges that hit.
void AllyShot::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag("EnemyShot") || go->CompareTag("Wall")) ExplosionFuc();
}

void AllyShot::ExplosionFuc() {
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::Hit0, kHitVolume, SoundStyle::BattleSound);
  if (engine::GameObject* fx = FromBattlePool(kBurstKey)) {
    fx->transform()->SetPosition(Explosiontf ? Explosiontf->transform()->position() : transform()->position());
    fx->transform()->SetLocalScale({kBurstScale, kBurstScale, kBurstScale});
    fx->SetActive(true);
  }
  if (MyCol) MyCol->SetEnabled(false);
  gameObject()->SetActive(false);
}
