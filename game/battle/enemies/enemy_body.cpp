/*
 * Turns an arrow's hit on the body into damage, splash and after-effects. Open comes first and may
 * refuse the hit, in which case nothing is dealt or spent; otherwise AfterEffects and then Spend
 * close it.
 */
#include "game/battle/enemies/enemy_body.hpp"

#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/hit_contract.hpp"

using namespace enemy_judgement;

void EnemyBody::JudgeArrow(const ArrowHit& hit) {
  EnemyCharacter& e = *theEnemyMng;
  const std::optional<int64_t> opened = Open(e, e.BodyArrowNumber, hit, transform());
  if (!opened) return;
  const int64_t d = *opened;
  // An explosion replaces the plain hit: the struck enemy takes just the SpecialDegree share, the
  // same amount that splashes on the others. The critical is rolled separately inside each branch.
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
  // Unlike the bow's arrow, the pet's deals its full damage first and the explosion comes on top.
  // Since d already holds the critical, the splash is a share of the raised value.
  if (hit.power == SpecialPower::Explosion && Roll(hit.ActivePercent)) {
    Burst(hit.position());
    SplashOthers(hit.position(), e, Share(d, hit.SpecialDegree));
  }
  AfterEffects(hit, e);
  Spend(hit);
}
