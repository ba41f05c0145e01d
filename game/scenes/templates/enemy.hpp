#pragma once
// The enemy of each kind (enemy pool, keyed by the kind's EnemyNumber: BattleFlowOptions takes it
// as the enemy template) and the battle-pool entries of the enemies' shots and effects.
//
//   Enemy_<kind> (tag "Enemy", layer "Enemy"; Rigidbody2D, PoolingNumber, EnemyCharacter, FSM_Enemy)
//                                    its origin stands on the ground; local scale (-1, 1, 1): facing left
//     Model     (child 0: Animator "Enemy", EnemyAttack_Ani, SetCharacterColor, CostumeTransform)
//                                    the spawner scales it by the kind's Scale
//       Art     (SpriteRenderer "Enemy/Enemy_<kind>")
//       BodyCol (tag "Enemy", layer "Enemy"; BoxCollider2D trigger, EnemyBody)
//       HeadCol (tag "Enemy", layer "Enemy"; CircleCollider2D trigger, EnemyHeadshot)
//     HpAnchor  (child 1: where the HP bar and the floating texts stand)
//     IceStatus (child 2: the freeze effect, off)
//     Canvas_Bar                     the HP bar and the anchor of floating texts
#include <optional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class ObjectPooler_Game;

// The mass of an enemy's body: with it a knockback of power 1 throws a walker back about two units
// and the push of a death about five and a half (the forces are 1000 x power and 3000).
inline constexpr float kEnemyMass = 2;

engine::GameObject* EnemyTemplate(int kind);

// The figure that every enemy and boss is built on (the layout above), by the numbers of its art:
// the picture's folder, name, scale and rise (so that the feet stand on the origin), the head and
// body colliders, the HP bar's anchor and scale, the frost, the body's mass, how far the whole
// model stands above the origin, and a muzzle child of the model for the shots of those that aim.
struct EnemyFigure {
  const char* animator;
  const char* artFolder;
  std::string artName;
  float artScale, artRise;
  engine::Vec2 headCentre;
  float headRadius;
  engine::Vec2 bodyCentre, bodySize;
  engine::Vec3 barAnchor;
  float barScale;
  engine::Vec3 iceAt;
  float iceScale;
  float mass;
  float modelRise = 0;
  std::optional<engine::Vec3> muzzle = std::nullopt;  // "ShotPosition", after the colliders
};
// The figure's root `name` (tag and layer "Enemy", facing left, a body without gravity, its pool
// number), its model, HP anchor, frost and HP bar, then its EnemyCharacter and FSM_Enemy.
engine::GameObject* EnemyFigureTemplate(const std::string& name, int poolNumber, const EnemyFigure& figure);

// The battle-pool entries of the enemies: the aimed shot (998), the burst (103), the soul (104).
void AddEnemyBattlePoolItems(ObjectPooler_Game& pool);
