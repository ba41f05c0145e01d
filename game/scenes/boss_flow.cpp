#include "game/scenes/boss_flow.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/battle/bosses/boss_manager.hpp"
#include "game/battle/bosses/enemy_target_manager.hpp"
#include "game/battle/bosses/map_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_boss.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/battle_flow.hpp"
#include "game/scenes/battlefield.hpp"
#include "game/scenes/templates/boss.hpp"

using namespace engine;

namespace {

// The target: the 1.28-unit target picture at 1.5 times its size, its rings 0.46 units across
// (at the picture's size) around a point a little above its centre.
constexpr float kTargetScale = 1.5f;
constexpr float kTargetRadius = 0.46f;
constexpr Vec2 kTargetRings{0, 0.08f};
// The walk-on point stands on the ground this far left of the target wave: there the archer is
// within its reach.
constexpr float kWalkPointBack = 9;
constexpr float kWalkPointScale = 2;
constexpr Color kWalkPointColor{0.55f, 1, 0.55f, 1};
constexpr float kWalkTextY = 2.6f;
constexpr int32_t kText_WalkHere = 16710;

GameObject* Child(const char* name, Transform* parent, Vec3 local = {}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

GameObject* Marker(const char* name, Transform* parent) {
  GameObject* m = Child(name, parent);
  AddDropWarningPicture(m);
  m->SetActive(false);
  return m;
}

void BuildTargetWave(Transform* area, Transform* field, EnemyCenterManager* director) {
  GameObject* wave = Child("TargetWave", area, {kTargetWaveX, kTargetWaveY, 0});
  auto* mng = wave->AddComponent<EnemyTargetManager>();
  mng->SpawnTransform = director->SpawnTransform;
  mng->EnemyAttack = true;

  GameObject* target = Child("EnemyTarget", wave->transform());
  target->tag = "EnemyTarget";
  target->transform()->SetLocalScale({kTargetScale, kTargetScale, 1});
  auto* col = target->AddComponent<CircleCollider2D>();
  col->SetIsTrigger(true);
  col->SetRadius(kTargetRadius);
  col->SetOffset(kTargetRings);
  auto* pic = target->AddComponent<SpriteRenderer>(Sprites()->Load("Battle", "Target"));
  pic->sortingLayerName = "Character";
  target->AddComponent<EnemyTarget>();
  target->SetActive(false);
  mng->TargetObj = target;

  GameObject* point = Child("MovingPoint", wave->transform(), {-kWalkPointBack, kGroundY - kTargetWaveY, 0});
  GameObject* flag = Child("Flag", point->transform(), {0, 1, 0});
  flag->transform()->SetLocalScale({kWalkPointScale, kWalkPointScale, 1});
  auto* sr = flag->AddComponent<SpriteRenderer>(Sprites()->Load("Battle", "WalkPoint"));
  sr->sortingLayerName = "Effect";
  sr->color = kWalkPointColor;
  GameObject* hint = Child("Hint", point->transform(), {0, kWalkTextY, 0});
  auto* text = hint->AddComponent<TextMesh>();
  text->text = DataBaseManager::instance ? DataBaseManager::instance->TranslateFunc(kText_WalkHere) : std::string();
  text->fontSize = 60;
  text->bold = true;
  text->outlineWidth = 6;
  text->sortingLayerName = "Effect";
  point->SetActive(false);
  mng->MovingPoint = point;

  for (int i = 0; i < 2; ++i) mng->WarningObj[i] = Marker(i == 0 ? "TargetWarning0" : "TargetWarning1", field);
  wave->SetActive(false);
  director->EnemyTarget = wave;
}

void BuildBossDirector(Transform* area, Transform* field, EnemyCenterManager* director) {
  GameObject* obj = Child("BossManager", area, {kBossManagerX, BossManager::kBossY, 0});
  auto* boss = obj->AddComponent<BossManager>();
  boss->SpawnTransform = director->SpawnTransform;
  for (int i = 0; i < 2; ++i) boss->WarningObj[i] = Marker(i == 0 ? "BossWarning0" : "BossWarning1", field);
  obj->SetActive(false);
  director->BossManager = obj;
}

void BuildMapManager(Transform* field) {
  auto* maps = field->gameObject()->AddComponent<MapManager>();
  auto take = [field](const char* name, std::vector<Handle<SpriteRenderer>>& into) {
    if (Transform* bg = field->Find(name))
      for (SpriteRenderer* r : bg->gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) into.emplace_back(r);
  };
  // The two backdrops show the far and the middle picture of a set; the battlefield draws its own
  // ground, so the set's ground picture has no renderer here.
  take("BG1", maps->FrontGround);
  take("BG2", maps->MidGround);
}

}  // namespace

void BuildBossAndTargetFlow(const Battlefield& f, const BattleFlow& flow) {
  if (!f.field || !flow.director || !flow.base) return;
  Transform* field = f.field->transform();
  Transform* area = flow.base->transform()->parent();

  // The boss pool fills when it first switches on: it stands before the wave director, so it is
  // full by the time the director starts a boss battle.
  GameObject* poolObj = Child("BossPool", field);
  auto* pool = poolObj->AddComponent<ObjectPooler_Boss>();
  pool->pooledTrnasform = poolObj;
  AddBossPoolItems(*pool);
  poolObj->transform()->SetSiblingIndex(flow.director->transform()->GetSiblingIndex());
  if (f.pool) AddBossBattlePoolItems(*f.pool);

  BuildBossDirector(area, field, flow.director);
  BuildTargetWave(area, field, flow.director);
  BuildMapManager(field);
}
