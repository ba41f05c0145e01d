#include "game/scenes/templates/boss.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/archer/fsm_base.hpp"
#include "game/battle/bosses/boss_patterns.hpp"
#include "game/battle/enemies/costume_transform.hpp"
#include "game/battle/enemies/enemy_attack_ani.hpp"
#include "game/battle/enemies/enemy_body.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_headshot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/set_character_color.hpp"
#include "game/foundation/object_pooler_boss.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "game/scenes/templates/enemy.hpp"
#include "game/scenes/templates/enemy_effects.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

// Bosses are heavier than wave enemies: the defence push moves them about half as far.
constexpr float kBossMass = 2 * kEnemyMass;
// Bosses stand where the wave enemies walk, up to a unit below the ground line: the figure rises
// by this so that its feet stand on the grass.
constexpr float kStandRise = 0.9f;
// The harpy flies: its figure hovers this far above the swinging origin.
constexpr float kHarpyHover = 3;
constexpr int kHarpyPool = 59;
// The top of the figure in the model's units (the picture's 4 units rising 1.75, less its clear
// margin), where the HP bar floats whatever the boss's size.
constexpr float kBarTop = 3.7f;

// The boss picture is 256 pixels square (2.56 units): at this scale it is 4 units, an enemy's
// height, before the boss row's own Scale (1.2 to 1.8) makes it the largest figure on the field.
// The figure's feet stand 240 pixels down the frame: the picture rises so that they stand on the
// boss's origin. The head is about 80 pixels across around (134, 86); the body 116 x 96 around
// (128, 166). The muzzle of the aimed shots stands in front of the chest (the model faces left).
EnemyFigure FigureOf(int poolNumber) {
  return {.animator = "Boss",
          .artFolder = "Boss",
          .artName = "Boss_" + std::to_string(poolNumber - kFirstBossPool),
          .artScale = 1.5625f,
          .artRise = 1.75f,
          .headCentre = {0.09f, 2.41f},
          .headRadius = 0.62f,
          .bodyCentre = {0, 1.16f},
          .bodySize = {1.8f, 1.5f},
          .barAnchor = {0, 3.6f, 0},
          .barScale = 0.02f,
          .iceAt = {0, 1.6f, 0},
          .iceScale = 3,
          .mass = kBossMass,
          .modelRise = kStandRise + (poolNumber == kHarpyPool ? kHarpyHover : 0),
          .muzzle = Vec3{1.1f, 1.6f, 0}};
}

// The Ent's straight attack shows six markers at once; the combo drops five shots at once.
constexpr int kPooledMarkers = 6, kPooledLobs = 3, kPooledOrcDrops = 6;
constexpr float kMarkerScale = 2, kMarkerLift = 1.9f;
constexpr engine::Color kMarkerColor{1, 0.35f, 0.3f, 1};

engine::GameObject* Child(const char* name, engine::Transform* parent, Vec3 local = {}) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

// An enemy shot of the battle pool answering to `key`, drawn as `picture`, falling when `falls`.
engine::GameObject* ShotOf(int key, const char* name, const char* picture, bool falls) {
  engine::GameObject* shot = EnemyShotTemplate();
  shot->name = name;
  if (auto* n = shot->GetComponent<PoolingNumber>()) n->number = key;
  if (auto* rb = shot->GetComponent<engine::Rigidbody2D>()) rb->SetGravityScale(falls ? 1.0f : 0.0f);
  if (engine::Transform* model = shot->transform()->Find("Model"))
    if (auto* sr = model->gameObject()->GetComponent<engine::SpriteRenderer>())
      sr->sprite = engine::Sprites()->Load("Projectile", picture);
  return shot;
}

}  // namespace

engine::GameObject* BossTemplate(int poolNumber) {
  engine::GameObject* root = EnemyFigureTemplate("Boss_" + std::to_string(poolNumber), poolNumber, FigureOf(poolNumber));
  engine::Transform* model = root->transform()->Find("Model");
  engine::Transform* muzzle = model->Find("ShotPosition");
  // The mark the HP bar is moved onto once the boss has its row's size: over the figure's head.
  engine::GameObject* top = engine::GameObject::Create(EnemyCharacter::kBarTop, model);
  top->transform()->SetLocalPosition({0, kBarTop, 0});
  root->GetComponent<FSM_Enemy>()->type = CharacterType::Boss;
  if (poolNumber >= 53 && poolNumber <= 55) root->AddComponent<Boss_Rabit>();
  if (poolNumber == 57) root->AddComponent<Boss_MagicOrc>()->shotposition = muzzle->gameObject();
  if (poolNumber == 58) root->AddComponent<Boss_Ent>()->shotposition = muzzle->gameObject();
  if (poolNumber == kHarpyPool) root->AddComponent<Boss_Harpy>()->HarphyNumber = 1;
  return root;
}

void AddBossPoolItems(ObjectPooler_Boss& pool) {
  for (int n = kFirstBossPool; n <= kLastBossPool; ++n)
    pool.itemsToPool.push_back({n, [n] { return BossTemplate(n); }, 1, true});
}

engine::GameObject* DropWarningTemplate() {
  engine::GameObject* m = engine::GameObject::Create("DropWarning");
  m->AddComponent<PoolingNumber>(BossCaster::kMarkerKey);
  AddDropWarningPicture(m);
  return m;
}

void AddDropWarningPicture(engine::GameObject* marker) {
  using namespace engine;
  // Markers stand at y -5, a unit below the ground line: the picture's ring (0.35 of its height
  // below its centre) is lifted onto the grass, its arrow above it.
  GameObject* pic = Child("Picture", marker->transform(), {0, kMarkerLift, 0});
  pic->transform()->SetLocalScale({kMarkerScale, kMarkerScale, 1});
  auto* sr = pic->AddComponent<SpriteRenderer>(Sprites()->Load("Battle", "DropWarning"));
  sr->sortingLayerName = "Effect";
  sr->color = kMarkerColor;
}

void AddBossBattlePoolItems(ObjectPooler_Game& pool) {
  pool.AddItem({BossCaster::kMarkerKey, DropWarningTemplate, kPooledMarkers, true});
  pool.AddItem({Boss_Rabit::kLobKey, [] { return ShotOf(Boss_Rabit::kLobKey, "RabbitLob", "BossLob", false); },
                kPooledLobs, true});
  pool.AddItem({570, [] { return ShotOf(570, "OrcDrop", "OrcFire", true); }, kPooledOrcDrops, true});
}
