#pragma once
// Two controllers kept for scene data that attaches them; no battle code uses them.
//
// MyTrajectory: an aim guide driven by the mouse. While the left button is held, a row of dots
// shows the flight from `muzzle` along `target`'s angle at a speed of 5 x the distance the mouse
// has moved from where `target` stood. Attaching it sets the world's gravity, frame rate and fixed
// physics step from its own fields, for the whole game.
//
// ArcherController: walks its object on the "Horizontal" keys (0.5 units a frame) and sets the
// animator integer "state": 3 walking, 1 while "v" is held, 0 otherwise.
#include <functional>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class MyTrajectory : public engine::Behaviour {
 public:
  static constexpr float kDotsPerSecond = 10;
  static constexpr float kSpeedPerUnit = 5;  // launch speed per unit the mouse moved
  static constexpr float kMinDistance = 1;   // closer than this there is no shot

  struct Trajectory {
    engine::Handle<engine::GameObject> trajectoryRoot;   // parent of the dots
    std::function<engine::GameObject*()> trajectoryObj;  // builds one dot
    int length = 0;                                      // the dot count
  };

  engine::Handle<engine::GameObject> projectile;
  float speed = 0;
  std::vector<engine::Handle<engine::GameObject>> trajectoryList;
  Trajectory trajectory;
  engine::Vec2 gravity{0, -9.81f};
  int framePerSecond = 60;
  bool isDown = false;
  bool canFire = false;
  engine::Vec2 startPos;
  engine::Vec2 curPos;
  float distance = 0;
  engine::Handle<engine::GameObject> target;  // its z angle aims
  engine::Handle<engine::GameObject> muzzle;  // where the dots start

  void Awake() override;
  void Start() override;
  void Update() override;

  static engine::Vec2 GetDirection(float degree, float speed);
  void UpdateTrajectory(engine::Vec2 from, engine::Vec2 dir);
  void xxx();

 private:
  engine::Vec2 MuzzlePos() const;
  float TargetAngle() const;
};

class ArcherController : public engine::Behaviour {
 public:
  static constexpr float kStep = 0.5f;  // units a frame at full axis
  engine::Handle<engine::Animator> animator;

  void Start() override;
  void Update() override;
};
