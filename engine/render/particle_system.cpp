/*
 * Spawns, moves and draws small sprites that live in world space. Play sends a burst through Emit
 * and opens continuous emission; each Update then runs Simulate, which ages, moves and removes
 * particles before it emits new ones, and Draw turns the live ones into quads. The transform's
 * position is read only at birth, so moving the object later leaves existing particles on their
 * own paths.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/render/generated_sprites.hpp"

namespace engine {
namespace {
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

float ParticleSystem::Uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleSystem::Play() {
  emitting_ = emissionRate > 0;
  emitTime_ = 0;
  emitCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  const Vec2 origin = transform()->position().xy();
  for (int i = 0; i < count; ++i) {
    Particle p;
    const float a = (direction + Uniform(-spread / 2, spread / 2)) * kDeg2Rad;
    const float speed = startSpeed * (1 + Uniform(-speedJitter, speedJitter));
    p.vel = {std::cos(a) * speed, std::sin(a) * speed};
    p.pos = origin;
    if (shapeRadius > 0) {
      // The square root spreads births evenly over the disc, where a plain uniform radius would
      // crowd the centre: a draw of 0.25 gives half the radius, which encloses a quarter of the
      // area.
      const float r = shapeRadius * std::sqrt(Uniform(0, 1)), b = Uniform(0, 2 * kPi);
      p.pos += Vec2{std::cos(b) * r, std::sin(b) * r};
    }
    // The floor keeps life above zero even with a jitter of 1 or more, as Draw divides by it.
    p.life = std::max(0.01f, startLifetime * (1 + Uniform(-lifetimeJitter, lifetimeJitter)));
    particles_.push_back(p);
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.vel.y -= gravity * dt;
    p.pos += p.vel * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  if (emitting_) {
    emitTime_ += dt;
    // The fraction left over carries to the next step, so low rates still emit: at 10 per second
    // and dt 0.016 the carry reaches 1.12 on the seventh step, emits one and keeps 0.12.
    emitCarry_ += emissionRate * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    // Tested after Emit, so the step that crosses the duration still gives its full share.
    if (!loop && emitTime_ >= duration) emitting_ = false;
  }
}

void ParticleSystem::Update() {
  const World& w = world();
  Simulate(useUnscaledTime ? w.unscaledDeltaTime() : w.deltaTime());
}

void ParticleSystem::Draw(DrawList& list) {
  if (particles_.empty()) return;
  const Sprite* s = sprite ? sprite : GetBuiltinSprite(BuiltinSprite::SoftDisc);
  const SortKey key{layer_.index(sortingLayerName), sortingOrder};
  const float z = transform()->position().z;
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    QuadCommand q;
    q.sprite = s;
    q.center = p.pos;
    const float size = startSize + (endSize - startSize) * t;
    q.size = {size, size};
    q.color = Mix(startColor, endColor, t);
    if (q.color.a <= 0.003f || size <= 0) continue;
    list.Quad(DrawSpace::World, key, q, z);
  }
}

}  // namespace engine
