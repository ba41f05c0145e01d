/*
 * Runs the timed life of the element-skill objects, which act while switched on and switch
 * themselves off when done. OnEnable starts a timer or a coroutine; the area skills gather targets
 * with a 2D overlap query or from the director's enemy list, then call heal, knockback or damage
 * on them. Lasting effects sit in shared state, namely the archer's Undead and DefenceEffect flags
 * and the enemies' walk speeds, and the skill's own routine sets them back at its end. Damage, and
 * the duration where it is a field, must be set before the object is switched on.
 */
#include "game/battle/archer/element_skills.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/physics/physics_2d.hpp"
#include "game/battle/archer/ally_manager.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/foundation/sound_manager.hpp"

namespace {

// A hide at the end of a skill switches the object off, and its OnDisable then calls Hide once
// more, so a repeated call has to be harmless.
void Hide(engine::Behaviour& b) {
  if (engine::GameObject* go = b.gameObject()) go->SetActive(false);
}

EnemyCenterManager* Director() { return engine::FindObjectOfType<EnemyCenterManager>(true); }

// Every live enemy of the battle that has a state machine.
std::vector<FSM_Enemy*> LiveEnemies(EnemyCenterManager* director) {
  // Built afresh on every call, so enemies that joined since the last tick are included and empty
  // handles are passed over. The pointers are raw: use the list at once and do not keep it across
  // a co_await.
  std::vector<FSM_Enemy*> out;
  if (!director) return out;
  for (const auto& e : director->EnemyList)
    if (e)
      if (auto* fsm = e->GetComponent<FSM_Enemy>()) out.push_back(fsm);
  return out;
}

template <typename T>
bool Listed(const std::vector<engine::Handle<T>>& list, const T* item) {
  // Compares addresses, so two colliders that lead up to the same parent component count as one
  // entry.
  return std::any_of(list.begin(), list.end(), [item](const auto& h) { return h.get() == item; });
}

}  // namespace

// ---------------------------------------------------------------- FireSkill

FireSkill::FireSkill() {
  // Invoke finds the method by this string, so it must match the one used in OnEnable.
  DefineMethod("Destroy", [this] { Destroy(); });
}

void FireSkill::Destroy() { Hide(*this); }

void FireSkill::OnEnable() { Invoke("Destroy", kLifeSeconds); }

void FireSkill::OnDisable() {
  // The object is pooled, so an old timer must not reach its next use. Shown at 0 s, switched off
  // at 0.4 s and shown again at 0.7 s, it would otherwise vanish at 1 s, after only 0.3 s.
  CancelInvoke();
  // Switches the object itself off too, so that it does not come back with a parent that is
  // switched on again.
  Hide(*this);
}

// ---------------------------------------------------------------- HealBuff

void HealBuff::OnEnable() {
  // A routine left from an earlier use must not run beside the new one, or each pass would heal
  // twice.
  StopCoroutine(buffCoroutine);
  buffCoroutine = StartCoroutine(BuffCoroutine());
}

void HealBuff::OnDisable() { Hide(*this); }

engine::Routine HealBuff::BuffCoroutine() {
  for (int i = 0; i < kPasses; ++i) {
    // The wait comes before the heal, so the first pass falls 0.5 s after the zone appears and the
    // fifteenth at 7.5 s.
    co_await engine::WaitForSeconds(kPassSeconds);
    Zone_Check();
  }
  Hide(*this);
}

void HealBuff::Zone_Check() {
  // The lists are members that outlive a pass; without clearing, fighters who have left the circle
  // would still be healed.
  thePlayer.clear();
  AllyList.clear();
  const engine::Vec3 at = transform()->position();
  colliders = engine::Physics2D::OverlapCircleAll({at.x, at.y}, kRadius, engine::Physics2D::kAllLayers);
  for (engine::Collider2D* c : colliders) {
    if (!c) continue;
    engine::GameObject* go = c->gameObject();
    if (go->CompareTag("Player")) {
      if (auto* pm = go->GetComponentInParent<PlayerManager>()) thePlayer.push_back(pm);
    } else if (go->CompareTag("Ally")) {
      // One heal per ally, however many of its colliders lie in the circle: each pass heals a
      // fighter by its share of its own HP, which the number of its colliders must not multiply.
      if (auto* ally = go->GetComponentInParent<AllyManager>(); ally && !Listed(AllyList, ally)) AllyList.emplace_back(ally);
    }
  }
  // The archer may be listed once for each collider tagged "Player", and healing only the front
  // entry keeps it to one heal a pass.
  if (!thePlayer.empty() && thePlayer.front()) thePlayer.front()->GetHeal();
  for (auto& a : AllyList)
    if (a) a->GetHeal();
}

// ---------------------------------------------------------------- EarthSkill

void EarthSkill::Awake() { thePlayer = PlayerManager::instance ? PlayerManager::instance : engine::FindObjectOfType<PlayerManager>(true); }

void EarthSkill::OnEnable() {
  // Awake may have run before an archer existed, so the lookup is tried again on each use.
  if (!thePlayer) thePlayer = PlayerManager::instance;
  // Strikes at once, inside OnEnable, so Dmg has to be set by then.
  Zone_Check();
  StopCoroutine(buffCoroutine);
  buffCoroutine = StartCoroutine(BuffCoroutine());
}

void EarthSkill::OnDisable() {
  Hide(*this);
  // Covers a burst that is switched off early: its routine no longer gets to clear the flag, and
  // the archer would stay invulnerable.
  if (thePlayer) thePlayer->Undead = false;
}

void EarthSkill::Zone_Check() {
  EnemyShotList.clear();
  EnemyList.clear();
  const engine::Vec3 at = transform()->position();
  colliders = engine::Physics2D::OverlapCircleAll({at.x, at.y}, kRadius, engine::Physics2D::kAllLayers);
  for (engine::Collider2D* c : colliders)
    if (c && c->gameObject()->CompareTag("EnemyShot"))
      if (auto* shot = c->gameObject()->GetComponent<EnemyShot>()) EnemyShotList.emplace_back(shot);
  for (auto& s : EnemyShotList)
    if (s) s->ExplosionFuc();
  // Bodies are found by the object name "BodyCol", not by tag. Listing each enemy once keeps an
  // enemy with several such colliders from being struck several times.
  for (engine::Collider2D* c : colliders)
    if (c && c->gameObject()->name == "BodyCol")
      if (auto* e = c->gameObject()->GetComponentInParent<EnemyCharacter>(); e && !Listed(EnemyList, e)) EnemyList.emplace_back(e);
  for (auto& e : EnemyList) {
    if (!e) continue;
    if (auto* fsm = e->gameObject()->GetComponentInParent<FSM_Enemy>()) fsm->KnockbackFunc(kKnockback);
    // The handle is tested again because the knockback ran in between; the strike is skipped if
    // the enemy is gone by then.
    if (e) e->SkillShot(Dmg);
  }
}

engine::Routine EarthSkill::BuffCoroutine() {
  if (thePlayer) thePlayer->Undead = true;
  co_await engine::WaitForSeconds(BuffTime);
  if (thePlayer) thePlayer->Undead = false;
  Hide(*this);
}

// ---------------------------------------------------------------- IceWall

void IceWall::Awake() {
  if (!myAni) myAni = gameObject()->GetComponentInChildren<engine::Animator>(true);
  if (!myCol) myCol = GetComponent<engine::Collider2D>();
  theEnemyCenterMng = Director();
  // Overwrites any value given to ReducePercent before Awake; a different slowdown has to be set
  // afterwards.
  ReducePercent = kReducePercent;
}

void IceWall::OnEnable() {
  if (!theEnemyCenterMng) theEnemyCenterMng = Director();
  StopCoroutine(iceWallCoroutine);
  iceWallCoroutine = StartCoroutine(ReduceSpeed_Coroutine());
  // The last use ended with the collider off, so a reused wall has to switch it on again to throw
  // enemies back.
  if (myCol) myCol->SetEnabled(true);
}

void IceWall::OnDisable() { Hide(*this); }

engine::Routine IceWall::ReduceSpeed_Coroutine() {
  // IceTime counts ticks, not seconds: a value of 6 slows for 3 s, and the break adds 1 s more.
  for (int i = 0; i < IceTime; ++i) {
    Reduce_Speed();
    co_await engine::WaitForSeconds(kTickSeconds);
  }
  if (myAni) myAni->SetTrigger("broken");
  Reset_Speed();
  // The wall stops throwing enemies back as soon as it breaks, while the object stays visible for
  // the break animation.
  if (myCol) myCol->SetEnabled(false);
  co_await engine::WaitForSeconds(kBreakSeconds);
  Hide(*this);
}

void IceWall::Reduce_Speed() {
  for (FSM_Enemy* fsm : LiveEnemies(theEnemyCenterMng)) {
    // The factor compounds: a walk speed of 1 becomes 0.8, 0.64 and 0.512 after three ticks. An
    // enemy that appears later has had fewer ticks and is slowed less.
    fsm->animationWalkSpeed *= ReducePercent;
    fsm->walkSpeed *= ReducePercent;
    if (fsm->myAnimator) fsm->myAnimator->SetFloat("MoveSpeed", fsm->animationWalkSpeed);
  }
}

void IceWall::Reset_Speed() {
  for (FSM_Enemy* fsm : LiveEnemies(theEnemyCenterMng)) {
    if (fsm->myAnimator) fsm->myAnimator->SetFloat("MoveSpeed", 1);
    fsm->WalkSpeedReset();
  }
}

void IceWall::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Enemy")) return;
  if (auto* fsm = other->gameObject()->GetComponentInParent<FSM_Enemy>()) fsm->KnockbackFunc(kKnockback);
}

// ---------------------------------------------------------------- WindSkill

void WindSkill::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  theEnemyCenterMng = Director();
}

void WindSkill::OnEnable() {
  if (!theEnemyCenterMng) theEnemyCenterMng = Director();
  EnemyList.clear();
  StopCoroutine(windCoroutine);
  windCoroutine = StartCoroutine(WindMove());
  // The pull fills EnemyList and the attack routine reads it, so the pull is started first.
  StopCoroutine(pullEnemy);
  pullEnemy = StartCoroutine(PullEnemy());
  StopCoroutine(attackEnemy);
  attackEnemy = StartCoroutine(AttackEnemyCoroutine());
}

void WindSkill::OnDisable() {
  Hide(*this);
  EnemyList.clear();
}

engine::Routine WindSkill::WindMove() {
  if (rb) rb->SetVelocity({kSpeed, 0});
  co_await engine::WaitForSeconds(kLifeSeconds);
  if (rb) rb->SetVelocity({0, 0});
  // The speeds are given back before the hide, since hiding ends the routines.
  Reset_Speed();
  Hide(*this);
}

engine::Routine WindSkill::PullEnemy() {
  while (true) {
    Zone_Check();
    co_await engine::NextFrame();
  }
}

engine::Routine WindSkill::AttackEnemyCoroutine() {
  while (true) {
    EnemyGetDmg();
    co_await engine::WaitForSeconds(kHitSeconds);
  }
}

void WindSkill::Zone_Check() {
  // Both corner objects are needed to span the box; without them the list stays empty and nothing
  // is pulled or struck.
  if (!Tf_1 || !Tf_2) return;
  const engine::Vec3 a = Tf_1->transform()->position(), b = Tf_2->transform()->position();
  colliders = engine::Physics2D::OverlapAreaAll({a.x, a.y}, {b.x, b.y}, engine::Physics2D::kAllLayers);
  std::vector<engine::Handle<EnemyCharacter>> found;
  for (engine::Collider2D* c : colliders)
    if (c && c->gameObject()->name == "BodyCol")
      if (auto* e = c->gameObject()->GetComponentInParent<EnemyCharacter>(); e && !Listed(found, e)) found.emplace_back(e);
  // Replaces the list as a whole, so an enemy that has left the box is no longer struck.
  EnemyList.swap(found);
  const engine::Vec3 me = transform()->position();
  for (auto& e : EnemyList) {
    if (!e) continue;
    FSM_Enemy* fsm = e->gameObject()->GetComponentInParent<FSM_Enemy>();
    if (!fsm) continue;
    // Written again every frame while the enemy is in the box, so it cannot walk on its own.
    // Bosses are held as well, but the next line spares them the drag.
    fsm->walkSpeed = 0;
    if (fsm->type == CharacterType::Boss) continue;
    // Dragged across the field only: the depth follows the enemy's own place, not the gust's.
    engine::Transform* t = fsm->transform();
    const engine::Vec3 at = t->position();
    // Closes 2.5 % of the remaining gap per frame: an enemy 4 units away moves 0.1 in the first
    // frame and a little less in the next.
    const engine::Vec2 pulled = engine::Vec2::Lerp({at.x, at.y}, {me.x, me.y}, kPull);
    t->SetPosition({pulled.x, pulled.y, at.z});
  }
}

void WindSkill::EnemyGetDmg() {
  for (auto& e : EnemyList)
    if (e) e->SkillShot(Dmg);
}

void WindSkill::Reset_Speed() {
  // Goes over all live enemies instead of EnemyList, because an enemy that has left the box had
  // its speed set to 0 too.
  for (FSM_Enemy* fsm : LiveEnemies(theEnemyCenterMng)) fsm->WalkSpeedReset();
}

// ---------------------------------------------------------------- DefenceSkill

void DefenceSkill::Awake() {
  thePlayer = gameObject()->GetComponentInParent<PlayerManager>();
  if (!thePlayer) thePlayer = PlayerManager::instance;
  BuffTime = kBuffTime;
}

void DefenceSkill::OnEnable() {
  if (!thePlayer) thePlayer = PlayerManager::instance;
  StopCoroutine(buffCoroutine);
  buffCoroutine = StartCoroutine(BuffCoroutine());
}

void DefenceSkill::OnDisable() {
  Hide(*this);
  // Ends the protection when the flash is switched off before its routine has finished.
  if (thePlayer) thePlayer->DefenceEffect = false;
}

engine::Routine DefenceSkill::BuffCoroutine() {
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::Defence, kVolume, SoundStyle::BattleSound);
  // PlayerManager::TakeShot refuses damage while either this flag or Undead is set, so the end of
  // the flash does not cut short an earth burst.
  if (thePlayer) thePlayer->DefenceEffect = true;
  co_await engine::WaitForSeconds(BuffTime);
  if (thePlayer) thePlayer->DefenceEffect = false;
  Hide(*this);
}

// ---------------------------------------------------------------- self-hiding effects

SkillPrefabDisable::SkillPrefabDisable() {
  DefineMethod("Destroy", [this] { Destroy(); });
}
void SkillPrefabDisable::Destroy() { Hide(*this); }
// DisableTime is read when the effect is shown; a later change counts from the next showing.
void SkillPrefabDisable::OnEnable() { Invoke("Destroy", DisableTime); }
void SkillPrefabDisable::OnDisable() {
  CancelInvoke();
  Hide(*this);
}

BigbangScript::BigbangScript() {
  DefineMethod("Destroy", [this] { Destroy(); });
}
void BigbangScript::Destroy() { Hide(*this); }
void BigbangScript::OnEnable() { Invoke("Destroy", kSeconds); }
// Dropping the pending timer keeps a reused effect from being hidden early by its previous
// showing.
void BigbangScript::OnDisable() {
  CancelInvoke();
  Hide(*this);
}
