#include "game/foundation/progress_records.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/lobby/achievement_manager.hpp"

namespace {

// Element i of a saved list into field `field` of record i, for the rows both have (the lists were
// fitted to the tables when the record was read).
template <typename R>
void CopyInto(RecordList<R>& records, const std::vector<int32_t>& saved, int32_t R::*field) {
  const size_t n = std::min(records.size(), saved.size());
  for (size_t i = 0; i < n; ++i)
    if (records[i]) (*records[i]).*field = saved[i];
}

}  // namespace

void LoadProgress(DataBaseManager& db, const Data& d) {
  // The stage list.
  CopyInto(db.StageList, d.StageLock, &::Stage::Lock);
  CopyInto(db.StageList, d.StageRewardAccept, &::Stage::StageRewardAccept);
  CopyInto(db.StageList, d.ClearCount, &::Stage::ClearCount);
  db.MyLastStage = d.MyLastStage;
  if (db.MyLastStage < 1) {
    // Stage 1 is always open, and the first win of stage 1 unlocks stage 2 only from 1.
    engine::LogWarn("the saved last stage is {}: stage 1 is the last stage unlocked", d.MyLastStage);
    db.MyLastStage = 1;
  }
  db.DeadCount = d.DeadCount;
  db.DefeatCount = d.DefeatCount;

  // The missions and their play counters, as the mission list reads them.
  LoadMissionsFrom(db, d);

  // The bow cards a boss reward adds to.
  CopyInto(db.BowList, d.bowCardCount, &Bow::bowCardCount);
}
