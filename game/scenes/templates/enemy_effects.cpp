#include "game/scenes/templates/enemy_effects.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/scenes/templates/auto_hide.hpp"
#include "game/scenes/templates/effect_parts.hpp"

namespace {
// The shot: a small orb, a third of an enemy's head, flying straight (no gravity: the enemy aims
// along a line).
constexpr float kShotRadius = 0.3f;
constexpr float kShotScale = 1.2f;
// The burst reads as a puff, gone in half a second; the soul rises for most of a second.
constexpr float kBurstSeconds = 0.5f, kSoulSeconds = 0.8f;
constexpr float kBurstScale = 1.5f, kSoulScale = 1.2f;
// The destruction is drawn at the size of the tutorial's core (its other callers shrink it: the base to
// half, an ally's shot to a quarter): a wide flash over smoke, shards flying out for half a second.
// Seven allies burst their shots into it many times a second, so it costs about what a shot's burst does.
constexpr float kDestroySeconds = 0.6f;
constexpr float kDestroyFlashScale = 4, kDestroySmokeScale = 5;
}  // namespace

engine::GameObject* EnemyShotTemplate() {
  using namespace engine;
  GameObject* root = GameObject::Create("EnemyShot");
  root->tag = "EnemyShot";
  root->AddComponent<PoolingNumber>(FSM_Enemy::kShotKey);
  auto* rb = root->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetFreezeRotation(true);
  auto* col = root->AddComponent<CircleCollider2D>();
  col->SetIsTrigger(true);
  col->SetRadius(kShotRadius);
  GameObject* at = GameObject::Create("Explosiontf", root->transform());
  GameObject* model = GameObject::Create("Model", root->transform());
  model->transform()->SetLocalScale({kShotScale, kShotScale, 1});
  auto* sr = model->AddComponent<SpriteRenderer>(Sprites()->Load("Projectile", "EnemyShot"));
  sr->sortingLayerName = "Effect";
  auto* shot = root->AddComponent<EnemyShot>();
  shot->Explosiontf = at;
  return root;
}

engine::GameObject* EnemyBurstTemplate() {
  engine::GameObject* root = PooledEffect("EnemyBurst", EnemyShot::kBurstKey);
  EffectPicture(root, "Flash", kBurstScale, "Explosion");
  auto* ps = EffectParticles(root, 18, 0.35f, 5, {1, 0.7f, 0.3f, 1}, {0.5f, 0.2f, 0.1f, 0});
  ps->startSize = 0.4f;
  root->AddComponent<AutoHide>(kBurstSeconds);
  return root;
}

engine::GameObject* EnemySoulTemplate() {
  engine::GameObject* root = PooledEffect("EnemySoul", FSM_Enemy::kSoulKey);
  EffectPicture(root, "Soul", kSoulScale, "Soul");
  auto* ps = EffectParticles(root, 10, 0.7f, 2, {0.7f, 0.9f, 1, 0.9f}, {0.7f, 0.9f, 1, 0});
  ps->direction = 90;
  ps->spread = 40;
  root->AddComponent<AutoHide>(kSoulSeconds);
  return root;
}

engine::GameObject* DestroyEffectTemplate() {
  engine::GameObject* root = PooledEffect("DestroyEffect", EnemyCenter::kBreakEffectKey);
  engine::SpriteRenderer* smoke = EffectPicture(root, "Smoke", kDestroySmokeScale, "Smoke");
  smoke->color = {0.75f, 0.75f, 0.8f, 0.8f};
  EffectPicture(root, "Flash", kDestroyFlashScale, "Explosion");
  auto* ps = EffectParticles(root, 16, 0.5f, 6, {1, 0.95f, 0.8f, 1}, {0.55f, 0.5f, 0.5f, 0});
  ps->startSize = 0.5f;
  ps->endSize = 0.1f;
  ps->gravity = 6;
  root->AddComponent<AutoHide>(kDestroySeconds);
  return root;
}
