#include "engine/services/game_services.hpp"

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"

namespace engine {

void GameServices::SetSignInPolicy(SignInPolicy p) {
  policy_ = p;
  if (p == SignInPolicy::AlreadySignedIn && activated_) authenticated_ = true;
}

void GameServices::Activate(bool debugLog) {
  debugLog_ = debugLog || debugLog_;
  if (!activated_) LogInfo("Game services activated");
  activated_ = true;
  if (policy_ == SignInPolicy::AlreadySignedIn) authenticated_ = true;
}

void GameServices::Authenticate(std::function<void(bool)> done) {
  ++authenticateCalls_;
  bool success = false;
  if (!activated_) {
    LogWarn("Game services: sign-in before activation");
  } else {
    success = authenticated_ || policy_ != SignInPolicy::Fail;
  }
  services_.Post(1, [this, success, done = std::move(done)] {
    if (success) authenticated_ = true;
    if (debugLog_) LogDebug("Game services: sign-in {}", success ? "succeeded" : "failed");
    if (done) done(success);
  });
}

void GameServices::ReportScore(const std::string& leaderboardId, long long score, std::function<void(bool)> done) {
  bool accepted = activated_ && authenticated_ && !leaderboardId.empty();
  if (!accepted)
    LogWarn("Game services: score {} to leaderboard '{}' not accepted ({})", score, leaderboardId,
            !activated_ ? "not activated" : !authenticated_ ? "not signed in" : "no leaderboard id");
  else if (debugLog_)
    LogDebug("Game services: score {} to leaderboard {}", score, leaderboardId);
  reports_.push_back(ScoreReport{leaderboardId, score, accepted, services_.frame()});
  if (done) services_.Post(1, [accepted, done = std::move(done)] { done(accepted); });
}

std::optional<long long> GameServices::bestScore(const std::string& leaderboardId) const {
  std::optional<long long> best;
  for (const ScoreReport& r : reports_)
    if (r.accepted && r.leaderboardId == leaderboardId && (!best || r.score > *best)) best = r.score;
  return best;
}

void GameServices::ShowLeaderboardUI() {
  if (!authenticated_) {
    LogWarn("Game services: the leaderboard screen needs a signed-in player");
    return;
  }
  ++leaderboardShown_;
  LogInfo("Game services: leaderboard screen shown");
}

void GameServices::ShowAchievementsUI() {
  if (!authenticated_) {
    LogWarn("Game services: the achievements screen needs a signed-in player");
    return;
  }
  ++achievementsShown_;
  LogInfo("Game services: achievements screen shown");
}

}  // namespace engine
