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
// The leaderboards, by the ids of the services' settings.
constexpr const char* kBoardBestArrow = "BestArrow";
constexpr const char* kBoardLastStage = "LastStage";

int interstitialRequests = 0;

::Stage* Row(DataBaseManager& db, int32_t stage) {
  for (auto& s : db.StageList)
    if (s && s->StageNumber == stage) return s.get();
  return nullptr;
}

Data* Record() { return SaveNLoad::instance ? &SaveNLoad::instance->myData : nullptr; }

void Put(std::vector<int32_t>& list, size_t i, int32_t v) {
  if (list.size() <= i) list.resize(i + 1, 0);
  list[i] = v;
}

}  // namespace

bool StageClear(DataBaseManager& db, int32_t stage) {
  ::Stage* row = Row(db, stage);
  if (!row) {
    engine::LogError("Stage {} is not in the stage table; its clear is not recorded", stage);
    return false;
  }
  row->ClearCount += 1;
  const bool first = stage == db.MyLastStage && stage < kLastStage;
  if (first) {
    if (::Stage* next = Row(db, stage + 1)) next->Lock = 0;
    db.MyLastStage = stage + 1;
  }
  if (Data* d = Record()) d->MyLastStage = db.MyLastStage;
  return first;
}

void SaveStage(DataBaseManager& db) {
  Data* d = Record();
  if (!d) return;
  d->StageLock.clear();
  d->ClearCount.clear();
  for (const auto& s : db.StageList) {
    d->StageLock.push_back(s ? s->Lock : 1);
    d->ClearCount.push_back(s ? s->ClearCount : 0);
  }
  d->MyLastStage = db.MyLastStage;
}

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

void ReportAllScores(DataBaseManager& db) {
  engine::GameServices& gs = engine::Services::Current().gameServices();
  if (!gs.isAuthenticated()) return;
  gs.ReportScore(kBoardBestArrow, db.ArrowBestLevel);
  gs.ReportScore(kBoardLastStage, db.MyLastStage);
}

bool NextStageStart(DataBaseManager& db) {
  const int32_t next = db.StageNumber + 1;
  ::Stage* row = Row(db, next);
  if (!row || next > db.MyLastStage || row->Lock != 0) return false;
  db.StageNumber = next;
  db.stagemode = row->StageMode;
  db.RewardCount = row->RewardCount;
  return true;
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
