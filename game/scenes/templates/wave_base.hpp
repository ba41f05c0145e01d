#pragma once
// The wave base "EnemyCenter": a crystal on the ground with its HP bar; its own trigger box (tag
// "Enemy", layer "Enemy") takes the arrows once the battle is on.
//
//   EnemyCenter (EnemyCenter, BoxCollider2D trigger)
//     Model      (sprite "WaveBase", animator "WaveBase")
//     Canvas_Bar (HP bar and floating texts)
#include "engine/core/object.hpp"

engine::GameObject* WaveBaseTemplate();

// The base's shot (battle pool key EnemyCenter::kShotKey): an enemy shot that falls under gravity,
// thrown as a lob or dropped on the archer's marked spot.
engine::GameObject* BaseShotTemplate();

// The base's reward card (lobby pool key EnemyCenter::kRewardCardKey): a plate whose first child's
// first child is the picture of the drop; it hides itself after a moment.
//
//   BaseRewardCard
//     Card      (SpriteRenderer "UI/Panel")
//       Picture (SpriteRenderer: the drop)
engine::GameObject* BaseRewardCardTemplate();
