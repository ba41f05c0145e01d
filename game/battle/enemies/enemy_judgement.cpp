/*
 * Routes each contact by the projectile's tag and supplies the steps from which the judges build
 * their verdicts. Arrows are reduced to an ArrowHit and passed to the derived judge, while fire
 * skill and ally shots are settled here. An ArrowHit borrows pointers into the projectile, so it
 * must not outlive the contact, and the budget it spends is the projectile's own.
 */
#include "game/battle/enemies/enemy_judgement.hpp"

#include <algorithm>
#include <optional>

#include "engine/physics/physics_2d.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/enemies/element_rule.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/hit_contract.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/useful_manager.hpp"

namespace enemy_judgement {

engine::Vec3 ArrowHit::position() const { return arrow ? arrow->position() : engine::Vec3{}; }

bool ArrowHit::FirstContactIs(const engine::Collider2D* head) const {
  // An empty list passes, so the head also wins when the arrow has not recorded a contact yet. A
  // null list, as pet arrows have, fails.
  return colliders && (colliders->empty() || colliders->front().get() == head);
}

namespace {
// The fields the bow's and the pet's arrows share by name.
template <typename A>
ArrowHit Common(A& a, engine::Transform* t) {
  // ElectronicShot and colliders keep their defaults here; only the overload for the bow's arrow
  // fills them in.
  ArrowHit h;
  h.serial = a.ArrowNumber;
  h.count = &a.count;
  h.TriggerShot = a.TriggerShot;
  h.damage = a.ArrowDamage;
  h.element = a.myElementType;
  h.power = a.specialPower;
  h.SpecialDegree = a.SpecialDegree;
  h.ActivePercent = a.ActivePercent;
  h.CriticalPercent = a.CriticalPercent;
  h.CriticalDmg = a.CriticalDmg;
  h.arrow = t;
  return h;
}
}  // namespace

ArrowHit Of(ArrowStat& a) {
  ArrowHit h = Common(a, a.transform());
  h.ElectronicShot = a.ElectronicShot;
  h.colliders = &a.colliders;
  return h;
}

ArrowHit Of(PetArrowHit& a, engine::Transform* t) { return Common(a, t); }

std::optional<int64_t> Open(EnemyCharacter& enemy, int& lastSerial, const ArrowHit& hit, engine::Transform* into) {
  lastSerial = hit.serial;
  // The serial is recorded before the budget is looked at, and a count of 0 still allows one hit.
  // A penetrating arrow with count 1 flies through the first enemy, sticks in the second and
  // leaves -1, which the next enemy refuses.
  if (!enemy.FirstJudgement(hit.serial) || !hit.count || *hit.count < 0) return std::nullopt;
  enemy.ShowHpBar();
  if (hit.arrow && !(*hit.count > 0 && hit.TriggerShot)) hit.arrow->SetParent(into, true);  // it sticks
  return WithElement(hit.damage, hit.element, enemy);
}

// Relies on Open having rejected a null count, so call it only after Open returned a value.
void Spend(const ArrowHit& hit) { *hit.count -= 1; }

// Without a database the factor handed to the rule is 1.
int64_t WithElement(int64_t d, ElementType projectile, const EnemyCharacter& enemy) {
  const int check = element_rule::JudgeCheck(projectile, enemy.Stat.elementType);
  DataBaseManager* db = enemy.theDatabase ? enemy.theDatabase : DataBaseManager::instance;
  return element_rule::Apply(d, check, db ? db->Inferior_Value() : 1.0f);
}

// A damage of 200 with criticalDmg 50 gives 300.
int64_t Critical(int64_t d, float criticalDmg) {
  return engine::mathf::ClampToInt64(static_cast<float>(d) * (1 + criticalDmg * 0.01f));
}

int64_t Share(int64_t d, float percent) { return engine::mathf::ClampToInt64(static_cast<float>(d) * percent * 0.01f); }

int64_t Times(int64_t d, int k) { return engine::mathf::ClampToInt64(static_cast<double>(d) * k); }

bool Roll(float percent) { return UsefulManager::Probability(percent); }

// With no burst picture free the explosion still deals: the pool's size is a matter of pictures, and an
// arrow that struck for nothing would be a lost shot.
void Burst(engine::Vec3 at) {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* fx = pool ? pool->GetPooledObject(EnemyShot::kBurstKey) : nullptr;
  if (!fx) return;
  // Position and rotation are set before the switch-on, as a pooled picture may still have those
  // of its last use.
  fx->transform()->SetPosition(at);
  fx->transform()->SetRotation(0);
  fx->SetActive(true);
}

// Only colliders named "BodyCol" count, and each unit is listed once however many of them are in
// range. Damage waits for a second pass, so no unit's death runs while the colliders are still
// being read.
void SplashOthers(engine::Vec2 at, const EnemyCharacter& struck, int64_t dmg) {
  std::vector<EnemyCharacter*> units;
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at, kSplashRadius, engine::Physics2D::kAllLayers)) {
    if (c->gameObject()->name != "BodyCol") continue;
    auto* unit = c->gameObject()->GetComponentInParent<EnemyCharacter>();
    if (unit && unit != &struck && std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
  }
  for (EnemyCharacter* u : units) u->SkillShot(dmg);
}

void JudgeAllyShot(EnemyCharacter& enemy, AllyShotHit& shot) {
  // A repeated contact leaves before the burst as well as before the damage.
  if (!enemy.FirstAllyShotJudgement(shot.ShotNumber)) return;
  enemy.ShowHpBar();
  enemy.BodyShot(WithElement(shot.Dmg, shot.elementType, enemy));
  shot.ExplosionFuc();
}

// SpecialDegree is read by power: a knockback strength or a freeze time here, a damage percentage
// for explosions. The judges call this after the damage, so the unit's HP may already be gone.
void AfterEffects(const ArrowHit& hit, EnemyCharacter& enemy) {
  if (hit.power == SpecialPower::Knockback && Roll(hit.ActivePercent)) {
    enemy.KnockbackState(hit.SpecialDegree);
  } else if (hit.power == SpecialPower::Ice && Roll(hit.ActivePercent)) {
    enemy.IceState(hit.SpecialDegree);
  }
}

int Judge::ElemeyTypeCheck(int ArrowElementType) const {
  const ElementType mine = theEnemyMng ? theEnemyMng->Stat.elementType : ElementType::None;
  return element_rule::JudgeCheck(static_cast<ElementType>(ArrowElementType), mine);
}

void Judge::Awake() { theEnemyMng = gameObject()->GetComponentInParent<EnemyCharacter>(); }

void Judge::OnTriggerEnter2D(engine::Collider2D* other) {
  EnemyCharacter* e = theEnemyMng.get();
  if (!other || !e) return;
  engine::GameObject* go = other->gameObject();
  // Only judged hits show the HP bar: the ground, the base and the neighbours touch every body from its spawn on.
  if (go->CompareTag("Arrow")) {
    if (auto* a = go->GetComponent<ArrowStat>()) JudgeArrow(Of(*a));
  } else if (go->CompareTag("AssistantArrow")) {
    if (auto* a = go->GetComponent<PetArrowHit>()) JudgePetArrow(Of(*a, go->transform()));
  } else if (go->CompareTag("FireSkill")) {
    // The head's judge stops here, so a fire skill that touches both colliders of an enemy deals
    // through the body alone. No serial is checked, and each new contact deals again.
    if (!judgesFireSkill_) return;
    if (auto* f = go->GetComponent<FireSkillHit>()) e->SkillShot(WithElement(f->Dmg, ElementType::Fire, *e));
  } else if (go->CompareTag("AllyShot")) {
    if (auto* s = go->GetComponent<AllyShotHit>()) JudgeAllyShot(*e, *s);
  }
}

}  // namespace enemy_judgement
