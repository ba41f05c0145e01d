/*
 * Drives a fighter through coroutines registered per state, sharing the target, its distance and
 * the current state between them. Idle searches for the nearest target and passes to Move; Move
 * walks until the target is within stopping range and passes to Attack; Attack waits out its
 * cooldown and returns to Idle if the separation has changed. Two further routines run beside the
 * states: one lists the targets again on request, the other waits for the target parent before the
 * first listing and setup. Hits come in from outside and switch to KnockBack. The player machine
 * is much smaller and passes its damage on to a Character.
 */
#include "game/battle/archer/prototype_fsm.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "game/battle/archer/character.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/templates/char_stat_canvas.hpp"

namespace {
// Zero counts as positive, so a target straight above or below never gives a scale of zero.
float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
}  // namespace

// ---------------------------------------------------------------- CharacterFSM

CharacterFSM::CharacterFSM() {
  SetStateRoutine(CharacterState::Stop, [this] { return StopState(); });
  SetStateRoutine(CharacterState::Idle, [this] { return IdleState(); });
  SetStateRoutine(CharacterState::Move, [this] { return MoveState(); });
  SetStateRoutine(CharacterState::Attack, [this] { return AttackState(); });
  SetStateRoutine(CharacterState::Hit, [this] { return HitState(); });
  SetStateRoutine(CharacterState::KnockBack, [this] { return KnockBackState(); });
  SetStateRoutine(CharacterState::Dead, [this] { return DeadState(); });
}

void CharacterFSM::Awake() {
  FSM_Base::Awake();
  StartCoroutine(TargetListIE());
}

void CharacterFSM::OnEnable() {
  SetState(CharacterState::Idle);
  clipinfo = myAnimator ? myAnimator->GetCurrentAnimatorClipInfo(0) : std::vector<engine::AnimatorClipInfo>{};
  FSM_Base::OnEnable();  // stops every routine of this behaviour, the list watcher too ...
  // ... so a new watcher starts with each enable: a request to list again is never lost.
  StartCoroutine(TargetListIE());
  StartCoroutine(delayStart());
}

engine::Routine CharacterFSM::TargetListIE() {
  while (true) {
    co_await engine::WaitUntil([this] { return listAgain; });
    ListTarget();
    // Clearing the flag makes the next wait block again; several requests raised before the wait
    // is checked lead to a single listing.
    listAgain = false;
  }
}

engine::Routine CharacterFSM::delayStart() {
  // The parent may be assigned after this object is enabled, so setup waits for it. This routine
  // starts with each enable, so Init draws its random range and speed anew each time.
  co_await engine::WaitUntil([this] { return static_cast<bool>(TargetParent); });
  ListTarget();
  Init();
}

engine::Vec2 CharacterFSM::Position() const {
  const engine::Vec3 p = transform()->position();
  return {p.x, p.y};
}

void CharacterFSM::SetVelocity(engine::Vec2 v) {
  if (myRb) myRb->SetVelocity(v);
}

void CharacterFSM::ListTarget() {
  Targets.clear();
  if (engine::GameObject* parent = TargetParent.get())
    for (engine::Transform* child : parent->transform()->children()) Targets.emplace_back(child->gameObject());
  // Going back to Idle makes the fighter choose again from the new list. FindVorn calls this too,
  // and sets its own state afterwards.
  SetState(CharacterState::Idle);
}

void CharacterFSM::Init() {
  SetInitCanvas();
  const float a = isAlly ? 1.0f : -1.0f;
  initialVel_normalized = {a, 0, 0};
  engine::Vec3 s = transform()->localScale();
  s.x *= a;
  transform()->SetLocalScale(s);
  lookRadius = kLookRadius;
  // 2 to 8 and 2 to 7, both ends included: the integer range leaves out its top.
  stoppingDistance = static_cast<float>(engine::Random::Range(0, 7) + 2);
  walkSpeed = static_cast<float>(engine::Random::Range(0, 6) + 2);
  attackCoolTime = kAttackCoolTime;
  distance = kStartDistance;
  engine::Transform* mouth = nullptr;
  if (transform()->childCount() > 0) mouth = transform()->GetChild(0)->Find("Mouth");
  // Without a "Mouth" under the first child the fighter's own object stands in, so the handle is
  // set either way.
  myMouthTF = mouth ? mouth->gameObject() : gameObject();
}

void CharacterFSM::SetInitCanvas() {
  if (transform()->childCount() < 2) {
    engine::LogWarn("CharacterFSM '{}': no second child to carry the stat canvas", gameObject()->name);
    return;
  }
  myCanvas = transform()->GetChild(1)->gameObject();
  // The remainder taken upwards, so a negative species still names one of the five canvases.
  const int species = ((vornsSpecies % kStatCanvasSpecies) + kStatCanvasSpecies) % kStatCanvasSpecies;
  const std::string path = kStatCanvasPath + std::to_string(species);
  auto templ = StatCanvasTemplate(path);
  if (!templ) {
    engine::LogWarn("CharacterFSM '{}': no canvas template at '{}'", gameObject()->name, path);
    return;
  }
  // The old canvases are removed only once a template has been found, so a bad path leaves the
  // existing ones in place.
  for (engine::Transform* child : myCanvas->transform()->children()) engine::Destroy(child->gameObject());
  engine::GameObject* copy = engine::Instantiate(templ, myCanvas->transform());
  copy->transform()->SetLocalPosition({0, 0, 0});
  // The old canvases go at the end of the frame; the copy is the first child from then on.
  StatCanvasTrans = copy;
}

void CharacterFSM::FindVorn() {
  ListTarget();
  // The starting distance doubles as the search limit: a target more than 1000 away is not picked.
  distance = kStartDistance;
  if (Targets.empty()) {
    SetVelocity({0, 0});
    SetState(CharacterState::Idle);
    return;
  }
  const engine::Vec2 here = Position();
  for (const auto& t : Targets) {
    engine::GameObject* go = t.get();
    if (!go) continue;
    const engine::Vec3 p = go->transform()->position();
    const float d = (engine::Vec2{p.x, p.y} - here).magnitude();
    // With <= the later child wins a tie: distances of 12, 7 and 7 pick the third.
    if (d <= distance) {
      targetTF = go;
      targetPos = {p.x, p.y};
      distance = d;
    }
  }
  // The state becomes Move however far the target is; MoveToEnemy compares the distance with
  // lookRadius.
  SetState(CharacterState::Move);
}

void CharacterFSM::MoveToEnemy() {
  // Out of sight range, the search is repeated and the fighter goes on along its initial
  // direction. A target found at 15, inside the radius of 20, is approached from the next pass on.
  if (distance > lookRadius) {
    SetState(CharacterState::Idle);
    FindVorn();
    SetVelocity(engine::Vec2{initialVel_normalized.x, initialVel_normalized.y} * walkSpeed);
    return;
  }
  if (myAnimator) myAnimator->SetBool("Move", true);
  // Steering goes to targetPos, the point noted by the last search, while the distance below is
  // measured to where the target stands now.
  SetVelocity(SetDestinationVector(Position(), targetPos) * walkSpeed);
  if (engine::GameObject* t = targetTF.get()) {
    const engine::Vec3 p = t->transform()->position();
    distance = (engine::Vec2{p.x, p.y} - Position()).magnitude();
  }
  if (distance <= stoppingDistance) {
    SetVelocity({0, 0});
    if (myAnimator) myAnimator->SetBool("Move", false);
    // The body is stopped before the state changes, and the distance just measured is kept for
    // AttackState to compare with.
    SetState(CharacterState::Attack);
  }
}

void CharacterFSM::changeScaleDirection() {
  // The size comes from y because x carries the mirror sign; all three axes end up with y's size.
  scaleGain = transform()->localScale().y;
  const float dir = Sign(targetPos.x - Position().x);
  transform()->SetLocalScale({dir * scaleGain, scaleGain, scaleGain});
  if (engine::GameObject* canvas = StatCanvasTrans.get()) {
    const float own = canvas->transform()->localScale().y;
    // The canvas takes the same sign as its mirrored ancestor, so the two cancel (-1 x -1 = 1) and
    // its content is not shown reversed.
    canvas->transform()->SetLocalScale({Sign(transform()->localScale().x) * own, own, own});
  }
}

void CharacterFSM::SetStateAni(CharacterState s) {
  if (!myAnimator) return;
  switch (s) {
    case CharacterState::Idle: myAnimator->SetBool("Move", false); break;
    case CharacterState::Move: myAnimator->SetBool("Move", true); break;
    case CharacterState::Attack: myAnimator->SetTrigger("Fire"); break;
    case CharacterState::Hit:
    case CharacterState::KnockBack: myAnimator->SetTrigger("KnockBack"); break;
    case CharacterState::Dead: myAnimator->SetTrigger("Dead"); break;
    // Stop sets no parameter here; StopState freezes the animator through its speed instead.
    default: break;
  }
}

void CharacterFSM::Fight_Attack() {
  engine::GameObject* t = targetTF.get();
  if (!t) return;
  targetFSM = t->GetComponent<CharacterFSM>();
  // This deals no damage: it only looks whether the target is out of HP, and if so reads the list
  // again, which also returns the fighter to Idle.
  if (targetFSM && targetFSM->currentHP <= 0) ListTarget();
}

void CharacterFSM::Fight_Hit(float damage) {
  currentHP -= damage;
  SetState(CharacterState::KnockBack);
  if (UsefulManager::Probability(50)) {
    // Pushed away from its target; without one there is nothing to be pushed from.
    if (engine::GameObject* t = targetTF.get()) {
      const engine::Vec3 p = t->transform()->position();
      // The target is passed first, so the vector points from it to this fighter. With the target
      // at x = 5 and the fighter at x = 2 on the same height, it is (-1, 0) and the force is
      // -2000; the y part is dropped.
      const engine::Vec2 away = SetDestinationVector({p.x, p.y}, Position());
      if (myRb) myRb->AddForce({kHitForce * away.x, 0});
    }
  }
  if (currentHP <= 0) {
    // The fighter is parked far off and deactivated, not destroyed, so an opponent still holding
    // it can read its HP in Fight_Attack.
    transform()->SetPosition(kDeadPlace);
    gameObject()->SetActive(false);
  }
}

engine::Routine CharacterFSM::HitEffect_color() {
  while (colorTimer <= 0.5f) co_await engine::WaitForSeconds(kColorStep);
  colorTimer = 0;
}

engine::Vec2 CharacterFSM::SetDestinationVector(engine::Vec2 current, engine::Vec2 target) {
  // The order of arguments sets the sense: MoveToEnemy passes its own position first to go towards
  // the target, Fight_Hit passes the target's first to be pushed away.
  return (target - current).normalized();
}

// The equality is exact, so this tests for an unchanged separation, not for being in range: 3
// against 3.001 is false.
bool CharacterFSM::CheckDistanceSame_b(engine::Vec2 a, engine::Vec2 b, float d) { return (b - a).magnitude() == d; }

engine::Routine CharacterFSM::StopState() {
  while (state == CharacterState::Stop) {
    if (myAnimator) myAnimator->speed = 0;
    co_await engine::WaitUntil([this] { return state != CharacterState::Stop; });
    // Speed returns to 1, whatever it was before the stop.
    if (myAnimator) myAnimator->speed = 1;
  }
}

engine::Routine CharacterFSM::IdleState() {
  while (state == CharacterState::Idle) {
    SetState(CharacterState::Idle);
    FindVorn();
    co_await engine::NextFrame();
  }
}

engine::Routine CharacterFSM::MoveState() {
  while (state == CharacterState::Move) {
    SetState(CharacterState::Move);
    MoveToEnemy();
    // Called after MoveToEnemy, which may have searched again, so the fighter turns towards the
    // newest targetPos.
    changeScaleDirection();
    co_await engine::NextFrame();
  }
}

engine::Routine CharacterFSM::AttackState() {
  while (state == CharacterState::Attack) {
    if (myAnimator) myAnimator->SetTrigger("Fire");
    SetVelocity({0, 0});
    co_await engine::WaitForSeconds(attackCoolTime);
    engine::GameObject* t = targetTF.get();
    // The comparison is with the distance MoveToEnemy last stored. A target that is gone counts as
    // changed, so the fighter goes back to searching; otherwise the loop fires again.
    const bool same = t && CheckDistanceSame_b(Position(), engine::Vec2{t->transform()->position().x,
                                                                        t->transform()->position().y},
                                               distance);
    if (!same) SetState(CharacterState::Idle);
  }
}

engine::Routine CharacterFSM::HitState() {
  SetVelocity({0, 0});
  SetState(CharacterState::Hit);
  engine::LogDebug("Hit");
  co_await engine::NextFrame();
}

engine::Routine CharacterFSM::KnockBackState() {
  SetState(CharacterState::KnockBack);
  // The velocity is left alone here, so the push given by Fight_Hit can carry the body during this
  // half second.
  co_await engine::WaitForSeconds(kKnockBackSeconds);
  SetState(CharacterState::Idle);
}

engine::Routine CharacterFSM::DeadState() { co_await engine::NextFrame(); }

// ---------------------------------------------------------------- FSM_Player

FSM_Player::FSM_Player() {
  state = CharacterState::Idle;
  // Of the states, only KnockBack gets a routine in this constructor.
  SetStateRoutine(CharacterState::KnockBack, [this] { return KnockBackState(); });
}

void FSM_Player::Fight_Hit(int damage) {
  // The machine's own count drops even when no Character is attached, and by the full damage,
  // whatever GetDamage does with the same number.
  currentHP -= static_cast<float>(damage);
  if (Character* c = myCharacterBase.get()) {
    c->GetDamage(damage);
    c->FloatText(damage, engine::Color::white());
  }
  SetState(CharacterState::Hit);
  engine::LogDebug("HIt");
}

void FSM_Player::HpSetting() {
  // Needs myCharacterBase to be set first; without it currentHP keeps its old value, which starts
  // at 0.
  if (Character* c = myCharacterBase.get()) currentHP = static_cast<float>(c->Stat.Hp_cur);
}

engine::Routine FSM_Player::KnockBackState() {
  // Unlike the fighter's timed knock-back, this one has no limit of its own and lasts until the
  // state is changed from elsewhere.
  SetState(CharacterState::KnockBack);
  while (state == CharacterState::KnockBack) co_await engine::NextFrame();
}
