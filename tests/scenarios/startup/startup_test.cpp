// Whole start-ups, headless: the first launch through the language choice, the story and the
// tutorial to "Main"; a later launch straight from the start button to "Main".
#include <gtest/gtest.h>

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "scenarios/tutorials/tutorial_play.hpp"
#include "support/game_harness.hpp"

using game_test::GameHarness;

TEST(StartupScenario, FirstLaunchChoosesLanguageWatchesStoryAndSavesOnlyInMain) {
  GameHarness g;
  ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
  EXPECT_EQ(g.scenesLoaded().front(), "ReadyScene");
  g.step();
  EXPECT_TRUE(g.Shows("PreloadScene/SelectLanguage"));
  EXPECT_FALSE(g.Shows("PreloadScene/PreloaderCanvas"));
  EXPECT_FALSE(g.Shows("PreloadScene/StoryAnimation"));

  ASSERT_TRUE(g.Tap("PreloadScene/SelectLanguage/KoreanButton"));
  EXPECT_FALSE(g.Shows("PreloadScene/SelectLanguage"));
  ASSERT_TRUE(g.Shows("PreloadScene/StoryAnimation"));
  auto* narration = g.Find("PreloadScene/StoryAnimation/Narration")->GetComponent<engine::Text>();
  EXPECT_EQ(narration->text, DataBaseManager::instance->TranslateFunc(12101));
  EXPECT_EQ(DataBaseManager::instance->MyLangauage, GameLanguage::Korean);
  EXPECT_EQ(SaveNLoad::instance->myData.language, 1);

  ASSERT_TRUE(g.Tap("PreloadScene/StoryAnimation/SkipButton"));
  EXPECT_FALSE(g.Shows("PreloadScene/StoryAnimation"));
  ASSERT_TRUE(g.Shows("PreloadScene/PreloaderCanvas"));

  ASSERT_TRUE(g.Tap("PreloadScene/PreloaderCanvas/StartButton"));
  ASSERT_TRUE(g.StepUntilScene("LoadingScene"));
  EXPECT_EQ(UsefulCanvas::instance->nextSceneName, "Tutorial");
  ASSERT_TRUE(g.StepUntilScene("Tutorial"));
  EXPECT_FALSE(g.SaveFileExists());  // nothing is written before the battle tutorial is over
  // The battle tutorial, played: the walk on the direction key and the three cores.
  g.step();
  ASSERT_TRUE(g.StepUntil([] { return tutorial_play::Manager()->movingPoint->activeSelf(); }, 60 * 7));
  ASSERT_TRUE(tutorial_play::WalkToGoal(g));
  for (int core = 0; core < 3; ++core) {
    ASSERT_TRUE(g.StepUntil(
        [] { return tutorial_play::Core()->gameObject()->activeSelf() && !tutorial_play::Core()->death && campaign::State() == BattleState::Battle &&
                    tutorial_play::Manager()->BowPan->activeSelf(); },
        60 * 15));
    ASSERT_TRUE(tutorial_play::BreakCore(g));
  }
  EXPECT_FALSE(g.SaveFileExists());
  ASSERT_TRUE(g.StepUntilScene("Main"));
  g.step();

  const std::vector<std::string> route = {"ReadyScene", "PreloadScene", "LoadingScene", "Tutorial", "LoadingScene",
                                          "Main"};
  EXPECT_EQ(g.scenesLoaded(), route);
  EXPECT_TRUE(g.Shows("MainUI"));
  EXPECT_EQ(DataBaseManager::instance->MyLangauage, GameLanguage::Korean);
  // The lobby's first tutorial step moves the state on and writes the save file for the first time.
  EXPECT_EQ(DataBaseManager::instance->Tutorial_State, 1);
  EXPECT_EQ(SaveNLoad::instance->myData.Tutorial_State, 1);
  EXPECT_TRUE(g.SaveFileExists());
}

TEST(StartupScenario, TheStoryEndsByItselfOnTheStartButton) {
  GameHarness g;
  ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
  g.step();
  ASSERT_TRUE(g.Tap("PreloadScene/SelectLanguage/EnglishButton"));
  EXPECT_TRUE(g.StepUntil([&] { return g.Shows("PreloadScene/PreloaderCanvas"); }, 60 * 20));
  EXPECT_FALSE(g.Shows("PreloadScene/StoryAnimation"));
}

TEST(StartupScenario, LaterLaunchGoesStraightFromTheStartButtonToMain) {
  Data record = game_test::PlayedRecord(1);
  record.language = 1;
  record.TotalCoin = 4321;
  GameHarness g({.saveFile = record});
  ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
  g.step();
  // The managers woke in order: the save record reached the blackboard and the wallet.
  EXPECT_EQ(DataBaseManager::instance->Tutorial_State, 1);
  EXPECT_EQ(CoinManager::instance->TotalCoin, 4321);
  EXPECT_TRUE(g.Shows("PreloadScene/PreloaderCanvas"));
  EXPECT_FALSE(g.Shows("PreloadScene/SelectLanguage"));
  EXPECT_FALSE(g.Shows("PreloadScene/StoryAnimation"));
  // The start screen already speaks the saved language, and the start button keeps it.
  EXPECT_EQ(DataBaseManager::instance->MyLangauage, GameLanguage::Korean);

  ASSERT_TRUE(g.Tap("PreloadScene/PreloaderCanvas/StartButton"));
  EXPECT_EQ(DataBaseManager::instance->MyLangauage, GameLanguage::Korean);  // the saved language
  ASSERT_TRUE(g.StepUntilScene("Main"));
  g.step();
  const std::vector<std::string> route = {"ReadyScene", "PreloadScene", "LoadingScene", "Main"};
  EXPECT_EQ(g.scenesLoaded(), route);
  ASSERT_NE(SceneMng::instance, nullptr);
  EXPECT_TRUE(g.Shows("MainUI"));
  EXPECT_FALSE(g.Find("GameWindow"));  // the battlefield stays off in the lobby
}

// A headless game records what it plays and is heard by nobody: it reaches the lobby with its music
// playing and makes no clip (synthesis was most of the first start-up of a process).
TEST(StartupScenario, AHeadlessStartUpPlaysItsMusicAndMakesNoClip) {
  engine::AudioClips::ClearCache();
  Data record = game_test::PlayedRecord(1);
  GameHarness g({.saveFile = record});
  ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
  g.step();
  ASSERT_TRUE(g.Tap("PreloadScene/PreloaderCanvas/StartButton"));
  ASSERT_TRUE(g.StepUntilScene("Main"));
  g.step();
  ASSERT_NE(SoundManager::instance, nullptr);
  engine::AudioSource* music = SoundManager::instance->musicSource;
  ASSERT_NE(music->clip, nullptr);
  EXPECT_EQ(music->clip->name, "Bgm_Main");
  EXPECT_TRUE(music->isPlaying());
  for (size_t i = 0; i < SoundManager::kClipNamesSize; ++i) {
    auto clip = SoundManager::instance->Clip(SoundManager::kClipNames[i]);
    ASSERT_NE(clip, nullptr) << SoundManager::kClipNames[i];
    EXPECT_FALSE(clip->made()) << SoundManager::kClipNames[i];
  }
}
