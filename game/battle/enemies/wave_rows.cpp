/*
 * Looks up wave data by scanning the database tables on each call, and checks those tables with
 * the same lookups, so a wave that passes the check has the rows a battle will ask for.
 */
#include "game/battle/enemies/wave_rows.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"

namespace wave_rows {

// The pointers are borrowed from the database's list and hold only while its rows live. No match
// gives an empty list.
std::vector<const StageInfo*> Rows(const DataBaseManager& db, int32_t stage, int32_t wave) {
  std::vector<const StageInfo*> out;
  for (const auto& row : db.StageInfoList)
    if (row && row->StageNumber == stage && row->WaveNumber == wave) out.push_back(row.get());
  return out;
}

// The first match in table order wins; later duplicates are ignored.
const EnemyInfo* Info(const DataBaseManager& db, int32_t stage, int32_t wave) {
  for (const auto& row : db.EnemyInfoList)
    if (row && row->StageNumber == stage && row->WaveNumber == wave) return row.get();
  return nullptr;
}

// Stage 7, for example, needs two spawn rows for each of waves 1 to 4 and one for wave 5, plus an
// EnemyInfo row for each of the five. A wave with neither kind of row counts as two faults.
int Check(const DataBaseManager& db) {
  int faults = 0;
  for (const auto& s : db.StageList) {
    if (!s || s->StageMode == StageMode::Target) continue;  // target waves are checked by their own wave
    const int32_t stage = s->StageNumber;
    for (int wave = 1; wave <= WavesOf(stage); ++wave) {
      const size_t n = Rows(db, stage, wave).size();
      if (n < kMinRowsPerWave) {
        engine::LogError("Stage {} wave {} has {} spawn rows in StageInfo; a wave needs at least {}", stage, wave, n,
                         kMinRowsPerWave);
        ++faults;
      }
      if (!Info(db, stage, wave)) {
        engine::LogError("Stage {} wave {} has no EnemyInfo row", stage, wave);
        ++faults;
      }
    }
    if (IsBossStage(stage)) {
      if (Rows(db, stage, kBossWave).empty()) {
        engine::LogError("Boss stage {} has no spawn row for its boss (wave {}) in StageInfo", stage, kBossWave);
        ++faults;
      }
      if (!Info(db, stage, kBossWave)) {
        engine::LogError("Boss stage {} has no EnemyInfo row for its boss (wave {})", stage, kBossWave);
        ++faults;
      }
    }
  }
  return faults;
}

}  // namespace wave_rows
