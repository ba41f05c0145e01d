#pragma once
// The game-services stand-in: activation, sign-in of the local player, score reports to
// leaderboards by id and the platform's own leaderboard and achievement screens. Completion
// callbacks run on the main thread at the next frame boundary, never inside the call.
//
// Sign-in is a policy that tests set: Succeed (Authenticate signs in), Fail (it reports false and
// the player stays signed out), AlreadySignedIn (the player is signed in from activation on).
// Every score report is kept (tests read them); a report is accepted only while signed in and
// with a non-empty leaderboard id.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Services;

enum class SignInPolicy { Succeed, Fail, AlreadySignedIn };

struct ScoreReport {
  std::string leaderboardId;
  long long score = 0;
  bool accepted = false;
  long long frame = 0;  // when it was reported
};

class GameServices {
 public:
  explicit GameServices(Services& services) : services_(services) {}
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  void SetSignInPolicy(SignInPolicy p);
  SignInPolicy signInPolicy() const { return policy_; }

  // Makes the services the game's social platform. Calling it again does no harm.
  void Activate(bool debugLog = false);
  bool activated() const { return activated_; }

  // Signs the local player in; `done(success)` at the next frame boundary.
  void Authenticate(std::function<void(bool)> done);
  bool isAuthenticated() const { return authenticated_; }
  void SignOut() { authenticated_ = false; }
  int authenticateCalls() const { return authenticateCalls_; }

  void ReportScore(const std::string& leaderboardId, long long score, std::function<void(bool)> done = {});
  const std::vector<ScoreReport>& reportedScores() const { return reports_; }
  // The highest accepted score on a leaderboard.
  std::optional<long long> bestScore(const std::string& leaderboardId) const;

  // The platform's screens: shown only while signed in (counted); otherwise logged.
  void ShowLeaderboardUI();
  void ShowAchievementsUI();
  int leaderboardUIShown() const { return leaderboardShown_; }
  int achievementsUIShown() const { return achievementsShown_; }

 private:
  Services& services_;
  SignInPolicy policy_ = SignInPolicy::Succeed;
  bool activated_ = false;
  bool debugLog_ = false;
  bool authenticated_ = false;
  int authenticateCalls_ = 0;
  int leaderboardShown_ = 0;
  int achievementsShown_ = 0;
  std::vector<ScoreReport> reports_;
};

}  // namespace engine
