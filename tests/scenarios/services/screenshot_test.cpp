// Pictures of the outside services for the eye (QUIVER_SCREENSHOT=<prefix>): the lobby with the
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

TEST(ServicesScreens, Screenshot) {
  const char* out = std::getenv("QUIVER_SCREENSHOT");
  if (!out) GTEST_SKIP() << "set QUIVER_SCREENSHOT to a path prefix";
  Data d = game_test::PlayedRecord(4);
  d.MyLastStage = 12;
  for (size_t i = 0; i < 12 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;  // stages 1 to 12 open
  for (size_t i = 0; i < 9 && i < d.newArrow.size(); ++i) d.newArrow[i] = 0;
  if (const char* lang = std::getenv("QUIVER_SCREENSHOT_LANGUAGE")) d.language = std::atoi(lang);  // 1: Korean
  game_test::GameHarness g({.saveFile = d});
  ASSERT_TRUE(g.StepToLobby());
  g.step(3);
  engine::OffscreenCanvas canvas(g.world());
  ASSERT_TRUE(canvas.ok());
  const std::string prefix = out;
  g.step();
  canvas.SavePng(prefix + "_lobby.png");

  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/CouponButton"));
  g.step();
  canvas.SavePng(prefix + "_coupon_empty.png");
  g.world().input().QueueText("WELCOME2024");
  g.step();
  g.harness().PressKey(engine::KeyCode::LeftArrow);
  g.harness().PressKey(engine::KeyCode::LeftArrow);
  g.harness().PressKey(engine::KeyCode::LeftArrow);
  g.harness().PressKey(engine::KeyCode::LeftArrow);
  canvas.SavePng(prefix + "_coupon_caret.png");
  ASSERT_TRUE(g.Tap("MainUI/ServicesCanvas/CouponPanel/Window/Submit"));
  g.step();
  canvas.SavePng(prefix + "_coupon_notice.png");
  ASSERT_TRUE(g.Tap("AlarmManager/AlarmCanvas/PopupAlarm/Window/Close"));
  ASSERT_TRUE(g.Tap("MainUI/ServicesCanvas/CouponPanel/Window/Close"));

  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/RankingButton"));
  g.step(3);
  canvas.SavePng(prefix + "_leaderboards.png");
  ASSERT_TRUE(g.Tap("MainUI/ServicesCanvas/LeaderboardPanel/Window/Close"));

  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  g.step(2);
  canvas.SavePng(prefix + "_offline.png");
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  auto fake = std::make_shared<engine::FakeWebClient>();
  fake->Respond("https://store.example/app", "<div itemprop=\"softwareVersion\"> 9.9.9 </div>" + std::string(100, ' '));
  engine::Services::SetWebClient(fake);
  CVersionCheckMgr* check = CVersionCheckMgr::GetInstance();
  ASSERT_NE(check, nullptr);
  check->url = "https://store.example/app";
  check->Call_PlayStoreVersionCheck();
  g.step(3);
  canvas.SavePng(prefix + "_update.png");
}
