#pragma once
// DontDestroyManagers: a persistent, otherwise empty object (one per run).
#include "engine/core/object.hpp"

class DontDestroyManagers : public engine::Behaviour {
 public:
  static DontDestroyManagers* instance;
  ~DontDestroyManagers() override;
  void Awake() override;
  void OnDestroy() override;
};
