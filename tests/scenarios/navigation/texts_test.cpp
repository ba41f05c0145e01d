// Texts in both languages: the language switch of the settings panel and what it reloads, and a
// walk over every text the lobby and the battle show in Korean.
#include <cctype>
#include <set>

#include "engine/ui/text.hpp"
#include "game/foundation/translator.hpp"
#include "scenarios/navigation/nav_fixture.hpp"

using namespace nav_test;

namespace {

constexpr const char* kSettings = "MainUI/SettingCanvas/SettingPanel";

TEST_F(NavTest, KoreanBeforeAnyGhostIsShotIsStoredAndShowsWhereTextsAreDrawnAgain) {
  Launch();
  ASSERT_EQ(DataBaseManager::instance->GhostKillCount, 0);
  const int mainLoads = g->TimesLoaded("Main");
  const std::string bowTab = TextAt(game_test::LobbyPath("BowButton/Text"));
  TapLobby("TopBar/SettingButton");
  g->step();
  ASSERT_TRUE(g->Shows(kSettings));
  EXPECT_EQ(TextAt(std::string(kSettings) + "/Window/Title"), "Settings");
  ASSERT_TRUE(g->Tap(std::string(kSettings) + "/Window/KoreanButton"));
  g->step(120);
  EXPECT_EQ(DataBaseManager::instance->MyLangauage, GameLanguage::Korean);
  EXPECT_EQ(SaveNLoad::instance->myData.language, 1);
  EXPECT_FALSE(g->Shows(kSettings)) << "the switch closes the settings";
  EXPECT_EQ(g->TimesLoaded("Main"), mainLoads) << "no reload before the archer has shot a ghost";
  EXPECT_EQ(TextAt(game_test::LobbyPath("BowButton/Text")), bowTab) << "a text that stays shown keeps its words";

  TapLobby("TopBar/SettingButton");
  g->step();
  EXPECT_EQ(TextAt(std::string(kSettings) + "/Window/Title"), "설정") << "shown again, the panel is in Korean";
}

TEST_F(NavTest, KoreanAfterAGhostWasShotReloadsMainWithEveryTextAndTheCachedWordsInKorean) {
  Data d = game_test::PlayedRecord(4);
  d.GhostKillCount = 2;
  Launch(d);
  ASSERT_GT(DataBaseManager::instance->GhostKillCount, 0);
  EXPECT_EQ(UsefulManager::instance->display_seconds, DataBaseManager::instance->TranslateFunc(10193));
  const std::string englishSeconds = UsefulManager::instance->display_seconds;
  const int mainLoads = g->TimesLoaded("Main");
  TapLobby("TopBar/SettingButton");
  g->step();
  ASSERT_TRUE(g->Tap(std::string(kSettings) + "/Window/KoreanButton"));
  ASSERT_TRUE(g->StepUntil([&] { return g->TimesLoaded("Main") > mainLoads; }, 600));
  EXPECT_GT(g->TimesLoaded("LoadingScene"), 0) << "through the loading scene";
  g->step(5);
  EXPECT_EQ(TextAt(game_test::LobbyPath("BowButton/Text")), DataBaseManager::instance->TranslateFunc(16324));
  EXPECT_EQ(TextAt(std::string(kLobby) + "StageButton/Text"), "스테이지");
  EXPECT_EQ(UsefulManager::instance->display_seconds, "초") << "the lobby caches its words again at its start";
  EXPECT_NE(UsefulManager::instance->display_seconds, englishSeconds);
}

TEST_F(NavTest, ALanguageNumberOtherThanTheTwoChangesNothingButStillReloads) {
  Data d = game_test::PlayedRecord(4);
  d.GhostKillCount = 1;
  Launch(d);
  const int mainLoads = g->TimesLoaded("Main");
  nav().SwitchLanguage(7);  // no control passes 7; the operation takes any number
  EXPECT_EQ(DataBaseManager::instance->MyLangauage, GameLanguage::English);
  EXPECT_EQ(SaveNLoad::instance->myData.language, 0);
  EXPECT_TRUE(g->StepUntil([&] { return g->TimesLoaded("Main") > mainLoads; }, 600));
}

// Latin words that stay as they are: fixed strings of the game's code, names and marks.
bool FixedText(const std::string& s) {
  static const std::set<std::string> kFixed = {"QUIVER", "X", "ON", "OFF", "MAX", "Lv.", "LOADED", "Loading ... ",
                                               "Loading ...", "no savefile", "English", "Language / 언어", "E",
                                               "AD", "KILLSHOT", "FEVER", "II"};
  if (kFixed.count(s)) return true;
  if (s.size() > 5 && s.compare(s.size() - 5, 5, " LEFT") == 0) return true;  // the advert skins' count
  if (s.rfind("DMG ", 0) == 0) return true;                                     // the power entries' damage
  if (s.rfind("Lv.", 0) == 0 || s.rfind("ver.", 0) == 0 || s.rfind("x", 0) == 0) return true;
  return false;
}

// Texts with a Latin word of two letters or more that are not fixed strings.
std::vector<std::string> EnglishTexts() {
  std::vector<std::string> out;
  for (engine::Text* t : engine::FindObjectsOfType<engine::Text>(true)) {
    // A text with a Translator shows its id's words once it is shown: those are what count.
    const Translator* tr = t->gameObject()->GetComponent<Translator>();
    const std::string s = engine::Text::StripTags(tr ? DataBaseManager::instance->TranslateFunc(tr->textNumber) : t->text);
    bool latin = false;
    for (size_t i = 0; i + 1 < s.size(); ++i)
      if (std::isalpha(static_cast<unsigned char>(s[i])) && std::isalpha(static_cast<unsigned char>(s[i + 1]))) latin = true;
    bool hangul = false;  // a Korean text may name the game or a language in Latin letters
    for (unsigned char c : s) hangul = hangul || c >= 0xE0;
    if (!latin || hangul || FixedText(s)) continue;
    std::string path;
    for (engine::Transform* tr = t->transform(); tr; tr = tr->parent()) path = tr->gameObject()->name + "/" + path;
    out.push_back(path + " = \"" + s + "\"");
  }
  return out;
}

TEST_F(NavTest, EveryTextTheScenesShowIsInKoreanForAKoreanPlayer) {
  Data d = game_test::PlayedRecord(4);
  d.language = 1;
  g = std::make_unique<game_test::GameHarness>(game_test::GameHarnessOptions{.saveFile = d});
  ASSERT_TRUE(g->StepToLobby());
  g->step(5);
  // Every panel opened once, so its texts have been filled.
  for (const char* tab : {"BowButton", "PetButton", "SpecialPowerButton", "UpgradeButton", "SkinButton", "ShopButton",
                          "ArrowBookButton", "MissionButton"}) {
    TapLobby(tab);
    g->step(3);
    Back();
    g->step(10);
    Back();
    g->step(10);
  }
  TapLobby("TopBar/SettingButton");
  g->step(3);
  for (const std::string& e : EnglishTexts()) ADD_FAILURE() << "lobby: " << e;
}

}  // namespace
