#include "game/foundation/sound_manager.hpp"

#include <cmath>

#include "engine/audio/audio_clips.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "game/foundation/useful_manager.hpp"

SoundManager* SoundManager::instance = nullptr;

using S = SoundStyle;
using N = SoundNumber;

// The defeat sting of the battle half plays the defeat clip.
const SoundClipRow SoundManager::kClipTable[] = {
    {S::EffectSound, N::BtnOn, "Button_OnClick", -1, -1, 0.7f},
    {S::EffectSound, N::BtnOff, "Button_OffClick", 1.5f, 1.5f},
    {S::EffectSound, N::SwitchOn, "switchOn"},
    {S::EffectSound, N::SwitchOff, "switchOff"},
    {S::EffectSound, N::Fire1, "fireSound1"},
    {S::EffectSound, N::CardOpen, "Button_OnClick"},
    {S::EffectSound, N::ArrowMerge, "arrowMerge", 0.9f, 1.2f},
    {S::EffectSound, N::ArrowGhostShot, "arrowGhostShot"},
    {S::EffectSound, N::AlarmBeep, "alarmBeep", 0.5f, 0.5f},
    {S::EffectSound, N::UpgradeBtn, "upgradeBtn"},
    {S::EffectSound, N::normalClick, "normalClick"},
    {S::EffectSound, N::getNewArrow, "getNewArrow"},
    {S::EffectSound, N::mergeSuccess, "mergeSuccess"},
    {S::EffectSound, N::mergeFail, "arrowMerge", 0.4f, 0.4f},
    {S::EffectSound, N::merging, "merging", 1, 1},
    {S::EffectSound, N::boxOn, "boxOn"},
    {S::BattleSound, N::ReleaseArrow, "releaseArrow", 0.95f, 1.05f},
    {S::BattleSound, N::Hit0, "hitSound00", 0.8f, 1.1f},
    {S::BattleSound, N::victorySound, "victorySound"},
    {S::BattleSound, N::defeatSound, "defeatSound"},
    {S::BattleSound, N::SwooshSound, "SwooshSound", 0.9f, 1.1f},
    {S::BattleSound, N::PullingSound, "PullingSound", 0.9f, 1.1f},
    {S::BattleSound, N::Defence, "boxOn", 1, 1},
};
const size_t SoundManager::kClipTableSize = std::size(kClipTable);

const char* const SoundManager::kClipNames[] = {
    "Bgm_Main",     "Bgm_Battle00", "Button_OnClick", "Button_OffClick", "switchOn",       "switchOff",
    "releaseArrow", "hitSound00",   "fireSound",      "fireSound1",      "arrowMerge",     "arrowGhostShot",
    "alarmBeep",    "upgradeBtn",   "normalClick",    "getNewArrow",     "mergeSuccess",   "merging",
    "victorySound", "defeatSound",  "boxOn",          "SwooshSound",     "PullingSound",
};
const size_t SoundManager::kClipNamesSize = std::size(kClipNames);

namespace {
constexpr const char* kFallbackClip = "fireSound";
}

SoundManager::~SoundManager() {
  if (instance == this) instance = nullptr;
}

void SoundManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool SoundManager::EffectsOff() { return UsefulManager::instance && UsefulManager::instance->SoundOff; }
bool SoundManager::MusicOff() { return UsefulManager::instance && UsefulManager::instance->BgmOff; }

engine::AudioSource* SoundManager::MakeSource(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name, transform());
  auto* src = go->AddComponent<engine::AudioSource>();
  src->playOnAwake = false;
  return src;
}

void SoundManager::Awake() {
  if (instance != nullptr && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // Kept by handle rather than by child index, so the object may carry other children.
  EffectSource = MakeSource("Sound_EffectSource");
  efxSource = MakeSource("Sound_EfxSource");
  musicSource = MakeSource("Sound_MusicSource");
  musicSource->loop = true;

  for (size_t i = 0; i < kClipNamesSize; ++i)
    if (!Clip(kClipNames[i])) SetClip(kClipNames[i], engine::AudioClips::Get(kClipNames[i]));
  Button_OnClick.name = "Button_OnClick";
  Button_OffClick.name = "Button_OffClick";
}

void SoundManager::Start() {
  if (instance != this) return;
  GoBGM();
  BGM_Main_GoStop(true);
}

// ---- clips

std::shared_ptr<engine::AudioClip> SoundManager::Clip(const std::string& name) const {
  if (name == "Button_OnClick") return Button_OnClick.clip;
  if (name == "Button_OffClick") return Button_OffClick.clip;
  if (name == "Bgm_Main") return Bgm_Main;
  if (name == "Bgm_Battle00") return Bgm_Battle00;
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

void SoundManager::SetClip(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
  if (name == "Button_OnClick") {
    Button_OnClick.clip = std::move(clip);
  } else if (name == "Button_OffClick") {
    Button_OffClick.clip = std::move(clip);
  } else if (name == "Bgm_Main") {
    Bgm_Main = std::move(clip);
  } else if (name == "Bgm_Battle00") {
    Bgm_Battle00 = std::move(clip);
  } else {
    clips_[name] = std::move(clip);
  }
}

const SoundClipRow* SoundManager::FindRow(SoundNumber sound, SoundStyle style) {
  for (const SoundClipRow& row : kClipTable)
    if (row.style == style && row.number == sound) return &row;
  return nullptr;
}

std::shared_ptr<engine::AudioClip> SoundManager::SwitchSoundNameTo(SoundNumber sound, SoundStyle style) {
  const SoundClipRow* row = FindRow(sound, style);
  if (!row) return Clip(kFallbackClip);
  if (EffectSource) {
    if (row->pitchMin >= 0)
      EffectSource->pitch =
          row->pitchMin == row->pitchMax ? row->pitchMin : engine::Random::Range(row->pitchMin, row->pitchMax);
    if (row->volume >= 0) EffectSource->volume = row->volume;
  }
  return Clip(row->clip);
}

void SoundManager::OneShotEffectSound(SoundNumber sound, float volume, SoundStyle style) {
  if (!EffectSource) return;
  EffectSource->pitch = 1;
  // Each effect is heard at its caller's scale: the button click's 0.7 (a setting of its clip-table
  // row) is not left on the shared source, where it would quieten every later effect (an alarm, a
  // hit) by whichever button was pressed last.
  EffectSource->volume = 1;
  if (EffectsOff()) return;
  std::shared_ptr<engine::AudioClip> clip = SwitchSoundNameTo(sound, style);
  if (!clip) return;  // an unset clip plays nothing
  EffectSource->PlayOneShot(clip, volume);
}

// ---- music

void SoundManager::StopFade() {
  if (tmpIE.valid()) StopCoroutine(tmpIE);
  tmpIE = {};
}

void SoundManager::StopAndGoIE(engine::Routine r) {
  if (tmpIE.valid()) StopCoroutine(tmpIE);
  tmpIE = r;
  StartCoroutine(tmpIE);
}

void SoundManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  if (!musicSource) return;
  musicSource->clip = clip;
  musicSource->volume = volume;
  if (clip) musicSource->Play();
}

void SoundManager::GoBGM() {
  if (musicSource) musicSource->volume = MusicOff() ? 0 : bgmStartVolume;
}

// With the music off, the starts still put their own track on the music source, silent and
// playing, and BgmSwitchedOn plays the loaded track if it is not playing: so that music switched on
// again plays what belongs to the screen (the battle music in a battle, the lobby music in the
// lobby), rather than the volume coming back on the track of the screen where music was switched
// off, or on nothing at all when music was off from the start.
void SoundManager::BGM_Main_GoStop(bool go) {
  if (go) {
    // A fade still running (toward silence, say) would take the lobby music away again.
    StopFade();
    PlayMusic(Bgm_Main, MusicOff() ? 0 : 0.5f);
    return;
  }
  if (MusicOff()) return;
  StopAndGoIE(MusicFadeInOut(false, musicSource ? musicSource->volume : 0, 0));
}

void SoundManager::BGM_Battle_GoStop(bool go) {
  if (go) {
    if (MusicOff()) {
      StopFade();
      PlayMusic(Bgm_Battle00, 0);
      return;
    }
    PlayMusic(Bgm_Battle00, bgmvolume);
    StopAndGoIE(MusicFadeInOut(true, 0, bgmvolume));
    return;
  }
  if (MusicOff()) return;
  if (musicSource) musicSource->volume = 0;
  StopAndGoIE(MusicFadeInOut(false, 0, 0));
}

engine::Routine SoundManager::MusicFadeInOut(bool fadeIn, float /*startVolume*/, float destVolume) {
  if (!musicSource) co_return;
  if (fadeIn) {
    musicSource->volume = 0;
  } else {
    destVolume = 0;
  }
  if (MusicOff()) co_return;
  while (true) {
    float d = destVolume, v = musicSource->volume;
    if (d > 0) {
      if (std::fabs(d - v) <= 0.1f * d) {
        musicSource->volume = d;
        co_return;
      }
    } else if (v <= kSilentVolume) {
      musicSource->volume = 0;
      if (!fadeIn) musicSource->Stop();
      co_return;
    }
    if (MusicOff()) co_return;
    musicSource->volume = v + (d - v) * fadeinSpd;
    co_await engine::WaitForSeconds(kFadeStepSeconds);
  }
}

// Music on: the full volume, and the track that the last start put in place (see BGM_Main_GoStop)
// started if nothing plays, so switching on is heard at once.
void SoundManager::BgmSwitchedOn() {
  StopFade();
  if (!musicSource) return;
  musicSource->volume = bgmvolume;
  if (!musicSource->clip) musicSource->clip = Bgm_Main;
  if (musicSource->clip && !musicSource->isPlaying()) musicSource->Play();
}

void SoundManager::BgmSwitchedOff() {
  if (musicSource) musicSource->volume = 0;
}

// ---- helpers for scene buttons

void Sound::SetSource(engine::AudioSource* s) {
  source = s;
  if (source) source->clip = clip;
}

void Sound::Play() {
  if (!source) {
    engine::LogWarn("sound {}: Play without a source", name);
    return;
  }
  source->volume = volume * (1 + engine::Random::Range(-randomVolume / 2, randomVolume / 2));
  source->pitch = pitch * (1 + engine::Random::Range(-randomPitch / 2, randomPitch / 2));
  source->Play();
}

void Sound::Stop() {
  if (source) source->Stop();
}

void SoundManager::RandomizeSfx(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  if (EffectsOff() || clips.empty() || !efxSource) return;
  const int i = engine::Random::Range(0, static_cast<int>(clips.size()));
  const float pitch = engine::Random::Range(lowPitchRange, highPitchRange);
  efxSource->pitch = pitch;
  efxSource->clip = clips[static_cast<size_t>(i)];
  if (efxSource->clip) efxSource->Play();
}

void SoundManager::PlaySingle(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!efxSource || !clip) return;
  efxSource->clip = clip;
  efxSource->Play();
}

void SoundManager::PlaySingleSource(SoundNumber sound) {
  if (SoundOff) return;
  PlaySingle(SwitchSoundNameTo(sound, SoundStyle::EffectSound));
}

std::shared_ptr<engine::AudioClip> SoundManager::BgmFromResource(SoundNumber bgm) const {
  return bgm == SoundNumber::Bgm_Battle00 ? Bgm_Battle00 : Bgm_Main;
}

std::string SoundManager::SwitchBgmToString(SoundNumber bgm) {
  return bgm == SoundNumber::Bgm_Battle00 ? "BGM_test" : "none";
}

void SoundManager::TurnOnBgm(SoundNumber bgm) {
  if (!musicSource) return;
  musicSource->clip = BgmFromResource(bgm);
  // Switching the source's object off and on stops what it played; then it starts from the top.
  engine::GameObject* go = musicSource->gameObject();
  go->SetActive(false);
  go->SetActive(true);
  if (musicSource->clip && !musicSource->isPlaying()) musicSource->Play();
}

void SoundManager::PlayMixShot(SoundNumber /*first*/, SoundNumber /*second*/) {
  if (EffectsOff()) return;
  mainCam = engine::GameObject::FindWithTag("MainCamera");
}

void SoundManager::BgmOnOff(bool on) {
  if (musicSource) musicSource->SetEnabled(!on);
}

void SoundManager::SoundOnOff(bool on) {
  if (EffectSource) EffectSource->SetEnabled(!on);
}

void SoundManager::SetActive_WithSound(engine::GameObject* go, bool active) {
  OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
  if (go) go->SetActive(active);
}
