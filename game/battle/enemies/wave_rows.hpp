#pragma once
// The spawn rows of one wave, found by stage and wave in table order, and the check of the tables
// that the waves read.
//
// A wave lists its rows in the StageInfo table (wait, element, enemy kind); the first row opens the
// wave with wait 0 and the base opens with two enemies, so a wave needs at least kMinRowsPerWave
// rows. A boss stage (every seventh) has a fifth "wave" of at least one row that names its boss.
#include <cstdint>
#include <vector>

#include "game/foundation/content_records.hpp"

class DataBaseManager;

namespace wave_rows {

inline constexpr int kMinRowsPerWave = 2;
inline constexpr int kWavesPerStage = 3;
inline constexpr int kWavesPerBossStage = 4;
inline constexpr int kBossStageEvery = 7;
inline constexpr int kBossWave = kWavesPerBossStage + 1;

inline bool IsBossStage(int32_t stage) { return stage > 0 && stage % kBossStageEvery == 0; }
inline int WavesOf(int32_t stage) { return IsBossStage(stage) ? kWavesPerBossStage : kWavesPerStage; }

// The rows of (stage, wave), in table order.
std::vector<const StageInfo*> Rows(const DataBaseManager& db, int32_t stage, int32_t wave);
// The EnemyInfo row of (stage, wave), or null.
const EnemyInfo* Info(const DataBaseManager& db, int32_t stage, int32_t wave);

// Logs every wave of the stage table whose rows the battle would lack: fewer than two spawn rows,
// no boss row on a boss stage, no EnemyInfo row. Returns the number of faults found.
int Check(const DataBaseManager& db);

}  // namespace wave_rows
