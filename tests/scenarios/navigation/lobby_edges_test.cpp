// The edges of the lobby's windows and notices, where a player saw one thing cut by another: the
// boss list's window through the counters and the tab labels, a boss row's clock text run into its
// fight button, a sliver of the Event button above the Settings, My info and Missions windows, the
// offline notice over the counters, and the start screen's notices over TOUCH TO START. Each in
// English and Korean, with its pictures in the build tree's screenshots folder
// (lobby_edges_<en|ko>_<picture>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/application.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/game_scenes.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

namespace {

using game_test::GameHarness;
using game_test::Picture;
using game_test::OverlapArea;
using game_test::Differing;

constexpr const char* kCounters[] = {"GoldCounter", "DiaCounter", "SoulCounter", "StoneCounter"};
constexpr const char* kEvent = "MainUI/LobbyCanvas/MainSceneEventManager/EventButton";

std::string Str(const engine::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}
class LobbyEdges : public ::testing::TestWithParam<int32_t> {
 protected:
  void Launch() {
    Data d = game_test::PlayedRecord(4);
    d.language = GetParam();
    d.LastStage_7 = 1;
    d.MyLastStage = 12;  // past the stage the Event button waits for
    for (size_t i = 0; i < 12 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;
    d.EquipArrowNumber = {3, 3, 3, 3, 3};
    g = std::make_unique<GameHarness>(game_test::GameHarnessOptions{.saveFile = d});
    ASSERT_TRUE(g->StepToLobby());
    g->harness().seconds(1.5);  // the fade-in
    if (g->Shows("AlarmManager/AlarmCanvas/ReviewObj")) {
      ASSERT_TRUE(g->Tap("AlarmManager/AlarmCanvas/ReviewObj/Window/Later"));
    }
  }
  engine::Rect RectOf(const std::string& path) { return game_test::ScreenRectOf(g->world(), g->Find(path)); }
  std::string Shot() { return game_test::ShotName("lobby_edges", GetParam()); }
  // The counters of the top bar, each shown.
  std::vector<std::string> Counters() {
    std::vector<std::string> out;
    for (const char* c : kCounters) {
      const std::string path = std::string("MainUI/TopBarCanvas/TopBar/") + c;
      EXPECT_TRUE(g->Shows(path)) << path;
      out.push_back(path);
    }
    return out;
  }
  std::unique_ptr<GameHarness> g;
};

// The boss list's window lies between the top bar and the tab bar: no counter and no tab is cut by
// its edges; on each row the clock's text fits its place, clear of the fight button.
TEST_P(LobbyEdges, TheBossListWindowCutsNoCounterNorTabAndItsClockTextsStayClearOfTheFightButtons) {
  Launch();
  ASSERT_TRUE(g->Tap("MainUI/LobbyCanvas/BossButton"));
  ASSERT_TRUE(g->StepUntil([this] { return g->Shows("MainUI/BossListCanvas/BossList/BossObj"); }, 30));
  g->harness().seconds(1.2);  // the clocks tick
  game_test::Shots shots(g->world(), Shot());
  ASSERT_TRUE(shots.ok());
  const std::string window = "MainUI/BossListCanvas/BossList/BossObj/Window";
  shots.Take("boss_list", {window + "/Close", window + "/Slots/Boss0/Fight"});
  const engine::Rect win = RectOf(window);
  ASSERT_GT(win.width * win.height, 0);
  for (const std::string& c : Counters())
    EXPECT_EQ(OverlapArea(win, RectOf(c)), 0) << "the window " << Str(win) << " cuts " << c << " " << Str(RectOf(c));
  int tabs = 0;
  for (engine::Transform* t : g->Find("MainUI/TabCanvas")->transform()->children()) {
    const std::string& n = t->gameObject()->name;
    if (!t->gameObject()->activeInHierarchy() || n.size() < 6 || n.substr(n.size() - 6) != "Button") continue;
    ++tabs;
    const engine::Rect r = game_test::ScreenRectOf(g->world(), t->gameObject());
    EXPECT_EQ(OverlapArea(win, r), 0) << "the window " << Str(win) << " cuts the tab " << n << " " << Str(r);
  }
  EXPECT_GE(tabs, 5);
  int rows = 0;
  for (int i = 0; i < 7; ++i) {
    const std::string row = window + "/Slots/Boss" + std::to_string(i);
    if (!g->Find(row)) continue;
    ++rows;
    SCOPED_TRACE(row);
    EXPECT_TRUE(game_test::ScreenRectOf(g->world(), g->Find(row)).y >= win.y) << "the row lies inside the window";
    const engine::Text* clock = g->Find(row + "/Clock")->GetComponent<engine::Text>();
    ASSERT_FALSE(clock->text.empty());
    const engine::Rect box = RectOf(row + "/Clock"), fight = RectOf(row + "/Fight");
    const engine::Vec2 line = engine::Text::Measure(clock->text, static_cast<float>(clock->fontSize), false, 0);
    // The text, centred in its box, reaches this far right.
    const float right = box.x + box.width / 2 + line.x / 2;
    EXPECT_LE(line.x, box.width) << "\"" << clock->text << "\" is wider than its place";
    EXPECT_LT(right, fight.x) << "\"" << clock->text << "\" runs into the fight button " << Str(fight);
    EXPECT_EQ(OverlapArea(box, fight), 0);
  }
  EXPECT_EQ(rows, 7);
  EXPECT_TRUE(game_test::ClippedTexts(g->Find(window)).empty());
}

// The Settings, My info and Missions windows cover the Event button whole: the screen is the same
// with the button as without it.
TEST_P(LobbyEdges, TheWindowsUnderTheTopBarHideTheEventButtonWhole) {
  Launch();
  game_test::Shots shots(g->world(), Shot());
  ASSERT_TRUE(shots.ok());
  ASSERT_TRUE(g->Shows(kEvent));
  const engine::Rect event = RectOf(kEvent);
  struct Case {
    const char *name, *open, *window, *close;
  } const cases[] = {
      {"settings", "MainUI/LobbyCanvas/TopBar/SettingButton", "MainUI/SettingCanvas/SettingPanel/Window",
       "MainUI/SettingCanvas/SettingPanel/Window/Close"},
      {"my_info", "MainUI/LobbyCanvas/TopBar/MyInfoButton", "MainUI/MyInfoCanvas/MyInfoPanel/MyInfo",
       "MainUI/MyInfoCanvas/MyInfoPanel/MyInfo/Close"},
      {"missions", "MainUI/LobbyCanvas/MissionButton", "MainUI/MissionCanvas/MissionPanel/Window",
       "MainUI/MissionCanvas/MissionPanel/Window/Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(g->Tap(c.open));
    g->harness().seconds(1);  // the window's opening
    ASSERT_TRUE(g->Shows(c.window));
    const engine::Rect win = RectOf(c.window);
    EXPECT_GE(win.y + win.height, event.y + event.height - 0.5f) << "the window " << Str(win) << " ends below the button's top " << Str(event);
    const Picture with = shots.Take(std::string(c.name) + "_over_event", {c.close});
    engine::GameObject* button = g->Find(kEvent);
    button->SetActive(false);
    const Picture without = shots.Take(std::string(c.name) + "_no_event");
    button->SetActive(true);
    EXPECT_EQ(Differing(with, without, event), 0) << "the Event button " << Str(event) << " shows beside the window " << Str(win);
    ASSERT_TRUE(g->Tap(c.close));
    g->harness().seconds(1);
    ASSERT_FALSE(g->Shows(c.window));
  }
}

// The offline notice lies clear of the counters, the Event button and the tip box.
TEST_P(LobbyEdges, TheOfflineNoticeLeavesTheCountersInSight) {
  Launch();
  game_test::Shots shots(g->world(), Shot());
  ASSERT_TRUE(shots.ok());
  struct Online {
    ~Online() { engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork); }
  } online;
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  const std::string notice = "MainUI/ServicesCanvas/OfflineNotice";
  ASSERT_TRUE(g->StepUntil([&] { return g->Shows(notice); }, 60));
  shots.Take("offline", {notice + "/Text"});
  const engine::Rect r = RectOf(notice);
  for (std::string other : Counters())
    EXPECT_EQ(OverlapArea(r, RectOf(other)), 0) << "the notice " << Str(r) << " lies over " << other << " " << Str(RectOf(other));
  EXPECT_EQ(OverlapArea(r, RectOf(kEvent)), 0) << "the notice " << Str(r) << " lies over the Event button";
  EXPECT_EQ(OverlapArea(r, RectOf("MainUI/LobbyCanvas/TopBar/SettingButton")), 0);
}

// The notice of a save restored at the start (and of a save that failed) leaves TOUCH TO START
// whole beneath it.
TEST_P(LobbyEdges, TheStartNoticesLeaveTouchToStartInSight) {
  GameHarness h({.saveFile = std::nullopt, .boot = false});
  Data backup = game_test::PlayedRecord(4);
  backup.language = GetParam();
  auto bytes = EncodeData(backup);
  ASSERT_TRUE(bytes);
  for (std::string_view file : {SaveNLoad::kBackup5mFile, SaveNLoad::kSaveFile}) {
    auto path = engine::storage::DataFolder::Path(file);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream o(path, std::ios::binary);
    if (file == SaveNLoad::kSaveFile) o << "damaged";
    else o.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  }
  BootGame(h.world());
  game_test::Shots shots(h.world(), game_test::ShotName("lobby_edges", GetParam()));
  ASSERT_TRUE(shots.ok());
  ASSERT_TRUE(h.StepUntilScene("PreloadScene"));
  h.step(120);
  const std::string popup = "AlarmManager/AlarmCanvas/PopupAlarm/Window";
  const std::string start = "PreloadScene/PreloaderCanvas/StartButton";
  ASSERT_TRUE(h.Shows(popup)) << "the restore's notice";
  ASSERT_TRUE(h.Shows(start));
  shots.Take("start_notice", {popup + "/Close"});
  const engine::Rect a = game_test::ScreenRectOf(h.world(), h.Find(popup)), b = game_test::ScreenRectOf(h.world(), h.Find(start));
  ASSERT_GT(b.width * b.height, 0);
  EXPECT_EQ(OverlapArea(a, b), 0) << "the notice " << Str(a) << " lies over TOUCH TO START " << Str(b);
  EXPECT_TRUE(engine::Rect({0, 0, Picture::kWidth, Picture::kHeight}).Contains({b.x, b.y}));
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyEdges, game_test::kLanguages, game_test::LanguageName);

}  // namespace
