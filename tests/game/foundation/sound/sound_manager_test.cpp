/*
 * Drives the sound manager frame by frame through the test harness and checks the audio system's
 * record and the state of the music source. Effects go through OneShotEffectSound and are read
 * back as one-shot records; music goes through BGM_Main_GoStop and BGM_Battle_GoStop, whose fades
 * advance as h.step runs frames. The player's on/off flags live in UsefulManager, where the
 * settings buttons flip them and the sound manager obeys them. A change of scene is written as two
 * calls, the old track's stop and then the new track's start, because the start replaces the fade
 * that the stop began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/random.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/ui.hpp"
#include "game/foundation/object_on_off_sound.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/ui_sound_button.hpp"
#include "game/foundation/useful_manager.hpp"

using namespace engine;

namespace {

// SetUp runs no frame, so a test can still set flags such as BgmOff before the manager's first
// update. A test that needs the lobby music running calls h.step() first.
struct SoundTest : ::testing::Test {
  testkit::Harness h;
  UsefulManager* useful = nullptr;
  SoundManager* sound = nullptr;

  void SetUp() override {
    audio().KeepRecord();  // the tests read what was played
    useful = GameObject::Create("UsefulManager")->AddComponent<UsefulManager>();
    sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  }
  void TearDown() override {
    Random::SetFloatSource({});
  }
  AudioSystem& audio() { return AudioSystem::Of(h.world()); }
  // Filters by kind only, whatever the source, so a one-shot sent through the wrong source is
  // still counted.
  std::vector<AudioRecord> OneShots() {
    std::vector<AudioRecord> out;
    for (const AudioRecord& r : audio().recorded())
      if (r.kind == AudioRecord::Kind::OneShot) out.push_back(r);
    return out;
  }
  AudioSource* music() { return sound->musicSource; }
};

TEST_F(SoundTest, EveryEffectGetsTheClipAndSettingOfItsRow) {
  // Random pitches are drawn at the bottom of their range here, and counted.
  int draws = 0;
  // With the lower bound returned, the pitch column below holds the bottom of the range for rows
  // that draw, such as 0.95 for the battle half's ReleaseArrow.
  Random::SetFloatSource([&](float lo, float) {
    ++draws;
    return lo;
  });
  using S = SoundStyle;
  using N = SoundNumber;
  // Style and number together choose the row, because the two halves are separate: ReleaseArrow is
  // "releaseArrow" as a battle sound but falls back to "fireSound" as an effect.
  struct Case {
    S style;
    N number;
    const char* clip;
    float pitch;
    float volume;  // of the source; the one-shot's own scale is 0.5 throughout
    int draws;
  };
  // A number without a row in its half gets "fireSound" at pitch 1 and volume 1, and so does a
  // style value that matches neither half, as in the last case. Rows may share a clip: ArrowMerge
  // and mergeFail both play "arrowMerge", the first at a drawn pitch, the second at a fixed 0.4.
  const Case cases[] = {
      {S::EffectSound, N::BtnOn, "Button_OnClick", 1, 0.7f, 0},
      {S::EffectSound, N::BtnOff, "Button_OffClick", 1.5f, 1, 0},
      {S::EffectSound, N::SwitchOn, "switchOn", 1, 1, 0},
      {S::EffectSound, N::CardOpen, "Button_OnClick", 1, 1, 0},
      {S::EffectSound, N::ArrowMerge, "arrowMerge", 0.9f, 1, 1},
      {S::EffectSound, N::AlarmBeep, "alarmBeep", 0.5f, 1, 0},
      {S::EffectSound, N::mergeFail, "arrowMerge", 0.4f, 1, 0},
      {S::EffectSound, N::merging, "merging", 1, 1, 0},
      {S::EffectSound, N::ArrowGhostShot, "arrowGhostShot", 1, 1, 0},
      {S::EffectSound, N::victorySound, "fireSound", 1, 1, 0},  // the effect half has no stings
      {S::EffectSound, N::Victory, "fireSound", 1, 1, 0},
      {S::EffectSound, N::ReleaseArrow, "fireSound", 1, 1, 0},
      {S::BattleSound, N::ReleaseArrow, "releaseArrow", 0.95f, 1, 1},
      {S::BattleSound, N::SwooshSound, "SwooshSound", 0.9f, 1, 1},
      {S::BattleSound, N::Hit0, "hitSound00", 0.8f, 1, 1},
      {S::BattleSound, N::victorySound, "victorySound", 1, 1, 0},
      {S::BattleSound, N::defeatSound, "defeatSound", 1, 1, 0},
      {S::BattleSound, N::Defence, "boxOn", 1, 1, 0},
      {S::BattleSound, N::boxOn, "fireSound", 1, 1, 0},
      {static_cast<S>(3), N::BtnOn, "fireSound", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << EnumValue(c.style) << " number " << EnumValue(c.number));
    // Record and draw counter start afresh for each row, so exactly one shot and the row's own
    // number of draws can be demanded.
    audio().ClearRecord();
    draws = 0;
    sound->OneShotEffectSound(c.number, 0.5f, c.style);
    auto shots = OneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, c.clip);
    EXPECT_EQ(shots[0].source, "Sound_EffectSource");
    EXPECT_FLOAT_EQ(shots[0].pitch, c.pitch);
    EXPECT_FLOAT_EQ(shots[0].volume, c.volume);
    EXPECT_FLOAT_EQ(shots[0].volumeScale, 0.5f);
    EXPECT_EQ(draws, c.draws) << "a random pitch is drawn once per effect";
  }
}

TEST_F(SoundTest, OneClickDoesNotLeaveLaterEffectsAtItsVolume) {
  // All effects share one source, so its volume and pitch must be set anew for each. The order
  // matters: the click lowers the volume to 0.7, the beep lowers the pitch to 0.5, and the last
  // effect uses neither.
  sound->OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
  sound->OneShotEffectSound(SoundNumber::AlarmBeep, 0.5f, SoundStyle::EffectSound);
  sound->OneShotEffectSound(SoundNumber::SwitchOn, 0.5f, SoundStyle::EffectSound);
  auto shots = OneShots();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_FLOAT_EQ(shots[0].heard(), 0.7f * 0.3f);
  EXPECT_FLOAT_EQ(shots[1].heard(), 0.5f);
  EXPECT_FLOAT_EQ(shots[1].pitch, 0.5f);
  EXPECT_FLOAT_EQ(shots[2].heard(), 0.5f);
  EXPECT_FLOAT_EQ(shots[2].pitch, 1) << "nor at the beep's pitch";
}

TEST_F(SoundTest, MutedEffectsAndMissingClipsPlayNothing) {
  useful->SoundOff = true;
  sound->OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
  EXPECT_TRUE(OneShots().empty());
  useful->SoundOff = false;
  // A null clip takes the place of the real one. The effect must then be skipped quietly, while
  // another clip, played next, still sounds.
  sound->SetClip("switchOn", nullptr);
  sound->OneShotEffectSound(SoundNumber::SwitchOn, 0.5f, SoundStyle::EffectSound);
  EXPECT_TRUE(OneShots().empty());
  sound->OneShotEffectSound(SoundNumber::SwitchOff, 0.5f, SoundStyle::EffectSound);
  EXPECT_EQ(OneShots().size(), 1u);
}

TEST_F(SoundTest, EveryClipTheTableNamesIsSynthesised) {
  // The list of names and the effect table are walked separately, so a clip named in just one of
  // them is checked too. EXPECT rather than ASSERT lets one run report all the missing clips.
  for (size_t i = 0; i < SoundManager::kClipNamesSize; ++i)
    EXPECT_NE(sound->Clip(SoundManager::kClipNames[i]), nullptr) << SoundManager::kClipNames[i];
  for (size_t i = 0; i < SoundManager::kClipTableSize; ++i)
    EXPECT_NE(sound->Clip(SoundManager::kClipTable[i].clip), nullptr) << SoundManager::kClipTable[i].clip;
}

TEST_F(SoundTest, TheSourcesAreItsOwnChildrenAndALaterCopyGoes) {
  h.step();
  ASSERT_NE(sound->EffectSource, nullptr);
  EXPECT_EQ(sound->EffectSource->gameObject()->name, "Sound_EffectSource");
  EXPECT_EQ(sound->efxSource->gameObject()->name, "Sound_EfxSource");
  EXPECT_EQ(sound->musicSource->gameObject()->name, "Sound_MusicSource");
  EXPECT_TRUE(sound->musicSource->loop);
  GameObject* second = GameObject::Create("SoundManager2");
  second->AddComponent<SoundManager>();
  EXPECT_EQ(second->transform()->childCount(), 0) << "the copy sets nothing up";
  // The object is destroyed during the next step, after which the raw pointer dangles. The handle
  // can still be asked whether its object lives.
  Handle<GameObject> secondHandle = second;
  h.step();
  EXPECT_EQ(SoundManager::instance, sound);
  EXPECT_FALSE(secondHandle.alive()) << "and destroys its own object";
}

// ---- music

TEST_F(SoundTest, TheLobbyMusicStartsAtHalfVolume) {
  h.step();
  EXPECT_EQ(music()->clip->name, "Bgm_Main");
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->volume, 0.5f);
  EXPECT_FALSE(sound->fading());
}

TEST_F(SoundTest, EnteringABattleFadesTheBattleMusicInOverAbout7Point7Seconds) {
  h.step();
  // The stop begins a fade-out and the start replaces it before a frame has run. The first fade-in
  // step is taken inside the call: 0.5 x 0.015 = 0.0075.
  sound->BGM_Main_GoStop(false);
  sound->BGM_Battle_GoStop(true);
  EXPECT_EQ(music()->clip->name, "Bgm_Battle00");
  EXPECT_TRUE(music()->isPlaying());
  // The lobby fade-out was replaced in the same frame; the fade-in starts from silence and has
  // taken its first step.
  EXPECT_NEAR(music()->volume, 0.5f * 0.015f, 1e-6);

  std::vector<long long> stepFrames;
  float last = music()->volume;
  // The limit of 600 frames only keeps a fade that never ends from hanging the test; the expected
  // end is at frame 459.
  for (int frame = 1; frame <= 600 && sound->fading(); ++frame) {
    h.step();
    if (music()->volume != last) stepFrames.push_back(frame);
    last = music()->volume;
  }
  EXPECT_FALSE(sound->fading());
  EXPECT_FLOAT_EQ(music()->volume, 0.5f) << "it ends exactly at full volume";
  // 152 more steps after the first, one every 0.05 s (3 frames at 60 fps), the last one snapping to 0.5.
  ASSERT_EQ(stepFrames.size(), 153u);
  // Frames count from 1 after the call, so i = 0 is frame 3 and i = 152 is frame 459, which is
  // 7.65 s at 60 fps.
  for (size_t i = 0; i < stepFrames.size(); ++i) EXPECT_EQ(stepFrames[i], 3 * static_cast<long long>(i + 1));
}

TEST_F(SoundTest, APauseHoldsTheFade) {
  h.step();
  sound->BGM_Main_GoStop(false);
  sound->BGM_Battle_GoStop(true);
  h.step(30);
  float v = music()->volume;
  // The fade runs on scaled time: at scale 0, 120 frames leave the volume untouched. Back at scale
  // 1, three frames are one fade interval, enough for a single step up.
  Time::SetTimeScale(0);
  h.step(120);
  EXPECT_FLOAT_EQ(music()->volume, v);
  Time::SetTimeScale(1);
  h.step(3);
  EXPECT_GT(music()->volume, v);
}

TEST_F(SoundTest, BackInTheLobbyTheLobbyMusicPlaysAtOnce) {
  h.step();
  sound->BGM_Main_GoStop(false);
  sound->BGM_Battle_GoStop(true);
  // After 100 frames the fade-in is far from its end at frame 459, so the return to the lobby has
  // to cancel a running fade.
  h.step(100);
  sound->BGM_Battle_GoStop(false);
  sound->BGM_Main_GoStop(true);
  EXPECT_EQ(music()->clip->name, "Bgm_Main");
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->volume, 0.5f);
  // 60 frames are 20 fade intervals, so a leftover fade would have moved the volume by now.
  h.step(60);
  EXPECT_FLOAT_EQ(music()->volume, 0.5f) << "no fade left running";
}

TEST_F(SoundTest, AFadeToSilenceEndsAndStopsTheMusic) {
  h.step();
  // Nothing replaces the fade-out this time, so it runs to its end. Multiplying by 0.985 never
  // reaches zero by itself: after 305 steps the volume is still about 0.005, and there the manager
  // sets it to exactly 0 and stops the source.
  sound->BGM_Main_GoStop(false);  // with no battle music taking over
  int frames = 0;
  while (sound->fading() && frames < 2000) {
    h.step();
    ++frames;
    ASSERT_FALSE(std::isnan(music()->volume));
  }
  EXPECT_FALSE(sound->fading());
  EXPECT_EQ(music()->volume, 0);
  EXPECT_FALSE(music()->isPlaying());
  // 0.5 x 0.985^n reaches the silent threshold after 305 steps of 3 frames.
  EXPECT_EQ(frames, 305 * 3);

  // The lobby music must recover from a finished fade-out, with the source stopped and its volume
  // at 0.
  sound->BGM_Main_GoStop(true);
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->volume, 0.5f);
}

TEST_F(SoundTest, SwitchingMusicOffAndOnNeverLeavesSilenceOrTheWrongTrack) {
  useful->BgmOff = true;  // off from the start
  h.step();
  EXPECT_EQ(music()->volume, 0);
  auto* button = GameObject::Create("BgmButton")->AddComponent<UI_SoundButton>();
  button->bgmBtn = true;

  // The flag was set before the first frame, so this first press switches the music on, and it
  // must play although it was silent from the start.
  button->SWITCH_BGM();
  EXPECT_FALSE(useful->BgmOff);
  EXPECT_EQ(music()->clip->name, "Bgm_Main");
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->volume, sound->bgmvolume);

  button->SWITCH_BGM();  // off in the lobby, then into a battle, then on
  // A scene change while the music is off stays silent but is remembered, so the next press brings
  // in the battle track at full volume without a fade.
  sound->BGM_Main_GoStop(false);
  sound->BGM_Battle_GoStop(true);
  EXPECT_EQ(music()->volume, 0);
  button->SWITCH_BGM();
  EXPECT_EQ(music()->clip->name, "Bgm_Battle00");
  EXPECT_FLOAT_EQ(music()->volume, sound->bgmvolume);

  h.step(30);  // off in the middle of a fade-in: silent, and it stays so
  // Leaving and re-entering the battle starts a new fade-in, because the press before had already
  // put the volume at full.
  sound->BGM_Battle_GoStop(false);
  sound->BGM_Main_GoStop(true);
  sound->BGM_Main_GoStop(false);
  sound->BGM_Battle_GoStop(true);
  h.step(30);
  button->SWITCH_BGM();
  EXPECT_TRUE(useful->BgmOff);
  // These frames would let a surviving fade raise the volume again, so switching off has to end
  // the fade as well as set the volume to 0.
  h.step(30);
  EXPECT_EQ(music()->volume, 0);
  EXPECT_FALSE(sound->fading());
  button->SWITCH_BGM();
  EXPECT_FLOAT_EQ(music()->volume, sound->bgmvolume);
  EXPECT_EQ(music()->clip->name, "Bgm_Battle00");

  // The same case the other way round: the battle track was the last one heard, but the lobby was
  // entered while the music was off, so the lobby track must return.
  button->SWITCH_BGM();  // off in a battle, back to the lobby, then on
  sound->BGM_Battle_GoStop(false);
  sound->BGM_Main_GoStop(true);
  button->SWITCH_BGM();
  EXPECT_EQ(music()->clip->name, "Bgm_Main");
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FLOAT_EQ(music()->volume, sound->bgmvolume);
}

TEST_F(SoundTest, OpeningTheSettingsShowsTheStateAndKeepsTheFlags) {
  h.step();
  sound->BGM_Main_GoStop(false);
  sound->BGM_Battle_GoStop(true);
  h.step(30);  // mid fade-in
  // Makes sure the fade is still low; otherwise the jump to full volume checked further down would
  // prove nothing.
  ASSERT_LT(music()->volume, 0.2f);

  // The panel is put together between BeginBuild and EndBuild so that the buttons' fields, and the
  // SoundOff flag, are in place before the labels are filled in. The labels are read right after
  // EndBuild, without a frame in between.
  World::Current().BeginBuild();
  GameObject* panel = GameObject::Create("Settings");
  GameObject* bgm = GameObject::Create("Bgm", panel->transform());
  auto* bgmText = bgm->AddComponent<Text>();
  auto* bgmButton = bgm->AddComponent<UI_SoundButton>();
  bgmButton->bgmBtn = true;
  bgmButton->buttonOnOffText = bgmText;
  GameObject* fx = GameObject::Create("Fx", panel->transform());
  auto* fxText = fx->AddComponent<Text>();
  auto* fxClick = fx->AddComponent<Button>();
  auto* fxButton = fx->AddComponent<UI_SoundButton>();
  fxButton->soundBtn = true;
  fxButton->myButton = fxClick;
  fxButton->buttonOnOffText = fxText;
  useful->SoundOff = true;
  World::Current().EndBuild();

  // Opening the panel only shows the flags. A button that toggled as it came up would flip both of
  // them.
  EXPECT_FALSE(useful->BgmOff);
  EXPECT_TRUE(useful->SoundOff);
  EXPECT_EQ(bgmText->text, "ON");
  EXPECT_EQ(fxText->text, "OFF");
  EXPECT_FLOAT_EQ(music()->volume, sound->bgmvolume) << "the volume snaps to full";
  // Three frames are one fade interval, time enough for the interrupted fade to finish.
  h.step(3);
  EXPECT_FALSE(sound->fading());

  // The press goes through the Button given as myButton, so this also checks that the sound button
  // listens to it; the music tests call SWITCH_BGM directly.
  fxClick->Press();
  EXPECT_FALSE(useful->SoundOff);
  EXPECT_EQ(fxText->text, "ON");
}

TEST_F(SoundTest, PanelsCanSoundWhenTheyOpenAndClose) {
  h.step();
  GameObject* panel = GameObject::Create("Panel");
  // The panel is switched off while the component is added and set up, so its first opening with
  // the flags in place is the one below. The clear then removes whatever the setup recorded.
  panel->SetActive(false);
  auto* s = panel->AddComponent<ObjectOnOffSound>();
  s->whenOn = true;
  s->onSound = SoundNumber::SwitchOn;
  s->whenOff = true;
  s->offSound = SoundNumber::SwitchOff;
  audio().ClearRecord();
  panel->SetActive(true);
  // The closing sound must still come out although the panel that asks for it is going inactive.
  panel->SetActive(false);
  auto shots = OneShots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].clip, "switchOn");
  EXPECT_EQ(shots[1].clip, "switchOff");
  EXPECT_FLOAT_EQ(shots[1].volumeScale, 0.5f);
}

}  // namespace
