#pragma once
// Audio sources and the listener.
//
//   auto* music = go->AddComponent<engine::AudioSource>();
//   music->clip = engine::AudioClips::Get("Bgm_Main");
//   music->loop = true;
//   music->volume = 0.5f;
//   music->Play();
//   effects->PlayOneShot(engine::AudioClips::Get("coin"), 0.7f);
//
// Settings (volume, pitch, loop, mute) are read every frame, so a change reaches a sound that
// is already playing. A source plays its clip (Play) and any number of one-shots on top
// (PlayOneShot; heard at volume x volumeScale). Sounds run on real time (a paused game keeps
// its music); disabling the source stops them; enabling it with playOnAwake plays the clip.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/object.hpp"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0 to 1
  float pitch = 1;   // play-rate; above 0
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  void Play();  // the clip from its start
  void Stop();  // the clip and the one-shots
  void Pause();
  void UnPause();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // The clip or a one-shot is sounding (a paused clip is not).
  bool isPlaying() const;
  float time() const;  // seconds into the clip
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float scale = 1;
    double position = 0;  // seconds into the clip
    unsigned device = 0;  // the output's voice, 0 when none
    bool waiting = false;  // for the frame's end, or for its clip to be made, before the output starts it
    bool asked = false;    // its clip has been asked of the maker
  };
  AudioSystem& system();
  bool CanPlay(const char* what, const std::shared_ptr<AudioClip>& c);
  void Halt(bool record);

  AudioSystem* system_ = nullptr;
  Voice main_;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<Voice> oneShots_;
};

// The ear of the scene; its volume scales everything heard in the current world.
class AudioListener : public Behaviour {
 public:
  static float volume();
  static void SetVolume(float v);
};

}  // namespace engine
