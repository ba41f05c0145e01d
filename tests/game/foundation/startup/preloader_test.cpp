// The preload scene's language buttons.
#include <gtest/gtest.h>

#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/preloader_script.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

using namespace engine;

namespace {

// Checks how the preload scene turns a button number into a language, stores it in both the
// blackboard and the save, and swaps the language panel for the story. Each case gives the number,
// the language set beforehand and the one expected afterwards.
struct LanguageCase {
  const char* name;
  int button;
  GameLanguage before;
  GameLanguage after;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageSelect : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageSelect, SetsTheLanguageItNamesAndMovesOnToTheStory) {
  const LanguageCase& c = GetParam();
  game_test::GameHarness g;
  ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
  g.step();
  // Both copies start from the same known language, so a call that updated just one of them would
  // fail the checks below.
  DataBaseManager::instance->MyLangauage = c.before;
  SaveNLoad::instance->myData.language = static_cast<int32_t>(c.before);

  FindObjectOfType<PreloaderScript>()->LanguageSelect(c.button);

  EXPECT_EQ(DataBaseManager::instance->MyLangauage, c.after);
  EXPECT_EQ(SaveNLoad::instance->myData.language, static_cast<int32_t>(c.after));
  EXPECT_FALSE(g.Shows("PreloadScene/SelectLanguage"));
  EXPECT_TRUE(g.Shows("PreloadScene/StoryAnimation"));
}

// Number 1 picks Korean and 0 English; 2 and -1 leave the language alone, yet still move on to the
// story.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LanguageSelect,
    ::testing::Values(LanguageCase{"EnglishToKorean", 1, GameLanguage::English, GameLanguage::Korean},
                      LanguageCase{"KoreanToEnglish", 0, GameLanguage::Korean, GameLanguage::English},
                      LanguageCase{"OtherNumberKeepsKorean", 2, GameLanguage::Korean, GameLanguage::Korean},
                      LanguageCase{"NegativeKeepsEnglish", -1, GameLanguage::English, GameLanguage::English}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
