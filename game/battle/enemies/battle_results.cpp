#include "game/battle/enemies/battle_results.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"

namespace battle_results {

namespace {

// Mission rows fed by a battle's end.
constexpr size_t kRowLastStage = 1, kRowMonsterKills = 4, kRowKillShots = 5;

int interstitialRequests = 0;

Data* Record() { return SaveNLoad::instance ? &SaveNLoad::instance->myData : nullptr; }

void Put(std::vector<int32_t>& list, size_t i, int32_t v) {
  if (list.size() <= i) list.resize(i + 1, 0);
  list[i] = v;
}

}  // namespace

void FeedMissions(DataBaseManager& db, bool lastStage) {
  Data* d = Record();
  if (!d) return;
  if (lastStage) Put(d->CurrentAchievementAmount, kRowLastStage, db.MyLastStage);
  Put(d->CurrentAchievementAmount, kRowMonsterKills, db.MonsterKillCount);
  Put(d->CurrentAchievementAmount, kRowKillShots, db.KillShotCount);
  d->MonsterKillCount = db.MonsterKillCount;
  d->KillShotCount = db.KillShotCount;
  d->MyLastStage = db.MyLastStage;
  d->DeadCount = db.DeadCount;
  d->DefeatCount = db.DefeatCount;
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
