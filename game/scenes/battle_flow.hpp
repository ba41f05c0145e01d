#pragma once
// The course of a battle on the battlefield: the wave director with its wave base and the stop
// points of the walk, the enemy pool, the archer's battle behaviour, the battle state's banner, the
// Time stages' clock, the loot counters, the defence button, the pause menu and the result panels.
//
// Call it after BuildBattlefield with what that made, under the same battle root:
//
//   Battlefield field = BuildBattlefield(gameWindow->transform());
//   BuildBattleFlow(field);
//
// Layout (battlefield-local units): the archer stands at kArcherX; wave 1's base stands at
// kWaveBaseX. Each wave the wave area moves EnemyCenterManager::kWaveSpacing to the right and the
// archer walks the same distance: the stop points lie kStopDistance ahead of each place the archer
// fights from, so he stops exactly there.
#include <functional>
#include <vector>

#include "engine/core/object.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/scenes/battlefield.hpp"

class EnemyCenter;
class EnemyCenterManager;
class GameOverManager;
class Menu_InGame;
class ObjectPooler_Enemy;

// The base stands on the right of the view, 25 units ahead of the archer: inside a full draw's
// reach and clear of the HUD.
inline constexpr float kWaveBaseX = 12;
// One stop point per wave and one for the stage boss's approach (four waves and the boss).
inline constexpr int kStopPoints = 5;
// Stop points stand on the layer "StopPoint" across the height of the archer's ray (y = -3).
inline constexpr float kStopPointHeight = 4;
// Copies of each enemy kind made at start: one each; the pool grows when a wave needs more (a wave
// lists two or three kinds), so idle copies do not weigh on every frame.
inline constexpr int kPooledPerKind = 1;

struct BattleFlowOptions {
  // Builds one enemy of a kind for the enemy pool.
  std::function<engine::GameObject*(int kind)> enemyTemplate;
};

struct BattleFlow {
  BattleManager* battle = nullptr;
  GameOverManager* gameOver = nullptr;
  Menu_InGame* menu = nullptr;
  EnemyCenterManager* director = nullptr;
  EnemyCenter* base = nullptr;
  PlayerManager* archer = nullptr;
  ObjectPooler_Enemy* enemyPool = nullptr;
  std::vector<engine::GameObject*> stopPoints;
};

BattleFlow BuildBattleFlow(const Battlefield& field, BattleFlowOptions options = {});

// The same on a battle root that already holds a battlefield ("<root>/Battlefield" with its
// "Player" and "BattleManager"); nothing when the root has no battlefield or already has a flow.
BattleFlow BuildBattleFlowUnder(engine::GameObject* gameWindow, BattleFlowOptions options = {});
