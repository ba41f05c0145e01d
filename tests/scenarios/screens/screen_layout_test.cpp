// The lobby's screens as drawn, checked where a player saw one thing lie over another, a phrase
// broken in two, a balance hidden while it was spent, or a choice that did not show: each screen in
// English and Korean, with its pictures left in the build tree's screenshots folder
// (screen_<name>_<en|ko>_<picture>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/my_info.hpp"
#include "game/lobby/boss_slot.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

namespace {

using game_test::OverlapArea;
using game_test::Inside;
using game_test::Differing;
using game_test::Shown;

using game_test::GameHarness;
using game_test::Picture;
using game_test::ScreenRectOf;

constexpr const char* kBossList = "MainUI/BossListCanvas/BossList/BossObj";
constexpr const char* kBossSlots = "MainUI/BossListCanvas/BossList/BossObj/Window/Slots";
constexpr const char* kBowGrid = "MainUI/BowCanvas/BowPanel/Grid";
constexpr const char* kStageMap = "MainUI/StageMapCanvas/MapObj";
constexpr const char* kStageContent = "MainUI/StageMapCanvas/MapObj/StageList/Content";
constexpr const char* kSettings = "MainUI/SettingCanvas/SettingPanel/Window";
constexpr const char* kMyInfo = "MainUI/MyInfoCanvas/MyInfoPanel/MyInfo";
constexpr const char* kUpgrades = "MainUI/CollectionCanvas/UpgradePanel";
constexpr const char* kSkins = "MainUI/CollectionCanvas/SkinPanel";
constexpr int kGold = 500000, kDia = 5000;
// The best boss level of the record: the first boss is open, the others locked.
constexpr int32_t kBossBest = 1;

engine::Text* TextAt(const std::string& path) {
  engine::GameObject* go = engine::GameObject::Find(path);
  return go ? go->GetComponent<engine::Text>() : nullptr;
}

class Layout : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    Data d = game_test::PlayedRecord(4);
    d.language = GetParam();
    d.ArrowBestLevel = 12;
    for (size_t i = 0; i < d.newArrow.size() && i < 12; ++i) d.newArrow[i] = 0;
    d.MyLastStage = 150;
    for (size_t i = 0; i < d.StageLock.size(); ++i) d.StageLock[i] = 0;
    for (size_t i = 0; i + 1 < d.ClearCount.size(); ++i) d.ClearCount[i] = 1;
    d.LastStage_7 = kBossBest;
    d.TotalCoin = kGold;
    d.TotalDia = kDia;
    d.EquipArrowNumber = {3, 3, 3, 3, 3};  // the stage map opens only with arrows to fight with
    g = std::make_unique<GameHarness>(game_test::GameHarnessOptions{.saveFile = d});
    ASSERT_TRUE(g->StepToLobby());
    g->step(90);  // the fade-in, the first ghosts
    if (g->Shows("AlarmManager/AlarmCanvas/ReviewObj")) Tap("AlarmManager/AlarmCanvas/ReviewObj/Window/Later");
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(g->Shows(path)) << "nothing to tap at " << path;
    ASSERT_TRUE(g->Tap(path));
    g->step(3);
  }
  void Lobby(const std::string& name) { Tap(game_test::LobbyPath(name)); }
  std::string Shot(const std::string& screen) { return game_test::ShotName("screen_" + screen, GetParam()); }
  engine::Rect RectOf(const std::string& path) { return ScreenRectOf(g->world(), g->Find(path)); }

  std::unique_ptr<GameHarness> g;
};

// A locked boss row reads as its lock label alone: the clock's ready text, the name and the rewards
// that the row still holds lie under an opaque cover, so the row is drawn the same with them as
// without them.
TEST_P(Layout, ALockedBossRowShowsOnlyItsLockLabel) {
  Lobby("BossButton");
  ASSERT_TRUE(g->StepUntil([this] { return g->Shows(kBossList); }, 30));
  g->harness().seconds(1.2);  // the clocks tick once
  game_test::Shots shots(g->world(), Shot("BossListLocked"));
  const std::string open = std::string(kBossSlots) + "/Boss0";
  std::vector<std::string> locked;
  for (int i = 1; i < 7; ++i) {
    const std::string row = std::string(kBossSlots) + "/Boss" + std::to_string(i);
    if (g->Shows(row + "/Locked")) locked.push_back(row);
  }
  ASSERT_EQ(locked.size(), 6u) << "every boss after the first is locked at best level " << kBossBest;
  EXPECT_FALSE(g->Shows(open + "/Locked"));
  // The clock writes its ready text on every row, the locked ones too.
  for (const std::string& row : locked) {
    const engine::Text* clock = TextAt(row + "/Clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->text, GameText(BossSlotManager::kText_Ready)) << row;
  }
  const Picture withAll = shots.Take("shown", {locked.front() + "/Locked/Text", open + "/Clock"});
  for (const std::string& row : locked)
    for (engine::Transform* child : std::vector<engine::Transform*>(g->Find(row)->transform()->children()))
      if (child->gameObject()->name != "Locked") child->gameObject()->SetActive(false);
  const Picture coverOnly = shots.Take("cover_only");
  for (const std::string& row : locked) {
    const engine::Rect r = RectOf(row);
    ASSERT_GT(r.width * r.height, 0) << row;
    EXPECT_EQ(Differing(withAll, coverOnly, r, 1), 0) << row << ": what lies under the lock cover shows through it";
  }
}

// Each bow's name, on one line or two, lies above its picture and not over it, and is drawn whole.
TEST_P(Layout, BowNamesLieClearOfTheBowPictures) {
  Lobby("BowButton");
  ASSERT_TRUE(g->Shows(kBowGrid));
  int named = 0, twoLines = 0;
  for (int i = 1; i <= 36; ++i) {
    const std::string cell = std::string(kBowGrid) + "/Bow" + std::to_string(i) + "/Inner";
    SCOPED_TRACE(cell);
    const engine::Text* name = TextAt(cell + "/Name");
    ASSERT_NE(name, nullptr);
    if (name->text.empty()) continue;
    ++named;
    const engine::Rect box = RectOf(cell + "/Name"), picture = RectOf(cell + "/Icon");
    ASSERT_GT(picture.width * picture.height, 0);
    EXPECT_EQ(OverlapArea(box, picture), 0) << "\"" << name->text << "\" lies over the bow's picture";
    EXPECT_LE(name->preferredHeight(), box.height + 2) << "\"" << name->text << "\" is cut off";
    if (name->preferredHeight() > engine::Text::Measure(name->text, static_cast<float>(name->fontSize), false, 0).y + 2) ++twoLines;
  }
  EXPECT_EQ(named, 36);
  // The longer English names take two lines (the Korean ones fit on one).
  if (GetParam() == 0) {
    EXPECT_GT(twoLines, 0) << "no name takes two lines: the check would pass on any layout";
  }
  EXPECT_TRUE(game_test::ClippedTexts(g->Find(kBowGrid)).empty());
}

// Each stage's reward label ("Combination Stone x 1", "조합석 x 1") is drawn on one line inside its
// button, clear of the reward's picture and the claim button, at a readable size.
TEST_P(Layout, StageRewardLabelsStayOnOneLine) {
  Lobby("StageButton");
  ASSERT_TRUE(g->StepUntil([this] { return g->Shows(kStageMap); }, 30));
  g->step(2);
  game_test::Shots shots(g->world(), Shot("StageMapRewards"));
  shots.Take("shown", {std::string(kStageContent) + "/Stage4/RewardDes"});
  constexpr int kReadable = 10;
  int labels = 0;
  for (int i = 1; i <= 150; ++i) {
    const std::string stage = std::string(kStageContent) + "/Stage" + std::to_string(i);
    const engine::Text* label = TextAt(stage + "/RewardDes");
    ASSERT_NE(label, nullptr) << stage;
    const std::string words = engine::Text::StripTags(label->text);
    if (words.empty()) continue;
    ++labels;
    SCOPED_TRACE(stage + " \"" + words + "\"");
    const engine::Rect box = RectOf(stage + "/RewardDes");
    const float size = static_cast<float>(label->fontSize);
    const engine::Vec2 line = engine::Text::Measure(words, size, false, 0);
    EXPECT_LE(line.x, box.width + 1) << "wider than its label at size " << label->fontSize;
    EXPECT_LE(label->preferredHeight(), line.y + 1) << "wraps onto a second line";
    EXPECT_LE(label->preferredHeight(), box.height + 2) << "is cut off";
    EXPECT_GE(label->fontSize, kReadable);
    EXPECT_TRUE(Inside(box, RectOf(stage)));
    EXPECT_EQ(OverlapArea(box, RectOf(stage + "/RewardImg")), 0) << "lies over the reward's picture";
    EXPECT_EQ(OverlapArea(box, RectOf(stage + "/RewardAcceptBtn")), 0) << "lies over the claim button";
  }
  EXPECT_EQ(labels, 150);
}

// The upgrade and skin panels cover the top bar: each shows the gold and diamonds itself, over
// nothing and under nothing, and the counters follow what a purchase on the panel spends.
TEST_P(Layout, UpgradesAndSkinsShowTheGoldAndDiamondsTheySpend) {
  struct Case {
    const char* screen;
    const char* tab;
    const char* panel;
    std::vector<std::string> buy;  // the taps of one purchase
    int64_t gold, dia;             // what it costs
  };
  const Case cases[] = {
      {"Upgrades", "UpgradeButton", kUpgrades, {"ArcherPage/Slots/Slot1/UpgradeButton"}, 40, 0},
      {"Skins", "SkinButton", kSkins, {"Row0/Skin10002/UnlockButton", "ConfirmUI/Box/Yes"}, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(CoinManager::instance);
    const int64_t goldBefore = CoinManager::instance->TotalCoin, diaBefore = CoinManager::instance->TotalDia;
    Lobby(c.tab);
    const std::string panel = c.panel;
    ASSERT_TRUE(g->Shows(panel));
    g->harness().seconds(1.2);  // a count takes a second
    game_test::Shots shots(g->world(), Shot(std::string(c.screen) + "Wallet"));
    const std::string gold = panel + "/GoldCounter", dia = panel + "/DiaCounter";
    shots.Take("shown", {gold + "/Count", dia + "/Count"});
    ASSERT_TRUE(g->Shows(gold + "/Count") && g->Shows(dia + "/Count")) << "the panel shows no balance";
    EXPECT_EQ(Shown(TextAt(gold + "/Count")), goldBefore);
    EXPECT_EQ(Shown(TextAt(dia + "/Count")), diaBefore);
    // Drawn on top of the panel and clear of its title and close button.
    EXPECT_TRUE(game_test::CoveredTexts(g->world(), g->Find(gold)).empty());
    EXPECT_TRUE(game_test::CoveredTexts(g->world(), g->Find(dia)).empty());
    for (const std::string& counter : {gold, dia}) {
      EXPECT_EQ(OverlapArea(RectOf(counter), RectOf(panel + "/Close")), 0) << counter;
      EXPECT_EQ(OverlapArea(RectOf(counter), RectOf(panel + "/Title")), 0) << counter;
    }
    for (const std::string& tap : c.buy) Tap(panel + "/" + tap);
    g->harness().seconds(1.2);
    EXPECT_EQ(CoinManager::instance->TotalCoin, goldBefore - c.gold);
    EXPECT_EQ(CoinManager::instance->TotalDia, diaBefore - c.dia);
    EXPECT_EQ(Shown(TextAt(gold + "/Count")), goldBefore - c.gold) << "the gold shown after the purchase";
    EXPECT_EQ(Shown(TextAt(dia + "/Count")), diaBefore - c.dia) << "the diamonds shown after the purchase";
    shots.Take("after_purchase", {gold + "/Count", dia + "/Count"});
  }  // the next case's tab opens its panel in place of this one
}

// The language button of the language in use is drawn as the tips' "show" button is, the other as
// the quiet "hide" button.
TEST_P(Layout, TheLanguageInUseIsMarkedInTheSettings) {
  Lobby("TopBar/SettingButton");
  ASSERT_TRUE(g->Shows(kSettings));
  game_test::Shots shots(g->world(), Shot("SettingsLanguage"));
  const Picture pic = shots.Take("shown");
  const std::string win = kSettings;
  // The plate colours as drawn: a corner of each tips button, clear of its caption.
  const engine::Rect on = RectOf(win + "/TipsOnButton"), off = RectOf(win + "/TipsOffButton");
  const uint32_t marked = pic.At(static_cast<int>(on.x) + 4, static_cast<int>(on.y) + 4);
  const uint32_t quiet = pic.At(static_cast<int>(off.x) + 4, static_cast<int>(off.y) + 4);
  ASSERT_GT(pic.ShareOf(on, marked), 0.5f);
  ASSERT_LT(pic.ShareOf(on, quiet), 0.05f) << "the tips buttons are drawn alike";
  const bool korean = GetParam() == 1;
  const engine::Rect inUse = RectOf(win + (korean ? "/KoreanButton" : "/EnglishButton"));
  const engine::Rect other = RectOf(win + (korean ? "/EnglishButton" : "/KoreanButton"));
  EXPECT_GT(pic.ShareOf(inUse, marked), 0.5f) << "the language in use is not marked";
  EXPECT_LT(pic.ShareOf(inUse, quiet), 0.05f);
  EXPECT_GT(pic.ShareOf(other, quiet), 0.5f) << "the other language is not drawn as the quiet button";
  EXPECT_LT(pic.ShareOf(other, marked), 0.05f) << "both languages are marked";
}

// The player info panel hides the lobby behind it: with every text outside the panel gone, the
// panel is drawn the same.
TEST_P(Layout, OnlyThePlayerInfoPanelsOwnTextsReadOnIt) {
  Lobby("TopBar/MyInfoButton");
  ASSERT_TRUE(g->Shows(kMyInfo));
  g->step(2);
  // Its own lines stay as they are between the two pictures (the play time ticks).
  if (auto* info = g->Find(kMyInfo)->GetComponent<MyInfo>()) info->SetEnabled(false);
  game_test::Shots shots(g->world(), Shot("PlayerInfoOpaque"));
  const Picture withLobby = shots.Take("shown", {std::string(kMyInfo) + "/LeftSideInfo"});
  engine::GameObject* panel = g->Find(kMyInfo);
  int hidden = 0;
  for (engine::Text* t : engine::FindObjectsOfType<engine::Text>()) {
    bool own = false;
    for (engine::Transform* p = t->transform(); p && !own; p = p->parent()) own = p->gameObject() == panel;
    if (!own && t->enabled()) {
      t->SetEnabled(false);
      ++hidden;
    }
  }
  ASSERT_GT(hidden, 10) << "the lobby holds texts behind the panel";
  const Picture withoutTexts = shots.Take("lobby_texts_hidden");
  const engine::Rect r = RectOf(kMyInfo);
  ASSERT_GT(r.width * r.height, 0);
  EXPECT_EQ(Differing(withLobby, withoutTexts, r, 1), 0) << "the lobby's texts read through the panel";
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, game_test::kLanguages, game_test::LanguageName);

}  // namespace
