// The lobby's tip box: pairs of lines from a random pair (always the first line of a pair), in
// order and round again after the last; hidden before the battle tutorial is over; switched off
// from the settings with its notice.
#include "nav_fixture.hpp"

#include <cctype>
#include <string>
#include <utility>

#include "engine/core/random.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/lobby/tip_text_object.hpp"
#include "support/screen_check.hpp"

using namespace nav_test;

namespace {

constexpr const char* kTips = "MainUI/LobbyCanvas/Tips";
constexpr const char* kBox = "MainUI/LobbyCanvas/Tips/TipBox";

struct RandomReset {
  ~RandomReset() { engine::Random::SetIntSource({}); }
};

class TipBox : public NavTest {
 protected:
  bool BoxShown() { return g->Shows(kBox); }
  std::string Line() { return TextAt(std::string(kBox) + "/Text"); }
  // The lobby loads again with the tutorial state `state`; the pair drawn is `pair`.
  void Reload(int32_t state, int pair) {
    RandomReset reset;
    engine::Random::SetIntSource([pair](int lo, int hi) { return lo == 0 && hi == 5 ? pair : lo; });
    DataBaseManager::instance->Tutorial_State = state;
    engine::GameObject* tips = g->Find(kTips);
    ASSERT_NE(tips, nullptr);
    tips->SetActive(false);
    tips->SetActive(true);
    g->harness().seconds(1.1);  // the first wait, then the draw
  }
};

// The lines each pair shows, from its draw: its two lines, then the next pair's first line after
// the rest; the last pair is followed by the first.
TEST_F(TipBox, APairShowsItsTwoLinesThenTheNextPairAndTheLastWrapsToTheFirst) {
  struct Case {
    int pair;
    const char *first, *second, *next;
  } const cases[] = {
      {0, "Tip: headshots deal triple damage.", "Hit the head first to build a killshot streak.",
       "Tip: five killshots in a row start Fever."},
      {4, "Tip: a beaten boss can be fought again after its cooldown.", "Bosses reward you with diamonds.",
       "Tip: headshots deal triple damage."},
  };
  Launch();
  DataBaseManager::instance->MyLangauage = GameLanguage::English;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    Reload(1, c.pair);
    g->harness().seconds(3);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(Line(), c.first);
    g->harness().seconds(7.2);  // its 7 s, the 0.2 s gap, 3 s into the second line
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(Line(), c.second);
    g->harness().seconds(11);  // the second line's end, 7 s of fading, into the rest
    EXPECT_FALSE(BoxShown()) << "the box rests between pairs";
    g->harness().seconds(15);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(Line(), c.next);
  }
}

// Before the battle tutorial is over the box stays hidden; it shows the moment the state moves on.
TEST_F(TipBox, StaysHiddenWhileTheTutorialStateIsZero) {
  Launch();
  DataBaseManager::instance->MyLangauage = GameLanguage::English;
  Reload(0, 0);
  g->harness().seconds(40);
  EXPECT_FALSE(BoxShown());
  DataBaseManager::instance->Tutorial_State = 1;
  g->step(2);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(Line(), "Tip: headshots deal triple damage.");
}

// "Tips on" while the state is still zero keeps to that: the box itself stays hidden (not merely
// faded out) until the state moves on.
TEST_F(TipBox, TipsOnBeforeTheTutorialIsOverLeavesTheBoxHidden) {
  Launch();
  DataBaseManager::instance->MyLangauage = GameLanguage::English;
  Reload(0, 0);
  TapLobby("TopBar/SettingButton");
  g->step();
  ASSERT_TRUE(g->Tap("MainUI/SettingCanvas/SettingPanel/Window/TipsOffButton"));
  ASSERT_TRUE(g->Tap("AlarmManager/AlarmCanvas/PopupAlarm/Window/Close"));
  ASSERT_TRUE(g->Tap("MainUI/SettingCanvas/SettingPanel/Window/TipsOnButton"));
  g->harness().seconds(5);
  engine::Transform* found = g->Find(kTips)->transform()->Find("TipBox");  // inactive: not found by path
  ASSERT_NE(found, nullptr);
  engine::GameObject* box = found->gameObject();
  EXPECT_FALSE(box->activeSelf());
  DataBaseManager::instance->Tutorial_State = 1;
  g->step(2);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_FALSE(Line().empty());
}

// The settings' "tips off" tells the player, in their language, and the box stays hidden; "tips
// on" brings it back.
TEST_F(TipBox, TheSettingsSwitchItOffWithANoticeAndOnAgain) {
  for (const auto& [language, notice] : {std::pair{GameLanguage::English, "Tips are turned off."},
                                         std::pair{GameLanguage::Korean, "팁 표시를 껐습니다."}}) {
    g.reset();  // the player quits, and launches again
    Launch();
    DataBaseManager::instance->MyLangauage = language;
    TapLobby("TopBar/SettingButton");
    g->step();
    ASSERT_TRUE(g->Tap("MainUI/SettingCanvas/SettingPanel/Window/TipsOffButton"));
    g->step();
    EXPECT_EQ(TextAt("AlarmManager/AlarmCanvas/PopupAlarm/Window/Text"), notice);
    EXPECT_FALSE(BoxShown());
    ASSERT_TRUE(g->Tap("AlarmManager/AlarmCanvas/PopupAlarm/Window/Close"));
    g->harness().seconds(40);
    EXPECT_FALSE(BoxShown()) << "no pair comes while the tips are off";
    ASSERT_TRUE(g->Tap("MainUI/SettingCanvas/SettingPanel/Window/TipsOnButton"));
    g->harness().seconds(2);
    EXPECT_TRUE(BoxShown());
  }
}

}  // namespace

namespace {

// The tips as the box shows them, in each language: every line reads on its own (a pair's second
// line names what it speaks of, no line leans on the one before it with "it" or "them"), and the
// tips and the tutorial's text on skins call the Skins tab by the name the tab carries.
class TipWords : public NavTest, public ::testing::WithParamInterface<int32_t> {};

bool HasWord(const std::string& line, const std::string& word) {
  std::string lower;
  for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
    const bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
    const size_t end = at + word.size();
    const bool endOk = end >= lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]));
    if (startOk && endOk) return true;
  }
  return false;
}
bool Contains(const std::string& line, const std::string& part) {
  std::string a, b;
  for (char c : line) a += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char c : part) b += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return a.find(b) != std::string::npos;
}

TEST_P(TipWords, EachTipReadsOnItsOwnAndTheSkinsTabIsCalledByItsName) {
  const bool korean = GetParam() == 1;
  Data record = game_test::PlayedRecord(4);
  record.language = GetParam();
  Launch(record);
  TipTextObject* tips = engine::FindObjectOfType<TipTextObject>(true);
  ASSERT_NE(tips, nullptr);
  ASSERT_EQ(tips->Tips.size(), 10u);
  // What each pair speaks of: its second line names it too.
  const char* const subjects[5][2] = {{"head", "머리"}, {"Fever", "피버"}, {"boss", "보스"}, {"skin", "스킨"}, {"boss", "보스"}};
  for (size_t i = 0; i < tips->Tips.size(); ++i) {
    const std::string& line = tips->Tips[i];
    SCOPED_TRACE(line);
    if (i % 2 == 1) {
      EXPECT_TRUE(Contains(line, subjects[i / 2][korean ? 1 : 0])) << "says what it speaks of";
    }
    if (!korean) {
      for (const char* back : {"it", "them", "they", "this", "that", "these", "those"})
        EXPECT_FALSE(HasWord(line, back)) << "leans on the line before with \"" << back << "\"";
    }
  }
  // The tab's own caption, and the lines on skins that send the player there.
  const std::string tab = TextAt("MainUI/TabCanvas/SkinButton/Text");
  ASSERT_EQ(tab, GameText(16603));
  const std::string tabWord = korean ? " 탭" : " tab";
  for (const std::string& line : {tips->Tips[6], GameText(12027)}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Contains(line, tab + tabWord)) << "names the \"" << tab << "\" tab";
  }
  for (int32_t id = 12000; id <= 12089; ++id)
    for (const char* old : {"costume", "코스튬"}) {
      EXPECT_FALSE(Contains(GameText(id), old)) << id << ": " << GameText(id);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TipWords, game_test::kLanguages, game_test::LanguageName);

}  // namespace
