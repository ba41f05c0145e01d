#pragma once
// EnemySpawn: a behaviour with no fields whose start step does nothing; nothing refers to it. (The
// wave base and the wave director do the spawning.)
#include "engine/core/object.hpp"

class EnemySpawn : public engine::Behaviour {
 public:
  void Start() override;
};
