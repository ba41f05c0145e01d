/*
 * Hands clips through a mutex-guarded queue to one thread: Request pushes and wakes, Run pops and
 * makes, and the destructor raises stop_, drops what is still queued and joins.
 */
#include "engine/audio/clip_maker.hpp"

#include "engine/audio/audio_clip.hpp"

namespace engine {

ClipMaker::~ClipMaker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void ClipMaker::Request(std::shared_ptr<const AudioClip> clip) {
  if (!clip || clip->made()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    queue_.push_back(std::move(clip));
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void ClipMaker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::shared_ptr<const AudioClip> clip = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked while making, so that Request can queue more clips during a long Make.
    lock.unlock();
    clip->Make();  // the clip's own lock keeps a reader on another thread waiting for this one maker
    clip.reset();
    lock.lock();
  }
}

}  // namespace engine
