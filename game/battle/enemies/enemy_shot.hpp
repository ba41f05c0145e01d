#pragma once
// EnemyShot: a pooled enemy projectile (the enemies' aimed shot, the wave base's lobs and drops).
//
// It bursts on contact with the archer, an ally, a wall, an arrow, an ice wall or an ally shot, and
// goes back to its pool kLifeSeconds after it was switched on if it met none of them. It deals no
// damage itself: whoever it touches reads Dmg.
//
// Every time it is switched on it starts as its template made it: at rest, with the template's
// gravity and mass, so a reused shot never carries the motion of its last flight.
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

class EnemyShot : public engine::Behaviour {
 public:
  static constexpr float kLifeSeconds = 4;
  static constexpr int kBurstKey = 103;
  static constexpr float kHitVolume = 0.5f;

  engine::Handle<engine::Collider2D> MyCol;
  engine::Handle<engine::GameObject> Explosiontf;  // where the burst shows
  int64_t Dmg = 0;
  engine::Handle<engine::Rigidbody2D> myRb;

  EnemyShot();
  void Destroy();
  // Bursts: the effect where Explosiontf stands (when the battle pool has one free), and the shot
  // stops and goes back to its pool either way.
  void ExplosionFuc();
  void CollisionSound();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  float templateGravity_ = 0;
  float templateMass_ = 1;
};
