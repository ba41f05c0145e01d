// Frame cost of the engine core, headless: 10,000 objects with an empty Update and 1,000 routines
// that resume every frame. Prints nanoseconds per object update and per routine resume.
#include <chrono>
#include <cstdio>

#include "engine/core/world.hpp"

using namespace engine;

namespace {
class Empty : public Behaviour {
 public:
  void Update() override {}
};

class Spinner : public Behaviour {
 public:
  long long resumes = 0;
  Routine Spin() {
    while (true) {
      ++resumes;
      co_await NextFrame();
    }
  }
};

double TimeFrames(World& w, int frames) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) w.Step(1.0 / 60.0);
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count();
}
}  // namespace

int main() {
  constexpr int kObjects = 10000;
  constexpr int kRoutines = 1000;
  constexpr int kFrames = 600;

  double baseline;
  {
    World w;
    w.Step(1.0 / 60.0);
    baseline = TimeFrames(w, kFrames);
  }
  double updates;
  {
    World w;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("o")->AddComponent<Empty>();
    w.Step(1.0 / 60.0);
    updates = TimeFrames(w, kFrames);
  }
  double routines;
  {
    World w;
    for (int i = 0; i < kRoutines; ++i) {
      auto* s = GameObject::Create("r")->AddComponent<Spinner>();
      s->StartCoroutine(s->Spin());
    }
    w.Step(1.0 / 60.0);
    routines = TimeFrames(w, kFrames);
  }
  double perUpdate = (updates - baseline) / (double(kObjects) * kFrames);
  double perResume = (routines - baseline) / (double(kRoutines) * kFrames);
  // Routine objects also carry an Update pass; take it off.
  perResume -= perUpdate * 1.0;
  std::printf("frame_cost: %d objects, %d routines, %d frames\n", kObjects, kRoutines, kFrames);
  std::printf("ns per object update: %.1f (target <= 50)\n", perUpdate);
  std::printf("ns per routine resume: %.1f (target <= 100)\n", perResume);
  return 0;
}
