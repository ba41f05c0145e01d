/*
 * Drives an enemy through one routine per state. Idle, Move, Attack and Hit keep calling
 * FindCharacter, whose ray sets AttackTarget and distance and from them the next state. No blow is
 * struck in those routines: Fight_Attack, called from outside, reads the same two fields and
 * strikes or shoots. A freeze is a separate routine, held in IceIE, that forces Stop and later
 * Idle. The first death sets deadCheck, which refuses further deaths, freezes and knockbacks until
 * OnEnable clears it for the next life. StatSetting_FSM has to run once the unit's stats are set,
 * because walking and striking use its copies.
 */
#include "game/battle/enemies/fsm_enemy.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/camera.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/costume_transform.hpp"
#include "game/battle/enemies/element_rule.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/hit_contract.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/play_counter.hpp"

namespace {
constexpr int kModelChild = 0;
constexpr engine::Color kInvincibleColor = engine::Color::black();
constexpr engine::Color kInvincibleOutline = engine::Color::white();

// Bosses driven by their own pattern routines (boss pool numbers).
bool PatternBoss(int n) { return (n >= FSM_Enemy::kFirstPatternBoss && n <= 55) || n == 57 || n == 58; }

// Null both when there is no pool and when the pool has nothing to give, so callers need one test
// for the two cases.
engine::GameObject* FromBattlePool(int key) {
  return ObjectPooler_Game::current ? ObjectPooler_Game::current->GetPooledObject(key) : nullptr;
}
}  // namespace

// No routine is registered here for Dead: Death and Death_Crystal start theirs by hand, after
// stopping all the others.
FSM_Enemy::FSM_Enemy() {
  state = CharacterState::Idle;
  type = CharacterType::Enemy_Monster;
  SetStateRoutine(CharacterState::Stop, [this] { return Stop(); });
  SetStateRoutine(CharacterState::Idle, [this] { return Idle(); });
  SetStateRoutine(CharacterState::Move, [this] { return Move(); });
  SetStateRoutine(CharacterState::Attack, [this] { return Attack(); });
  SetStateRoutine(CharacterState::Hit, [this] { return Hit(); });
  SetStateRoutine(CharacterState::KnockBack, [this] { return KnockBack(); });
}

// ---- creation, enable, disable

void FSM_Enemy::FindLinks() {
  // Each manager is looked up only while its link is still null, so a repeated call fills gaps and
  // leaves found links alone.
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!thePlayerManager)
    thePlayerManager =
        PlayerManager::instance ? PlayerManager::instance : engine::FindObjectOfType<PlayerManager>(true);
  if (!theEnemyCenter) theEnemyCenter = engine::FindObjectOfType<EnemyCenterManager>(true);
  if (!theGameover)
    theGameover =
        GameOverManager::instance ? GameOverManager::instance : engine::FindObjectOfType<GameOverManager>(true);
  if (thePlayerManager) PlayerObject = thePlayerManager->gameObject();
}

void FSM_Enemy::Awake() {
  if (!myRb) myRb = GetComponent<engine::Rigidbody2D>();
  FSM_Base::Awake();
  FindLinks();
  theCostume = gameObject()->GetComponentInChildren<CostumeTransform>(true);
  if (theCostume) {
    // Both colliders come from the costume. Without one they stay null, which the loops over them
    // allow for.
    MyBodyCol = theCostume->BodyCol_Tf;
    MyHeadCol = theCostume->HeadCol_Tf;
  }
  // Child 2 exists only from three children up; with fewer, IceStatus stays null and ShowIceStatus
  // does nothing.
  if (transform()->childCount() > kIceStatusChild) IceStatus = transform()->GetChild(kIceStatusChild)->gameObject();
}

void FSM_Enemy::OnEnable() {
  // The battle's managers may have been made after the pool filled.
  FindLinks();
  if (myAnimator) myAnimator->SetFloat("MoveSpeed", 1);
  // A reused enemy must not keep the distance of its last life: infinity is beyond any reach, so
  // no melee blow can land before the first search has found a target.
  distance = std::numeric_limits<float>::infinity();
  myCharacterBase = GetComponent<EnemyCharacter>();
  initialVel_normalized = {-1, 0, 0};
  FSM_Base::OnEnable();
  // Dead hides this child while it blinks, so a death cut short could have left it switched off.
  if (transform()->childCount() > kModelChild) transform()->GetChild(kModelChild)->gameObject()->SetActive(true);
  for (engine::Collider2D* c : {MyHeadCol.get(), MyBodyCol.get()}) {
    if (!c) continue;
    c->SetEnabled(true);
    c->SetIsTrigger(true);
  }
  ShowIceStatus(false);
  UsefulManager::ZposByYpos(gameObject());
  // Opens the gates that the last life closed: with deadCheck still set, the enemy could not die,
  // freeze or be pushed.
  deadCheck = false;
  IceState = false;
}

void FSM_Enemy::OnDisable() {
  // The base step is not run: the engine ends the routines of a switched-off object.
  const engine::Vec3 p = transform()->localPosition();
  // Only x and y go back to zero; z is kept, and OnEnable works it out again from the height.
  transform()->SetLocalPosition({0, 0, p.z});
  if (myAnimator) myAnimator->SetFloat("MoveSpeed", 1);
  SetState(CharacterState::Idle);
  // The pool gives this object to the waves too: a boss's place goes with the boss.
  standBack = 0;
  // At 0, BeyondView always answers false, and with standBack 0 Reach is AttackDistance alone.
  viewExtent = 0;
}

bool FSM_Enemy::BeyondView() const {
  if (viewExtent <= 0) return false;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::CameraView view = cam->view();
  const float right = view.position.x + view.halfWidth();
  // Once it stands in view, it walks again only when some of it is beyond the edge itself: the
  // camera's shake does not set it walking and stopping.
  const float margin = state == CharacterState::Move ? kViewMargin : 0;
  // With the right edge at 10 and viewExtent 3, a walking boss goes on until x is 6.5 (6.5 + 3 =
  // 9.5). Once standing it uses no margin, so it walks again only when x is above 7.
  return transform()->position().x + viewExtent > right - margin;
}

// ---- stats

void FSM_Enemy::StatSetting_FSM() {
  // Looked up here as well, so the copy also works before OnEnable has run.
  if (!myCharacterBase) myCharacterBase = GetComponent<EnemyCharacter>();
  if (!myCharacterBase) return;
  const CharacterStat& s = myCharacterBase->Stat;
  // These are copies: a later change of Stat reaches the state machine only through another call.
  // WalkSpeedReset refreshes the walking speed alone.
  AttackDmg = s.AttackDmg;
  walkSpeed = s.walkSpeed;
  attackCoolTime = s.attackCoolTime;
  RewardCount = s.RewardCount;
  AttackDistance = s.AttackDistance;
  animationWalkSpeed = 1;
}

void FSM_Enemy::WalkSpeedReset() {
  animationWalkSpeed = 1;
  // Taken from the stats and not from a remembered speed, so one call undoes any number of changes
  // to walkSpeed.
  if (myCharacterBase) walkSpeed = myCharacterBase->Stat.walkSpeed;
}

// ---- small helpers

int FSM_Enemy::PoolNumber() const {
  const auto* n = GetComponent<PoolingNumber>();
  // A boss without a PoolingNumber gets 0, which is below kFirstPatternBoss, and so follows the
  // normal logic.
  return n ? n->number : 0;
}

void FSM_Enemy::Colliders(bool on) {
  for (engine::Collider2D* c : {MyHeadCol.get(), MyBodyCol.get()})
    if (c) c->SetEnabled(on);
}

void FSM_Enemy::ShowIceStatus(bool on) {
  if (IceStatus) IceStatus->SetActive(on);
}

void FSM_Enemy::HideHpBar() {
  if (myCharacterBase && myCharacterBase->HpBar.Bar_object) myCharacterBase->HpBar.Bar_object->SetActive(false);
}

engine::Vec3 FSM_Enemy::SetDestinationVector(engine::Vec2 current, engine::Vec2 target) {
  // Vec2::normalized gives zero for a zero vector: the physics never sees NaN.
  return engine::Vec3((target - current).normalized());
}

bool FSM_Enemy::CheckDistanceSame_b(engine::Vec2 a, engine::Vec2 b, float d) {
  // Compares exactly, with no tolerance: (0, 0) and (3, 4) match d = 5 but not d = 5.001.
  return engine::Vec2::Distance(a, b) == d;
}

int FSM_Enemy::ElemeyTypeCheck(int AllyElementType) const {
  const ElementType mine = myCharacterBase ? myCharacterBase->Stat.elementType : ElementType::None;
  // The number is cast without a range check, so callers must pass the value of an ElementType. An
  // enemy without a unit counts as element None.
  return element_rule::BlowCheck(mine, static_cast<ElementType>(AllyElementType));
}

// ---- the search

void FSM_Enemy::FindCharacter() {
  const engine::Vec3 me = transform()->position();
  const int mask = engine::LayerMask::GetMask({"Player"});
  // The ray starts at the enemy's x but at the fixed height kSearchY, so the enemy's own height
  // has no influence on what it finds.
  engine::RaycastHit2D hit = engine::Physics2D::Raycast({me.x, kSearchY}, {-1, 0}, engine::Physics2D::kInfinity, mask);
  if (hit) {
    AttackTarget = hit.collider->gameObject();
    targetPos = AttackTarget->transform()->position();
    // Only the horizontal gap counts, measured to the target's position and not to the point the
    // ray struck: an enemy at x 12 and a target at x 4 are 8 apart.
    distance = me.x - targetPos.x;
  } else {
    // targetPos and distance keep their old values on a miss. A null AttackTarget is the only sign
    // that they are stale.
    AttackTarget.reset();
  }
  if (type == CharacterType::Boss) {
    const int n = PoolNumber();
    // Leaves the state untouched, although the target fields above have been refreshed.
    if (n >= kNoBossLogic) return;
    if (PatternBoss(n)) {
      FindCharacter_Boss();
      return;
    }
  }
  Find_Normal();
}

void FSM_Enemy::Find_Normal() {
  // The target is tested first because distance means nothing after a miss. With AttackDistance 5
  // and standBack 2, Reach is 7: at distance 8 the enemy walks, at 7 it attacks, provided it is
  // all in view.
  if (!AttackTarget) {
    SetState(CharacterState::Idle);
  } else if (WalksOn()) {
    SetState(CharacterState::Move);
  } else {
    SetState(CharacterState::Attack);
  }
}

void FSM_Enemy::FindCharacter_Boss() {
  // The search neither starts nor ends a pattern boss's Move or Attack. From Idle or Hit it
  // settles in Idle.
  if (state == CharacterState::Move || state == CharacterState::Attack) return;
  SetState(CharacterState::Idle);
}

// ---- state routines

// Stop and Idle are the allies' too; an enemy searches in every state it walks or fights in.
engine::Routine FSM_Enemy::Stop() {
  // There is no search in this step, so Stop is not left from here: the freeze routines end it by
  // setting Idle.
  return WhileState(CharacterState::Stop, true, [this] { SetVelocity({0, 0}); });
}

engine::Routine FSM_Enemy::Idle() {
  return WhileState(CharacterState::Idle, true, [this] { FindCharacter(); });
}

engine::Routine FSM_Enemy::Move() {
  return WhileState(CharacterState::Move, true, [this] {
    // Set again on each pass, so a changed walkSpeed takes effect while the enemy is already
    // walking.
    SetVelocity(engine::Vec2{-1, 0} * walkSpeed);
    FindCharacter();
  });
}

engine::Routine FSM_Enemy::Attack() {
  return WhileState(CharacterState::Attack, false, [this] {
    SetVelocity({0, 0});
    // The search goes on during the attack, so a target that moves out of reach, or is gone, ends
    // the state.
    FindCharacter();
  });
}

engine::Routine FSM_Enemy::Hit() {
  return WhileState(CharacterState::Hit, true, [this] { FindCharacter(); });
}

engine::Routine FSM_Enemy::KnockBack() {
  // Sets the state itself too, so the loop below is entered even if the routine is started
  // directly.
  SetState(CharacterState::KnockBack);
  while (state == CharacterState::KnockBack) {
    // Cancels the walk first, so the push starts from rest. A power of 2 then gives a force of
    // 2000 to the right.
    SetVelocity({0, 0});
    // A boss is pushed back only as far as the edge of the view: it is fought where it is seen.
    if (myRb && !BeyondView()) myRb->AddForce(engine::Vec2{1, 0} * (Knockbackpower * kKnockbackForce));
    // Only a unit with a viewExtent can be beyond the view, so it alone is checked frame by frame;
    // for the others one wait is enough.
    if (viewExtent > 0) {
      // ... and stops there.
      for (double t = 0; t < kKnockbackSeconds && state == CharacterState::KnockBack; t += engine::Time::deltaTime()) {
        if (BeyondView()) SetVelocity({0, 0});
        co_await engine::NextFrame();
      }
    } else {
      co_await engine::WaitForSeconds(kKnockbackSeconds);
    }
    // A freeze or a death may have changed the state during the wait, and Idle must not overwrite
    // that. If the state is still KnockBack, Idle also ends the loop, which would otherwise push
    // again.
    if (state == CharacterState::KnockBack) SetState(CharacterState::Idle);
  }
}

void FSM_Enemy::KnockbackFunc(float power) {
  // A frozen enemy is left alone because KnockBack would replace the Stop state that holds it
  // still.
  if (!gameObject() || IceState || deadCheck) return;
  // Stored before the state changes, because the KnockBack routine reads its force from here.
  Knockbackpower = power;
  SetState(CharacterState::KnockBack);
}

// ---- the blow

void FSM_Enemy::Fight_Attack() {
  if (type == CharacterType::Boss) {
    EnemyAttack_Boss();
  } else {
    EnemyAttack_Normal();
  }
}

void FSM_Enemy::EnemyAttack_Boss() {
  const int n = PoolNumber();
  if (n >= kNoBossLogic) return;
  if (PatternBoss(n)) {
    // A dying boss shoots nothing and keeps its death pose.
    if (deadCheck || !myCharacterBase || myCharacterBase->Stat.Hp_cur <= 0) return;
    if (auto* shooter = GetComponent<BossDistanceShot>()) shooter->DistanceShot();
    // The search never takes a pattern boss out of Attack, so the blow has to end the state,
    // whether or not a shooter was found.
    SetState(CharacterState::Idle);
    return;
  }
  EnemyAttack_Normal();
}

void FSM_Enemy::EnemyAttack_Normal() {
  // The blow comes from an animation event, which can still fire when the enemy has no health
  // left.
  if (!myCharacterBase || myCharacterBase->Stat.Hp_cur <= 0) return;
  // An AttackDistance of 25 throws a shot; exactly 20 still strikes in melee. A shot, like a blow
  // at the archer, returns early and leaves the state as it is, while a blow at an ally or at
  // nobody ends in Idle.
  if (AttackDistance > kRangedDistance) {
    if (AttackTarget) {
      DistanceAttack();
      return;
    }
  } else if (AttackTarget && distance <= Reach()) {
    // Anything the ray found that is not the archer's own object is handled as an ally.
    if (AttackTarget == PlayerObject.get()) {
      StrikeArcher();
      return;
    }
    StrikeAlly();
  }
  SetState(CharacterState::Idle);
}

void FSM_Enemy::StrikeArcher() {
  PlayerManager* archer = thePlayerManager;
  TargetCharacter = archer;
  if (!archer) return;
  if (archer->Undead) {
    // The notice is text 10134 ("Invincible" / "무적") in the player's language rather than a fixed
    // Korean word: every text a player reads goes through the text table, and an English player
    // would not read "무적".
    const std::string notice =
        theDatabase ? theDatabase->TranslateFunc(PlayerManager::kText_Invincible) : std::string();
    archer->FloatText_String(notice, kInvincibleColor, kInvincibleOutline);
    return;
  }
  archer->GetDamage(AttackDmg);
  archer->FloatText(AttackDmg, engine::Color::white());
  // Read after GetDamage, so it sees the health left by this blow. A battle already won is not
  // turned into a death.
  if (archer->Stat.Hp_cur > 0 || (theEnemyCenter && theEnemyCenter->GameClear)) return;
  // Only the blow that ends the battle counts the archer's death.
  if (BattleManager::instance && !BattleManager::instance->Running()) return;
  if (theDatabase) CountUp(theDatabase->DeadCount);
  if (archer->Ani) archer->Ani->SetInteger("state", PlayerManager::kPoseDead);
  if (theGameover) theGameover->GameOver();
}

void FSM_Enemy::StrikeAlly() {
  // Falls through to Idle afterwards, like a blow that finds nobody.
  auto* ally = AttackTarget->GetComponentInParent<AllyBlowTarget>();
  // AllyBlowTarget gives no access to the object's components, so the cast crosses to the
  // Behaviour side to reach the Character beside it.
  auto* allyBehaviour = dynamic_cast<engine::Behaviour*>(ally);
  Character* fighter = allyBehaviour ? allyBehaviour->GetComponent<Character>() : nullptr;
  TargetCharacterBase = allyBehaviour;
  if (!ally || !fighter) return;
  const int check = ElemeyTypeCheck(EnumValue(fighter->Stat.elementType));
  // With AttackDmg 50, a favourable element deals 100 and an even one 50. An unfavourable one
  // takes its factor from the database, or 1 without one.
  DmgFactor = check > 0 ? 2.0f : check < 0 ? (theDatabase ? theDatabase->Inferior_Value() : 1.0f) : 1.0f;
  // An ally that has already fallen takes no blow. Dropping it as target leaves the next choice to
  // the search.
  if (fighter->Stat.Hp_cur <= 0) {
    AttackTarget.reset();
    return;
  }
  // The product is a float, so it is clamped into the int64_t range on its way back to a whole
  // number.
  ally->Fight_Hit(engine::mathf::ClampToInt64(static_cast<float>(AttackDmg) * DmgFactor));
  if (fighter->Stat.Hp_cur <= 0) AttackTarget.reset();
}

void FSM_Enemy::DistanceAttack() {
  engine::GameObject* shot = FromBattlePool(kShotKey);
  // With no free shot this attack throws nothing.
  if (!shot) return;
  const engine::Vec3 me = transform()->position();
  const engine::Vec3 from{me.x, me.y + kShotRise, me.z};
  shot->transform()->SetPosition(from);
  shot->SetActive(true);
  // targetPos, the place last found by the search, stands in when there is no target object.
  const engine::Vec2 target = AttackTarget ? engine::Vec2(AttackTarget->transform()->position()) : targetPos;
  const engine::Vec2 aim = target + engine::Vec2{0, kAimRise};
  auto* es = shot->GetComponent<EnemyShot>();
  engine::Rigidbody2D* rb = es && es->myRb ? es->myRb.get() : shot->GetComponent<engine::Rigidbody2D>();
  // Must come after SetActive, because the shot's OnEnable sets its velocity to zero. From an
  // enemy at (6, -3) to a target at (0, -3), the shot leaves (6, -1) for (0, -2): the direction is
  // about (-0.99, -0.16), the velocity about (-9.9, -1.6).
  if (rb) rb->SetVelocity(engine::Vec2(SetDestinationVector(from, aim)) * kShotSpeed);
  if (es) {
    if (es->MyCol) es->MyCol->SetEnabled(true);
    es->Dmg = AttackDmg;
  }
}

// ---- an ally's melee blow on this enemy

void FSM_Enemy::Fight_Hit(int64_t damage) {
  if (!myCharacterBase) return;
  myCharacterBase->ShowHpBar();
  myCharacterBase->GetDamage(damage);
  myCharacterBase->FloatText(damage, engine::Color::white());
  // Further blows on a dying enemy may get here again; Death ignores them through deadCheck.
  if (myCharacterBase->Stat.Hp_cur <= 0) Death();
}

void FSM_Enemy::Fight_Hit_Critical(int64_t damage) {
  if (!myCharacterBase) return;
  myCharacterBase->ShowHpBar();
  myCharacterBase->GetDamage(damage);
  myCharacterBase->FloatText_String("CRITICAL\n" + std::to_string(damage), EnemyCharacter::kCriticalColor,
                                    engine::Color::red());
  if (myCharacterBase->Stat.Hp_cur < 1) Death();
}

// ---- freeze

void FSM_Enemy::Iced() { StopAndGoIE_Ice(Ice()); }

void FSM_Enemy::Ice_Hit(float time) { StopAndGoIE_Ice(IceHit(time)); }

void FSM_Enemy::StopAndGoIE_Ice(engine::Routine routine) {
  if (deadCheck) return;  // a dying enemy is neither frozen nor shown frozen
  // Only one freeze may live at a time. If a second 3-second freeze lands 2 seconds into the
  // first, the old routine would thaw the enemy at 3 seconds; stopped here, it leaves the thaw to
  // the new one, at 5.
  if (IceIE.valid()) StopCoroutine(IceIE);
  IceIE = std::move(routine);
  StartCoroutine(IceIE);
}

engine::Routine FSM_Enemy::IceHit(float _time) {
  SetState(CharacterState::Stop);
  ShowIceStatus(true);
  // While this is set, KnockbackFunc refuses to push.
  IceState = true;
  SetVelocity({0, 0});
  co_await engine::WaitForSeconds(_time);
  SetState(CharacterState::Idle);
  ShowIceStatus(false);
  IceState = false;
}

engine::Routine FSM_Enemy::Ice() {
  // The enemy goes on as before during this delay; the freeze itself begins afterwards.
  co_await engine::WaitForSeconds(shortTime);
  ShowIceStatus(true);
  IceState = true;
  SetState(CharacterState::Stop);
  co_await engine::WaitForSeconds(time);
  SetState(CharacterState::Idle);
  ShowIceStatus(false);
  IceState = false;
}

// ---- death

void FSM_Enemy::SoulEffect() {
  engine::GameObject* soul = FromBattlePool(kSoulKey);
  if (!soul) return;
  const engine::Vec3 me = transform()->position();
  const float y = myCharacterBase && myCharacterBase->TextTransform
                      ? myCharacterBase->TextTransform->transform()->position().y
                      : me.y;
  // With the text point at y 1 the soul appears at y -1. Without a text point the drop is taken
  // from the enemy's own height.
  soul->transform()->SetPosition({me.x, y - kSoulDrop, me.z});
  soul->SetActive(true);
}

void FSM_Enemy::CountKill(bool leaveList) {
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;
  if (db) CountUp(db->MonsterKillCount);
  // The kill above counts even in the tutorial, while the coins and the removal from the list need
  // a Tutorial_State above 0.
  if (!db || db->Tutorial_State <= 0) return;
  if (!leaveList && theEnemyCenter) {
    auto& list = theEnemyCenter->EnemyList;
    engine::GameObject* self = gameObject();
    list.erase(std::remove_if(list.begin(), list.end(), [self](const auto& h) { return h.get() == self; }), list.end());
  }
  // Coins are only added to the run's total here; GameOverManager credits them when the battle
  // ends.
  if (theGameover) theGameover->TotalCoin += RewardCount;
}

void FSM_Enemy::Death() {
  if (deadCheck) return;
  deadCheck = true;
  Colliders(false);
  SoulEffect();
  // Has to come before Dead is started, or it would stop that too. It also ends a running freeze,
  // which would otherwise set Idle in the middle of the dying.
  StopAllCoroutines();
  // Counted and paid here, at once, so that no later step of the dying can lose or repeat it.
  CountKill(false);
  StartCoroutine(Dead());
}

void FSM_Enemy::Death_Crystal() {
  if (deadCheck) return;  // already dying: counted and paid once
  deadCheck = true;
  Colliders(false);
  SoulEffect();
  StopAllCoroutines();
  CountKill(true);  // the fallen base clears the list itself
  StartCoroutine(Dead_Crystal());
}

engine::Routine FSM_Enemy::Dead() {
  SetState(CharacterState::Dead);
  if (myRb) myRb->AddForce({kDeathForce, 0});
  co_await engine::WaitForSeconds(kDeathPushSeconds);
  HideHpBar();
  // Ends the flight that the push above started, so the enemy blinks on the spot.
  SetVelocity({0, 0});
  ShowIceStatus(false);
  engine::GameObject* model =
      transform()->childCount() > kModelChild ? transform()->GetChild(kModelChild)->gameObject() : nullptr;
  for (int i = 0; i < kBlinks; ++i) {
    // Hidden at i = 0, 2 and 4, shown at 1 and 3. Only the model is switched, because switching
    // off the whole object would end this routine.
    if (model) model->SetActive(i % 2 == 1);
    co_await engine::WaitForSeconds(kBlinkSeconds);
  }
  if (model) model->SetActive(true);
  co_await engine::WaitForSeconds(kLastBlinkSeconds);
  // Comes last: it runs OnDisable, which resets the enemy for its next use, and ends this routine.
  gameObject()->SetActive(false);
}

engine::Routine FSM_Enemy::Dead_Crystal() {
  // Unlike Dead, this gives no push and no blink: the enemy stands still until it is hidden.
  SetState(CharacterState::Dead);
  HideHpBar();
  SetVelocity({0, 0});
  ShowIceStatus(false);
  co_await engine::WaitForSeconds(kCrystalSeconds);
  gameObject()->SetActive(false);
}
