#pragma once
// The pieces that the two judges of an enemy (EnemyBody, EnemyHeadshot) share: the arrow as they
// read it, the element factor, criticals, the explosion's burst and splash, knockback and freeze.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/foundation/enums.hpp"

class AllyShotHit;
class ArrowStat;
class EnemyCharacter;
class PetArrowHit;

namespace enemy_judgement {

inline constexpr float kSplashRadius = 4.5f;
inline constexpr int kHeadFactor = 3;

// One arrow, the bow's or the pet's, as the judges read it.
struct ArrowHit {
  int serial = 0;
  int* count = nullptr;  // the receivers' budget
  bool TriggerShot = false;
  int64_t damage = 0;
  ElementType element = ElementType::None;
  SpecialPower power = SpecialPower::Default;
  float SpecialDegree = 0, ActivePercent = 0, CriticalPercent = 0, CriticalDmg = 0;
  bool ElectronicShot = false;
  engine::Transform* arrow = nullptr;
  // The bow's arrow's first contact (empty until it has one); null for the pet's arrows.
  const std::vector<engine::Handle<engine::Collider2D>>* colliders = nullptr;

  engine::Vec3 position() const;
  // The killshot test of a head: the arrow touched nothing before, or touched `head` first.
  bool FirstContactIs(const engine::Collider2D* head) const;
};

ArrowHit Of(ArrowStat& a);
ArrowHit Of(PetArrowHit& a, engine::Transform* t);

// The opening of every arrow judgement: the serial written to the judge's `lastSerial`; nothing when
// the enemy has judged it in this life or the arrow is spent. Otherwise the HP bar shows, the arrow
// sticks in `into` unless it flies on through (budget left and a penetrating shot), and the result
// is the arrow's damage with the element factor.
std::optional<int64_t> Open(EnemyCharacter& enemy, int& lastSerial, const ArrowHit& hit, engine::Transform* into);
void Spend(const ArrowHit& hit);

// The projectile's damage against the enemy's element (the judges' copy of the rule).
int64_t WithElement(int64_t d, ElementType projectile, const EnemyCharacter& enemy);
int64_t Critical(int64_t d, float criticalDmg);  // d x (1 + criticalDmg %)
int64_t Share(int64_t d, float percent);         // d x percent %
int64_t Times(int64_t d, int k);
bool Roll(float percent);

// The explosion's effect at `at` (the shots' burst, EnemyShot::kBurstKey): when none is free, only
// the effect is missed.
void Burst(engine::Vec3 at);
// Every other unit with a body collider within kSplashRadius of `at` takes `dmg` as skill damage.
void SplashOthers(engine::Vec2 at, const EnemyCharacter& struck, int64_t dmg);
// An ally's shot, on the body or the head alike: its damage with the element factor, no critical,
// then its burst; once per shot number.
void JudgeAllyShot(EnemyCharacter& enemy, AllyShotHit& shot);
// Knockback or freeze, by the arrow's power and on a roll of its chance.
void AfterEffects(const ArrowHit& hit, EnemyCharacter& enemy);

// The part of the two judges that is the same on the body and the head: the unit they judge for
// (found among the collider's parents at creation), their copy of the element rule, and the routing
// of a contact by the projectile's tag to the judge's own arrow and pet-arrow judgements, the fire
// skill (the body's judge only) and the allies' shots.
class Judge : public engine::Behaviour {
 public:
  engine::Handle<EnemyCharacter> theEnemyMng;

  // The judges' copy of the element rule (a projectile of ArrowElementType against this enemy).
  int ElemeyTypeCheck(int ArrowElementType) const;

  virtual void JudgeArrow(const ArrowHit& hit) = 0;
  virtual void JudgePetArrow(const ArrowHit& hit) = 0;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 protected:
  explicit Judge(bool judgesFireSkill) : judgesFireSkill_(judgesFireSkill) {}

 private:
  bool judgesFireSkill_;
};

}  // namespace enemy_judgement
