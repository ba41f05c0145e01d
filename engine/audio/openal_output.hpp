#pragma once
// The OpenAL Soft output: one device and context, one buffer per clip, one AL source per voice.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class OpenALOutput {
 public:
  // Opens the named device (empty: the default); null, with the reason, when it will not open.
  static std::unique_ptr<OpenALOutput> Open(const std::string& deviceName, std::string& why);
  // OpenAL Soft's loopback device: nothing is sent to a sound card; the mix is made only when
  // Render asks for it (mono float samples at kLoopbackRate), so a test can read what is heard.
  static constexpr int kLoopbackRate = 44100;
  static std::unique_ptr<OpenALOutput> OpenLoopback(std::string& why);
  // Loopback only: mixes the next `samples` samples; empty for any other output.
  std::vector<float> Render(int samples);
  ~OpenALOutput();
  OpenALOutput(const OpenALOutput&) = delete;
  OpenALOutput& operator=(const OpenALOutput&) = delete;

  // Starts a voice; 0 when the device refused it.
  unsigned Start(const std::shared_ptr<AudioClip>& clip, float gain, float pitch, bool loop, double offset);
  void Stop(unsigned voice);
  void Pause(unsigned voice, bool paused);
  void Seek(unsigned voice, double seconds);
  void Set(unsigned voice, float gain, float pitch, bool loop);
  bool Playing(unsigned voice);
  void SetListenerGain(float gain);

 private:
  OpenALOutput() = default;
  bool MakeCurrent();
  unsigned Buffer(const std::shared_ptr<AudioClip>& clip);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  struct Uploaded {
    std::weak_ptr<AudioClip> clip;
    unsigned buffer = 0;
  };
  std::map<const AudioClip*, Uploaded> buffers_;
  bool warned_ = false;
  void* render_ = nullptr;  // alcRenderSamplesSOFT, for a loopback device
};

}  // namespace engine
