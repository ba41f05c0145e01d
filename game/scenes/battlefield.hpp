#pragma once
// The battlefield: what a battle needs under the battle root ("GameWindow" of the main scene): the
// archer with the bow, the aim panel and its markers, the dotted guide, the ammo gauge and the
// killshot and Fever bars, the battle pool with the arrows and their effects, the battle state,
// the ground, and a few practice targets until the enemies come.
//
// The camera looks at kFieldOrigin (the main scene's battlefield camera place, (100, 0, -90)) with
// an orthographic size of 10: 20 units of height and 35.6 of width. The archer stands 13 units left
// of the camera's centre on the ground at y = kGroundY.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"

class BattleManager;
class BowPan;
class CannonController;
class ObjectPooler_Game;
class PlainTarget;

// ---- physics calibration: the shot, the world and the guide agree
//
// A shot adds a force of dragPower x 120 for one physics step to an arrow of mass kArrowMass, so it
// leaves at dragPower x kShotSpeedPerPower units per second. The guide draws that launch under the
// same gravity, so the arrow passes through the dots: the only difference is the physics step's own
// integration, which puts the arrow 0.5 x |g| x step x t lower than the guide after t seconds
// (0.5 units after a second of flight).
//
// The world's step: the engine's default of 50 steps a second (the step Box2D's cap of 2 units of
// travel per step allows 100 units/s at).
inline constexpr float kBattlePhysicsStep = 0.02f;
// Gravity of the battlefield: with launch speeds of up to 45 units/s (full draw) this lets a full
// draw at 45 degrees carry 40 units, past the right edge of the screen, in 1.3 s of flight, and a
// tap shot lob about 9 units ahead of the archer.
inline constexpr engine::Vec2 kBattleGravity{0, -50};
// The arrow's mass: launch speed is half the draw power (45 units/s at full draw, 55 for the
// hardest Fever tap), about 1.1 units per step, well under Box2D's cap of 2.
inline constexpr float kArrowMass = 4.8f;
inline constexpr float kShotSpeedPerPower = bowAndArrow::kShotForceScale * kBattlePhysicsStep / kArrowMass;
// Draw power per unit of drag (aim-frame units, 36 screen pixels each): with the starting
// sensitivity (x2) a drag of 6 units (216 px) is a full draw, and a flick under 1 unit is a tap.
inline constexpr float kDragPowerScaler = 7.5f;
// The guide's launch speed per unit of drag equals the shot's, and its cap is the full draw's speed.
inline constexpr float kGuideSpeedFactor = kDragPowerScaler * kShotSpeedPerPower;
inline constexpr float kGuideMaxPower = 90 * kShotSpeedPerPower / 2;
// 30 dots: three seconds of flight, longer than any shot stays above the bow.
inline constexpr int kGuideDots = 30;
// The draw pointer grows to about 3.8 units at full draw.
inline constexpr float kGuideArrowScaler = 0.07f;

// ---- layout (battlefield-local units; the battlefield stands at kFieldOrigin)
inline constexpr engine::Vec2 kFieldOrigin{100, 0};
inline constexpr float kGroundY = -4;          // where arrows stick and thunder strikes stand
inline constexpr float kArcherX = -13;         // the archer's place left of the camera's centre
inline constexpr float kArcherScale = 2.5f;    // a 4-unit archer, a fifth of the screen's height
inline constexpr engine::Vec2 kShoulder{0.35f, 2.7f};  // the body turns about it (archer-local)
inline constexpr engine::Vec2 kBowOffset{0.75f, 0};    // the bow, and the arrow's tip, ahead of it
// The markers' rest place in the aim frame: low on the left of the screen, right of the direction
// keys and above the ammo gauge, so that they cover no control.
inline constexpr engine::Vec3 kJoystickRest{-8.6f, -6.4f, -1};

// What BuildBattlefield made.
struct Battlefield {
  engine::GameObject* field = nullptr;
  engine::GameObject* archer = nullptr;
  bowAndArrow* bow = nullptr;
  BowPan* pan = nullptr;
  CannonController* guide = nullptr;
  BattleManager* battle = nullptr;
  ObjectPooler_Game* pool = nullptr;
  std::vector<PlainTarget*> targets;
};

// Names the physics and sorting layers the battlefield uses (the same names at the same places on
// every call) and the collision matrix between them.
void DefineBattleLayers();

// Builds the battlefield under `gameWindow` (which the main scene switches on for each battle) and
// sets the world's gravity. The objects wake when `gameWindow` is active.
Battlefield BuildBattlefield(engine::Transform* gameWindow);

// A scene "BattlefieldSandbox" (build index kBattlefieldSandboxIndex): the camera at (100, 0, -90),
// the battlefield active, five equipped arrows of levels 1 to 5, the battle under way.
inline constexpr int kBattlefieldSandboxIndex = 90;
void RegisterBattlefieldSandbox(engine::World& world);
