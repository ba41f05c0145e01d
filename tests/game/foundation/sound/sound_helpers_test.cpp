// The sound manager's helpers for scene buttons, and the Sound record's own player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/random.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

using namespace engine;

namespace {

// Both managers are real components in the harness's world, and what they did is read from the
// audio system's record instead of being heard. Useful and sound are plain pointers to components
// of objects created in that world, so use them only while h exists.
struct SoundHelpersTest : ::testing::Test {
  testkit::Harness h;
  UsefulManager* useful = nullptr;
  SoundManager* sound = nullptr;

  void SetUp() override {
    audio().KeepRecord();  // the tests read what was played
    useful = GameObject::Create("UsefulManager")->AddComponent<UsefulManager>();
    sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // One frame lets the lobby music start. The clear after it drops that start from the record,
    // so a test can count its own plays from zero and can also demand an empty record.
    h.step();
    audio().ClearRecord();
  }
  void TearDown() override {
    // The sources are set through static calls and the lambdas in the tests capture locals by
    // reference, so they must be replaced before another test draws a number.
    Random::SetFloatSource({});
    Random::SetIntSource({});
  }
  AudioSystem& audio() { return AudioSystem::Of(h.world()); }
  // Returns copies in the order of recording, so a result outlives ClearRecord. It counts from the
  // last clear: a second play without a clear in between shows up as index 1.
  std::vector<AudioRecord> Of(AudioRecord::Kind kind, const std::string& source) {
    std::vector<AudioRecord> out;
    for (const AudioRecord& r : audio().recorded())
      if (r.kind == kind && r.source == source) out.push_back(r);
    return out;
  }
};

TEST_F(SoundHelpersTest, RandomizeSfxPlaysOneOfItsClipsAtAPitchInItsRange) {
  std::vector<std::shared_ptr<AudioClip>> clips = {AudioClips::Get("switchOn"), AudioClips::Get("switchOff"),
                                                   AudioClips::Get("boxOn")};
  std::vector<std::pair<int, int>> intDraws;
  std::vector<std::pair<float, float>> floatDraws;
  // The upper bound of an int draw is exclusive, so hi - 1 is the last valid index: for three
  // clips the draw is {0, 3}, the result 2, and the clip "boxOn".
  Random::SetIntSource([&](int lo, int hi) {
    intDraws.push_back({lo, hi});
    return hi - 1;
  });
  // Returning hi puts the pitch at the top of its range, 1.05, which the recorded play must then
  // carry.
  Random::SetFloatSource([&](float lo, float hi) {
    floatDraws.push_back({lo, hi});
    return hi;
  });
  sound->RandomizeSfx(clips);
  auto plays = Of(AudioRecord::Kind::Play, "Sound_EfxSource");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "boxOn");
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.05f);
  ASSERT_EQ(intDraws.size(), 1u);
  EXPECT_EQ(intDraws[0], (std::pair<int, int>{0, 3})) << "every clip of the array can be drawn";
  ASSERT_EQ(floatDraws.size(), 1u);
  EXPECT_FLOAT_EQ(floatDraws[0].first, 0.95f);
  EXPECT_FLOAT_EQ(floatDraws[0].second, 1.05f);

  audio().ClearRecord();
  useful->SoundOff = true;
  sound->RandomizeSfx(clips);
  // The effects go back on before the call without clips, so that its silence comes from the empty
  // list and not from the mute.
  useful->SoundOff = false;
  sound->RandomizeSfx({});
  EXPECT_TRUE(audio().recorded().empty()) << "muted effects, or no clips, play nothing";
}

TEST_F(SoundHelpersTest, PlaySingleSourceFollowsTheManagersOwnSwitch) {
  // This goes out as a Play on the efx source, not as a one-shot on the effect source, which is
  // why the filter names "Sound_EfxSource".
  sound->PlaySingleSource(SoundNumber::UpgradeBtn);
  auto plays = Of(AudioRecord::Kind::Play, "Sound_EfxSource");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "upgradeBtn");
  sound->PlaySingleSource(SoundNumber::ReleaseArrow);  // an effect-half number without a row
  plays = Of(AudioRecord::Kind::Play, "Sound_EfxSource");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].clip, "fireSound");

  audio().ClearRecord();
  // This is the manager's own field. UsefulManager's switch stays untouched here, so the silence
  // can only come from this one.
  sound->SoundOff = true;
  sound->PlaySingleSource(SoundNumber::UpgradeBtn);
  EXPECT_TRUE(Of(AudioRecord::Kind::Play, "Sound_EfxSource").empty());
}

TEST_F(SoundHelpersTest, TurnOnBgmRestartsTheMusicWithTheTrackOfItsNumber) {
  EXPECT_EQ(sound->BgmFromResource(SoundNumber::Bgm_Battle00), sound->Bgm_Battle00);
  EXPECT_EQ(sound->BgmFromResource(SoundNumber::Bgm_Main), sound->Bgm_Main);
  // A number that is no music track falls back to the lobby track instead of giving null.
  EXPECT_EQ(sound->BgmFromResource(SoundNumber::Victory), sound->Bgm_Main);
  EXPECT_EQ(SoundManager::SwitchBgmToString(SoundNumber::Bgm_Battle00), "BGM_test");
  EXPECT_EQ(SoundManager::SwitchBgmToString(SoundNumber::Bgm_Main), "none");

  ASSERT_TRUE(sound->musicSource->isPlaying()) << "the lobby music runs from the start";
  // The playhead is moved to 1 s first, so a time below 0.5 s afterwards proves a restart; merely
  // swapping the clip and playing on would leave it later.
  sound->musicSource->SetTime(1.0f);
  sound->TurnOnBgm(SoundNumber::Bgm_Battle00);
  EXPECT_EQ(sound->musicSource->clip, sound->Bgm_Battle00);
  EXPECT_TRUE(sound->musicSource->isPlaying());
  EXPECT_LT(sound->musicSource->time(), 0.5f) << "from the beginning";
  EXPECT_TRUE(sound->musicSource->gameObject()->activeSelf());
  auto plays = Of(AudioRecord::Kind::Play, "Sound_MusicSource");
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back().clip, "Bgm_Battle00");
  EXPECT_TRUE(plays.back().loop);
}

// PlayMixShot plays nothing. With effects on (UsefulManager's switch: the manager's own SoundOff is
// PlaySingleSource's alone) it takes the object tagged "MainCamera", looked up again at each call,
// whatever the objects are named; with effects off it looks nothing up. PlaySound and StopSound
// leave every source as it is: the lobby music plays on and nothing is recorded.
TEST_F(SoundHelpersTest, PlayMixShotOnlyFindsTheTaggedCameraAndTheEmptyCallsPlayNothing) {
  GameObject::Create("Main Camera");  // named like the camera, but not tagged
  GameObject* cam = GameObject::Create("Eye");
  cam->tag = "MainCamera";
  ASSERT_TRUE(sound->musicSource->isPlaying());

  // The muted call has to come first, while mainCam is still empty. After a successful look-up the
  // field would hold a camera and could no longer show that nothing was looked up.
  useful->SoundOff = true;
  sound->PlayMixShot(SoundNumber::Hit0, SoundNumber::Fire1);
  EXPECT_FALSE(sound->mainCam) << "effects off: no look-up";

  useful->SoundOff = false;
  sound->SoundOff = true;
  sound->PlayMixShot(SoundNumber::Hit0, SoundNumber::Fire1);
  EXPECT_EQ(sound->mainCam.get(), cam) << "the manager's own switch does not silence it";

  // Only one object may carry the tag at a time, or the expected result would be ambiguous. A
  // camera kept from the call before would still be "Eye" and fail the check.
  cam->tag = "Untagged";
  GameObject* next = GameObject::Create("Eye 2");
  next->tag = "MainCamera";
  sound->PlayMixShot(SoundNumber::Hit0, SoundNumber::Fire1);
  EXPECT_EQ(sound->mainCam.get(), next) << "looked up again at each call";

  sound->PlaySound();
  sound->StopSound();
  // A frame is run before the check so that anything the calls had put off until the next update
  // would be recorded too.
  h.step();
  EXPECT_TRUE(audio().recorded().empty()) << "nothing played, stopped or paused";
  EXPECT_TRUE(sound->musicSource->isPlaying()) << "the music plays on";
  EXPECT_FALSE(sound->EffectSource->isPlaying());
  EXPECT_FALSE(sound->efxSource->isPlaying());
}

TEST_F(SoundHelpersTest, BgmOnOffAndSoundOnOffSwitchTheirSourcesOffForTrue) {
  // The argument means "off": true disables the source and false enables it again, the reverse of
  // what the method's name suggests.
  sound->BgmOnOff(true);
  EXPECT_FALSE(sound->musicSource->enabled());
  EXPECT_FALSE(sound->musicSource->isPlaying()) << "a switched-off source is silent";
  sound->BgmOnOff(false);
  EXPECT_TRUE(sound->musicSource->enabled());

  sound->SoundOnOff(true);
  EXPECT_FALSE(sound->EffectSource->enabled());
  sound->SoundOnOff(false);
  EXPECT_TRUE(sound->EffectSource->enabled());
  // The one-shot after switching back shows that the source really sounds again, beyond its
  // enabled flag.
  sound->OneShotEffectSound(SoundNumber::SwitchOn, 0.5f, SoundStyle::EffectSound);
  EXPECT_EQ(Of(AudioRecord::Kind::OneShot, "Sound_EffectSource").size(), 1u);
}

TEST_F(SoundHelpersTest, SetActiveWithSoundClicksThenSwitchesTheObject) {
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  sound->SetActive_WithSound(panel, true);
  EXPECT_TRUE(panel->activeSelf());
  auto shots = Of(AudioRecord::Kind::OneShot, "Sound_EffectSource");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip, "Button_OnClick");
  // What is heard is the source's volume times the one-shot's scale: 0.7 x 0.3 = 0.21.
  EXPECT_FLOAT_EQ(shots[0].heard(), 0.7f * 0.3f);

  useful->SoundOff = true;
  sound->SetActive_WithSound(panel, false);
  EXPECT_FALSE(panel->activeSelf()) << "muted effects still switch the object";
  // The record was not cleared, so the one shot left is the click from the opening; the muted
  // closing added none.
  EXPECT_EQ(Of(AudioRecord::Kind::OneShot, "Sound_EffectSource").size(), 1u);
}

TEST_F(SoundHelpersTest, ASoundRecordPlaysItsClipWithinItsRandomSpread) {
  AudioSource* src = GameObject::Create("RecordSource")->AddComponent<AudioSource>();
  // The source must not start by itself, since the count at the end is meant to hold only the
  // record's own plays.
  src->playOnAwake = false;
  Sound rec;
  rec.name = "click";
  rec.clip = AudioClips::Get("normalClick");
  rec.volume = 0.5f;
  rec.pitch = 2;
  rec.randomVolume = 0.2f;
  rec.randomPitch = 0.1f;
  rec.Play();  // no source yet: nothing, and a log line
  EXPECT_TRUE(h.log().Contains("Play without a source"));
  rec.SetSource(src);
  EXPECT_EQ(rec.source, src);
  EXPECT_EQ(src->clip, rec.clip);

  std::vector<std::pair<float, float>> draws;
  bool top = true;
  // The flag top is captured by reference, so flipping it later moves the same source from the
  // upper to the lower end of each range.
  Random::SetFloatSource([&](float lo, float hi) {
    draws.push_back({lo, hi});
    return top ? hi : lo;
  });
  rec.Play();
  // Volume is drawn first, then pitch, each from minus half to plus half of its spread: 0.2 gives
  // ±0.1 and 0.1 gives ±0.05. The draw is a relative change: 0.5 x (1 + 0.1) = 0.55 and 2 x (1 +
  // 0.05) = 2.1.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_FLOAT_EQ(draws[0].first, -0.1f);
  EXPECT_FLOAT_EQ(draws[0].second, 0.1f);
  EXPECT_FLOAT_EQ(draws[1].first, -0.05f);
  EXPECT_FLOAT_EQ(draws[1].second, 0.05f);
  EXPECT_FLOAT_EQ(src->volume, 0.55f);
  EXPECT_FLOAT_EQ(src->pitch, 2.1f);
  EXPECT_TRUE(src->isPlaying());
  top = false;
  // The second play starts from the record's own values again: 0.5 x 0.9 = 0.45 and 2 x 0.95 =
  // 1.9. Starting from the source's current volume would give 0.55 x 0.9 = 0.495.
  rec.Play();
  EXPECT_FLOAT_EQ(src->volume, 0.45f);
  EXPECT_FLOAT_EQ(src->pitch, 1.9f);
  rec.Stop();
  EXPECT_FALSE(src->isPlaying());
  // Two plays, because the first call had no source and recorded nothing.
  EXPECT_EQ(Of(AudioRecord::Kind::Play, "RecordSource").size(), 2u);
}

}  // namespace
