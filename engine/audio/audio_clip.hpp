#pragma once
// A sound clip: mono samples at a sample rate. Clips are shared (std::shared_ptr) and never change
// once made; the audio output uploads each one the first time it plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int frequency);
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int frequency);
  static std::shared_ptr<AudioClip> FromInt16(std::string name, const std::vector<int16_t>& samples, int frequency);

  std::string name;

  int frequency() const { return frequency_; }  // samples per second
  int channels() const { return 1; }
  int samples() const { return static_cast<int>(data_.size()); }
  float length() const { return frequency_ > 0 ? static_cast<float>(data_.size()) / frequency_ : 0.0f; }
  const std::vector<float>& sampleData() const { return data_; }  // in [-1, 1]
  std::vector<int16_t> ToInt16() const;

 private:
  std::vector<float> data_;
  int frequency_;
};

}  // namespace engine
