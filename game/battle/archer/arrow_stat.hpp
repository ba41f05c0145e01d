#pragma once
// ArrowStat: an arrow of the archer's bow in flight (battle pool key 1), and what the enemies'
// hit judges may read from it.
//
// The bow nocks a pooled arrow and calls setArrow, which fixes this shot's damage, element, special
// power and penetration; the shot switches the arrow on. In flight it turns along its velocity; on
// trigger contact it records its first contact, breaks the killshot streak when that was not a head
// or a target, stops in (or flies on through) enemies, shows hit effects, and goes back to its pool
// 2 s after it stopped. An arrow that meets nothing goes back once it falls below the field or has
// flown kMaxFlightSeconds.
//
// The hit contract, for the receivers (the hit judges of enemies, wave bases and targets):
//  - ArrowNumber is the arrow's serial within one battle (1, 2, 3 ... from the bow; the pet's
//    arrows count down from -1). A receiver judges each serial once per enemy, through whichever
//    of its head or body colliders the arrow touches first.
//  - ArrowDamage, myElementType, specialPower, SpecialDegree, ActivePercent, CriticalPercent and
//    CriticalDmg are fixed before the arrow flies and never change in flight.
//  - count is the penetration budget the receivers spend: they apply a hit only while count >= 0
//    and subtract 1 after applying it, so an ordinary arrow damages one enemy and a penetrating
//    arrow of budget n up to n + 1. A receiver makes the arrow stick in it (moves it under the hit
//    collider's object) unless count > 0 and TriggerShot.
//  - colliders is empty until the first trigger contact and then holds that first collider for the
//    rest of the flight. A head that finds itself there, or finds the list empty, counts a killshot.
//  - ElectronicShot arrows (the Thunder volley) never count or break killshots.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/enums.hpp"

class bowAndArrow;
class DataBaseManager;

class ArrowStat : public engine::Behaviour {
 public:
  // Pool keys of the effects an arrow shows.
  static constexpr int kHitEffectKey = 4;
  static constexpr int kThunderStrikeKey = 10004;
  // Where a thunder strike stands: on the ground of the battlefield.
  static constexpr float kThunderStrikeY = -4;
  static constexpr double kStuckSeconds = 2;
  // An arrow that has met nothing for this long is lost: at its speeds it has left the screen.
  static constexpr float kMaxFlightSeconds = 6;
  // Below this world height an arrow has fallen out of the field (the ground is at -4).
  static constexpr float kDefaultLostBelowY = -12;
  // The sprite is drawn at 45 degrees, pointing up and right.
  static constexpr float kSpriteAngle = 45;

  int ArrowNumber = 0;
  const Arrow* theArrow = nullptr;
  bowAndArrow* theBowNArrow = nullptr;
  DataBaseManager* theDatabase = nullptr;
  engine::Handle<engine::Collider2D> MyCol;
  ElementType myElementType = ElementType::Fire;
  SpecialPower specialPower = SpecialPower::Default;
  float SpecialDegree = 0;
  float ActivePercent = 0;
  bool TriggerShot = false;
  int64_t ArrowDamage = 0;
  float CriticalPercent = 0;
  float CriticalDmg = 0;
  int count = 0;
  int tmpCount = 0;
  engine::Handle<engine::GameObject> Explosiontf;
  bool ElectronicShot = false;
  engine::Routine deathCoroutine;
  engine::Handle<engine::Rigidbody2D> myRb;
  engine::Handle<engine::TrailRenderer> myTrail;  // on the first child
  std::vector<engine::Handle<engine::Collider2D>> colliders;
  float lostBelowY = kDefaultLostBelowY;

  // This shot's values, from the arrow record and the blackboard (see the .cpp for the arithmetic).
  void setArrow(const Arrow& arroww, int number);
  // The damage arithmetic of setArrow: single precision, in this order, truncated toward zero.
  static int64_t ShotDamage(int64_t sum, int32_t skinBonus, float roll);
  static int64_t BuffedDamage(int64_t damage, int32_t buffPercent);

  // Stops the pending return, keeps `r` and starts it while the arrow is active.
  void StopAndGoIE_DeathCoroutine(engine::Routine r);
  // Waits 2 s, then switches the arrow off (back to its pool).
  engine::Routine DeathCoroutine();

  // True once the arrow has stopped (in an enemy, a wall) and waits to go back.
  bool stopped() const { return stopped_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void StopArrow();
  bool ShowEffect(int key, engine::Vec3 at);
  engine::Vec3 EffectPoint() const;
  // The fighter an enemy collider belongs to (its Character, else its own object).
  static engine::GameObject* FighterOf(engine::Collider2D* c);
  bool stopped_ = false;
  float flightTime_ = 0;
  // The fighters this flight has already spent its budget on.
  std::vector<engine::Handle<engine::GameObject>> metFighters_;
};
