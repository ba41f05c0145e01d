#pragma once
// ReadySceneScript: the first scene's single step, on to the preload scene (build index 1). The
// ready scene triggers it (its splash's end, or a tap on the splash).
#include "engine/core/object.hpp"

class ReadySceneScript : public engine::Behaviour {
 public:
  static constexpr int kPreloadSceneIndex = 1;

  void MoveToPreload();

 private:
  bool moving_ = false;
};
