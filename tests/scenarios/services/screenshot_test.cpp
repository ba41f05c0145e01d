// Pictures of the outside services in both languages (under the build tree's screenshots folder): the lobby with the
// coupon and ranking buttons, the coupon field with its caret, a coupon's notice, the leaderboards,
// the update pop-up and the offline notice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/window.hpp"
#include "engine/services/application.hpp"
#include "engine/services/services.hpp"
#include "game/lobby/c_version_check_mgr.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

// Walks one played lobby through the services' windows in a fixed order and takes a picture at
// each stop, once per language, because the test parameter goes into the save before the game
// boots. Every tap is asserted, so a control that cannot be pressed ends the run there instead of
// yielding pictures of the wrong screen. Each window is closed before the next is opened, and the
// connection is restored before the version check.
class ServicesScreens : public ::testing::TestWithParam<int32_t> {};

TEST_P(ServicesScreens, Screenshot) {
  Data d = game_test::PlayedRecord(4);
  d.MyLastStage = 12;
  // Index i stands for stage i + 1, and the size check keeps the loop inside a shorter list.
  for (size_t i = 0; i < 12 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;  // stages 1 to 12 open
  for (size_t i = 0; i < 9 && i < d.newArrow.size(); ++i) d.newArrow[i] = 0;
  d.language = GetParam();
  game_test::GameHarness g({.saveFile = d});
  ASSERT_TRUE(g.StepToLobby());
  g.step(3);
  game_test::Shots shots(g.world(), game_test::ShotName("services", GetParam()));
  ASSERT_TRUE(shots.ok());
  g.harness().seconds(1.2);  // the lobby's fade-in
  shots.Take("lobby", {"MainUI/LobbyCanvas/CouponButton", "MainUI/LobbyCanvas/RankingButton"});

  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/CouponButton"));
  g.step();
  shots.Take("coupon_empty", {"MainUI/ServicesCanvas/CouponPanel/Window", "MainUI/ServicesCanvas/CouponPanel/Window/Submit"});
  g.world().input().QueueText("WELCOME2024");
  g.step();
  // Four presses aim at the gap between WELCOME and 2024, so the picture shows a caret inside the
  // text and not at its end.
  g.harness().PressKey(engine::KeyCode::LeftArrow);
  g.harness().PressKey(engine::KeyCode::LeftArrow);
  g.harness().PressKey(engine::KeyCode::LeftArrow);
  g.harness().PressKey(engine::KeyCode::LeftArrow);
  shots.Take("coupon_caret");
  ASSERT_TRUE(g.Tap("MainUI/ServicesCanvas/CouponPanel/Window/Submit"));
  g.step();
  shots.Take("coupon_notice", {"AlarmManager/AlarmCanvas/PopupAlarm/Window", "AlarmManager/AlarmCanvas/PopupAlarm/Window/Close"});
  // The notice lies over the coupon window, so it has to go first.
  ASSERT_TRUE(g.Tap("AlarmManager/AlarmCanvas/PopupAlarm/Window/Close"));
  ASSERT_TRUE(g.Tap("MainUI/ServicesCanvas/CouponPanel/Window/Close"));

  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/RankingButton"));
  g.step(3);
  shots.Take("leaderboards", {"MainUI/ServicesCanvas/LeaderboardPanel/Window", "MainUI/ServicesCanvas/LeaderboardPanel/Window/Close"});
  ASSERT_TRUE(g.Tap("MainUI/ServicesCanvas/LeaderboardPanel/Window/Close"));

  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  g.step(2);
  shots.Take("offline");
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  auto fake = std::make_shared<engine::FakeWebClient>();
  fake->Respond("https://store.example/app", "<div itemprop=\"softwareVersion\"> 9.9.9 </div>" + std::string(100, ' '));
  // The fake client must be in place before the check is called, and the url given to the manager
  // must be the string registered above.
  engine::Services::SetWebClient(fake);
  CVersionCheckMgr* check = CVersionCheckMgr::GetInstance();
  ASSERT_NE(check, nullptr);
  check->url = "https://store.example/app";
  check->Call_PlayStoreVersionCheck();
  g.step(3);
  shots.Take("update");
}

INSTANTIATE_TEST_SUITE_P(Languages, ServicesScreens, game_test::kLanguages, game_test::LanguageName);
