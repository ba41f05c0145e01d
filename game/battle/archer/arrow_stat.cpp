/*
 * Takes an arrow from nocking to its return to the pool. setArrow fixes damage, element and
 * penetration, OnEnable undoes what the last flight left behind, Update turns the arrow and ends a
 * flight that met nothing, and OnTriggerEnter2D chooses between sticking, flying through and
 * vanishing. Penetration is held twice with equal starting values: count is for the receivers,
 * tmpCount for the arrow itself, so neither side disturbs the other's tally. OnDisable zeroes
 * both, so setArrow is needed again for each flight.
 */
#include "game/battle/archer/arrow_stat.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/character.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
constexpr float kHitVolume = 0.5f;

void PlayHitSound() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::Hit0, kHitVolume, SoundStyle::BattleSound);
}

// Judges by object name and tag, so renaming those objects changes the streak. A first collider
// that no longer exists counts as a miss.
bool BreaksNoStreak(const engine::Collider2D* first) {
  if (!first) return false;
  const std::string& n = first->gameObject()->name;
  return n == "HeadCol" || n == "EnemyCenter" || n == "EnemyTarget" || first->gameObject()->CompareTag("EnemyShot");
}
}  // namespace

// A sum of 201 with skinBonus 50 and roll 1.0 gives 201 * 1.5 = 301.5, cut to 301.
int64_t ArrowStat::ShotDamage(int64_t sum, int32_t skinBonus, float roll) {
  // Single precision throughout, in this order: the sum as a float, the skin bonus, then the roll.
  float d = static_cast<float>(sum);
  const float skin = 1.0f + static_cast<float>(skinBonus) * 0.01f;
  d = d * skin;
  d = d * roll;
  return engine::mathf::ClampToInt64(d);
}

// Starts from damage that is already truncated, so fractions are dropped twice: 301 with 50
// percent gives 451.5, then 451.
int64_t ArrowStat::BuffedDamage(int64_t damage, int32_t buffPercent) {
  float d = static_cast<float>(damage);
  const float buff = 1.0f + static_cast<float>(buffPercent) * 0.01f;
  d = d * buff;
  return engine::mathf::ClampToInt64(d);
}

void ArrowStat::setArrow(const Arrow& arroww, int number) {
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;
  // Keeps a pointer, not a copy, so the record must outlive the arrow's use of it.
  theArrow = &arroww;
  myElementType = db && db->BowData ? db->BowData->elementType : ElementType::None;
  specialPower = arroww.specialPower;
  SpecialDegree = arroww.SpecialDegree;
  ActivePercent = arroww.ActivePercent;
  ArrowNumber = number;

  const float roll = engine::Random::Range(0.95f, 1.05f);
  const int64_t sum = arroww.ArrowAtk + (db ? db->Atk + db->BowDmg : 0);
  ArrowDamage = ShotDamage(sum, db ? db->Skin_TotalWraithPower : 0, roll);
  if (db && db->AD_inGameAtk) ArrowDamage = BuffedDamage(ArrowDamage, db->AD_AtkUP_Percent);

  // The chance is drawn once per shot; when it fails the arrow gets budget 0, like an ordinary
  // one.
  if (arroww.specialPower == SpecialPower::Penetrate && UsefulManager::Probability(ActivePercent)) {
    count = tmpCount = static_cast<int>(SpecialDegree);
    TriggerShot = true;
  } else {
    count = tmpCount = 0;
    TriggerShot = false;
  }
}

void ArrowStat::Awake() {
  theBowNArrow = bowAndArrow::instance;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
}

void ArrowStat::OnEnable() {
  myRb = GetComponent<engine::Rigidbody2D>();
  MyCol = GetComponent<engine::Collider2D>();
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;
  if (db) {
    CriticalDmg = db->CriticalDmg;
    CriticalPercent = db->CriticalPercent;
  }
  // StopArrow left the body kinematic and frozen; without this reset a reused arrow would not fly.
  if (myRb) {
    myRb->SetGravityScale(1);
    myRb->SetIsKinematic(false);
    myRb->SetConstraints(engine::RigidbodyConstraints2D::None);
  }
  if (MyCol) MyCol->SetEnabled(true);
  if (transform()->childCount() > 0) myTrail = transform()->GetChild(0)->gameObject()->GetComponent<engine::TrailRenderer>();
  // Off and on: the new flight's trail starts at the bow.
  if (myTrail) {
    myTrail->SetEnabled(false);
    myTrail->Clear();
    myTrail->SetEnabled(true);
  }
  deathCoroutine = DeathCoroutine();
  colliders.clear();
  metFighters_.clear();
  stopped_ = false;
  flightTime_ = 0;
}

void ArrowStat::Update() {
  if (myRb) {
    // Velocity (10, 0) gives 0 - 45 = -45 degrees, and (-10, 0) gives 180 - 45 = 135. At zero
    // velocity the angle is left alone, so a stuck arrow keeps the slant it hit with.
    engine::Vec2 v = myRb->velocity();
    // The turn alone lays the tip along the flight, leftwards too; a further half turn about the
    // vertical axis for a leftward arrow would mirror it, and it would fly tail first.
    if (v.x != 0 || v.y != 0) transform()->SetRotation(std::atan2(v.y, v.x) * engine::kRad2Deg - kSpriteAngle);
  }
  // A stopped arrow is sent back by DeathCoroutine, so the flight limits no longer apply to it.
  if (stopped_) return;
  // An arrow that met nothing would fly for the rest of the battle.
  flightTime_ += world().deltaTime();
  if (flightTime_ >= kMaxFlightSeconds || transform()->position().y < lostBelowY) gameObject()->SetActive(false);
}

void ArrowStat::OnDisable() {
  count = 0;
  tmpCount = 0;
  gameObject()->SetActive(false);
}

// The old wait is stopped before it is replaced, so one return is pending at a time; an inactive
// arrow starts none, being switched off already.
void ArrowStat::StopAndGoIE_DeathCoroutine(engine::Routine r) {
  StopCoroutine(deathCoroutine);
  deathCoroutine = std::move(r);
  if (gameObject()->activeInHierarchy()) StartCoroutine(deathCoroutine);
}

engine::Routine ArrowStat::DeathCoroutine() {
  co_await engine::WaitForSeconds(kStuckSeconds);
  gameObject()->SetActive(false);
}

void ArrowStat::StopArrow() {
  stopped_ = true;
  if (myRb) {
    myRb->SetVelocity({0, 0});
    myRb->SetAngularVelocity(0);
    myRb->SetIsKinematic(true);
    myRb->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
  }
  if (MyCol) MyCol->SetEnabled(false);
  StopAndGoIE_DeathCoroutine(DeathCoroutine());
}

engine::Vec3 ArrowStat::EffectPoint() const {
  return Explosiontf ? Explosiontf->transform()->position() : transform()->position();
}

bool ArrowStat::ShowEffect(int key, engine::Vec3 at) {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* fx = pool ? pool->GetPooledObject(key) : nullptr;
  if (!fx) return false;
  fx->transform()->SetPosition(at);
  fx->SetActive(true);
  return true;
}

// Maps the head and body colliders of one enemy to the same object, so metFighters_ can recognise
// it.
engine::GameObject* ArrowStat::FighterOf(engine::Collider2D* c) {
  if (auto* fighter = c->gameObject()->GetComponentInParent<Character>()) return fighter->gameObject();
  return c->gameObject();
}

void ArrowStat::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  if (colliders.empty()) colliders.emplace_back(other);

  // The verdict rests on the first contact: head first and body second leaves the streak whole,
  // body first breaks it.
  if (!ElectronicShot && !BreaksNoStreak(colliders.front().get())) {
    if (bowAndArrow* bow = bowAndArrow::instance) bow->Killshot_Fail();
  }

  engine::GameObject* self = gameObject();
  if (other->gameObject()->CompareTag("Enemy") && myRb && tmpCount >= 0) {
    // An enemy is met once per flight, whichever of its colliders comes first: its judges spend the
    // receivers' budget once per enemy, and the arrow spends its own the same way.
    engine::GameObject* fighter = FighterOf(other);
    for (const auto& met : metFighters_)
      if (met.get() == fighter) return;
    metFighters_.emplace_back(fighter);
    PlayHitSound();
    // With a budget of 2 the arrow flies through at tmpCount 2 and 1 and sticks at 0, having met
    // three enemies; tmpCount is then -1, which closes this branch.
    if (!(TriggerShot && tmpCount > 0)) StopArrow();
    // Spent before the effects, so an empty effect pool cannot let the arrow fly past its budget.
    tmpCount -= 1;
    const engine::Vec3 at = EffectPoint();
    if (!ShowEffect(kHitEffectKey, at)) return;
    if (ElectronicShot) ShowEffect(kThunderStrikeKey, {at.x, kThunderStrikeY, at.z});
    return;
  }
  // A wall stops the arrow whatever penetration is left.
  if (other->gameObject()->CompareTag("Wall")) {
    StopArrow();
    if (ElectronicShot) {
      const engine::Vec3 at = EffectPoint();
      ShowEffect(kThunderStrikeKey, {at.x, kThunderStrikeY, at.z});
    }
    return;
  }
  // Meeting an enemy shot uses up the arrow at once, without the two-second stay of a stuck one.
  if (other->gameObject()->CompareTag("EnemyShot")) {
    self->SetActive(false);
    return;
  }
  if (other->gameObject()->CompareTag("EnemyTarget")) {
    if (!ShowEffect(kHitEffectKey, EffectPoint())) return;
    self->SetActive(false);
  }
}
