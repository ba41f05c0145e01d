#pragma once
// The parts of the battle's short effects (hit sparks, bursts, souls, bolts): a pooled root, a
// picture and a burst of particles on the "Effect" layer; each effect hides itself with AutoHide.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"

// The effect's root `name`, answering to the battle pool's `key`.
engine::GameObject* PooledEffect(const char* name, int key);
// A child `name` of the effect showing "Effect/`picture`" at `scale`.
engine::SpriteRenderer* EffectPicture(engine::GameObject* effect, const char* name, float scale, const char* picture);
// The effect's burst: `count` particles living `lifetime` seconds at `speed`, from `start` to `end`
// colour (the rest as the particle system has it).
engine::ParticleSystem* EffectParticles(engine::GameObject* effect, int count, float lifetime, float speed,
                                        engine::Color start, engine::Color end);
