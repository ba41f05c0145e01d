#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/services/services.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

TEST(GameServicesTest, SignInFollowsThePolicyAndAnswersAtTheNextFrame) {
  struct Case {
    SignInPolicy policy;
    bool signedInAtActivation;
    bool result;
  };
  // AlreadySignedIn is the one policy that is authenticated straight after Activate. Succeed and
  // Fail both start signed out and differ only once the frame has stepped.
  for (Case c : {Case{SignInPolicy::Succeed, false, true}, Case{SignInPolicy::Fail, false, false},
                 Case{SignInPolicy::AlreadySignedIn, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.policy));
    testkit::Harness h;
    GameServices& gs = Services::Current().gameServices();
    gs.SetSignInPolicy(c.policy);
    gs.Activate(true);
    EXPECT_EQ(gs.isAuthenticated(), c.signedInAtActivation);
    std::vector<bool> answers;
    gs.Authenticate([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());  // never inside the call
    h.step();
    EXPECT_EQ(answers, std::vector<bool>{c.result});
    EXPECT_EQ(gs.isAuthenticated(), c.result);
  }
}

TEST(GameServicesTest, SignInBeforeActivationFails) {
  testkit::Harness h;
  GameServices& gs = Services::Current().gameServices();
  // The optional separates a callback that never came from one that answered false, so the test
  // also proves that an answer arrives.
  std::optional<bool> answer;
  gs.Authenticate([&](bool ok) { answer = ok; });
  h.step();
  EXPECT_EQ(answer, false);
}

TEST(GameServicesTest, ScoresAreRecordedAndAcceptedOnlyWhenSignedIn) {
  testkit::Harness h;
  GameServices& gs = Services::Current().gameServices();
  gs.SetSignInPolicy(SignInPolicy::Fail);
  gs.Activate();
  // An empty callback is allowed; the sign-in attempt still runs.
  gs.Authenticate({});
  h.step();
  std::vector<bool> answers;
  auto note = [&](bool ok) { answers.push_back(ok); };
  gs.ReportScore("board-a", 7, note);  // signed out
  gs.ShowLeaderboardUI();
  EXPECT_EQ(gs.leaderboardUIShown(), 0);

  gs.SetSignInPolicy(SignInPolicy::Succeed);  // the retry succeeds
  gs.Authenticate({});
  h.step();
  gs.ReportScore("board-a", 12, note);
  gs.ReportScore("board-a", 9, note);
  gs.ReportScore("board-b", 3);
  gs.ReportScore("", 5, note);
  h.step();
  // The answers come in report order: 7 is refused while signed out, 12 and 9 are accepted, and
  // the empty board name is refused. The board-b report passed no callback and adds nothing here.
  EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false}));

  // Refused reports are recorded too: 7, 12, 9, 3 and 5 make five entries, so index 1 is the 12.
  ASSERT_EQ(gs.reportedScores().size(), 5u);
  EXPECT_EQ(gs.reportedScores()[1].leaderboardId, "board-a");
  EXPECT_EQ(gs.reportedScores()[1].score, 12);
  // Two steps ran before this report, one after each sign-in attempt, which gives frame 2.
  EXPECT_EQ(gs.reportedScores()[1].frame, 2);
  EXPECT_EQ(gs.bestScore("board-a"), 12);  // the refused 7 and the lower 9 do not count
  EXPECT_EQ(gs.bestScore("board-b"), 3);
  EXPECT_EQ(gs.bestScore("board-c"), std::nullopt);

  gs.ShowLeaderboardUI();
  gs.ShowAchievementsUI();
  EXPECT_EQ(gs.leaderboardUIShown(), 1);
  EXPECT_EQ(gs.achievementsUIShown(), 1);
}

TEST(GameServicesTest, TheLeaderboardsKeepTheBestScoresInTheirLocalStore) {
  testkit::Harness h;
  {
    GameServices& gs = Services::Current().gameServices();
    gs.SetSignInPolicy(SignInPolicy::AlreadySignedIn);
    gs.Activate();
    gs.ReportScore("board-a", 12);
    gs.ReportScore("board-a", 9);
    gs.ReportScore("board-b", 3);
  }
  const auto file = storage::DataFolder::Path(GameServices::kStoreFile);
  ASSERT_TRUE(std::filesystem::exists(file));
  {
    // Another run: a new stand-in on the same data folder reads the store at activation.
    GameServices again(Services::Current());
    // Construction alone reads nothing; the scores appear only after Activate.
    EXPECT_EQ(again.bestScore("board-a"), std::nullopt);
    again.Activate();
    EXPECT_EQ(again.bestScore("board-a"), 12);
    EXPECT_EQ(again.bestScore("board-b"), 3);
  }
  {
    // A damaged store: the good lines stay, the others are named and left out.
    std::ofstream(file, std::ios::trunc) << "board-a\t40\nno tab here\nboard-b\tthree\n\tfive\nboard-c\t-2\r\n";
    GameServices damaged(Services::Current());
    damaged.Activate();
    EXPECT_EQ(damaged.bestScore("board-a"), 40);
    EXPECT_EQ(damaged.bestScore("board-b"), std::nullopt);
    EXPECT_EQ(damaged.bestScore("board-c"), -2);
    // Boards a and c remain. The line without a tab, the score "three" and the empty board name
    // are dropped, which gives the three log entries below. The carriage return after -2 does not
    // spoil its line.
    EXPECT_EQ(damaged.leaderboards().size(), 2u);
    EXPECT_EQ(h.log().Count("left out"), 3u);
  }
}
