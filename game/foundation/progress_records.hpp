#pragma once
// The progress that the save record keeps for the stage list, the missions and the bow cards, handed
// to where the game reads it while it runs: the stage records (lock, claimed reward, clears), the
// mission records (step, counter), the bow records (cards) and the blackboard's play counters
// (MyLastStage, DeadCount, DefeatCount, ArrowBestLevel, MergeCount, GhostKillCount, MonsterKillCount,
// KillShotCount, CombinationCount).
//
// The battle's results, the board and the boss rewards write these values back into the record, so
// they must start from the record, not from the tables' first values: SaveNLoad calls this once the
// record is loaded and again when a backup is swapped in. The stage list and the mission list load
// their own parts again each time the lobby opens (the missions through the same loader).
class DataBaseManager;
struct Data;

void LoadProgress(DataBaseManager& db, const Data& record);
