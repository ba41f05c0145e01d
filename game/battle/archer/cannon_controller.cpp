/*
 * Draws the bow's flight guide as a row of dots along a ballistic path. Start builds the dots
 * once; OnDown and OnUp show and hide their root, and between them Update moves each dot to the
 * place DotPosition computes from LaunchVelocity. The drag comes in from outside through startPos
 * and curPos, which the caller sets after OnDown and on each drag.
 */
#include "game/battle/archer/cannon_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"

void CannonController::Start() {
  engine::GameObject* root = motor.trajectory.trajectoryRoot.get();
  if (root && motor.trajectory.trajectoryObj) {
    for (int i = 0; i < motor.trajectory.length; ++i) {
      engine::GameObject* dot = engine::Instantiate(motor.trajectory.trajectoryObj, root->transform());
      dot->transform()->SetLocalPosition({0, 0, 0});
      motor.trajectoryList.emplace_back(dot);
    }
  }
  if (target) startPos = target->transform()->position();
}

void CannonController::OnEnable() { theBow = bowAndArrow::instance; }

void CannonController::OnDown() {
  isDown = true;
  if (motor.trajectory.trajectoryRoot) motor.trajectory.trajectoryRoot->SetActive(true);
}

void CannonController::OnUp() {
  isDown = false;
  if (motor.trajectory.trajectoryRoot) motor.trajectory.trajectoryRoot->SetActive(false);
  curPos = {0, 0};
}

float CannonController::Sensitivity() const {
  const bowAndArrow* bow = theBow ? theBow : bowAndArrow::instance;
  return bow ? bow->dragPower_Sensitivity : 1;
}

engine::Vec2 CannonController::LaunchVelocity() const {
  const float sens = Sensitivity();
  // Dividing by (sens + 1) here cancels the factor applied below, so the top speed is the same at
  // any sensitivity: with maxPower 45 and sens 2 the cap is 30, and 30 * 3 gives 90, twice
  // maxPower. A higher sensitivity only reaches it with a shorter drag.
  const float cap = maxPower * 2 / (sens + 1);
  const float s = std::min((curPos - startPos).magnitude() * speedFactor, cap);
  const float theta = (target ? target->transform()->rotation() : 0) * engine::kDeg2Rad;
  return engine::Vec2{std::cos(theta), std::sin(theta)} * (s * (sens + 1));
}

engine::Vec2 CannonController::DotPosition(int i) const {
  const engine::Vec2 origin = muzzle ? engine::Vec2(muzzle->transform()->position()) : engine::Vec2{};
  const float t = static_cast<float>(i) / kDotsPerSecond;
  const engine::Vec2 launch = LaunchVelocity();
  return {origin.x + launch.x * t, origin.y + launch.y * t + 0.5f * motor.gravity.y * t * t};
}

void CannonController::Update() {
  if (!isDown) return;
  const float sens = Sensitivity();
  distance = (curPos - startPos).magnitude();
  // Holds the capped draw before the (sens + 1) factor, so it is not the launch speed itself.
  speed = std::min(distance * speedFactor, maxPower * 2 / (sens + 1));
  const float muzzleY = muzzle ? muzzle->transform()->position().y : 0;
  for (size_t i = 0; i < motor.trajectoryList.size(); ++i) {
    engine::GameObject* dot = motor.trajectoryList[i].get();
    if (!dot) continue;
    const engine::Vec2 p = DotPosition(static_cast<int>(i));
    dot->transform()->SetPosition({p.x, p.y, 0});
    dot->SetActive(p.y >= muzzleY);
  }
}
