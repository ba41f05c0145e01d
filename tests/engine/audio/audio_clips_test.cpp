/*
 * Checks the clips that AudioClips builds from a manifest of recipes: their level and length, loop
 * seams, complaints about bad rows, and the moment their samples are made. The tests ask for clips
 * by name through Get, read length() and sampleData(), and compare logged text through a
 * LogCapture. The clip cache and the manifest path are static state shared by the tests, so a test
 * that needs fresh clips clears the cache first, and the one that swaps the manifest puts the old
 * path back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

// Every clip of the game's manifest builds without a complaint, stays within [-1, 1] and is heard.
TEST(SynthesisedClips, EveryManifestClipBuildsCleanly) {
  // Clips cached by an earlier test would not be built again, and the capture below would miss
  // their complaints.
  AudioClips::ClearCache();
  LogCapture cap;
  const auto names = AudioClips::Names();
  ASSERT_GE(names.size(), 20u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto clip = AudioClips::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->frequency(), AudioClips::kSampleRate);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 12.0f);
    const auto& s = clip->sampleData();
    auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    EXPECT_GE(*lo, -1.0f);
    EXPECT_LE(*hi, 1.0f);
    // The louder of the two extremes counts, so a wave that swings mostly below zero also passes
    // as heard.
    EXPECT_GT(std::max(-*lo, *hi), 0.1f) << "not silent";
    EXPECT_EQ(AudioClips::Get(name), clip) << "made once";
  }
  // The check comes after the loop has read every clip's samples, so it also covers complaints
  // logged while samples are made.
  for (const LogLine& l : cap.lines()) ADD_FAILURE() << l.text;
}

TEST(SynthesisedClips, LengthsFollowTheirRecipesAndMusicLoopsWithoutAClick) {
  struct Case {
    const char* name;
    double seconds;
    bool loops;
  };
  // Music lengths are bars * beats * seconds per beat: 4 * 4 * 60 / 90 is about 10.67 s, and at
  // 140 bpm about 6.86 s.
  const std::vector<Case> cases = {
      {"switchOn", 0.045 + 0.07, false},     // two notes
      {"alarmBeep", 0.09 + 0.05 + 0.09, false},  // beep, rest, beep
      {"hitSound00", 0.16, false},
      {"Bgm_Main", 4 * 4 * 60.0 / 90, true},     // four bars at 90 bpm
      {"Bgm_Battle00", 4 * 4 * 60.0 / 140, true},  // four bars at 140 bpm
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto clip = AudioClips::Get(tc.name);
    ASSERT_NE(clip, nullptr);
    // Two samples of slack allow for rounding a length in seconds to whole samples.
    EXPECT_NEAR(clip->length(), tc.seconds, 2.0 / AudioClips::kSampleRate);
    if (!tc.loops) {
      EXPECT_NEAR(clip->sampleData().back(), 0.0f, 0.01f) << "a one-shot fades out";
      continue;
    }
    // The step from the last sample back to the first is no bigger than the steps inside.
    const auto& s = clip->sampleData();
    float inside = 0;
    for (size_t i = 1; i < s.size(); ++i) inside = std::max(inside, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), inside);
    // Two samples are summed because a wave may cross zero exactly at the first one.
    EXPECT_GT(std::fabs(s.front()) + std::fabs(s[1]), 0.0f) << "the last bar's tails ring into the first";
  }
}

TEST(SynthesisedClips, UnknownNamesAndBadRowsAreNullWithALogLine) {
  testkit::TempDir dir;
  // The path is static, so it must be restored at the end or later tests would read this temporary
  // manifest.
  const auto saved = AudioClips::ManifestPath();
  const auto path = dir.path() / "manifest.csv";
  std::ofstream(path) << "name,recipe,parameters\n"
                         "beep,tone,wave=sine; freq=A5; dur=0.1\n"
                         "buzz,kazoo,dur=1\n"
                         "odd,tone,wave=sine; dur=0.1; freq=high; colour=red\n"
                         "beep,tone,dur=9\n"
                         "silence,notes,notes=R:0.2 X9:0.1\n";
  AudioClips::SetManifestPath(path);
  LogCapture cap;
  EXPECT_NE(AudioClips::Get("beep"), nullptr);
  EXPECT_NEAR(AudioClips::Get("beep")->length(), 0.1, 1e-3) << "the first row of a name is kept";
  EXPECT_EQ(AudioClips::Get("nope"), nullptr);
  // Asked for twice on purpose: the count below expects a single log line for both calls.
  EXPECT_EQ(AudioClips::Get("nope"), nullptr);
  EXPECT_EQ(AudioClips::Get("buzz"), nullptr);
  EXPECT_NE(AudioClips::Get("odd"), nullptr) << "bad parameters fall back to their defaults";
  EXPECT_NE(AudioClips::Get("silence"), nullptr);

  EXPECT_EQ(cap.Count("no clip named 'nope' in manifest.csv"), 1u);
  EXPECT_TRUE(cap.Contains("manifest line 3: unknown recipe 'kazoo' for 'buzz'"));
  EXPECT_TRUE(cap.Contains("manifest line 5: clip 'beep' listed twice"));
  EXPECT_TRUE(cap.Contains("clip 'odd': freq='high' is not a number"));
  EXPECT_TRUE(cap.Contains("clip 'odd': unknown parameter 'colour'"));
  EXPECT_TRUE(cap.Contains("clip 'silence': 'X9' is not a note"));
  AudioClips::SetManifestPath(saved);
}

// Get reads the recipe only: the clip's length is known at once, and playing it on the recording
// sink times it in full, but its samples are made the first time they are read, and only then.
TEST(SynthesisedClips, SamplesAreMadeWhenFirstReadNotWhenPlayed) {
  // A clip whose samples an earlier test had read would already be made and would break the made()
  // checks.
  AudioClips::ClearCache();
  testkit::Harness h;
  AudioSystem::Of(h.world()).KeepRecord();
  auto music = AudioClips::Get("Bgm_Main");
  auto layered = AudioClips::Get("boxOn");  // a mix of two other clips
  ASSERT_NE(music, nullptr);
  ASSERT_NE(layered, nullptr);
  EXPECT_NEAR(music->length(), 4 * 4 * 60.0 / 90, 2.0 / AudioClips::kSampleRate);
  EXPECT_FALSE(music->made());
  EXPECT_FALSE(layered->made());

  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->PlayOneShot(layered);
  // Stops 0.05 s before the clip's end; the next 0.1 s passes the end by the same margin.
  h.seconds(layered->length() - 0.05f);
  EXPECT_TRUE(source->isPlaying()) << "timed by the clip's length";
  h.seconds(0.1f);
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(AudioSystem::Of(h.world()).recorded("boxOn").size(), 1u);
  EXPECT_FALSE(layered->made()) << "recorded, never heard: nothing to make";
  EXPECT_EQ(AudioClips::Known().size(), 4u) << "the music, the mix and its two parts wait to be made";

  const auto& samples = layered->sampleData();
  EXPECT_TRUE(layered->made());
  EXPECT_EQ(samples.size(), static_cast<size_t>(layered->samples()));
  EXPECT_FALSE(music->made());
  // Reading the mix takes it and its two parts off the list, even though the test still holds the
  // mix.
  EXPECT_EQ(AudioClips::Known(), std::vector<std::shared_ptr<AudioClip>>{music});
}
