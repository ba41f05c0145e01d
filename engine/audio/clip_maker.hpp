#pragma once
// Makes clips off the frame thread: one worker that runs each requested clip's maker, in the order
// asked, so that the frame that plays a clip never waits for its synthesis. The worker starts with
// the first request and is stopped and joined when the maker goes (what it has begun, it finishes).
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class AudioClip;

class ClipMaker {
 public:
  ClipMaker() = default;
  ~ClipMaker();
  ClipMaker(const ClipMaker&) = delete;
  ClipMaker& operator=(const ClipMaker&) = delete;

  // Queues the clip unless it is made already.
  void Request(std::shared_ptr<const AudioClip> clip);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<const AudioClip>> queue_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace engine
