#pragma once
// ArrowGhost: a ghost drifting over the lobby (lobby pool key 10). The lobby archer's wisps pass
// through ghosts: each ghost hit adds its level to the wisp, pays one ghost's gold, counts a ghost
// kill and goes back to the pool. A ghost nobody hits fades after `waittime` seconds, so the
// spawner, which never stops, never holds more ghosts than it makes in that time. A ghost in the
// ghost pool drifts inside the pool's spawn area only: it turns back at the area's edges.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite_renderer.hpp"

class ArrowManager;
class DataBaseManager;
class Player_Menu;

class ArrowGhost : public engine::Behaviour {
 public:
  static constexpr const char* kWispTag = "Arrow_Main";
  static constexpr int kMissionRow_GhostKills = 3;

  ArrowManager* theArrowMng = nullptr;
  DataBaseManager* theDatabase = nullptr;
  Player_Menu* thePlayer = nullptr;
  engine::SpriteRenderer* mySpriteRenderer = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  engine::Collider2D* col = nullptr;
  bool colFlag = false;
  // The two glows that take the level's colour (stand-ins for the particle effects).
  engine::SpriteRenderer* whispRay = nullptr;
  engine::SpriteRenderer* whispCircle = nullptr;
  double waittime = 6;  // seconds a ghost lives when nothing hits it
  int32_t GhostLevel = 1;
  float speed = 0.4f;

  // Speed and colour of a level (any other level: 0.4 and white).
  static float SpeedOf(int32_t level);
  static engine::Color ColorOf(int32_t level);

  // Switches the ghost off and its collider with it.
  void Ghost_Disappear();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Keeps the drift inside the spawn area of its pool's frame (see FixedUpdate in the source).
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine Lifetime();
  engine::Routine life_;
};
