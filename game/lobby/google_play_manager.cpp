/*
 * Passes sign-in, score reports and screen requests on to the engine's game services, which
 * Services() looks up afresh at each call, so no reference to them is kept. Awake claims the
 * persistent instance and activates the services; Start then signs the player in. The button
 * handlers check the sign-in state themselves and authenticate on demand. Scores are read from
 * DataBaseManager at the moment of reporting.
 */
#include "game/lobby/google_play_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/persistent_singleton.hpp"

GooglePlayManager* GooglePlayManager::instance = nullptr;

namespace {
engine::GameServices& Services() { return engine::Services::Current().gameServices(); }
}  // namespace

GooglePlayManager::~GooglePlayManager() { ReleasePersistentInstance(instance, this); }

void GooglePlayManager::Awake() {
  if (!ClaimPersistentInstance(instance, this)) return;
  Activate();
}

void GooglePlayManager::Start() {
  // A copy that lost the claim in Awake may still get here, and must not sign in a second time.
  if (instance != this) return;
  Activate();
  Login();
}

void GooglePlayManager::OnDestroy() { ReleasePersistentInstance(instance, this); }

void GooglePlayManager::Activate() { Services().Activate(true); }

bool GooglePlayManager::isAuthenticated() const { return Services().isAuthenticated(); }

void GooglePlayManager::Login() {
  Services().Authenticate([](bool success) {
    if (!success) engine::LogDebug("Fail Login");
  });
}

std::string GooglePlayManager::LeaderboardId(LeaderboardType type) {
  const engine::ServiceSettings& s = engine::Services::Current().settings();
  switch (type) {
    case LeaderboardType::BestArrow: return s.leaderboardBestArrow;
    case LeaderboardType::LastStage: return s.leaderboardLastStage;
  }
  return {};
}

void GooglePlayManager::reportScore(int score, LeaderboardType _lbType) {
  // LeaderboardId gives an empty id for other types, so they are turned away before a report goes
  // out.
  if (_lbType != LeaderboardType::BestArrow && _lbType != LeaderboardType::LastStage) return;
  Services().ReportScore(LeaderboardId(_lbType), score, [](bool) {});
}

void GooglePlayManager::ReportAllScores() {
  DataBaseManager* db = DataBaseManager::instance;
  if (!db) return;
  // The best arrow level the player has discovered, not the mission counter of the same name.
  reportScore(db->BestArrowLevel_UserInfo, LeaderboardType::BestArrow);
  reportScore(db->MyLastStage, LeaderboardType::LastStage);
}

void GooglePlayManager::OnLeaderboardClick() {
  engine::LogDebug("instance____________________________ShowRead");
  ReportAllScores();
  if (isAuthenticated()) {
    Services().ShowLeaderboardUI();
    return;
  }
  // The lambda captures nothing and looks the services up again when it runs, so it does not need
  // this object to be alive by then.
  Services().Authenticate([](bool success) {
    if (success) Services().ShowLeaderboardUI();
  });
}

void GooglePlayManager::OnAchievementClick() {
  if (isAuthenticated()) {
    Services().ShowAchievementsUI();
    return;
  }
  Services().Authenticate([](bool success) {
    if (success) Services().ShowAchievementsUI();
  });
}

// When signed out, this stops at Login, whose callback opens no screen; the player has to ask
// again.
void GooglePlayManager::ShowAchievementUI() {
  if (isAuthenticated())
    Services().ShowAchievementsUI();
  else
    Login();
}
