#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
  return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.25f), 1000);
}

AudioSource* Source(const std::string& name) { return GameObject::Create(name)->AddComponent<AudioSource>(); }

// The audio on OpenAL Soft's null output (no sound card needed); hasDevice() says whether it opened.
AudioSystem& InstallNullDevice(testkit::Harness& h, bool keepRecord) {
  AudioOptions o;
  o.output = AudioOutput::NullDevice;
  o.keepRecord = keepRecord;
  return AudioSystem::Install(h.world(), o);
}

using K = AudioRecord::Kind;

}  // namespace

TEST(AudioRecordingSink, RecordsPlaysOneShotsAndStopsWithVolumesAndFrames) {
  testkit::Harness h;
  AudioSystem::Of(h.world()).KeepRecord();
  auto beep = Clip("beep", 0.1);
  auto tune = Clip("tune", 0.5);
  AudioSource* fx = Source("Sound_EffectSource");
  AudioSource* music = Source("Sound_MusicSource");
  AudioSource* idle = Source("Idle");

  h.step(2);
  fx->volume = 0.7f;
  fx->PlayOneShot(beep, 0.5f);
  fx->PlayOneShot(beep);  // one-shots overlap on one source
  music->clip = tune;
  music->loop = true;
  music->volume = 0.5f;
  music->Play();
  EXPECT_TRUE(fx->isPlaying());
  idle->Stop();  // nothing sounding: nothing recorded

  h.step(126);  // 2.1 s
  EXPECT_FALSE(fx->isPlaying()) << "the one-shots have ended";
  EXPECT_TRUE(music->isPlaying()) << "a looping clip plays on";
  EXPECT_NEAR(music->time(), 0.1, 0.01);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());

  struct Want {
    K kind;
    const char* clip;
    const char* source;
    float heard;
    bool loop;
    long long frame;
  };
  const std::vector<Want> want = {
      {K::OneShot, "beep", "Sound_EffectSource", 0.35f, false, 2},
      {K::OneShot, "beep", "Sound_EffectSource", 0.7f, false, 2},
      {K::Play, "tune", "Sound_MusicSource", 0.5f, true, 2},
      {K::Stop, "tune", "Sound_MusicSource", 0.5f, true, 128},
  };
  const auto& got = AudioSystem::Of(h.world()).recorded();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].clip, want[i].clip);
    EXPECT_EQ(got[i].source, want[i].source);
    EXPECT_FLOAT_EQ(got[i].heard(), want[i].heard);
    EXPECT_EQ(got[i].loop, want[i].loop);
    EXPECT_EQ(got[i].frame, want[i].frame);
  }
  EXPECT_FALSE(AudioSystem::Of(h.world()).hasDevice()) << "tests never open a device";
}

// A player's game keeps no record of its sounds: only a test that asks for one does, from its call on.
TEST(AudioRecordingSink, KeptOnlyWhenAskedFor) {
  testkit::Harness h;
  AudioSource* fx = Source("fx");
  auto beep = Clip("beep", 0.01);
  AudioSystem& audio = AudioSystem::Of(h.world());
  EXPECT_FALSE(audio.keepsRecord()) << "no record unless asked";
  for (int i = 0; i < 1000; ++i) fx->PlayOneShot(beep);
  h.step();
  EXPECT_TRUE(audio.recorded().empty());

  audio.KeepRecord();
  fx->PlayOneShot(beep, 0.25f);
  ASSERT_EQ(audio.recorded().size(), 1u) << "recorded from the call on";
  EXPECT_FLOAT_EQ(audio.recorded()[0].volumeScale, 0.25f);
  audio.KeepRecord(false);
  EXPECT_TRUE(audio.recorded().empty()) << "stopping the record drops it";
  fx->PlayOneShot(beep);
  EXPECT_TRUE(audio.recorded().empty());
}

TEST(AudioRecordingSink, KeepsTheLatestEntriesWithinItsLimit) {
  testkit::Harness small;
  auto beep = Clip("beep", 0.01);
  AudioOptions o;
  o.keepRecord = true;
  o.recordLimit = 10;
  AudioSystem& limited = AudioSystem::Install(small.world(), o);
  AudioSource* src = Source("src");
  for (int i = 0; i < 25; ++i) src->PlayOneShot(beep, static_cast<float>(i));
  EXPECT_LE(limited.recorded().size(), 10u);
  ASSERT_FALSE(limited.recorded().empty());
  EXPECT_FLOAT_EQ(limited.recorded().back().volumeScale, 24.0f) << "the latest entries are kept";
}

// How long a one-second clip sounds, in frames at 60 fps.
TEST(AudioRecordingSink, PlayTimeFollowsPitchAndPauseButNotTheTimeScale) {
  struct Case {
    const char* name;
    float pitch;
    int pausedFrames;
    float timeScale;
    int frames;
  };
  const std::vector<Case> cases = {
      {"plain", 1, 0, 1, 60},
      {"pitch 2", 2, 0, 1, 30},
      {"pitch 0.5", 0.5f, 0, 1, 120},
      {"paused for 30 frames", 1, 30, 1, 90},
      {"game paused by time scale 0", 1, 0, 0, 60},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    testkit::Harness h;
    h.world().SetTimeScale(tc.timeScale);
    AudioSource* s = Source("s");
    s->clip = Clip("second", 1.0);
    s->pitch = tc.pitch;
    s->Play();
    if (tc.pausedFrames > 0) {
      s->Pause();
      h.step(tc.pausedFrames);
      EXPECT_FALSE(s->isPlaying());
      s->UnPause();
    }
    int frames = tc.pausedFrames;
    while (s->isPlaying() && frames < 1000) {
      h.step();
      ++frames;
    }
    EXPECT_EQ(frames, tc.frames);
  }
}

TEST(AudioRecordingSink, DisablingStopsAndEnablingPlaysOnAwake) {
  testkit::Harness h;
  AudioSystem::Of(h.world()).KeepRecord();
  AudioSource* music = Source("Music");
  music->clip = Clip("tune", 0.5);
  music->loop = true;
  music->Play();
  music->gameObject()->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  music->PlayOneShot(Clip("beep", 0.1));  // refused: the source is off
  music->gameObject()->SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  music->playOnAwake = false;
  music->SetEnabled(false);
  music->SetEnabled(true);
  EXPECT_FALSE(music->isPlaying());
  music->PlayOneShot(nullptr);

  std::vector<K> kinds;
  for (const auto& r : AudioSystem::Of(h.world()).recorded()) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Stop, K::Play, K::Stop}));
  EXPECT_TRUE(h.log().Contains("cannot play a one-shot on the disabled source of 'Music'"));
  EXPECT_TRUE(h.log().Contains("play a one-shot on 'Music' has no clip"));
}

// The device path, on OpenAL Soft's null output (no sound card needed).
TEST(AudioDevice, NullOutputPlaysAndStopsVoices) {
  testkit::Harness h;
  AudioSystem& audio = InstallNullDevice(h, true);
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft's null output did not open here";
  AudioSource* s = Source("s");
  s->clip = AudioClip::Create("tone", std::vector<float>(22050, 0.1f), 22050);
  s->loop = true;
  s->volume = 0.4f;
  s->Play();
  s->PlayOneShot(s->clip, 0.5f);
  h.step(3);
  EXPECT_EQ(audio.devicePlayingVoices(), 2);
  s->Stop();
  EXPECT_EQ(audio.devicePlayingVoices(), 0);
  EXPECT_EQ(audio.recorded().size(), 3u) << "the record is kept with a device too";
}

// On a device, a clip that is not made yet is made on the maker's thread: the frames go on while it
// is made (here the maker is held until the test lets it go), the voice keeps its time, and the
// output starts it at the point it has reached once the clip is ready.
TEST(AudioDevice, AClipBeingMadeHoldsNoFrame) {
  testkit::Harness h;
  AudioSystem& audio = InstallNullDevice(h, true);
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft's null output did not open here";
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> making{false};
  auto clip = AudioClip::Deferred("slow", 22050 * 2, 22050, [&] {
    making = true;
    // Bounded, so that a frame that did wait for the clip fails the test instead of hanging it.
    released.wait_for(std::chrono::seconds(10));
    return std::vector<float>(22050 * 2, 0.1f);
  });
  AudioSource* s = Source("s");
  s->clip = clip;
  s->loop = true;
  s->Play();
  s->PlayOneShot(clip, 0.5f);
  const auto t0 = std::chrono::steady_clock::now();
  h.step(3);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5)) << "a frame waited for the clip";
  EXPECT_FALSE(clip->made());
  EXPECT_EQ(audio.devicePlayingVoices(), 0) << "nothing to hear yet";
  EXPECT_EQ(audio.playingVoices(), 2) << "but both voices run";
  EXPECT_EQ(audio.recorded().size(), 2u);

  release.set_value();
  for (int i = 0; i < 500 && !clip->made(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(clip->made());
  EXPECT_TRUE(making);
  h.step();
  EXPECT_EQ(audio.devicePlayingVoices(), 2) << "started once the clip was ready";
  s->Stop();
  EXPECT_EQ(audio.devicePlayingVoices(), 0);
}

// A clip still queued or being made when the audio goes: the maker's thread is joined, and
// a clip it never reached is made by whoever reads it.
TEST(AudioDevice, TheMakerIsJoinedWithTheAudio) {
  std::shared_ptr<AudioClip> first, second;
  {
    testkit::Harness h;
    AudioSystem& audio = InstallNullDevice(h, false);
    if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft's null output did not open here";
    auto slow = [] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return std::vector<float>(100, 0.2f);
    };
    first = AudioClip::Deferred("first", 100, 22050, slow);
    second = AudioClip::Deferred("second", 100, 22050, slow);
    AudioSource* s = Source("s");
    s->PlayOneShot(first);
    s->PlayOneShot(second);
  }
  EXPECT_EQ(second->sampleData(), std::vector<float>(100, 0.2f));
  EXPECT_EQ(first->sampleData(), std::vector<float>(100, 0.2f));
}

namespace {

// Plays in its Update, as a game's music switch does; the device mixes while the frame goes on
// (MixMidFrame), and the frame's LateUpdate then sets the volume the way a fade-in that begins at
// silence does.
class FrameOfMusic : public Behaviour {
 public:
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
  bool oneShot = false;
  float startVolume = 0.5f;
  float endVolume = 0;
  bool go = false;
  void Update() override {
    if (!go) return;
    source->volume = startVolume;
    if (oneShot) {
      source->PlayOneShot(clip);
    } else {
      source->clip = clip;
      source->loop = true;
      source->Play();
    }
  }
  void LateUpdate() override {
    if (!go) return;
    go = false;
    // What a real device mixes during the rest of a long frame (a scene's first frame takes tens of
    // milliseconds): about 20 ms.
    midFrame = AudioSystem::Of(world()).Render(882);
    source->volume = endVolume;
  }
  std::vector<float> midFrame;
};

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

}  // namespace

// A voice started in a frame is heard with the volume that frame ends with: music started at full
// volume and set to silence before its frame ends gives no sample above silence, neither during
// the frame nor after it; the same voice left at its volume is heard from the frame's end on.
TEST(AudioDevice, AVoiceIsFirstHeardWithTheVolumeItsFrameEndsWith) {
  struct Case {
    const char* name;
    bool oneShot;
    float endVolume;
    float heardPeak;  // after the frame (the clip's samples are 0.25)
  };
  const std::vector<Case> cases = {
      {"music silenced in its first frame", false, 0, 0},
      {"one-shot silenced in its first frame", true, 0, 0},
      {"music kept at its volume", false, 0.5f, 0.125f},
      {"one-shot turned up in its first frame", true, 1, 0.25f},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    testkit::Harness h;
    AudioOptions o;
    o.output = AudioOutput::Loopback;
    AudioSystem& audio = AudioSystem::Install(h.world(), o);
    if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft's loopback device did not open here";
    auto* frame = GameObject::Create("Music")->AddComponent<FrameOfMusic>();
    frame->source = frame->gameObject()->AddComponent<AudioSource>();
    frame->source->playOnAwake = false;
    frame->clip = AudioClip::Create("tone", std::vector<float>(44100, 0.25f), 44100);
    frame->clip->Make();
    frame->oneShot = tc.oneShot;
    frame->endVolume = tc.endVolume;
    h.step(2);
    EXPECT_EQ(Peak(audio.Render(4410)), 0.0f) << "silence before";
    frame->go = true;
    h.step();
    ASSERT_EQ(frame->midFrame.size(), 882u);
    EXPECT_EQ(Peak(frame->midFrame), 0.0f) << "nothing is heard before the frame ends";
    std::vector<float> after;
    for (int i = 0; i < 6; ++i) {
      const std::vector<float> part = audio.Render(735);  // a frame at 60 fps
      after.insert(after.end(), part.begin(), part.end());
      h.step();
    }
    EXPECT_NEAR(Peak(after), tc.heardPeak, 0.01f);
    if (tc.endVolume > 0) {
      EXPECT_GT(std::fabs(after.front()), 0.9f * tc.heardPeak) << "heard from its first sample";
    }
  }
}
