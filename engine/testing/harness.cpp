/*
 * Builds a World with a known seed and its own storage root, then drives it frame by frame. The
 * pointer and key calls just queue events on the world's input, so Tap, Drag and PressKey put a
 * step after each change to let a frame see it. The random state and the storage root are set
 * through static calls, outside the harness object.
 */
#include "engine/testing/harness.hpp"

#include <unistd.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/core/random.hpp"
#include "engine/storage/data_folder.hpp"

namespace engine::testkit {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "quiver-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs the string's writable buffer.
  if (char* made = ::mkdtemp(templ.data())) {
    path_ = made;
  } else {
    LogError("Could not make a temporary folder under {}", templ);
    path_ = std::filesystem::temp_directory_path();
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // After a failed mkdtemp, path_ is the system's shared temporary folder, which must not be
  // deleted.
  if (path_ != std::filesystem::temp_directory_path()) std::filesystem::remove_all(path_, ec);
}

namespace {
std::filesystem::path MakeTempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "quiver-test-XXXXXX").string();
  if (char* made = ::mkdtemp(templ.data())) return made;
  return std::filesystem::temp_directory_path();
}
}  // namespace

Harness::Harness(HarnessOptions options) : options_(options), dataDir_(MakeTempDir()) {
  Random::InitState(options_.seed);
  previousDataRoot_ = storage::DataFolder::Root();
  storage::DataFolder::SetRoot(dataDir_);
  world_ = std::make_unique<World>(options_.world);
}

Harness::~Harness() {
  // The world goes first, so its teardown still sees the temporary storage root.
  world_.reset();
  storage::DataFolder::SetRoot(previousDataRoot_);
  std::error_code ec;
  if (dataDir_ != std::filesystem::temp_directory_path()) std::filesystem::remove_all(dataDir_, ec);
}

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Step(options_.frameTime);
}

void Harness::seconds(double s) {
  // Rounds up, less a sliver for floating-point error: at 1/60, 0.5 s gives 30 frames and 0.51 s
  // gives 31.
  int frames = static_cast<int>(std::ceil(s / options_.frameTime - 1e-6));
  step(frames);
}

bool Harness::stepUntil(const std::function<bool()>& cond, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    step();
    if (cond()) return true;
  }
  return false;
}

void Harness::PointerDown(Vec2 p, int button) {
  world_->input().QueueMouseMove(p);
  world_->input().QueueMouseButton(button, true);
}
void Harness::PointerMove(Vec2 p) { world_->input().QueueMouseMove(p); }
void Harness::PointerUp(Vec2 p, int button) {
  world_->input().QueueMouseMove(p);
  world_->input().QueueMouseButton(button, false);
}
void Harness::Tap(Vec2 p) {
  PointerDown(p);
  step();
  PointerUp(p);
  step();
}
void Harness::Drag(Vec2 from, Vec2 to, int frames) {
  PointerDown(from);
  step();
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 makes the last move land on the target: four frames give 0.25, 0.5, 0.75 and
    // 1.
    PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    step();
  }
  PointerUp(to);
  step();
}
void Harness::Key(KeyCode k, bool down) { world_->input().QueueKey(k, down); }
void Harness::PressKey(KeyCode k) {
  Key(k, true);
  step();
  Key(k, false);
  step();
}

}  // namespace engine::testkit
