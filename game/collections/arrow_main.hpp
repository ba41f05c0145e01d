#pragma once
// Arrow_Main: the lobby archer's wisp (lobby pool key 2, tagged "Arrow_Main"). It flies straight
// through the ghosts, gathering their levels in `Grade`; at the wall it becomes a board arrow of
// that level, limited to 24 and to one above the best level reached. A wisp that somehow misses
// every wall goes back to its pool after `kLifetimeSeconds`.
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

class ArrowManager;

class Arrow_Main : public engine::Behaviour {
 public:
  static constexpr const char* kTag = "Arrow_Main";
  static constexpr const char* kWallTag = "Wall";
  static constexpr int32_t kMaxLevel = 24;
  // Far beyond any wall of the lobby at the wisp's speed of 60 units a second.
  static constexpr double kLifetimeSeconds = 3;

  ArrowManager* theArrowMng = nullptr;
  engine::Collider2D* col = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  int32_t Grade = 0;

  // The level a wisp of `grade` makes when the best level reached is `best`.
  static int32_t LevelFor(int32_t grade, int32_t best);
  // At the wall: the card, the arrow and its discovery (nothing for a wisp that hit no ghost).
  void ReachWall();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine Lifetime();
  engine::Routine life_;
};
