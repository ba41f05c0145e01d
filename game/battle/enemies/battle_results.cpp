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

void ReportAllScores(DataBaseManager& db) {
  engine::GameServices& gs = engine::Services::Current().gameServices();
  if (!gs.isAuthenticated()) return;
  gs.ReportScore(kBoardBestArrow, db.ArrowBestLevel);
  gs.ReportScore(kBoardLastStage, db.MyLastStage);
}

}  // namespace battle_results
