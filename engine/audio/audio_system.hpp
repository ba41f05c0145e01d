#pragma once
// The audio of a world: every source's sounds, an output device (OpenAL Soft) when one is wanted
// and opens, and, for a test that asks for it, a record of what was played.
//
// Headless runs and tests never open a device: the default output is Record (no device). The
// windowed game asks for the device (AudioSystem::SetDefaultOutput(AudioOutput::Device) before its
// world starts, or Install with options); if the device will not open, that is logged once and the
// game plays on without sound. OpenAL's null output (AudioOutput::NullDevice) serves CI.
//
// With a device, a clip not made yet is made off the frame thread (a ClipMaker; every clip known
// then is queued after the first frame, so they are ready before they are wanted): its voice is
// kept and timed as ever, and the output starts it, at the point it has reached, once the clip is
// made. No frame waits for a clip; without a device no clip is made at all.
//
// A test that reads what was played asks for the record first (AudioSystem::Of(world).KeepRecord(),
// or AudioOptions::keepRecord); recorded() then lists every play, one-shot, stop, pause and resume
// from that call on, with the clip's name, volume, pitch, loop and the frame number. A player's
// game (headless, muted or not) keeps no record: its memory does not grow with the sounds it plays.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

namespace engine {

class AudioSource;
class AudioClip;
class ClipMaker;
class OpenALOutput;

// Record: no device (headless runs, tests; what is played is recorded only where a test keeps the
// record). Device: the system's output. NullDevice: OpenAL Soft's null output, which mixes without a
// sound card (CI); it must be the first output of the process. Loopback: OpenAL Soft's loopback
// device, which mixes only when a test asks for samples (Render).
enum class AudioOutput { Record, Device, NullDevice, Loopback };

struct AudioOptions {
  AudioOutput output = AudioOutput::Record;
  std::string deviceName;  // empty: the system's default output
  bool keepRecord = false;      // record what is played (tests that read it)
  size_t recordLimit = 100000;  // the record keeps the latest entries
};

struct AudioRecord {
  enum class Kind { Play, OneShot, Stop, Pause, UnPause };
  Kind kind = Kind::Play;
  std::string clip;    // clip name ("" when none)
  std::string source;  // name of the source's object
  float volume = 1;    // the source's volume
  float volumeScale = 1;  // the one-shot's scale (1 otherwise)
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  long long frame = 0;
  // The volume it is heard at (before the listener's volume).
  float heard() const { return mute ? 0.0f : volume * volumeScale; }
};

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(AudioOptions options);
  ~AudioSystem() override;

  // The world's audio; made with the default options on first use.
  static AudioSystem& Of(World& world);
  // Makes the world's audio with these options (before any source plays); an existing one is
  // kept, with a log line.
  static AudioSystem& Install(World& world, AudioOptions options);
  static void SetDefaultOutput(AudioOutput output);
  static AudioOutput DefaultOutput();

  // Starts (or stops and drops) the record of what is played.
  void KeepRecord(bool keep = true);
  bool keepsRecord() const { return options_.keepRecord; }
  // What was played since KeepRecord (empty while no record is kept).
  const std::vector<AudioRecord>& recorded() const { return record_; }
  std::vector<AudioRecord> recorded(std::string_view clip) const;  // entries of one clip
  void ClearRecord() { record_.clear(); }

  bool hasDevice() const { return output_ != nullptr; }
  // Voices sounding now (clips and one-shots of every source).
  int playingVoices() const;
  // Voices the device reports as playing (0 without a device).
  int devicePlayingVoices() const;

  // Loopback output only: mixes the next `samples` samples (mono, OpenALOutput::kLoopbackRate) of
  // what the device's voices sound now; empty for any other output.
  std::vector<float> Render(int samples);

  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float v);

  void BeginFrame() override;  // advances every sound by the real time of the frame
  // Starts on the device the voices begun in this frame, and hands volume, pitch and loop changes to
  // the ones already sounding: a voice begun in a frame is first heard with the settings the frame
  // ends with (a fade that begins at silence in the frame its music starts is silent from its first
  // sample).
  void EndFrame() override;

 private:
  friend class AudioSource;
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  void Record(AudioRecord::Kind kind, const AudioSource& s, const std::shared_ptr<AudioClip>& clip, float scale);
  // Leaves the voice to be started on the output at the frame's end (Sync).
  void QueueDevice(AudioSource::Voice& v);
  // Starts the voice on the output at its position, or leaves it waiting for its clip.
  void StartDevice(const AudioSource& s, AudioSource::Voice& v, bool loop);
  void StopDevice(AudioSource::Voice& v);
  void PauseDevice(unsigned voice, bool paused);
  void SeekDevice(unsigned voice, double seconds);
  void Advance(AudioSource& s, double dt);
  void Sync(AudioSource& s);

  AudioOptions options_;
  World* world_ = nullptr;
  std::unique_ptr<OpenALOutput> output_;
  std::unique_ptr<ClipMaker> maker_;  // with output_ only
  bool madeAhead_ = false;
  std::vector<AudioSource*> sources_;
  std::vector<AudioRecord> record_;
  float listenerVolume_ = 1;
};

}  // namespace engine
