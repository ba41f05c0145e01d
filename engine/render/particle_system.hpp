#pragma once
// Simple particles: each Play() makes a burst at the transform, and a system with an emission
// rate keeps emitting while it plays (for `duration` seconds, or until Stop when looping).
// Particles live in world space, fly with gravity, fade out and shrink. A pooled effect that is
// switched on plays again when playOnAwake is set.
//
// Particles draw from their own random source, never the game's, so drawing cannot change what
// the game's seeded draws give.
#include <random>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sorting.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class ParticleSystem : public Behaviour, public Drawable {
 public:
  int burstCount = 16;          // particles made at each Play()
  float emissionRate = 0;       // particles per second while playing
  float duration = 1;           // seconds of emission
  bool loop = false;            // emit until Stop()
  float startLifetime = 0.6f;   // seconds
  float lifetimeJitter = 0.3f;  // ± fraction of the lifetime
  float startSpeed = 3;         // world units per second
  float speedJitter = 0.5f;     // ± fraction of the speed
  float startSize = 0.2f;       // world units
  float endSize = 0.05f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};   // the colour reached at the end of a particle's life
  float gravity = 0;            // world units per second², pulling down
  float direction = 90;         // degrees: the centre of the emission cone
  float spread = 360;           // degrees: the width of the cone
  float shapeRadius = 0;        // particles start within this distance of the transform
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  const Sprite* sprite = nullptr;  // null: a soft round dot
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  void Play();
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  // Emitting, or any particle still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  void Seed(unsigned seed) { rng_.seed(seed); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(DrawList& list) override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1;
  };
  float Uniform(float lo, float hi);
  void Simulate(float dt);

  std::vector<Particle> particles_;
  std::minstd_rand rng_{12345};
  bool emitting_ = false;
  float emitTime_ = 0, emitCarry_ = 0;
  SortingLayerRef layer_;
};

}  // namespace engine
