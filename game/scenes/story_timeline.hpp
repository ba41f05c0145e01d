#pragma once
// The story of the first launch as a timeline: each time its object is switched on it shows the
// narration lines one after another through StoryTranslate, then ends the story with SkipAni.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class StoryTranslate;

class StoryTimeline : public engine::Behaviour {
 public:
  std::vector<int32_t> lines;  // narration text ids
  float secondsPerLine = 3;
  engine::Handle<StoryTranslate> story;

  void OnEnable() override;

 private:
  engine::Routine Play();
};
