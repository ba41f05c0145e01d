/*
 * Holds a clip's samples, handed over at once or made by a stored function on first read. Both
 * constructors settle count and rate first; Finish then stores the samples, drops the maker and
 * sets made_. Readers go through sampleData, where one thread runs the maker and others wait.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

AudioClip::AudioClip(std::string n, std::vector<float> samples, int frequency)
    : name(std::move(n)), count_(samples.size()), frequency_(frequency) {
  SilenceBadRate();
  Finish(std::move(samples));  // cut to the count: none when the rate was bad
}

AudioClip::AudioClip(std::string n, size_t samples, int frequency, std::function<std::vector<float>()> make)
    : name(std::move(n)), count_(samples), frequency_(frequency), make_(std::move(make)) {
  // Runs before the maker is checked, since a bad rate drops it.
  SilenceBadRate();
  if (!make_) Finish({});
}

void AudioClip::SilenceBadRate() {
  if (frequency_ > 0) return;
  LogWarn("audio: clip '{}' has sample rate {}; made silent", name, frequency_);
  frequency_ = 22050;
  count_ = 0;
  make_ = nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, size_t samples, int frequency,
                                               std::function<std::vector<float>()> make) {
  return std::make_shared<AudioClip>(std::move(name), samples, frequency, std::move(make));
}

void AudioClip::Finish(std::vector<float> samples) const {
  samples.resize(count_, 0.0f);
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  data_ = std::move(samples);
  make_ = nullptr;
  // Stays last: a reader that sees true through an acquire load also sees the finished data_.
  made_.store(true, std::memory_order_release);
}

const std::vector<float>& AudioClip::sampleData() const {
  if (!made_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked again under the lock, as another thread may have finished meanwhile. If the maker
    // throws, made_ stays false and the next reader tries again.
    if (!made_.load(std::memory_order_relaxed)) Finish(make_ ? make_() : std::vector<float>());
  }
  return data_;
}

std::vector<int16_t> AudioClip::ToInt16() const {
  const std::vector<float>& data = sampleData();
  std::vector<int16_t> out(data.size());
  // Samples lie in [-1, 1], so results stay within -32767 to 32767 and fit int16_t.
  std::transform(data.begin(), data.end(), out.begin(),
                 [](float s) { return static_cast<int16_t>(std::lround(s * 32767.0f)); });
  return out;
}

}  // namespace engine
