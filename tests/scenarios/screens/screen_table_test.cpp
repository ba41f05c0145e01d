// Every screen a player can open, opened as the player opens it, and every control of its topmost
// panel (found in the scene) tapped where it is drawn: the tap's ray cast must reach that control
// first, inside the screen. Controls scrolled out of their list are left out. The panel's texts
// must lie under nothing of another panel and be drawn whole. Each screen, in English and Korean,
// leaves its picture in the build tree's screenshots folder (screen_<name>_<en|ko>_shown.png).
//
// One row per screen: its name, the taps that open it from the lobby, and the panel on top. A screen
// that a later feature adds is one more row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "engine/input/input.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

namespace {

using game_test::GameHarness;

constexpr const char* kMap = "MainUI/StageMapCanvas/MapObj";
constexpr const char* kStageList = "MainUI/StageMapCanvas/MapObj/StageList";
constexpr const char* kBossList = "MainUI/BossListCanvas/BossList/BossObj";
constexpr const char* kTabBar = "MainUI/TabCanvas";
constexpr const char* kBattle = "GameWindow/Battlefield";

// A player well into the game: every tab open to them, every boss unlocked, stage rewards to claim,
// money for the shop and five arrows on the board's slots.
Data PlayedFar() {
  Data d = game_test::PlayedRecord(4);
  d.ArrowBestLevel = 12;
  for (size_t i = 0; i < d.newArrow.size() && i < 12; ++i) d.newArrow[i] = 0;
  d.MyLastStage = 150;
  for (size_t i = 0; i < d.StageLock.size(); ++i) d.StageLock[i] = 0;
  for (size_t i = 0; i + 1 < d.ClearCount.size(); ++i) d.ClearCount[i] = 1;
  d.LastStage_7 = 7;
  d.TotalCoin = 500000;
  d.TotalDia = 5000;
  d.TotalSoul = 500;
  d.TotalCombiStone = 50;
  d.EquipArrowNumber = {3, 3, 3, 3, 3};
  if (d.PetCardCount.size() > 2) d.PetCardCount[2] = 3;  // a pet with cards opens its card
  return d;
}

class Player;
using Step = std::function<void(Player&)>;

struct Screen {
  const char* name;
  Step open;                       // the taps that bring the screen up from the lobby
  std::vector<const char*> panels;  // the open panels on top whose controls must all be reachable
};

void PrintTo(const Screen& c, std::ostream* os) { *os << c.name; }

// The player at the lobby of a game well under way, and the taps and keys that open its screens.
class Player {
 public:
  virtual ~Player() = default;
  GameHarness& game() { return *g; }
  void Tap(const std::string& path) {
    ASSERT_TRUE(g->Shows(path)) << "nothing to tap at " << path;
    ASSERT_TRUE(g->Tap(path));
    g->step(3);
  }
  void Lobby(const std::string& name) { Tap(game_test::LobbyPath(name)); }
  void Back() {
    g->harness().PressKey(engine::KeyCode::Escape);
    g->step(3);
  }
  // Opens the stage map behind its loading cover.
  void Map() {
    Lobby("StageButton");
    ASSERT_TRUE(g->StepUntil([this] { return g->Shows(kMap); }, 30));
    g->step(2);
  }
  // Drags the stage list up (content moves up: later stages come into view) until it stops moving.
  void ScrollMapToEnd() {
    const engine::Rect view = game_test::ScreenRectOf(g->world(), g->Find(kStageList));
    const engine::Vec2 low{view.center().x, view.y + 100}, high{view.center().x, view.y + view.height - 40};
    for (int i = 0; i < 40; ++i) g->harness().Drag(low, high, 6);
    g->step(120);  // the list's own drift settles
    const std::optional<engine::Vec2> last = game_test::ScreenCentreOf(g->world(), g->Find(std::string(kStageList) + "/Content/Stage150"));
    ASSERT_TRUE(last && view.Contains(*last)) << "the last stage is in view";
  }
  void Battle() {
    Map();
    Tap(std::string(kMap) + "/StagePanel/StartButton");
    ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 600));
    g->step(30);
  }
  void BossFight() {
    Lobby("BossButton");
    ASSERT_TRUE(g->StepUntil([this] { return g->Shows(kBossList); }, 30));
    Tap(std::string(kBossList) + "/Window/Slots/Boss0/Fight");
    ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 600));
    g->step(30);
  }

 protected:
  void Boot(int32_t language) {
    Data d = PlayedFar();
    d.language = language;
    g = std::make_unique<GameHarness>(game_test::GameHarnessOptions{.saveFile = d});
    ASSERT_TRUE(g->StepToLobby());
    g->step(90);  // the fade-in, the first ghosts
    // The review prompt and the tips are the game's own; they come on their own time, not in a row.
    if (g->Shows("AlarmManager/AlarmCanvas/ReviewObj")) Tap("AlarmManager/AlarmCanvas/ReviewObj/Window/Later");
  }
  std::unique_ptr<GameHarness> g;
};

class Screens : public Player, public ::testing::TestWithParam<std::tuple<Screen, int32_t>> {
 protected:
  void SetUp() override { Boot(std::get<1>(GetParam())); }
};

const Screen kScreens[] = {
    {"Lobby", [](Player&) {}, {"MainUI"}},
    // ---- the tabs: each panel with the tab bar over it
    {"Bows", [](Player& s) { s.Lobby("BowButton"); }, {"MainUI/BowCanvas/BowPanel", kTabBar}},
    {"BowDetail", [](Player& s) { s.Lobby("BowButton"); s.Tap("MainUI/BowCanvas/BowPanel/Grid/Bow1"); },
     {"MainUI/BowCanvas/BowPanel/SelectUI"}},
    {"Pets", [](Player& s) { s.Lobby("PetButton"); }, {"MainUI/CollectionCanvas/PetPanel", kTabBar}},
    {"PetDetail", [](Player& s) { s.Lobby("PetButton"); s.Tap("MainUI/CollectionCanvas/PetPanel/Cards/PetSlot2"); },
     {"MainUI/CollectionCanvas/PetPanel/SelectUI"}},
    {"SpecialPowers", [](Player& s) { s.Lobby("SpecialPowerButton"); }, {"MainUI/SpecialPowerCanvas", kTabBar}},
    {"SpecialPowerConfirm",
     [](Player& s) { s.Lobby("SpecialPowerButton"); s.Tap("MainUI/SpecialPowerCanvas/Panel/RandomBtn"); },
     {"MainUI/SpecialPowerCanvas/Panel/ConfirmUI"}},
    {"SpecialPowerKeepOrTake",
     [](Player& s) {
       s.Lobby("SpecialPowerButton");
       s.Tap("MainUI/SpecialPowerCanvas/Panel/RoyalBtn");
       s.Tap("MainUI/SpecialPowerCanvas/Panel/ConfirmUI/Box/Confirm");
     },
     {"MainUI/SpecialPowerCanvas/Panel/SpecialpowerSelectUI"}},
    {"Upgrades", [](Player& s) { s.Lobby("UpgradeButton"); }, {"MainUI/CollectionCanvas/UpgradePanel", kTabBar}},
    {"UpgradesAllies", [](Player& s) { s.Lobby("UpgradeButton"); s.Tap("MainUI/CollectionCanvas/UpgradePanel/AllyPageTab"); },
     {"MainUI/CollectionCanvas/UpgradePanel", kTabBar}},
    {"UpgradesItems", [](Player& s) { s.Lobby("UpgradeButton"); s.Tap("MainUI/CollectionCanvas/UpgradePanel/ItemPageTab"); },
     {"MainUI/CollectionCanvas/UpgradePanel", kTabBar}},
    {"Skins", [](Player& s) { s.Lobby("SkinButton"); }, {"MainUI/CollectionCanvas/SkinPanel", kTabBar}},
    {"SkinConfirm",
     [](Player& s) {
       s.Lobby("SkinButton");
       s.Tap("MainUI/CollectionCanvas/SkinPanel/Row2/Skin10008/UnlockButton");
     },
     {"MainUI/CollectionCanvas/SkinPanel/ConfirmUI"}},
    {"Shop", [](Player& s) { s.Lobby("ShopButton"); }, {"MainUI/ShopCanvas/ShopPanel", kTabBar}},
    {"ShopBuyNotice", [](Player& s) { s.Lobby("ShopButton"); s.Tap("MainUI/ShopCanvas/ShopPanel/Cards/Card22"); },
     {"MainUI/ShopCanvas/BuyAlarm"}},
    {"BoxWindow",
     [](Player& s) {
       s.Lobby("ShopButton");
       s.Tap("MainUI/ShopCanvas/ShopPanel/GachaBox/Dia11/Buy");
       s.game().step(30);
     },
     {"MainUI/BoxCanvas/BoxUI"}},
    {"ArrowBook", [](Player& s) { s.Lobby("ArrowBookButton"); }, {"MainUI/ArrowBookCanvas", kTabBar}},
    {"ArrowBookEntry", [](Player& s) { s.Lobby("ArrowBookButton"); s.Tap("MainUI/ArrowBookCanvas/Panel/Entries/Entry1"); },
     {"MainUI/ArrowBookCanvas/Panel/SelectArrowUI"}},
    {"ArrowBookMergeLock",
     [](Player& s) { s.Lobby("ArrowBookButton"); s.Tap("MainUI/ArrowBookCanvas/Panel/Entries/Entry3/MergeLock"); },
     {"MainUI/ArrowBookCanvas/Panel/MergeLockObjectUI"}},
    // ---- one tab straight after another: the later one is on top and the earlier one gone
    {"SkinsOverArrowBook", [](Player& s) { s.Lobby("ArrowBookButton"); s.Lobby("SkinButton"); },
     {"MainUI/CollectionCanvas/SkinPanel", kTabBar}},
    {"ArrowBookOverShop", [](Player& s) { s.Lobby("ShopButton"); s.Lobby("ArrowBookButton"); },
     {"MainUI/ArrowBookCanvas", kTabBar}},
    {"BowsOverMissions", [](Player& s) { s.Lobby("MissionButton"); s.Lobby("BowButton"); },
     {"MainUI/BowCanvas/BowPanel", kTabBar}},
    // ---- the battles' windows
    {"StageMapTop", [](Player& s) { s.Map(); }, {kMap}},
    {"StageMapEnd", [](Player& s) { s.Map(); s.ScrollMapToEnd(); }, {kMap}},
    {"AttackBuffCard", [](Player& s) { s.Map(); s.Tap(std::string(kMap) + "/StagePanel/AtkBuffButton"); },
     {"MainUI/StageMapCanvas/MapObj/StagePanel/AD_UI"}},
    {"StageRewardPopup",
     [](Player& s) {
       s.Map();
       s.Tap(std::string(kStageList) + "/Content/Stage1/RewardAcceptBtn");
       s.game().step(10);
     },
     {"MainUI/RewardPopupCanvas/RewardUI"}},
    {"StageBowPick",
     [](Player& s) {
       s.Map();
       s.Tap(std::string(kStageList) + "/Content/Stage7/RewardAcceptBtn");  // a Normal bow of the player's choice
     },
     {"MainUI/BoxCanvas/SelectBowUI"}},
    {"BossList",
     [](Player& s) {
       s.Lobby("BossButton");
       ASSERT_TRUE(s.game().StepUntil([&s] { return s.game().Shows(kBossList); }, 30));
       s.game().harness().seconds(1.2);  // the clocks tick once
     },
     {kBossList}},
    // ---- the lobby's other windows
    {"Missions", [](Player& s) { s.Lobby("MissionButton"); }, {"MainUI/MissionCanvas/MissionPanel", kTabBar}},
    {"Coupon", [](Player& s) { s.Lobby("CouponButton"); }, {"MainUI/ServicesCanvas/CouponPanel"}},
    {"Ranking", [](Player& s) { s.Lobby("RankingButton"); s.game().step(10); }, {"MainUI/ServicesCanvas/LeaderboardPanel"}},
    {"Settings", [](Player& s) { s.Lobby("TopBar/SettingButton"); }, {"MainUI/SettingCanvas/SettingPanel"}},
    {"CouponNotice",
     [](Player& s) {
       s.Lobby("CouponButton");
       s.Tap("MainUI/ServicesCanvas/CouponPanel/Window/Submit");  // an empty code: the unknown-code notice
     },
     {"AlarmManager/AlarmCanvas/PopupAlarm"}},
    {"PlayerInfo", [](Player& s) { s.Lobby("TopBar/MyInfoButton"); }, {"MainUI/MyInfoCanvas/MyInfoPanel"}},
    // ---- notices the game raises
    {"ExitNotice", [](Player& s) { s.Back(); }, {"AlarmManager/AlarmCanvas/ExitAlarm"}},
    {"TipsOffNotice",
     [](Player& s) {
       s.Lobby("TopBar/SettingButton");
       s.Tap("MainUI/SettingCanvas/SettingPanel/Window/TipsOffButton");
     },
     {"AlarmManager/AlarmCanvas/PopupAlarm"}},
    {"ReviewNotice", [](Player& s) { AlarmManager::instance->PopupReview(); s.game().step(2); },
     {"AlarmManager/AlarmCanvas/ReviewObj"}},
    // ---- a battle
    {"BattleHud", [](Player& s) { s.Battle(); }, {"GameWindow"}},
    {"AimSettings", [](Player& s) { s.Battle(); if (::testing::Test::HasFatalFailure()) return; s.Tap(std::string(kBattle) + "/BattleHud/AimButton"); },
     {"GameWindow/Battlefield/AimSettingsUI/AimSettings"}},
    {"Pause", [](Player& s) { s.Battle(); if (::testing::Test::HasFatalFailure()) return;
       s.Tap(std::string(kBattle) + "/BattleUI/PauseButton"); },
     {"GameWindow/Battlefield/ResultUI/MenuBar"}},
    // The battle's end as the battle raises it: the last wave falls, or the archer does.
    {"Victory", [](Player& s) { s.Battle(); if (::testing::Test::HasFatalFailure()) return;
       GameOverManager::instance->victory(); s.game().step(200); },
     {"GameWindow/Battlefield/ResultUI/VictoryUI"}},
    {"Defeat", [](Player& s) { s.Battle(); if (::testing::Test::HasFatalFailure()) return;
       GameOverManager::instance->GameOver(); s.game().step(200); },
     {"GameWindow/Battlefield/ResultUI/GameOverUI"}},
    {"BossHud", [](Player& s) { s.BossFight(); }, {"GameWindow"}},
    {"BossVictory", [](Player& s) { s.BossFight(); if (::testing::Test::HasFatalFailure()) return;
       GameOverManager::instance->victory(); s.game().step(200); },
     {"GameWindow/Battlefield/ResultUI/VictoryUI_Boss"}},
    {"BossDefeat", [](Player& s) { s.BossFight(); if (::testing::Test::HasFatalFailure()) return;
       GameOverManager::instance->GameOver(); s.game().step(200); },
     {"GameWindow/Battlefield/ResultUI/GameOverUI_Boss"}},
};

TEST_P(Screens, EveryControlOfTheTopPanelTakesATapAtItsCentre) {
  const Screen& screen = std::get<0>(GetParam());
  screen.open(*this);
  if (HasFatalFailure()) return;
  {
    // A picture of the screen for a person to look at.
    game_test::Shots shots(g->world(), game_test::ShotName(std::string("screen_") + screen.name, std::get<1>(GetParam())));
    shots.Take("shown");
  }
  for (const char* path : screen.panels) {
    SCOPED_TRACE(path);
    engine::GameObject* panel = g->Find(path);
    ASSERT_NE(panel, nullptr) << screen.name << ": " << path << " is not open";
    int checked = 0;
    const std::vector<std::string> missed = game_test::UnreachableControls(g->world(), panel, &checked);
    std::string list;
    for (const std::string& m : missed) list += "\n  " + m;
    EXPECT_TRUE(missed.empty()) << screen.name << ": " << missed.size() << " of " << checked << " controls cannot be tapped:" << list;
    EXPECT_GT(checked, 0) << screen.name << ": no control to tap under " << path;
    const std::vector<std::string> covered = game_test::CoveredTexts(g->world(), panel);
    list.clear();
    for (const std::string& m : covered) list += "\n  " + m;
    EXPECT_TRUE(covered.empty()) << screen.name << ": " << covered.size() << " texts lie under another panel:" << list;
    const std::vector<std::string> cut = game_test::ClippedTexts(panel);
    list.clear();
    for (const std::string& m : cut) list += "\n  " + m;
    EXPECT_TRUE(cut.empty()) << screen.name << ": " << cut.size() << " texts are cut off:" << list;
  }
}

// ---- the back key over a stack of windows: one press closes the window on top and only that one,
// and closing it only hides it (nothing is spent, given or lost by the press).

struct Stacked {
  const char* name;
  Step open;          // the taps that bring the window up over the one under it
  const char* window;  // the window on top, which one press of the back key closes
  const char* under;   // the panel (or the stage map) it opened over, which stays; kLobby for none
};

// A window opened over the lobby itself: nothing under it for the next press to close.
constexpr const char* kLobby = "MainUI/LobbyCanvas";

// A failing case names itself.
void PrintTo(const Stacked& s, std::ostream* os) { *os << s.name; }

Step OpensAs(const char* screen) {
  for (const Screen& s : kScreens)
    if (std::string(s.name) == screen) return s.open;
  ADD_FAILURE() << "no screen " << screen;
  return [](Player&) {};
}

constexpr const char* kBowPanel = "MainUI/BowCanvas/BowPanel";
constexpr const char* kShopPanel = "MainUI/ShopCanvas/ShopPanel";
constexpr const char* kPowers = "MainUI/SpecialPowerCanvas";
constexpr const char* kNewArrow = "MainUI/ArrowBoardPopups/NewArrowUI";
constexpr const char* kRewardArrows = "MainUI/ArrowBoardPopups/RewardArrowUI";

// The arrows on the board and in the slots, by level.
int Arrows(int level) {
  int n = 0;
  if (ArrowManager* board = ArrowManager::instance)
    for (const auto* list : {&board->MainArrowList, &board->EquipArrowList})
      for (const auto& a : *list)
        if (const ArrowInfo* info = ArrowManager::Info(a); info && info->ArrowNumber == level) ++n;
  return n;
}

// Two arrows of the best level found (12) on the board and the fastest merger the upgrades give
// switched on: the merger comes to that pair after the board's level-1 arrows, and the merge finds
// level 13, which opens the new arrow's pop-up.
void MergerOnTowardANewLevel(Player& s) {
  ArrowManager* board = ArrowManager::instance;
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->MakeArrow_Reward(12) && board->MakeArrow_Reward(12));
  DataBaseManager::instance->AutoMergeTime = 1.0f;
  const std::optional<engine::Vec2> button = game_test::ScreenCentreOf(s.game().world(), s.game().Find("MainUI/ArrowBoard/AutoMergeBtn"));
  ASSERT_TRUE(button);
  s.game().harness().Tap(*button);  // a camera canvas: its objects stand in the world, not on the screen
  s.game().step(2);
  ASSERT_TRUE(board->AutoMergeOnOff);
}
void UntilTheNewArrow(Player& s) {
  ASSERT_TRUE(s.game().StepUntil([&s] { return s.game().Shows(kNewArrow); }, 1500)) << "the merger found no new level";
  s.game().step(2);
  ASSERT_EQ(Arrows(13), 1) << "the merge's arrow is on the board";
}

const Stacked kStacked[] = {
    {"BowDetail", OpensAs("BowDetail"), "MainUI/BowCanvas/BowPanel/SelectUI", kBowPanel},
    {"BowCraft",
     [](Player& s) {
       BowInventory::instance->GetBow(1, 3);  // the three Normal cards the first Rare bow is made of
       s.Lobby("BowButton");
       s.Tap(std::string(kBowPanel) + "/Grid/Bow7");
       s.Tap(std::string(kBowPanel) + "/SelectUI/Right/PercentObjects/Craft");
     },
     "MainUI/BowCanvas/MergeAni", "MainUI/BowCanvas/BowPanel/SelectUI"},
    {"PetDetail", OpensAs("PetDetail"), "MainUI/CollectionCanvas/PetPanel/SelectUI", "MainUI/CollectionCanvas/PetPanel"},
    {"SkinConfirm", OpensAs("SkinConfirm"), "MainUI/CollectionCanvas/SkinPanel/ConfirmUI", "MainUI/CollectionCanvas/SkinPanel"},
    {"SkinAdvertConfirm",
     [](Player& s) {
       s.Lobby("SkinButton");
       s.Tap("MainUI/CollectionCanvas/SkinPanel/Row0/Skin10003/UnlockButton");
     },
     "MainUI/CollectionCanvas/SkinPanel/ConfirmUI_AD", "MainUI/CollectionCanvas/SkinPanel"},
    {"SpecialPowerConfirm", OpensAs("SpecialPowerConfirm"), "MainUI/SpecialPowerCanvas/Panel/ConfirmUI", kPowers},
    {"SpecialPowerKeepOrTake", OpensAs("SpecialPowerKeepOrTake"), "MainUI/SpecialPowerCanvas/Panel/SpecialpowerSelectUI", kPowers},
    {"ArrowBookEntry", OpensAs("ArrowBookEntry"), "MainUI/ArrowBookCanvas/Panel/SelectArrowUI", "MainUI/ArrowBookCanvas"},
    {"ShopBuyNotice", OpensAs("ShopBuyNotice"), "MainUI/ShopCanvas/BuyAlarm", kShopPanel},
    {"BoxWindow", OpensAs("BoxWindow"), "MainUI/BoxCanvas/BoxUI", kShopPanel},
    {"BoxWindowAfterTheBuyNotice",
     [](Player& s) {
       s.Lobby("ShopButton");
       s.Tap(std::string(kShopPanel) + "/Cards/Card22");
       s.Tap("MainUI/ShopCanvas/BuyAlarm/Box/Yes");
       s.game().step(30);
     },
     "MainUI/BoxCanvas/BoxUI", kShopPanel},
    {"AttackBuffCard", OpensAs("AttackBuffCard"), "MainUI/StageMapCanvas/MapObj/StagePanel/AD_UI", kMap},
    {"StageRewardPopup", OpensAs("StageRewardPopup"), "MainUI/RewardPopupCanvas/RewardUI", kMap},
    {"StageRewardBox",
     [](Player& s) {
       s.Map();
       s.Tap(std::string(kStageList) + "/Content/Stage5/RewardAcceptBtn");  // a Wraith box
       s.game().step(30);
     },
     "MainUI/BoxCanvas/BoxUI", kMap},
    {"StageBowPick", OpensAs("StageBowPick"), "MainUI/BoxCanvas/SelectBowUI", kMap},
    // ---- the arrow board's pop-ups open over whatever is open: the lobby, the stage map or a box window
    {"NewArrowOverTheLobby",
     [](Player& s) {
       MergerOnTowardANewLevel(s);
       if (!::testing::Test::HasFatalFailure()) UntilTheNewArrow(s);
     },
     kNewArrow, kLobby},
    {"NewArrowOverTheStageMap",
     [](Player& s) {
       MergerOnTowardANewLevel(s);
       if (::testing::Test::HasFatalFailure()) return;
       s.Map();
       ASSERT_FALSE(s.game().Shows(kNewArrow)) << "the merger found the new level before the map opened";
       UntilTheNewArrow(s);
     },
     kNewArrow, kMap},
    {"NewArrowOverTheBoxWindow",
     [](Player& s) {
       MergerOnTowardANewLevel(s);
       if (::testing::Test::HasFatalFailure()) return;
       OpensAs("BoxWindow")(s);
       ASSERT_FALSE(s.game().Shows(kNewArrow)) << "the merger found the new level before the box opened";
       UntilTheNewArrow(s);
     },
     kNewArrow, "MainUI/BoxCanvas/BoxUI"},
    {"RewardArrowsOverTheStageMap",
     [](Player& s) {
       s.Map();
       const int before = Arrows(1);
       s.Tap(std::string(kStageList) + "/Content/Stage3/RewardAcceptBtn");  // "Lv.1 Arrow x 2"
       ASSERT_EQ(Arrows(1), before + 2) << "the reward's arrows are on the board";
     },
     kRewardArrows, kMap},
};

// What the player holds: the record, the wallet, the cards, the arrows' powers and the arrows themselves.
std::vector<double> Holdings() {
  std::vector<double> h;
  if (SaveNLoad* save = SaveNLoad::instance) {
    const Data& d = save->myData;
    for (int32_t v : d.StageRewardAccept) h.push_back(v);
    h.push_back(static_cast<double>(d.TotalCoin));
    h.push_back(static_cast<double>(d.TotalDia));
    h.push_back(static_cast<double>(d.TotalSoul));
    h.push_back(static_cast<double>(d.TotalCombiStone));
  }
  if (CoinManager* w = CoinManager::instance)
    for (int64_t v : {w->TotalCoin, w->TotalDia, w->TotalSoul, w->TotalCommbiStone}) h.push_back(static_cast<double>(v));
  if (DataBaseManager* db = DataBaseManager::instance) {
    for (const auto& b : db->BowList) h.push_back(b->bowCardCount);
    for (const auto& a : db->ArrowList) {
      h.push_back(EnumValue(a->specialPower));
      h.push_back(a->SpecialDegree);
      h.push_back(a->ActivePercent);
    }
    for (const auto& st : db->StageList) h.push_back(st->StageRewardAccept);
  }
  // The arrows: the board's and the slots' levels, and the levels found.
  if (ArrowManager* board = ArrowManager::instance)
    for (const auto* list : {&board->MainArrowList, &board->EquipArrowList}) {
      for (const auto& a : *list)
        if (const ArrowInfo* info = ArrowManager::Info(a)) h.push_back(info->ArrowNumber);
      h.push_back(-1);
    }
  if (SaveNLoad* save = SaveNLoad::instance) {
    const Data& d = save->myData;
    for (const std::vector<int32_t>* v : {&d.MainArrowNumber, &d.EquipArrowNumber, &d.newArrow}) {
      h.insert(h.end(), v->begin(), v->end());
      h.push_back(-1);
    }
  }
  return h;
}

class BackKey : public Player, public ::testing::TestWithParam<std::tuple<Stacked, int32_t>> {
 protected:
  void SetUp() override { Boot(std::get<1>(GetParam())); }
};

TEST_P(BackKey, OnePressClosesOnlyTheWindowOnTop) {
  const Stacked& c = std::get<0>(GetParam());
  c.open(*this);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(g->Shows(c.window)) << c.name << ": " << c.window << " did not open";
  ASSERT_TRUE(g->Shows(c.under)) << c.name << ": " << c.under << " is not open under it";
  const std::vector<double> before = Holdings();
  Back();
  EXPECT_FALSE(g->Shows(c.window)) << c.name << ": the back key left the window on top open";
  EXPECT_TRUE(g->Shows(c.under)) << c.name << ": the back key closed " << c.under << " as well";
  EXPECT_EQ(Holdings(), before) << c.name << ": hiding the window changed what the player holds";
  // The next press closes the window that was under it.
  if (std::string(c.under) == kLobby) return;
  Back();
  EXPECT_FALSE(g->Shows(c.under)) << c.name << ": a second press left " << c.under << " open";
}

INSTANTIATE_TEST_SUITE_P(Table, BackKey, ::testing::Combine(::testing::ValuesIn(kStacked), ::testing::Values(int32_t{0})),
                         [](const ::testing::TestParamInfo<std::tuple<Stacked, int32_t>>& i) {
                           return std::string(std::get<0>(i.param).name);
                         });

INSTANTIATE_TEST_SUITE_P(Table, Screens, ::testing::Combine(::testing::ValuesIn(kScreens), game_test::kLanguages),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, int32_t>>& i) {
                           return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) == 1 ? "_Korean" : "_English");
                         });

}  // namespace
