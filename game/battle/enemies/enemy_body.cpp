#include "game/battle/enemies/enemy_body.hpp"

#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/enemies/element_rule.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/hit_contract.hpp"

using namespace enemy_judgement;

void EnemyBody::Awake() { theEnemyMng = gameObject()->GetComponentInParent<EnemyCharacter>(); }

int EnemyBody::ElemeyTypeCheck(int ArrowElementType) const {
  const ElementType mine = theEnemyMng ? theEnemyMng->Stat.elementType : ElementType::None;
  return element_rule::JudgeCheck(static_cast<ElementType>(ArrowElementType), mine);
}

void EnemyBody::OnTriggerEnter2D(engine::Collider2D* other) {
  EnemyCharacter* e = theEnemyMng.get();
  if (!other || !e) return;
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag("Arrow")) {
    if (auto* a = go->GetComponent<ArrowStat>()) JudgeArrow(Of(*a));
  } else if (go->CompareTag("AssistantArrow")) {
    if (auto* a = go->GetComponent<PetArrowHit>()) JudgePetArrow(Of(*a, go->transform()));
  } else if (go->CompareTag("FireSkill")) {
    if (auto* f = go->GetComponent<FireSkillHit>()) e->SkillShot(WithElement(f->Dmg, ElementType::Fire, *e));
  } else if (go->CompareTag("AllyShot")) {
    if (auto* s = go->GetComponent<AllyShotHit>()) JudgeAllyShot(*e, *s);
  }
}

void EnemyBody::JudgeArrow(const ArrowHit& hit) {
  EnemyCharacter& e = *theEnemyMng;
  const std::optional<int64_t> opened = Open(e, e.BodyArrowNumber, hit, transform());
  if (!opened) return;
  const int64_t d = *opened;
  if (hit.power == SpecialPower::Explosion && Roll(hit.ActivePercent)) {
    Burst(hit.position());
    if (Roll(hit.CriticalPercent)) {
      const int64_t c = Share(Critical(d, hit.CriticalDmg), hit.SpecialDegree);
      e.BodyCriticalShot(c);
      SplashOthers(hit.position(), e, c);
    } else {
      const int64_t s = Share(d, hit.SpecialDegree);
      e.SkillShot(s);
      SplashOthers(hit.position(), e, s);
    }
  } else if (Roll(hit.CriticalPercent)) {
    e.BodyCriticalShot(Critical(d, hit.CriticalDmg));
  } else {
    e.BodyShot(d);
  }
  AfterEffects(hit, e);
  Spend(hit);
}

void EnemyBody::JudgePetArrow(const ArrowHit& hit) {
  EnemyCharacter& e = *theEnemyMng;
  const std::optional<int64_t> opened = Open(e, e.BodyArrowNumber, hit, transform());
  if (!opened) return;
  int64_t d = *opened;
  if (Roll(hit.CriticalPercent)) {
    d = Critical(d, hit.CriticalDmg);
    e.BodyCriticalShot(d);
  } else {
    e.BodyShot(d);
  }
  if (hit.power == SpecialPower::Explosion && Roll(hit.ActivePercent)) {
    Burst(hit.position());
    SplashOthers(hit.position(), e, Share(d, hit.SpecialDegree));
  }
  AfterEffects(hit, e);
  Spend(hit);
}
