#pragma once
// Where the end of a battle reaches the lobby's features: the missions (the adverts go through
// AdManager, the leaderboards through GooglePlayManager).
//
// Each call does the part of the feature that the battle's result needs, on the blackboard and the
// save record in memory, until the lobby feature that owns it takes the call over.
#include <cstdint>

class DataBaseManager;

namespace battle_results {

inline constexpr int32_t kLastStage = 150;
// The mission rows: stages cleared (row 1, when `lastStage`), monster kills (4) and killshots (5) take
// the blackboard's counters and are redrawn, which writes them into the save record.
void FeedMissions(DataBaseManager& db, bool lastStage);

}  // namespace battle_results
