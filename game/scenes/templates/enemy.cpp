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
// The figures' feet stand 146 pixels down the frame: the picture rises 1.65 units so that they
// stand on the enemy's origin. The head sits about 56 pixels down and 6 right of the frame's
// centre, some 28 pixels across; the body fills the frame below it, 80 pixels wide. The HP bar
// floats just over the heads; at 1.5 times the template's size it is 1.5 units wide. The frost over
// a frozen enemy is the 1.28-unit effect picture grown over the whole figure.
EnemyFigure FigureOf(int kind) {
  return {.animator = "Enemy",
          .artFolder = "Enemy",
          .artName = "Enemy_" + std::to_string(kind),
          .artScale = 2.5f,
          .artRise = 1.65f,
          .headCentre = {0.15f, 2.25f},
          .headRadius = 0.7f,
          .bodyCentre = {0, 0.78f},
          .bodySize = {2.0f, 1.55f},
          .barAnchor = {0, 3.4f, 0},
          .barScale = 0.015f,
          .iceAt = {0, 1.6f, 0},
          .iceScale = 2.5f,
          .mass = kEnemyMass,
          .modelRise = 0,
          .muzzle = std::nullopt};
}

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

engine::GameObject* EnemyTemplate(int kind) { return EnemyFigureTemplate("Enemy_" + std::to_string(kind), kind, FigureOf(kind)); }

engine::GameObject* EnemyFigureTemplate(const std::string& name, int poolNumber, const EnemyFigure& f) {
  using namespace engine;
  GameObject* root = GameObject::Create(name);
  EnemyLayer(root);
  root->transform()->SetLocalScale(kFacingLeft);
  auto* rb = root->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetDrag(FSM_Base::kBodyDrag);
  rb->SetFreezeRotation(true);
  rb->SetMass(f.mass);
  root->AddComponent<PoolingNumber>(poolNumber);

  GameObject* model = Child("Model", root->transform(), {0, f.modelRise, 0});
  model->AddComponent<Animator>(f.animator);
  model->AddComponent<EnemyAttack_Ani>();
  GameObject* art = Child("Art", model->transform(), {0, f.artRise, 0});
  art->transform()->SetLocalScale({f.artScale, f.artScale, 1});
  auto* pic = art->AddComponent<SpriteRenderer>(Sprites()->Load(f.artFolder, f.artName));
  pic->sortingLayerName = "Character";
  auto* tint = model->AddComponent<SetCharacterColor>();
  tint->skin.emplace_back(pic);

  GameObject* bodyObj = Child("BodyCol", model->transform(), {f.bodyCentre.x, f.bodyCentre.y, 0});
  EnemyLayer(bodyObj);
  auto* body = bodyObj->AddComponent<BoxCollider2D>();
  body->SetIsTrigger(true);
  body->SetSize(f.bodySize);
  bodyObj->AddComponent<EnemyBody>();

  GameObject* headObj = Child("HeadCol", model->transform(), {f.headCentre.x, f.headCentre.y, 0});
  EnemyLayer(headObj);
  auto* head = headObj->AddComponent<CircleCollider2D>();
  head->SetIsTrigger(true);
  head->SetRadius(f.headRadius);
  headObj->AddComponent<EnemyHeadshot>();

  if (f.muzzle) Child("ShotPosition", model->transform(), *f.muzzle);

  auto* costume = model->AddComponent<CostumeTransform>();
  costume->BodyCol_Tf = body;
  costume->HeadCol_Tf = head;

  Child("HpAnchor", root->transform(), {f.barAnchor.x, f.barAnchor.y + f.modelRise, f.barAnchor.z});

  GameObject* ice = Child("IceStatus", root->transform(), f.iceAt);
  ice->transform()->SetLocalScale({f.iceScale, f.iceScale, 1});
  auto* frost = ice->AddComponent<SpriteRenderer>(Sprites()->Load("Effect", "IceStatus"));
  frost->color = kIceColor;
  frost->sortingLayerName = "Effect";
  ice->SetActive(false);

  GameObject* bar = Canvas_Bar();
  bar->transform()->SetParent(root->transform(), false);
  bar->transform()->SetLocalScale({f.barScale, f.barScale, 1});

  root->AddComponent<EnemyCharacter>();
  root->AddComponent<FSM_Enemy>();
  return root;
}

void AddEnemyBattlePoolItems(ObjectPooler_Game& pool) {
  pool.AddItem({FSM_Enemy::kShotKey, EnemyShotTemplate, kPooledShots, true});
  pool.AddItem({EnemyShot::kBurstKey, EnemyBurstTemplate, kPooledBursts, true});
  pool.AddItem({FSM_Enemy::kSoulKey, EnemySoulTemplate, kPooledSouls, true});
}
