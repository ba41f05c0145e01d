#include "game/battle/enemies/battle_results.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/lobby/achievement_manager.hpp"

namespace battle_results {

namespace {

// The leaderboards, by the ids of the services' settings.
constexpr const char* kBoardBestArrow = "BestArrow";
constexpr const char* kBoardLastStage = "LastStage";

int interstitialRequests = 0;

Data* Record() { return SaveNLoad::instance ? &SaveNLoad::instance->myData : nullptr; }

}  // namespace

void FeedMissions(DataBaseManager& db, bool lastStage) {
  if (lastStage) AchievementManager::Put(MissionSlot::LastStage, db.MyLastStage);
  AchievementManager::Put(MissionSlot::MonsterKills, db.MonsterKillCount);
  AchievementManager::Put(MissionSlot::KillShots, db.KillShotCount);
  // The stage counters go with them (the stage list writes them too when it saves).
  Data* d = Record();
  if (!d) return;
  d->MyLastStage = db.MyLastStage;
  d->DeadCount = db.DeadCount;
  d->DefeatCount = db.DefeatCount;
}

void ReportAllScores(DataBaseManager& db) {
  engine::GameServices& gs = engine::Services::Current().gameServices();
  if (!gs.isAuthenticated()) return;
  gs.ReportScore(kBoardBestArrow, db.ArrowBestLevel);
  gs.ReportScore(kBoardLastStage, db.MyLastStage);
}

void ShowRewardedVideo(std::function<void()> reward) {
  engine::Advert& ad = engine::Services::Current().ads().rewardedVideo();
  if (!ad.isLoaded()) return;
  // One listener at a time: the last request is the one the reward answers.
  static const engine::Advert* owner = nullptr;
  static int listener = -1;
  if (owner == &ad && listener >= 0) ad.onAdRewarded.RemoveListener(listener);
  owner = &ad;
  auto given = std::make_shared<bool>(false);
  listener = ad.onAdRewarded.AddListener([given, reward](const engine::AdReward&) {
    if (*given) return;
    *given = true;
    if (reward) reward();
  });
  ad.Show();
}

bool InterstitialDue(int32_t playSeconds, int request) {
  if (playSeconds <= kInterstitialFreeSeconds) return false;
  if (playSeconds <= kInterstitialSparseSeconds) return request % kInterstitialSparseEvery == 0;
  return true;
}

void Show_Interstitial_CountAds() {
  ++interstitialRequests;
  const int32_t played = PlayTime::instance ? PlayTime::instance->TimeCount : 0;
  if (!InterstitialDue(played, interstitialRequests)) return;
  engine::Advert& ad = engine::Services::Current().ads().interstitial();
  if (ad.isLoaded()) ad.Show();
}

int InterstitialRequests() { return interstitialRequests; }

}  // namespace battle_results
