#pragma once
// SoundManager: the persistent player of the music and the sound effects.
//
//   SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
//   SoundManager::instance->BGM_Main_GoStop(false);   // entering a battle
//   SoundManager::instance->BGM_Battle_GoStop(true);
//
// It makes three sources as child objects: "Sound_EffectSource" (one-shot effects),
// "Sound_EfxSource" (single effects) and "Sound_MusicSource" (looping music). Each SoundNumber maps
// to a clip and a pitch or volume setting of the effect source through the clip table, one half per
// SoundStyle. UsefulManager's SoundOff mutes the effects and BgmOff the music; neither is saved.
//
// Music: the lobby music starts at full volume; the battle music fades in from silence, a step of
// fadeinSpd of the remaining distance every 0.05 s of game time (so a pause holds the fade). While
// music is off the switch still puts the right track in place, silent, so switching music on again
// plays what belongs there.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/foundation/enums.hpp"

// A sound record; the manager uses the clips of its two button-click records.
//
//   sound.SetSource(go->AddComponent<engine::AudioSource>());
//   sound.Play();  // volume and pitch varied by up to half of randomVolume / randomPitch
struct Sound {
  std::string name;
  std::shared_ptr<engine::AudioClip> clip;
  engine::AudioSource* source = nullptr;
  float pitch = 1;
  float volume = 0.5f;
  float randomVolume = 0.1f;
  float randomPitch = 0.1f;
  bool IsLoop = false;

  // Keeps the source and gives it the record's clip.
  void SetSource(engine::AudioSource* s);
  // volume x (1 + r), r uniform in [-randomVolume / 2, randomVolume / 2], and the same for the
  // pitch; then plays the clip. Nothing without a source.
  void Play();
  void Stop();
};

// One row of the clip table: the clip and what it sets on the effect source.
struct SoundClipRow {
  SoundStyle style;
  SoundNumber number;
  const char* clip;      // clip name
  float pitchMin = -1;   // < 0: pitch left as it is; pitchMin == pitchMax: a fixed pitch
  float pitchMax = -1;
  float volume = -1;     // < 0: volume left as it is
};

class SoundManager : public engine::Behaviour {
 public:
  static SoundManager* instance;

  engine::AudioSource* EffectSource = nullptr;
  engine::AudioSource* efxSource = nullptr;
  engine::AudioSource* musicSource = nullptr;

  float bgmvolume = 0.5f;   // full music volume
  float fadeinSpd = 0.015f; // share of the remaining distance one fade step covers
  static constexpr double kFadeStepSeconds = 0.05;
  // A fade toward silence ends (and stops the music) once the volume is below this: a hundredth
  // of the default music volume, which nobody hears over the effects.
  static constexpr float kSilentVolume = 0.005f;
  float bgmStartVolume = 0;
  engine::Routine tmpIE;    // the fade that runs now, if any
  float lowPitchRange = 0.95f, highPitchRange = 1.05f;  // pitch range of RandomizeSfx
  // The manager's own mute switch for PlaySingleSource (the run-time flag is UsefulManager's).
  bool SoundOff = false;
  // The main camera, found by PlayMixShot.
  engine::Handle<engine::GameObject> mainCam;

  // The lobby and battle music and the two button-click records.
  std::shared_ptr<engine::AudioClip> Bgm_Main, Bgm_Battle00;
  Sound Button_OnClick, Button_OffClick;

  // The clip table; rows not listed fall back to the style's `fireSound`.
  static const SoundClipRow kClipTable[];
  static const size_t kClipTableSize;
  // The clip names the manager loads (from the synthesised clips) when it is created.
  static const char* const kClipNames[];
  static const size_t kClipNamesSize;

  ~SoundManager() override;

  // Plays the clip of (sound, style) once on the effect source at `volume` x the row's setting.
  // The source's pitch and volume start from 1 for every effect, so a row's setting never carries
  // over to the next effect.
  void OneShotEffectSound(SoundNumber sound, float volume, SoundStyle style);
  // The clip of (sound, style); applies the row's pitch and volume to the effect source.
  std::shared_ptr<engine::AudioClip> SwitchSoundNameTo(SoundNumber sound, SoundStyle style);
  // The row of (sound, style), or null for the fallback.
  static const SoundClipRow* FindRow(SoundNumber sound, SoundStyle style);

  // The music switch.
  void BGM_Main_GoStop(bool go);
  void BGM_Battle_GoStop(bool go);
  void GoBGM();
  // Stops the fade held in tmpIE, keeps the new one and starts it.
  void StopAndGoIE(engine::Routine r);
  engine::Routine MusicFadeInOut(bool fadeIn, float startVolume, float destVolume);
  bool fading() const { return tmpIE.running(); }

  // ---- helpers for scene buttons and other callers (the game's own code uses the calls above)
  // A clip of `clips` chosen at random, on efxSource at a pitch in [lowPitchRange, highPitchRange];
  // nothing while effects are off or with no clips.
  void RandomizeSfx(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
  // The effect clip of `sound` on efxSource, unless the manager's own SoundOff is set.
  void PlaySingleSource(SoundNumber sound);
  void PlaySingle(const std::shared_ptr<engine::AudioClip>& clip);
  // Puts the music of `bgm` (the battle music for Bgm_Battle00, else the lobby music) on the music
  // source and restarts it from the beginning.
  void TurnOnBgm(SoundNumber bgm);
  std::shared_ptr<engine::AudioClip> BgmFromResource(SoundNumber bgm) const;
  static std::string SwitchBgmToString(SoundNumber bgm);
  // Looks up the main camera (tag "MainCamera") into mainCam while effects are on; plays nothing.
  void PlayMixShot(SoundNumber first, SoundNumber second);
  void PlaySound() {}
  void StopSound() {}
  // true switches the music source (or the effect source) off, false on again.
  void BgmOnOff(bool on);
  void SoundOnOff(bool on);
  // The panel-open click (BtnOn at 0.3), then shows or hides `go`.
  void SetActive_WithSound(engine::GameObject* go, bool active);

  // What the settings control calls after switching music on or off.
  void BgmSwitchedOn();
  void BgmSwitchedOff();

  // A clip by name (the names of kClipNames); tests and scenes may replace one, or clear it.
  std::shared_ptr<engine::AudioClip> Clip(const std::string& name) const;
  void SetClip(const std::string& name, std::shared_ptr<engine::AudioClip> clip);

  static bool EffectsOff();
  static bool MusicOff();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* MakeSource(const char* name);
  void StopFade();
  void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, float volume);

  std::map<std::string, std::shared_ptr<engine::AudioClip>> clips_;
};
