#pragma once
// Player_Menu: the lobby archer. Its bar refills once a frame and holds up to three shots; the
// first tap of the shot button only starts the spinning pose, every later tap freezes the spin for
// 0.3 s and fires a wisp along the direction the spin was frozen at.
#include <cstdint>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/foundation/gage.hpp"

class ArrowManager;
class DataBaseManager;

class Player_Menu : public engine::Behaviour {
 public:
  static constexpr int kStateIdle = 0;
  static constexpr int kStateShooting = 6;
  static constexpr float kWispSpeed = 60;
  static constexpr double kFreezeSeconds = 0.3;

  DataBaseManager* theDatabase = nullptr;
  ArrowManager* theArrowManager = nullptr;
  engine::Handle<engine::Animator> ani;
  engine::Transform* Shotposition = nullptr;  // where a wisp starts
  engine::Transform* ShotDir = nullptr;       // a point ahead of it: the direction
  engine::Transform* ArrowPlace = nullptr;    // the wisps' parent
  int32_t arrowCount = 1;
  int32_t arrowMax = 3;
  float ReloadTime = 0.2f;  // bar points per frame
  Gage ArrowBar;            // the reload bar
  Gage ArrowShotCount;      // the three-step indicator
  float Arrow_max = 60;
  float Arrow_cur = 0;
  float ArrowShot_max = 60;
  float ArrowShot_cur = 0;
  bool ArrowLimitFlag = true;

  // The shot button.
  void ShotBtn_Rotation();
  void AniShooting();
  void AniIdle();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Fire();
  void DrawBars();
  void SetIndicator(float fill);
  engine::Routine Unfreeze();
  engine::Routine unfreeze_;
};
