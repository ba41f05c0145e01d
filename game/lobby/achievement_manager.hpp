#pragma once
// AchievementManager: the lobby's mission list. Each time "Main" loads it copies the missions' levels
// and counters and the six play counters (best arrow level, merges, ghost kills, monster kills,
// killshots, bow crafts) from the save record, binds the seven rows to the mission records, and after
// every row change writes them back into the record (the file follows at the next save of any
// feature). It also lights the notice badge of the missions button while a row other than the
// merges can be claimed.
//
// Other features feed the rows through Raise (one more: best arrow level, merges) and Put (a play
// counter: stages cleared, ghost kills, monster kills, killshots, bow crafts) with a `MissionSlot` index.
// Without a bound row (no lobby in the scene) the feed still reaches the mission record and the save
// record, so no progress is lost.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"

class AchievementSlot;
class DataBaseManager;
class SaveNLoad;
struct Achievement;
struct Data;

// The rows' indices into AchievementManager.slots (mission kind = index + 1).
namespace MissionSlot {
inline constexpr int BestArrowLevel = 0, LastStage = 1, Merges = 2, GhostKills = 3, MonsterKills = 4, KillShots = 5,
                     Crafts = 6;
inline constexpr int kCount = 7;
}  // namespace MissionSlot

class AchievementManager : public engine::Behaviour {
 public:
  static AchievementManager* instance;

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;
  // Scene values.
  std::vector<engine::Handle<AchievementSlot>> slots;  // the rows, in mission order
  std::vector<Achievement*> inventoryAchievementList;  // the mission records, in order
  engine::Handle<engine::GameObject> SlotParentTrasform;
  engine::Handle<engine::GameObject> NoticeObj;  // the badge

  ~AchievementManager() override;

  void LoadAchievement();
  void SaveAchievement();
  void Acheivement_Notice();

  // The row at `index`, when bound to its record.
  AchievementSlot* Row(int index) const;

  // Feeds: the counter of row `index` + 1, or set to `value`; then the row is redrawn.
  static void Raise(int index);
  static void Put(int index, int32_t value);
  // The stage-clear mission's counter: the stages won at least once. (The newest open stage runs
  // one ahead of them until stage 150, and stays 150 once that is won.)
  static int32_t StagesCleared(const DataBaseManager& db);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FindLinks();
  static void Feed(int index, bool raise, int32_t value);
};

// The mission records and the six play counters from the save record (what LoadAchievement reads;
// the save record's loader also runs it, so the counters are right before the lobby opens) and into
// it (what SaveAchievement writes).
void LoadMissionsFrom(DataBaseManager& db, const Data& record);
void WriteMissionsInto(const DataBaseManager& db, SaveNLoad& save);
