/*
 * Supplies the shared pieces of pooled effects: a keyed root comes first, then pictures are hung
 * under it and particles added to it. The picture and particle builders return their component, so
 * the caller can set what the arguments leave out, such as tint or gravity.
 */
#include "game/scenes/templates/effect_parts.hpp"

#include "engine/render/sprite.hpp"
#include "game/foundation/pooling_number.hpp"

engine::GameObject* PooledEffect(const char* name, int key) {
  engine::GameObject* root = engine::GameObject::Create(name);
  root->AddComponent<PoolingNumber>(key);
  return root;
}

engine::SpriteRenderer* EffectPicture(engine::GameObject* effect, const char* name, float scale, const char* picture) {
  engine::GameObject* go = engine::GameObject::Create(name, effect->transform());
  go->transform()->SetLocalScale({scale, scale, 1});
  auto* sr = go->AddComponent<engine::SpriteRenderer>(engine::Sprites()->Load("Effect", picture));
  sr->sortingLayerName = "Effect";
  return sr;
}

engine::ParticleSystem* EffectParticles(engine::GameObject* effect, int count, float lifetime, float speed,
                                        engine::Color start, engine::Color end) {
  // The particles sit on the root, so a picture's scale, set on its own child, does not reach
  // them.
  auto* ps = effect->AddComponent<engine::ParticleSystem>();
  ps->burstCount = count;
  ps->startLifetime = lifetime;
  ps->startSpeed = speed;
  ps->startColor = start;
  ps->endColor = end;
  ps->sortingLayerName = "Effect";
  return ps;
}
