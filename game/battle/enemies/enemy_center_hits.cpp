// The wave base's judgement of the projectiles other than the bow's arrows: the pet's arrows, the
// fire skill and the allies' shots; its shield's judgement of the pet's arrows.
#include "engine/core/math.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/hit_contract.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
constexpr engine::Color kCritColor{1, 0.92f, 0.016f, 1};

// The critical value is a percentage added on top of the hit, so a hit of 100 with criticalDmg 50
// becomes 150.
int64_t CriticalOf(int64_t d, float criticalDmg) {
  return engine::mathf::ClampToInt64(static_cast<float>(d) * (1 + criticalDmg * 0.01f));
}
}  // namespace

// The result is a factor on the whole hit, tested strong first. Without a database the weak factor
// is 1, so a weak hit then does full damage.
int64_t EnemyCenter::WithElement(int64_t d, ElementType a) const {
  if (Strong(a, CenterElementType)) return d * 2;
  if (Weak(a, CenterElementType)) {
    const float weak = theDatabase ? theDatabase->Inferior_Value() : 1;
    return engine::mathf::ClampToInt64(static_cast<float>(d) * weak);
  }
  return d;
}

// The element factor goes in before the critical: damage 10 from a strong element becomes 20, and
// a critical of 50 percent then makes it 30.
void EnemyCenter::AssistantArrowHit(PetArrowHit* arrow, engine::Transform* arrowTf) {
  // The base has no body of its own to hold still while it judges: nothing to switch.
  if (death || !arrow) return;
  // An arrow without TriggerShot is attached to the base's collider and stays stuck there.
  if (!arrow->TriggerShot && arrowTf && CenterCol) arrowTf->SetParent(CenterCol->transform(), true);
  int64_t d = WithElement(arrow->ArrowDamage, arrow->myElementType);
  if (UsefulManager::Probability(arrow->CriticalPercent)) {
    d = CriticalOf(d, arrow->CriticalDmg);
    FloatText_String("CRITICAL\n" + std::to_string(d), kCritColor, engine::Color::red());
  } else {
    FloatText(d, engine::Color::white());
  }
  GetDamage(d);
  DeathTest();
}

void EnemyCenter::FireSkillHit_(FireSkillHit* fire) {
  if (death || !fire) return;
  int64_t a = fire->Dmg;
  // The skill is judged by the base's element alone and never rolls a critical: Wind takes the
  // weak factor, Wood takes double, the others take the plain damage.
  if (CenterElementType == ElementType::Wind) {
    const float weak = theDatabase ? theDatabase->Inferior_Value() : 1;
    a = engine::mathf::ClampToInt64(static_cast<float>(a) * weak);
  } else if (CenterElementType == ElementType::Wood) {
    a *= 2;
  }
  FloatText(a, engine::Color::red());
  GetDamage(a);
  DeathTest();
}

void EnemyCenter::AllyShotHit_(AllyShotHit* shot) {
  if (death || !shot) return;
  // Each shot is judged once, however many contacts it makes before it bursts.
  if (shot->ShotNumber != 0 && shot->ShotNumber == lastAllyShot_) return;
  lastAllyShot_ = shot->ShotNumber;
  int64_t d = WithElement(shot->Dmg, shot->elementType);
  const float percent = theDatabase ? theDatabase->Ally_CriticalPercent : 0;
  if (UsefulManager::Probability(percent)) {
    d = CriticalOf(d, theDatabase ? theDatabase->Ally_CriticalDmg : 0);
    FloatText_String("CRITICAL\n" + std::to_string(d), kCritColor, engine::Color::red());
  } else {
    FloatText(d, engine::Color::white());
  }
  GetDamage(d);
  shot->ExplosionFuc();
  DeathTest();
}

void EnemyCenter::ActiveGaurd() {
  if (GuardParent) GuardParent->SetActive(true);
  for (auto& g : GuardObj)
    if (g) g->SetActive(true);
}

void EnemyCenter::ActiveFlaseGaurd() {
  if (GuardParent) GuardParent->SetActive(false);
  for (auto& g : GuardObj)
    if (g) g->SetActive(false);
}

// The shield loses one point per arrow whatever the damage, which is only shown as text. An
// arrow's count falls by one here, and an arrow already below zero is ignored, so one that arrives
// with count 1 can cost the shield two points.
void EnemyCenterGuard::GuardPetArrow(engine::GameObject* go) {
  auto* arrow = go->GetComponent<PetArrowHit>();
  if (!arrow || arrow->count < 0) return;
  // The arrow sticks to the shield unless it has count left and is a TriggerShot, in which case it
  // flies on.
  if (!(arrow->count > 0 && arrow->TriggerShot)) go->transform()->SetParent(transform(), true);
  FloatText(arrow->ArrowDamage, engine::Color::white());
  HpCount -= 1;
  if (HpCount <= 0) gameObject()->SetActive(false);
  arrow->count -= 1;
}
