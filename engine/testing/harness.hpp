#pragma once
// The headless harness that tests and benchmarks drive: a world with a fixed frame time,
// a fixed seed, a temporary data folder (the storage root while the harness lives), input injection and a captured log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace engine::testkit {

struct HarnessOptions {
  uint64_t seed = 1;
  double frameTime = 1.0 / 60.0;
  WorldOptions world;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  World& world() { return *world_; }
  LogCapture& log() { return log_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  double frameTime() const { return options_.frameTime; }

  void step(int frames = 1);
  // Steps enough frames for `s` seconds of real time to pass.
  void seconds(double s);
  // Steps until the condition holds (checked after each frame); false if it never did.
  bool stepUntil(const std::function<bool()>& cond, int maxFrames);

  // Input in screen pixels (origin bottom-left). Each call queues events for the next frame.
  void PointerDown(Vec2 p, int button = 0);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p, int button = 0);
  void Tap(Vec2 p);                           // down, one frame, up, one frame
  void Drag(Vec2 from, Vec2 to, int frames);  // down, moves over `frames` frames, up
  void Key(KeyCode k, bool down);
  void PressKey(KeyCode k);                   // down, one frame, up, one frame

 private:
  HarnessOptions options_;
  LogCapture log_;
  std::filesystem::path dataDir_;
  std::filesystem::path previousDataRoot_;
  std::unique_ptr<World> world_;
};

// A fresh, empty temporary folder that is removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testkit
