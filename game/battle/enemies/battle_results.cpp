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

}  // namespace battle_results
