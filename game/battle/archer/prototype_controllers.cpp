/*
 * Turns mouse and keyboard input into a dotted flight preview and a walking figure. The trajectory
 * behaviour sets up world physics on waking and builds its dots at start, then each frame the
 * button is held it places them along a parabola whose launch speed comes from the mouse's
 * distance to a fixed start point. The walker works separately, moving and mirroring its object
 * and then choosing one animator value.
 */
#include "game/battle/archer/prototype_controllers.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"

// ---------------------------------------------------------------- MyTrajectory

void MyTrajectory::Awake() {
  // Gravity is set before the rate check, so it applies even when the frame rate is rejected.
  engine::Physics2D::SetGravity(gravity);
  if (framePerSecond <= 0) {
    engine::LogWarn("MyTrajectory '{}': a frame rate of {} is no rate; the frame rate and physics step stay",
                    gameObject()->name, framePerSecond);
    return;
  }
  world().targetFrameRate = framePerSecond;
  // 60 frames a second give a step of about 0.0167 s; the check above keeps zero out of this
  // division.
  world().SetFixedDeltaTime(1.0 / framePerSecond);
}

void MyTrajectory::Start() {
  engine::GameObject* root = trajectory.trajectoryRoot.get();
  if (root && trajectory.trajectoryObj) {
    for (int i = 0; i < trajectory.length; ++i) {
      engine::GameObject* dot = engine::Instantiate(trajectory.trajectoryObj, root->transform());
      dot->transform()->SetLocalPosition({0, 0, 0});
      trajectoryList.emplace_back(dot);
    }
  }
  // Taken once, so a target that moves later does not shift the point the mouse distance is
  // measured from.
  if (target) startPos = target->transform()->position();
}

engine::Vec2 MyTrajectory::MuzzlePos() const {
  return muzzle ? engine::Vec2(muzzle->transform()->position()) : engine::Vec2{};
}

float MyTrajectory::TargetAngle() const { return target ? target->transform()->rotation() : 0; }

void MyTrajectory::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    isDown = true;
    if (trajectory.trajectoryRoot) trajectory.trajectoryRoot->SetActive(true);
  }
  if (engine::Input::GetMouseButton(0)) {
    // This draws with the speed left from before; xxx() then measures the mouse and redraws. When
    // the mouse is within kMinDistance, xxx() returns early and this drawing stands.
    UpdateTrajectory(MuzzlePos(), GetDirection(TargetAngle(), speed));
    xxx();
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    isDown = false;
    if (trajectory.trajectoryRoot) trajectory.trajectoryRoot->SetActive(false);
    canFire = false;
    curPos = {0, 0};
  }
}

engine::Vec2 MyTrajectory::GetDirection(float degree, float s) {
  const float r = degree * engine::kDeg2Rad;
  return {std::cos(r) * s, std::sin(r) * s};
}

void MyTrajectory::UpdateTrajectory(engine::Vec2 from, engine::Vec2 dir) {
  for (size_t i = 0; i < trajectoryList.size(); ++i) {
    engine::GameObject* dot = trajectoryList[i].get();
    if (!dot) continue;
    const float t = static_cast<float>(i) / kDotsPerSecond;
    // Dot 5 is at t = 0.5: with dir.y = 10 and gravity -9.81 it sits 5 - 1.23 = 3.77 above the
    // start. Only gravity's y bends the path.
    dot->transform()->SetPosition({from.x + dir.x * t, from.y + dir.y * t + t * t * gravity.y * 0.5f, 0});
  }
}

void MyTrajectory::xxx() {
  if (!isDown) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vec2 mouse = engine::Input::mousePosition();
  const engine::Vec3 w = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});
  curPos = {w.x, w.y};
  distance = (curPos - startPos).magnitude();
  if (distance <= kMinDistance) {
    canFire = false;
    return;
  }
  // A distance of 3 gives a speed of 15; a distance of exactly 1 has already been turned away
  // above.
  speed = distance * kSpeedPerUnit;
  canFire = true;
  UpdateTrajectory(MuzzlePos(), GetDirection(TargetAngle(), speed));
}

// ---------------------------------------------------------------- ArcherController

void ArcherController::Start() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void ArcherController::Update() {
  const float axis = engine::Input::GetAxis("Horizontal");
  int pose = 0;
  if (axis != 0) {
    // Turning about y by 180 degrees is a mirror in x in the plane: the walker faces its way.
    engine::Vec3 s = transform()->localScale();
    s.x = axis < 0 ? -std::fabs(s.x) : std::fabs(s.x);
    transform()->SetLocalScale(s);
    transform()->Translate({axis * kStep, 0, 0});
    pose = 3;
  }
  // V overrides the walking pose, but the step above has already been taken, so the object still
  // moves.
  if (engine::Input::GetKey(engine::KeyCode::V)) pose = 1;
  if (animator) animator->SetInteger("state", pose);
}
