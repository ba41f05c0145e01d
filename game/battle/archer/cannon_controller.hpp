#pragma once
// CannonController and its CannonMotor: the dotted flight guide of the bow.
//
// While a press with the guide lasts (OnDown .. OnUp), dot i shows where the arrow would be i / 10 s
// after the shot: muzzle + launch * t + (0, gravity.y * t^2 / 2), with launch along the target's
// angle at a speed of |curPos - startPos| * speedFactor * (sensitivity + 1), capped at maxPower * 2.
// Dots below the muzzle are hidden. The scene chooses speedFactor, maxPower and gravity to match the
// bow's launch and the world's gravity (game/scenes/battlefield.hpp).
#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class bowAndArrow;

struct CannonMotor {
  using Template = std::function<engine::GameObject*()>;
  // The two balls of the cannon demo (prototype_cannon_demo.hpp); the bow's guide fires none.
  struct CannonBall {
    Template normalBall;
    Template exploBall;
  };
  struct Trajectory {
    engine::Handle<engine::GameObject> trajectoryRoot;      // parent of the dots, shown while aiming
    std::function<engine::GameObject*()> trajectoryObj;     // builds one dot
    int length = 0;                                         // the dot count
  };
  std::vector<engine::Handle<engine::GameObject>> trajectoryList;  // the dots in order
  Trajectory trajectory;
  engine::Vec2 gravity{0, -9.81f};
  CannonBall cannonBall;
};

class CannonController : public engine::Behaviour {
 public:
  // Dot i stands for the time i / kDotsPerSecond after the shot.
  static constexpr float kDotsPerSecond = 10;

  CannonMotor motor;
  engine::Handle<engine::GameObject> target;  // the dots follow its z angle
  engine::Handle<engine::GameObject> muzzle;  // where the dots start
  engine::Vec2 startPos;
  engine::Vec2 curPos;
  float speedFactor = 1;
  float maxPower = 1;
  float speed = 0;
  float distance = 0;
  bool isDown = false;
  bool canFire = false;
  bowAndArrow* theBow = nullptr;
  // What a cannon demo fires (one of motor.cannonBall's balls); the bow's guide leaves it empty.
  CannonMotor::Template projectile;

  void OnDown();
  void OnUp();
  // Where dot i stands now (as the last update placed it), for the launch the guide shows.
  engine::Vec2 DotPosition(int i) const;
  engine::Vec2 LaunchVelocity() const;

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  float Sensitivity() const;
};
