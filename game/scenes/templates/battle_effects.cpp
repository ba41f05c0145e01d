#include "game/scenes/templates/battle_effects.hpp"

#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/scenes/templates/auto_hide.hpp"
#include "game/scenes/templates/effect_parts.hpp"

namespace {
// Why these: a hit reads as a quick flash, gone before the next shot can land; the bolt lasts a
// little longer so that it is seen at the edge of the screen.
constexpr float kHitSeconds = 0.4f;
constexpr float kStrikeSeconds = 0.35f;
// The bolt reaches from the ground to well above the tallest enemy.
constexpr float kStrikeLength = 9;
}  // namespace

engine::GameObject* HitEffectTemplate() {
  engine::GameObject* root = PooledEffect("HitEffect", ArrowStat::kHitEffectKey);
  auto* ps = EffectParticles(root, 14, 0.25f, 6, {1, 0.95f, 0.6f, 1}, {1, 0.5f, 0.1f, 0});
  ps->startSize = 0.35f;
  ps->endSize = 0.05f;
  EffectPicture(root, "Flash", 1.2f, "Hit");
  root->AddComponent<AutoHide>(kHitSeconds);
  return root;
}

engine::GameObject* ThunderStrikeTemplate() {
  using namespace engine;
  GameObject* root = PooledEffect("ThunderStrike", ArrowStat::kThunderStrikeKey);
  GameObject* bolt = GameObject::Create("Bolt", root->transform());
  const Sprite* s = Sprites()->Load("Projectile", "ThunderBolt");
  const float len = s ? s->sizeInUnits().x : 1;
  // The bolt sprite runs along +x: turned upright, standing on the root (the ground).
  bolt->transform()->SetLocalRotation(90);
  bolt->transform()->SetLocalPosition({0, kStrikeLength / 2, 0});
  bolt->transform()->SetLocalScale({kStrikeLength / len, 3, 1});
  auto* sr = bolt->AddComponent<SpriteRenderer>(s);
  sr->sortingLayerName = "Effect";
  auto* ps = EffectParticles(root, 20, 0.3f, 5, {0.9f, 0.95f, 1, 1}, {1, 0.85f, 0.2f, 0});
  ps->direction = 90;
  ps->spread = 160;
  root->AddComponent<AutoHide>(kStrikeSeconds);
  return root;
}
