// A returning player reads the start screen in the language saved last time.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.hpp"
#include "support/game_harness.hpp"

namespace {

// Two launches from save records that differ only in language, 1 for Korean and 0 for English,
// must each show their own label without any language button being tapped.
TEST(StartScreen, AReturningPlayerReadsTouchToStartInTheSavedLanguage) {
  struct Case {
    int32_t language;
    const char* words;
  };
  for (const Case c : {Case{1, "터치하여 시작"}, Case{0, "TOUCH TO START"}}) {
    SCOPED_TRACE(c.words);
    Data d = game_test::PlayedRecord(4);
    d.language = c.language;
    game_test::GameHarness g({.saveFile = d});
    ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
    g.step();
    engine::GameObject* label = g.Find("PreloadScene/PreloaderCanvas/StartButton/Text");
    // A missing label ends the whole test here, before the dereference below, so a failure in the
    // Korean case leaves English unchecked.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, c.words);
  }
}

}  // namespace
