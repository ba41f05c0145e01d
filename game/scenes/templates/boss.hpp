#pragma once
// The bosses of boss battles (boss pool, keyed by their boss pool number 50 to 59) and what they
// put into the battle pool.
//
//   Boss_<n> (tag "Enemy", layer "Enemy"; Rigidbody2D, PoolingNumber n, EnemyCharacter, FSM_Enemy
//             of kind Boss, and the pattern of its number: Boss_Rabit 53-55, Boss_MagicOrc 57,
//             Boss_Ent 58, Boss_Harpy 59)        its origin on the ground, facing left
//     Model     (child 0: Animator "Boss", EnemyAttack_Ani, SetCharacterColor, CostumeTransform)
//       Art     (SpriteRenderer "Boss/Boss_<n - 50>")
//       BodyCol, HeadCol (as an enemy's)
//       ShotPosition    (the muzzle of the Ent's and the orc's aimed shots)
//     HpAnchor  (child 1), IceStatus (child 2), Canvas_Bar
//
// Battle pool: the warning marker (990), the rabbit's lob (510), the orc's falling shot (570).
#include "engine/core/object.hpp"

class ObjectPooler_Boss;
class ObjectPooler_Game;

inline constexpr int kFirstBossPool = 50, kLastBossPool = 59;

engine::GameObject* BossTemplate(int poolNumber);

// Every boss template, one copy each (a set never holds the same number twice).
void AddBossPoolItems(ObjectPooler_Boss& pool);
void AddBossBattlePoolItems(ObjectPooler_Game& pool);

// A warning marker on the ground where a drop will fall, and the same picture on a scene marker.
engine::GameObject* DropWarningTemplate();
void AddDropWarningPicture(engine::GameObject* marker);
