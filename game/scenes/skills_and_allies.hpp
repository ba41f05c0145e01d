#pragma once
// The element skills and the allies on the battlefield: the pooled skill objects (keys 10001 to
// 10006), the ally and its shot (keys 100 and 899), the fire charge on the archer, the wave base's
// shield and element picture, and three controls in the bottom-right strip of the battle screen,
// each 130 x 130 and anchored like the Guard button: the skill button at (405, -265), the soul
// gauge at (265, -265) and the ally command at (125, -265).
//
// BuildBattleFlow calls it once the archer's battle behaviour and the battle canvas exist.
#include "engine/core/object.hpp"

class EnemyCenter;
class ObjectPooler_Game;
class PlayerManager;

// The skill objects' own physics layer: they meet enemies and enemy shots, never arrows, the
// archer, the allies or the stop points.
inline constexpr int kLayerSkill = 12;

// Centres of the three controls on the battle canvas (canvas pixels from the centre).
inline constexpr engine::Vec2 kSkillButtonAt{405, -265}, kSoulGaugeAt{265, -265}, kAllyCommandAt{125, -265};
inline constexpr engine::Vec2 kStripControlSize{130, 130};

struct SkillsAndAllies {
  engine::GameObject* skillButton = nullptr;
  engine::GameObject* soulGauge = nullptr;
  engine::GameObject* allyCommand = nullptr;
};

SkillsAndAllies BuildSkillsAndAllies(engine::GameObject* field, ObjectPooler_Game* pool, PlayerManager* archer,
                                     engine::GameObject* battleCanvas, EnemyCenter* base);

// The pool's templates (exposed for tests that build a small field of their own).
engine::GameObject* FireSkillTemplate();
engine::GameObject* HealBuffTemplate();
engine::GameObject* EarthSkillTemplate();
engine::GameObject* IceWallTemplate();
engine::GameObject* WindTemplate();
engine::GameObject* AllyTemplate();
engine::GameObject* AllyShotTemplate();
// Adds the skill and ally entries to a battle pool (and the layer they use).
void AddSkillAndAllyPoolItems(ObjectPooler_Game& pool);
