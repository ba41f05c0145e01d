#include "game/battle/archer/bow_pan.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/cannon_controller.hpp"

BowPan* BowPan::instance = nullptr;

BowPan::~BowPan() {
  if (instance == this) instance = nullptr;
}

void BowPan::Awake() { instance = this; }

void BowPan::OnEnable() {
  if (!theBow) theBow = bowAndArrow::instance;
  if (bowAndArrow* b = bow()) check_Traject = !b->GuideOff;
  pointer_ = kNoPointer;
  shootingNow = false;
}

void BowPan::OnDisable() {
  pointer_ = kNoPointer;
  shootingNow = false;
}

bowAndArrow* BowPan::bow() const { return theBow ? theBow : bowAndArrow::instance; }

// A paused battle (time scale 0) takes no aim: presses and drags are ignored, and an aim begun
// before the pause is dropped at its release, so no arrow waits for the game to go on.
bool BowPan::Paused() const { return world().timeScale() == 0; }

bool BowPan::ScreenToAim(engine::Vec2 screen, engine::Vec2* aim) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  const engine::Vec3 at = cam->transform()->position();
  *aim = {world.x - at.x, world.y - at.y};
  return true;
}

void BowPan::LateUpdate() {
  if (!aimFrame) return;
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec3 at = cam->transform()->position();
    const engine::Vec3 was = aimFrame->transform()->position();
    aimFrame->transform()->SetPosition({at.x, at.y, was.z});
  }
}

void BowPan::PlaceFinger(engine::Vec2 aim) {
  bowAndArrow* b = bow();
  if (!b || !b->Joystick_R_end) return;
  engine::Transform* t = b->Joystick_R_end->transform();
  t->SetLocalPosition({aim.x, aim.y, t->localPosition().z});
}

engine::Vec2 BowPan::MarkerPosition(bool finger) const {
  bowAndArrow* b = bow();
  const auto& m = finger ? b->Joystick_R_end : b->Joystick_R;
  return m ? engine::Vec2(m->transform()->localPosition()) : engine::Vec2{};
}

void BowPan::OnPointerDown(engine::PointerEventData& e) {
  bowAndArrow* b = bow();
  if (!b || pointer_ != kNoPointer || Paused()) return;  // another finger is aiming, or paused
  engine::Vec2 aim;
  if (!ScreenToAim(e.position, &aim)) return;
  pointer_ = e.pointerId;
  shootingNow = true;
  check_Traject = !b->GuideOff;
  PlaceFinger(aim);
  b->WhenMouseDown(aim);
  if (check_Traject && theTrajectory) {
    theTrajectory->OnDown();
    // The guide starts from no draw at all until the first drag.
    theTrajectory->startPos = MarkerPosition(true);
    theTrajectory->curPos = theTrajectory->startPos;
  }
}

void BowPan::OnDrag(engine::PointerEventData& e) {
  bowAndArrow* b = bow();
  if (!b || e.pointerId != pointer_ || Paused()) return;
  engine::Vec2 aim;
  if (!ScreenToAim(e.position, &aim)) return;
  PlaceFinger(aim);
  b->WhenMouse(aim);
  if (check_Traject && theTrajectory) {
    theTrajectory->curPos = MarkerPosition(true);
    theTrajectory->startPos = MarkerPosition(false);
  }
}

void BowPan::OnPointerUp(engine::PointerEventData& e) {
  bowAndArrow* b = bow();
  if (!b || e.pointerId != pointer_) return;
  if (Paused() || e.canceled) {
    // The release puts the markers back without a shot; so does a press let go by a minimise or a
    // lost focus, which the player never released.
    b->arrowPrepared = false;
  } else {
    engine::Vec2 aim;
    if (!ScreenToAim(e.position, &aim)) return;
    PlaceFinger(aim);
  }
  b->WhenMouseUp();
  if (check_Traject && theTrajectory) theTrajectory->OnUp();
  pointer_ = kNoPointer;
  shootingNow = false;
}
