#pragma once
// A sound clip: mono samples at a sample rate. Clips are shared (std::shared_ptr) and never change
// once made; the audio output uploads each one the first time it plays.
//
// A clip may be made late: Deferred knows its name, rate and length at once and runs its maker
// the first time the samples are read (sampleData, from any thread; readers of one clip wait for
// the one maker). What a clip's length decides (how long it sounds, when a one-shot ends) needs no
// samples, so a game that only records what it plays never makes any.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int frequency);
  // `samples` is how many the maker gives (more are cut, fewer padded with silence).
  AudioClip(std::string name, size_t samples, int frequency, std::function<std::vector<float>()> make);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int frequency);
  static std::shared_ptr<AudioClip> Deferred(std::string name, size_t samples, int frequency,
                                             std::function<std::vector<float>()> make);

  std::string name;

  int frequency() const { return frequency_; }  // samples per second
  int channels() const { return 1; }
  int samples() const { return static_cast<int>(count_); }
  float length() const { return frequency_ > 0 ? static_cast<float>(count_) / frequency_ : 0.0f; }
  // The samples, in [-1, 1]; made first when they are not yet.
  const std::vector<float>& sampleData() const;
  std::vector<int16_t> ToInt16() const;
  // True once the samples exist (reading them then never waits).
  bool made() const { return made_.load(std::memory_order_acquire); }
  void Make() const { sampleData(); }

 private:
  void Finish(std::vector<float> samples) const;  // under mutex_
  // A rate of 0 or less: logged, and the clip is a silent one of no samples at the default rate.
  void SilenceBadRate();

  size_t count_ = 0;
  int frequency_;
  mutable std::mutex mutex_;
  mutable std::atomic<bool> made_{false};
  mutable std::vector<float> data_;
  mutable std::function<std::vector<float>()> make_;
};

}  // namespace engine
