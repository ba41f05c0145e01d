#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

AudioClip::AudioClip(std::string n, std::vector<float> samples, int frequency)
    : name(std::move(n)), data_(std::move(samples)), frequency_(frequency) {
  if (frequency_ <= 0) {
    LogWarn("audio: clip '{}' has sample rate {}; made silent", name, frequency_);
    frequency_ = 22050;
    data_.clear();
  }
  for (float& s : data_) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<int16_t>& samples, int frequency) {
  std::vector<float> f(samples.size());
  std::transform(samples.begin(), samples.end(), f.begin(), [](int16_t s) { return s / 32768.0f; });
  return Create(std::move(name), std::move(f), frequency);
}

std::vector<int16_t> AudioClip::ToInt16() const {
  std::vector<int16_t> out(data_.size());
  std::transform(data_.begin(), data_.end(), out.begin(),
                 [](float s) { return static_cast<int16_t>(std::lround(s * 32767.0f)); });
  return out;
}

}  // namespace engine
