/*
 * Keeps every source's sounds on a clock of its own, in seconds, and makes the output device
 * follow that clock when there is one. Playing a clip only updates the source's voices and marks
 * them waiting. BeginFrame moves the positions on and drops what has ended, and EndFrame then
 * starts waiting voices and passes on current settings. Because timing never asks the device,
 * sounds begin and end the same way with no output. Sources join the system's list on first use
 * and must leave it before they die, since the list holds raw pointers.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_maker.hpp"
#include "engine/audio/openal_output.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
AudioOutput g_defaultOutput = AudioOutput::Record;
bool g_deviceFailureLogged = false;

// NaN and infinity both give 0, so a broken volume is silent rather than loud.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// A rate of 0 (zero, negative or non-finite pitch) freezes a voice's position in Advance, so it
// does not end until the pitch is above 0 again.
float Rate(float pitch) { return std::isfinite(pitch) && pitch > 0 ? pitch : 0.0f; }
}  // namespace

AudioSystem::AudioSystem(AudioOptions options) : options_(std::move(options)) {
  if (options_.output == AudioOutput::Record) return;
  // OpenAL Soft reads this variable when it initialises, so it has to be set before the output is
  // opened below.
  if (options_.output == AudioOutput::NullDevice) ::setenv("ALSOFT_DRIVERS", "null", 1);
  std::string why;
  output_ = options_.output == AudioOutput::Loopback ? OpenALOutput::OpenLoopback(why)
                                                     : OpenALOutput::Open(options_.deviceName, why);
  // The maker exists exactly when the output does; StartDevice and EndFrame rely on that and use
  // maker_ without a null check.
  if (output_) maker_ = std::make_unique<ClipMaker>();
  if (!output_ && !g_deviceFailureLogged) {
    g_deviceFailureLogged = true;
    LogWarn("audio: {}; sounds are recorded, not heard", why);
  }
}

AudioSystem::~AudioSystem() {
  // Sources can outlive the system. Clearing their pointer keeps their destructors from calling
  // back into it, and halting them here happens while the output still exists.
  for (AudioSource* s : sources_) {
    s->Halt(false);
    s->system_ = nullptr;
  }
  maker_.reset();  // joins the worker before the output goes
}

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* a = world.GetSubsystem<AudioSystem>()) return *a;
  AudioOptions o;
  o.output = g_defaultOutput;
  return Install(world, o);
}

AudioSystem& AudioSystem::Install(World& world, AudioOptions options) {
  if (auto* a = world.GetSubsystem<AudioSystem>()) {
    LogWarn("audio: this world has its audio already; the new options are ignored");
    return *a;
  }
  AudioSystem* a = world.EmplaceSubsystem<AudioSystem>(std::move(options));
  a->world_ = &world;
  return *a;
}

void AudioSystem::SetDefaultOutput(AudioOutput output) { g_defaultOutput = output; }
AudioOutput AudioSystem::DefaultOutput() { return g_defaultOutput; }

void AudioSystem::KeepRecord(bool keep) {
  options_.keepRecord = keep;
  // Swapping with an empty vector gives the memory back, which clear() would not.
  if (!keep) std::vector<AudioRecord>().swap(record_);
}

std::vector<AudioRecord> AudioSystem::recorded(std::string_view clip) const {
  std::vector<AudioRecord> out;
  for (const AudioRecord& r : record_)
    if (r.clip == clip) out.push_back(r);
  return out;
}

int AudioSystem::playingVoices() const {
  int n = 0;
  for (const AudioSource* s : sources_) n += (s->playing_ && !s->paused_ ? 1 : 0) + static_cast<int>(s->oneShots_.size());
  return n;
}

int AudioSystem::devicePlayingVoices() const {
  if (!output_) return 0;
  int n = 0;
  for (const AudioSource* s : sources_) {
    if (output_->Playing(s->main_.device)) ++n;
    for (const auto& v : s->oneShots_) n += output_->Playing(v.device) ? 1 : 0;
  }
  return n;
}

void AudioSystem::SetListenerVolume(float v) {
  listenerVolume_ = Clamp01(v);
  if (output_) output_->SetListenerGain(listenerVolume_);
}

void AudioSystem::Register(AudioSource* s) {
  // The search keeps a source from being listed twice, which would advance its sounds twice per
  // frame.
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
  s->system_ = this;
}

void AudioSystem::Unregister(AudioSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
  s->system_ = nullptr;
}

void AudioSystem::Record(AudioRecord::Kind kind, const AudioSource& s, const std::shared_ptr<AudioClip>& clip,
                         float scale) {
  if (!options_.keepRecord) return;
  AudioRecord r;
  r.kind = kind;
  r.clip = clip ? clip->name : std::string();
  r.source = s.gameObject() ? s.gameObject()->name : std::string();
  r.volume = Clamp01(s.volume);
  r.volumeScale = scale;
  r.pitch = s.pitch;
  r.loop = kind == AudioRecord::Kind::OneShot ? false : s.loop;
  r.mute = s.mute;
  World* w = world_ ? world_ : World::current();
  r.frame = w ? w->frameCount() : 0;
  // Dropping the older half at once keeps the cost low: at the limit of 100000, 50000 entries go
  // and the next erase is 50000 records away. A limit of 0 means no limit.
  if (options_.recordLimit > 0 && record_.size() >= options_.recordLimit)
    record_.erase(record_.begin(), record_.begin() + static_cast<long>(record_.size() / 2));
  record_.push_back(std::move(r));
}

void AudioSystem::QueueDevice(AudioSource::Voice& v) {
  v.device = 0;
  v.asked = false;
  // The device mixes while the frame runs: a voice started now would be heard, for the rest of the
  // frame, with the volume of this moment, though the frame may still change it (music that starts
  // and begins its fade-in from silence in one call would burst out at full volume).
  v.waiting = output_ != nullptr && v.clip != nullptr;
}

std::vector<float> AudioSystem::Render(int samples) { return output_ ? output_->Render(samples) : std::vector<float>{}; }

// While the clip is not made the voice stays waiting, so Sync calls this again each frame; `asked`
// limits that to one request. Advance moves the position meanwhile, so a clip that is ready 0.05 s
// late at pitch 1 starts 0.05 s in.
void AudioSystem::StartDevice(const AudioSource& s, AudioSource::Voice& v, bool loop) {
  v.device = 0;
  v.waiting = false;
  if (!output_ || !v.clip) return;
  if (!v.clip->made()) {
    // Synthesis takes milliseconds: the frame goes on and the voice starts when the clip is ready.
    if (!v.asked) maker_->Request(v.clip);
    v.asked = true;
    v.waiting = true;
    return;
  }
  v.device = output_->Start(v.clip, s.mute ? 0.0f : Clamp01(s.volume) * v.scale, Rate(s.pitch), loop, v.position);
  // Pause may have come while the voice had no device id and so could not reach it; the pause is
  // applied here instead.
  if (v.device && s.paused_) output_->Pause(v.device, true);
}

// Clearing `waiting` also cancels a start that is still queued, so a voice stopped in the frame it
// began never reaches the device.
void AudioSystem::StopDevice(AudioSource::Voice& v) {
  if (output_ && v.device) output_->Stop(v.device);
  v.device = 0;
  v.waiting = false;
}

void AudioSystem::PauseDevice(unsigned voice, bool paused) {
  if (output_ && voice) output_->Pause(voice, paused);
}

void AudioSystem::SeekDevice(unsigned voice, double seconds) {
  if (output_ && voice) output_->Seek(voice, seconds);
}

void AudioSystem::BeginFrame() {
  World* w = world_ ? world_ : World::current();
  const double dt = w ? w->unscaledDeltaTime() : 0.0;
  std::vector<AudioSource*> now = sources_;  // a source may go while we walk
  // The copy may hold a source that has since been destroyed, so its pointer is looked up in the
  // live list before it is used.
  for (AudioSource* s : now)
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) Advance(*s, dt);
}

// Moves one source's voices on by dt times the pitch: a 0.02 s frame at pitch 1.5 adds 0.03 s. A
// paused source keeps its positions.
void AudioSystem::Advance(AudioSource& s, double dt) {
  if (s.paused_) return;
  const double step = dt * Rate(s.pitch);
  if (s.playing_ && s.main_.clip) {
    const double len = s.main_.clip->length();
    s.main_.position += step;
    if (s.main_.position >= len) {
      // The remainder carries the overshoot into the next pass: 2.5 s into a 2 s loop becomes 0.5
      // s. A clip of zero length ends even when looping, which also avoids a division by zero in
      // fmod.
      if (s.loop && len > 0) {
        s.main_.position = std::fmod(s.main_.position, len);
      } else {
        s.playing_ = false;
        s.main_.position = 0;
        StopDevice(s.main_);
      }
    }
  }
  for (auto& v : s.oneShots_) v.position += step;
  // Stops the device voice as part of the test, because remove_if may overwrite an ended voice and
  // its device id would be lost.
  auto done = [&](AudioSource::Voice& v) {
    if (v.position < v.clip->length()) return false;
    StopDevice(v);
    return true;
  };
  s.oneShots_.erase(std::remove_if(s.oneShots_.begin(), s.oneShots_.end(), done), s.oneShots_.end());
}

void AudioSystem::EndFrame() {
  if (!output_) return;
  if (!madeAhead_) {
    // After the first frame: every clip known by now (the game's managers ask for theirs as they
    // start) is made on the worker, most likely before it is first played.
    madeAhead_ = true;
    for (const auto& clip : AudioClips::Known()) maker_->Request(clip);
  }
  for (AudioSource* s : sources_) Sync(*s);
}

// Waiting voices are started first, so they get the same update as the sounding ones. One-shots
// never loop, and their gain is the source's volume times their scale: 0.5 with 0.7 gives 0.35.
void AudioSystem::Sync(AudioSource& s) {
  if (s.main_.waiting) StartDevice(s, s.main_, s.loop);
  for (auto& v : s.oneShots_)
    if (v.waiting) StartDevice(s, v, false);
  const float gain = s.mute ? 0.0f : Clamp01(s.volume);
  const float pitch = Rate(s.pitch);
  if (s.main_.device) output_->Set(s.main_.device, gain, pitch, s.loop);
  for (auto& v : s.oneShots_)
    if (v.device) output_->Set(v.device, gain * v.scale, pitch, false);
}

// ---------------------------------------------------------------- AudioSource

AudioSource::~AudioSource() {
  if (system_) {
    Halt(false);
    system_->Unregister(this);
  }
}

// Registers with the world's audio on first use; Register sets system_, so the dereference is
// valid. A source that never plays stays unregistered, which is why other methods test system_ for
// null.
AudioSystem& AudioSource::system() {
  if (!system_) AudioSystem::Of(world()).Register(this);
  return *system_;
}

bool AudioSource::CanPlay(const char* what, const std::shared_ptr<AudioClip>& c) {
  if (!gameObject() || !isActiveAndEnabled()) {
    LogWarn("audio: cannot {} on the disabled source of '{}'", what, gameObject() ? gameObject()->name : "?");
    return false;
  }
  if (!c) {
    LogWarn("audio: {} on '{}' has no clip", what, gameObject()->name);
    return false;
  }
  return true;
}

// Restarts from the beginning if already playing. The old device voice must be stopped before
// QueueDevice, which zeroes its id. The clip is copied into the voice, so assigning `clip` later
// does not change the sound until the next Play.
void AudioSource::Play() {
  if (!CanPlay("play", clip)) return;
  AudioSystem& sys = system();
  sys.StopDevice(main_);
  main_.clip = clip;
  main_.scale = 1;
  main_.position = 0;
  playing_ = true;
  paused_ = false;
  sys.QueueDevice(main_);
  sys.Record(AudioRecord::Kind::Play, *this, clip, 1);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!CanPlay("play a one-shot", oneShot)) return;
  AudioSystem& sys = system();
  Voice v;
  v.clip = oneShot;
  // Negative or non-finite scales become 0; there is no upper bound, so a scale above 1 amplifies.
  v.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  sys.QueueDevice(v);
  oneShots_.push_back(std::move(v));
  sys.Record(AudioRecord::Kind::OneShot, *this, oneShot, oneShots_.back().scale);
}

// Ends the clip and the one-shots. A stop is recorded only if something was active, paused sounds
// included, and before the state is cleared. When only one-shots have played, main_ has no clip
// and the entry names the `clip` field.
void AudioSource::Halt(bool record) {
  const bool sounding = playing_ || !oneShots_.empty();
  if (!system_) return;
  if (record && sounding) system_->Record(AudioRecord::Kind::Stop, *this, main_.clip ? main_.clip : clip, 1);
  system_->StopDevice(main_);
  for (auto& v : oneShots_) system_->StopDevice(v);
  oneShots_.clear();
  playing_ = false;
  paused_ = false;
  main_.position = 0;
}

void AudioSource::Stop() { Halt(true); }

// Does nothing when no sound is active, so the record gets no empty pauses. One flag covers the
// clip and the one-shots together.
void AudioSource::Pause() {
  if (!system_ || paused_ || (!playing_ && oneShots_.empty())) return;
  paused_ = true;
  system_->PauseDevice(main_.device, true);
  for (auto& v : oneShots_) system_->PauseDevice(v.device, true);
  system_->Record(AudioRecord::Kind::Pause, *this, main_.clip, 1);
}

void AudioSource::UnPause() {
  if (!system_ || !paused_) return;
  paused_ = false;
  system_->PauseDevice(main_.device, false);
  for (auto& v : oneShots_) system_->PauseDevice(v.device, false);
  system_->Record(AudioRecord::Kind::UnPause, *this, main_.clip, 1);
}

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || (!paused_ && !oneShots_.empty()); }

float AudioSource::time() const { return playing_ ? static_cast<float>(main_.position) : 0.0f; }

// Clamped to the clip: 7 s in a 5 s clip gives 5 s, and the next unpaused Advance ends or wraps
// it. A voice still waiting has no device id to seek, but starts from this position.
void AudioSource::SetTime(float seconds) {
  if (!playing_ || !main_.clip) return;
  main_.position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(main_.clip->length()));
  if (system_) system_->SeekDevice(main_.device, main_.position);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Halt(true); }

// Unregister clears system_, so the destructor that follows finds nothing left to do.
void AudioSource::OnDestroy() {
  if (system_) {
    Halt(false);
    system_->Unregister(this);
  }
}

// ---------------------------------------------------------------- AudioListener

float AudioListener::volume() { return AudioSystem::Of(World::Current()).listenerVolume(); }
void AudioListener::SetVolume(float v) { AudioSystem::Of(World::Current()).SetListenerVolume(v); }

}  // namespace engine
