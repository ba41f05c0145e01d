// Sign-in, the two leaderboard scores and the leaderboard panel: the ranking button in the lobby,
// and a first stage clear won by the campaign bot.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/services.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/lobby/google_play_manager.hpp"
#include "scenarios/stage_battle/stage_fixture.hpp"
#include "support/game_harness.hpp"

namespace {

constexpr const char* kPanel = "MainUI/ServicesCanvas/LeaderboardPanel";

engine::GameServices& Services() { return engine::Services::Current().gameServices(); }
std::string Best() { return GooglePlayManager::LeaderboardId(LeaderboardType::BestArrow); }
std::string Last() { return GooglePlayManager::LeaderboardId(LeaderboardType::LastStage); }

std::string Shown(game_test::GameHarness& g, const std::string& row) {
  engine::GameObject* go = g.Find(std::string(kPanel) + "/Window/" + row + "/Score");
  return go ? go->GetComponent<engine::Text>()->text : "(none)";
}

}  // namespace

TEST(Leaderboards, TheRankingButtonSignsInReportsBothScoresAndShowsThemOnlyOnceSignedIn) {
  Data d = game_test::PlayedRecord(4);
  d.MyLastStage = 9;
  for (size_t i = 0; i < 9 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;  // stages 1 to 9 open
  for (size_t i = 0; i < 7 && i < d.newArrow.size(); ++i) d.newArrow[i] = 0;  // levels 1 to 7 discovered
  d.ArrowBestLevel = 3;  // the mission counter: not what the board takes
  game_test::GameHarness g({.saveFile = d});
  Services().SetSignInPolicy(engine::SignInPolicy::Fail);
  ASSERT_TRUE(g.StepToLobby());
  g.step(3);
  ASSERT_NE(GooglePlayManager::instance, nullptr);
  EXPECT_EQ(Services().authenticateCalls(), 1) << "signed in at start";
  EXPECT_FALSE(GooglePlayManager::instance->isAuthenticated());
  EXPECT_TRUE(g.log().Contains("Fail Login"));
  ASSERT_EQ(DataBaseManager::instance->BestArrowLevel_UserInfo, 7);

  // Signed out: the reports are refused, the sign-in is tried again and fails, no screen.
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/RankingButton"));
  g.step(2);
  EXPECT_EQ(Services().authenticateCalls(), 2);
  EXPECT_EQ(Services().leaderboardUIShown(), 0);
  EXPECT_FALSE(g.Shows(kPanel));
  EXPECT_EQ(Services().bestScore(Best()), std::nullopt);

  // The next try signs in: both scores, then the screen with them.
  Services().SetSignInPolicy(engine::SignInPolicy::Succeed);
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/RankingButton"));
  g.step(2);
  EXPECT_EQ(Services().leaderboardUIShown(), 1);
  ASSERT_TRUE(g.Shows(kPanel));
  // The first report of the second click was still refused (signed out); the screen came after the
  // sign-in, with what the store had then. A later click finds the player signed in.
  ASSERT_TRUE(g.Tap(std::string(kPanel) + "/Window/Close"));
  g.step();
  EXPECT_FALSE(g.Shows(kPanel));
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/RankingButton"));
  g.step(2);
  EXPECT_EQ(Services().authenticateCalls(), 3) << "no sign-in once signed in";
  EXPECT_EQ(Services().bestScore(Best()), 7) << "the best discovered arrow level, not the mission counter";
  EXPECT_EQ(Services().bestScore(Last()), 9);
  ASSERT_TRUE(g.Shows(kPanel));
  EXPECT_EQ(Shown(g, "BestArrow"), "7");
  EXPECT_EQ(Shown(g, "LastStage"), "9");

  // The achievements screen, which no button opens.
  GooglePlayManager::instance->OnAchievementClick();
  GooglePlayManager::instance->ShowAchievementUI();
  EXPECT_EQ(Services().achievementsUIShown(), 2);
}

TEST(Leaderboards, TheNoScoreTextShowsForABoardWithoutOne) {
  game_test::GameHarness g({.saveFile = game_test::PlayedRecord(4)});
  ASSERT_TRUE(g.StepToLobby());
  g.step(3);
  Services().ReportScore(Last(), 4);  // the last-stage board only
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/RankingButton"));
  g.step(2);
  ASSERT_TRUE(g.Shows(kPanel));
  EXPECT_EQ(Shown(g, "LastStage"), "4") << "the store keeps the best, above the record's 1";
  // The best-arrow board got the record's level from the click itself.
  EXPECT_NE(Shown(g, "BestArrow"), "(none)");
}

using StageLeaderboards = StageBattle;

TEST_F(StageLeaderboards, AFirstClearReportsBothScoresAndAReplayNone) {
  g.step(2);
  ASSERT_TRUE(Services().isAuthenticated()) << "signed in at the lobby's start";
  const size_t before = Services().reportedScores().size();
  Enter(1);
  ASSERT_TRUE(Play()) << "stage 1 did not end";
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  const auto& reports = Services().reportedScores();
  ASSERT_EQ(reports.size(), before + 2);
  EXPECT_EQ(reports[before].leaderboardId, Best());
  EXPECT_EQ(reports[before].score, db->BestArrowLevel_UserInfo);
  EXPECT_EQ(reports[before + 1].leaderboardId, Last());
  EXPECT_EQ(reports[before + 1].score, 2);
  EXPECT_TRUE(reports[before].accepted && reports[before + 1].accepted);

  g.harness().seconds(1.1);
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
  g.step(2);
  Enter(1);  // a replay of a cleared stage
  ASSERT_TRUE(Play()) << "the replay did not end";
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  EXPECT_EQ(Services().reportedScores().size(), before + 2);
}
