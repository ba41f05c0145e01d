/*
 * Settles what an arrow does when it reaches an enemy's head. Both judgements keep one order:
 * Open, the explosion roll, the damage, AfterEffects and last Spend, so an arrow refused by Open
 * deals nothing and uses no budget.
 */
#include "game/battle/enemies/enemy_headshot.hpp"

#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/hit_contract.hpp"

using namespace enemy_judgement;

namespace {
void KillshotSuccess() {
  if (bowAndArrow::instance) bowAndArrow::instance->Killshot_Success();
}
}  // namespace

void EnemyHeadshot::Awake() {
  Judge::Awake();
  myHeadCol = GetComponent<engine::Collider2D>();
}

void EnemyHeadshot::JudgeArrow(const ArrowHit& hit) {
  EnemyCharacter& e = *theEnemyMng;
  const std::optional<int64_t> opened = Open(e, e.HeadArrowNumber, hit, transform());
  if (!opened) return;
  const int64_t d = *opened;
  // An explosion scales the tripled damage by SpecialDegree: 100 becomes 300, and at 50 percent
  // both the struck unit and its neighbours take 150.
  if (hit.power == SpecialPower::Explosion && Roll(hit.ActivePercent)) {
    Burst(hit.position());
    if (!hit.ElectronicShot && hit.FirstContactIs(myHeadCol.get())) KillshotSuccess();
    const int64_t s = Share(Times(d, kHeadFactor), hit.SpecialDegree);
    e.KillShot_Stack(s);
    SplashOthers(hit.position(), e, s);
  } else {
    const int64_t d3 = Times(d, kHeadFactor);
    if (!hit.ElectronicShot && hit.FirstContactIs(myHeadCol.get())) {
      KillshotSuccess();
      e.KillShot_Stack(d3);
    } else {
      e.KillShot(d3);
    }
  }
  AfterEffects(hit, e);
  Spend(hit);
}

void EnemyHeadshot::JudgePetArrow(const ArrowHit& hit) {
  EnemyCharacter& e = *theEnemyMng;
  const std::optional<int64_t> opened = Open(e, e.HeadArrowNumber, hit, transform());
  if (!opened) return;
  const int64_t d = *opened;
  if (hit.power == SpecialPower::Explosion && Roll(hit.ActivePercent)) {
    Burst(hit.position());
    // Here only the neighbours get the reduced share. With 100 damage and a SpecialDegree of 50
    // they take 50, while the struck unit takes the full 100, or 150 on a critical with
    // CriticalDmg 50.
    SplashOthers(hit.position(), e, Share(d, hit.SpecialDegree));
  }
  if (Roll(hit.CriticalPercent)) {
    e.BodyCriticalShot(Critical(d, hit.CriticalDmg));
  } else {
    e.BodyShot(d);
  }
  AfterEffects(hit, e);
  Spend(hit);
}
