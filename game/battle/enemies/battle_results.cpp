#include "game/battle/enemies/battle_results.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/lobby/achievement_manager.hpp"

namespace battle_results {

namespace {

Data* Record() { return SaveNLoad::instance ? &SaveNLoad::instance->myData : nullptr; }

}  // namespace

void FeedMissions(DataBaseManager& db, bool lastStage) {
  if (lastStage) AchievementManager::Put(MissionSlot::LastStage, AchievementManager::StagesCleared(db));
  AchievementManager::Put(MissionSlot::MonsterKills, db.MonsterKillCount);
  AchievementManager::Put(MissionSlot::KillShots, db.KillShotCount);
  // The stage counters go with them (the stage list writes them too when it saves).
  Data* d = Record();
  if (!d) return;
  d->MyLastStage = db.MyLastStage;
  d->DeadCount = db.DeadCount;
  d->DefeatCount = db.DefeatCount;
}

}  // namespace battle_results
