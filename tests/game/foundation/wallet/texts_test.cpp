/*
 * Checks how a text id becomes words, using a small table of Korean and English rows. A lookup
 * takes the rows, the language and the id, together with a list owned by the caller that remembers
 * which missing ids were logged. That list is the state shared between calls, so each test passes
 * the same one to all its lookups.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/foundation/texts.hpp"

namespace {

// Id 200 is there twice and id 300 has no Korean text, to cover duplicates and empty cells.
std::vector<std::unique_ptr<Language_Game>> Table() {
  std::vector<std::unique_ptr<Language_Game>> rows;
  rows.push_back(std::make_unique<Language_Game>(100, "시작", "Start"));
  rows.push_back(std::make_unique<Language_Game>(200, "첫째", "First"));
  rows.push_back(std::make_unique<Language_Game>(200, "둘째", "Second"));
  rows.push_back(std::make_unique<Language_Game>(300, "", "Only English"));
  return rows;
}

TEST(Texts, LookUpByIdInTheLanguage) {
  const auto rows = Table();
  struct Case {
    int32_t id;
    GameLanguage language;
    const char* text;
  };
  const Case cases[] = {
      {100, GameLanguage::English, "Start"},
      {100, GameLanguage::Korean, "시작"},
      {200, GameLanguage::English, "Second"},  // the later row wins
      {200, GameLanguage::Korean, "둘째"},
      {300, GameLanguage::Korean, ""},  // the table's own text, even when empty
      {100, static_cast<GameLanguage>(5), "Start"},  // an unknown language reads English
  };
  std::vector<int32_t> reported;
  for (const Case& c : cases) EXPECT_EQ(TranslateText(rows, c.language, c.id, reported), c.text) << c.id;
  EXPECT_TRUE(reported.empty());
}

TEST(Texts, AMissingIdShowsItselfAndIsLoggedOnce) {
  const auto rows = Table();
  std::vector<int32_t> reported;
  engine::LogCapture cap;
  EXPECT_EQ(TranslateText(rows, GameLanguage::English, 100, reported), "Start");
  // Not the text looked up last.
  EXPECT_EQ(TranslateText(rows, GameLanguage::English, 12064, reported), "[12064]");
  // The second request for 12064 comes in another language, yet the log may hold just one line for
  // it.
  EXPECT_EQ(TranslateText(rows, GameLanguage::Korean, 12064, reported), "[12064]");
  EXPECT_EQ(TranslateText(rows, GameLanguage::English, 7, reported), "[7]");
  EXPECT_EQ(cap.Count("text 12064 is not in the language table"), 1u);
  EXPECT_EQ(cap.Count("text 7 is not in the language table"), 1u);
}

}  // namespace
