#include "game/scenes/templates/enemy.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/archer/fsm_base.hpp"
#include "game/battle/enemies/costume_transform.hpp"
#include "game/battle/enemies/enemy_attack_ani.hpp"
#include "game/battle/enemies/enemy_body.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_headshot.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/set_character_color.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "game/scenes/templates/enemy_effects.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

// The enemy picture is 160 pixels square: at 2.5 times its size it is 4 units, the archer's height.
constexpr float kArtScale = 2.5f;
// The figures' feet stand 146 pixels down the frame: the picture rises 1.65 units so that they
// stand on the enemy's origin.
constexpr float kArtRise = 1.65f;
// The head sits about 56 pixels down and 6 right of the frame's centre, some 28 pixels across;
// the body fills the frame below it, 80 pixels wide.
constexpr Vec2 kHeadCentre{0.15f, 2.25f};
constexpr float kHeadRadius = 0.7f;
constexpr Vec2 kBodyCentre{0, 0.78f};
constexpr Vec2 kBodySize{2.0f, 1.55f};
// The HP bar floats just over the heads; at 1.5 times the template's size it is 1.5 units wide.
constexpr Vec3 kBarAnchor{0, 3.4f, 0};
constexpr float kBarScale = 0.015f;
// The frost over a frozen enemy: the 1.28-unit effect picture grown over the whole figure.
constexpr Vec3 kIceAt{0, 1.6f, 0};
constexpr float kIceScale = 2.5f;
constexpr engine::Color kIceColor{1, 1, 1, 0.8f};
// A pooled enemy rests facing left, towards the archer (the pictures face right).
constexpr Vec3 kFacingLeft{-1, 1, 1};

// Shots fly for up to 4 s, one a second from each ranged enemy; bursts and souls last under a second.
constexpr int kPooledShots = 8, kPooledBursts = 8, kPooledSouls = 6;

void EnemyLayer(engine::GameObject* go) {
  go->tag = "Enemy";
  if (int layer = engine::LayerMask::NameToLayer("Enemy"); layer >= 0) go->layer = layer;
}

engine::GameObject* Child(const char* name, engine::Transform* parent, Vec3 local = {}) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

}  // namespace

engine::GameObject* EnemyTemplate(int kind) {
  using namespace engine;
  GameObject* root = GameObject::Create("Enemy_" + std::to_string(kind));
  EnemyLayer(root);
  root->transform()->SetLocalScale(kFacingLeft);
  auto* rb = root->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetDrag(FSM_Base::kBodyDrag);
  rb->SetFreezeRotation(true);
  rb->SetMass(kEnemyMass);
  root->AddComponent<PoolingNumber>(kind);

  GameObject* model = Child("Model", root->transform());
  model->AddComponent<Animator>("Enemy");
  model->AddComponent<EnemyAttack_Ani>();
  GameObject* art = Child("Art", model->transform(), {0, kArtRise, 0});
  art->transform()->SetLocalScale({kArtScale, kArtScale, 1});
  auto* pic = art->AddComponent<SpriteRenderer>(Sprites()->Load("Enemy", "Enemy_" + std::to_string(kind)));
  pic->sortingLayerName = "Character";
  auto* tint = model->AddComponent<SetCharacterColor>();
  tint->skin.emplace_back(pic);

  GameObject* bodyObj = Child("BodyCol", model->transform(), {kBodyCentre.x, kBodyCentre.y, 0});
  EnemyLayer(bodyObj);
  auto* body = bodyObj->AddComponent<BoxCollider2D>();
  body->SetIsTrigger(true);
  body->SetSize(kBodySize);
  bodyObj->AddComponent<EnemyBody>();

  GameObject* headObj = Child("HeadCol", model->transform(), {kHeadCentre.x, kHeadCentre.y, 0});
  EnemyLayer(headObj);
  auto* head = headObj->AddComponent<CircleCollider2D>();
  head->SetIsTrigger(true);
  head->SetRadius(kHeadRadius);
  headObj->AddComponent<EnemyHeadshot>();

  auto* costume = model->AddComponent<CostumeTransform>();
  costume->BodyCol_Tf = body;
  costume->HeadCol_Tf = head;

  Child("HpAnchor", root->transform(), kBarAnchor);

  GameObject* ice = Child("IceStatus", root->transform(), kIceAt);
  ice->transform()->SetLocalScale({kIceScale, kIceScale, 1});
  auto* frost = ice->AddComponent<SpriteRenderer>(Sprites()->Load("Effect", "IceStatus"));
  frost->color = kIceColor;
  frost->sortingLayerName = "Effect";
  ice->SetActive(false);

  GameObject* bar = Canvas_Bar();
  bar->transform()->SetParent(root->transform(), false);
  bar->transform()->SetLocalScale({kBarScale, kBarScale, 1});

  root->AddComponent<EnemyCharacter>();
  root->AddComponent<FSM_Enemy>();
  return root;
}

void AddEnemyBattlePoolItems(ObjectPooler_Game& pool) {
  pool.AddItem({FSM_Enemy::kShotKey, EnemyShotTemplate, kPooledShots, true});
  pool.AddItem({EnemyShot::kBurstKey, EnemyBurstTemplate, kPooledBursts, true});
  pool.AddItem({FSM_Enemy::kSoulKey, EnemySoulTemplate, kPooledSouls, true});
}
