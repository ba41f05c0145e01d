#pragma once
// The game-services stand-in: activation, sign-in of the local player, score reports to
// leaderboards by id and the platform's own leaderboard and achievement screens. Completion
// callbacks run on the main thread at the next frame boundary, never inside the call.
//
// Sign-in is a policy that tests set: Succeed (Authenticate signs in), Fail (it reports false and
// the player stays signed out), AlreadySignedIn (the player is signed in from activation on).
// Every score report is kept (tests read them); a report is accepted only while signed in and
// with a non-empty leaderboard id.
//
// The leaderboards themselves live in a local store of the stand-in: the local player's best score
// per leaderboard id, in the data folder ("gameservices/leaderboards.txt", one "id<TAB>score" a
// line). It is read at the first activation and rewritten (atomically) whenever an accepted report
// raises a best; a damaged line is logged and left out, never fatal. The screens are shown by
// whoever listens to onLeaderboardUI / onAchievementsUI (the game's own panel on the desktop).
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/service_event.hpp"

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
  // The highest accepted score on a leaderboard (the local store's, kept across runs).
  std::optional<long long> bestScore(const std::string& leaderboardId) const;
  // Every leaderboard of the local store with its best score.
  const std::map<std::string, long long>& leaderboards() const { return best_; }

  // The local store, relative to the data folder.
  static constexpr const char* kStoreFile = "gameservices/leaderboards.txt";
  // Lines and bytes of the store that are read at most.
  static constexpr size_t kStoreMaxBytes = 64 * 1024;
  // Parses a store's text; damaged lines are named in `problems` and left out.
  static std::map<std::string, long long> ParseStore(std::string_view text, std::vector<std::string>* problems);

  // The platform's screens: shown only while signed in (counted); otherwise logged.
  void ShowLeaderboardUI();
  void ShowAchievementsUI();
  int leaderboardUIShown() const { return leaderboardShown_; }
  int achievementsUIShown() const { return achievementsShown_; }
  // Raised when a screen is shown (signed in only).
  ServiceEvent<> onLeaderboardUI;
  ServiceEvent<> onAchievementsUI;

 private:
  void LoadStore();
  void WriteStore() const;

  Services& services_;
  SignInPolicy policy_ = SignInPolicy::Succeed;
  bool activated_ = false;
  bool debugLog_ = false;
  bool authenticated_ = false;
  int authenticateCalls_ = 0;
  int leaderboardShown_ = 0;
  int achievementsShown_ = 0;
  std::vector<ScoreReport> reports_;
  std::map<std::string, long long> best_;
  bool storeLoaded_ = false;
};

}  // namespace engine
