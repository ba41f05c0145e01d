#pragma once
// ArrowManager: the lobby's arrow board. Arrow objects of levels 1 to 24 lie on the board (the
// children of `tf`); the player drags one onto another of the same level and the two become one
// arrow of the next level. Five equip slots beside the board hold the arrows the battle fires, in
// slot order. An automatic merger, switched on or off by the player, merges one pair each time its
// bar fills.
//
// This is the board side of the manager: its two lists, the capacity, saving and restoring the
// board from the save record, sorting, the automatic merger, automatic equipping and the discovery
// of new levels. The arrows themselves (drag and merge) are ArrowInfo, the slots ArrowSlot and the
// board's drop area ArrowManagerSlot.
//
// Lifetime: one per load of "Main". When it wakes it copies the saved state into the arrow
// records; when it starts (every pool of the scene is set up by then) it lays the saved arrows on
// the board and into the slots. Only `SaveNLoad::CallSave` writes the file; the board rewrites its
// lists in the record after every change, and writes the file itself only at a first discovery.
//
// Reading a saved board never fails: entries that do not fit (a level out of range, position lists
// of another length than the level list, more than five equipped arrows, lists shorter than the
// arrow table) are repaired with a log line, and the repaired board goes back into the record.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/anim/animator.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/gage.hpp"

class ArrowBookSlot;
class ArrowInfo;
class DataBaseManager;
class SaveNLoad;
struct Arrow;
struct Data;

class ArrowManager : public engine::Behaviour {
 public:
  using ArrowObjects = std::vector<engine::Handle<engine::GameObject>>;

  static constexpr int kArrowLevels = 24;  // levels 1 to 24; level 24 never merges
  static constexpr int kSlotCount = 5;
  static constexpr float kBoardRotation = -45;  // degrees, an arrow lying on the board
  static constexpr float kEquipRotation = 0;    // an arrow in an equip slot
  static constexpr int kPoolKey_Arrow = 1;          // the lobby pool's board arrows
  static constexpr int kPoolKey_MergeEffect = 101;  // the lobby pool's burst effect
  // Capacity notices: the board is full and the capacity can still be raised / cannot.
  static constexpr int32_t kText_BoardFull = 12065;
  static constexpr int32_t kText_BoardFullAtMax = 12066;
  static constexpr int32_t kCapacityAtMax = 30;
  static constexpr int32_t kText_NeedFiveArrows = 12067;
  // The counter blinks red this many times when the board is full.
  static constexpr int kExcessBlinks = 4;
  static constexpr float kExcessBlinkSeconds = 0.1f;

  static ArrowManager* instance;

  DataBaseManager* theDatabase = nullptr;
  SaveNLoad* theSaveNLoad = nullptr;

  // The 24 arrow records, in table order (the same objects as DataBaseManager::ArrowList).
  std::vector<Arrow*> inventoryArrowList;
  // The arrow objects lying on the board, and those in the equip slots (in the order they entered
  // it). The two never share an object. Battle entry hands the battle this very MainArrowList
  // (BoardArrowList), which is shared so that it outlives the board on a reload of "Main".
 private:
  std::shared_ptr<ArrowObjects> boardList_ = std::make_shared<ArrowObjects>();

 public:
  ArrowObjects& MainArrowList = *boardList_;
  std::shared_ptr<const ArrowObjects> BoardArrowList() const { return boardList_; }
  ArrowObjects EquipArrowList;

  // ---- scene objects
  engine::Transform* tf = nullptr;  // the board: the parent of every board arrow
  std::array<engine::Handle<engine::GameObject>, kSlotCount> slot;  // the equip slots, in slot order
  engine::Handle<engine::Text> ArrowHaveCountText;  // "board + equipped / capacity"

  // ---- automatic merger
  Gage AutoMergeBar;
  engine::Handle<engine::Text> AutoOnOff_Text;
  float AutoMerge_max = 50;
  float AutoMerge_cur = 0;
  bool AutoMergeFlag = false;   // the bar is full
  bool AutoMergeOnOff = false;  // switched on
  engine::Vec3 MergePos{};      // where the current pair meets
  engine::Handle<engine::GameObject> A, B;  // the current (or last) pair; B survives the merge
  engine::Routine mergeFillCoroutine;

  // ---- discovery pop-up
  engine::Handle<engine::GameObject> NewArrowUI;
  engine::Handle<engine::Text> NewArrowName, NewArrowDes, NewArrowDmg;
  engine::Handle<engine::Image> NewArrowImg;
  // ---- reward pop-up (arrows granted by stage rewards)
  engine::Handle<engine::GameObject> RewardrrowUI;
  engine::Handle<engine::Text> RewardArrowName, RewardArrowCount;
  engine::Handle<engine::Image> RewardArrowImg;

  // ---- the saved board, copied from the record when the manager wakes
  std::vector<int32_t> mainArrowNumberList;
  std::vector<float> mainArrow_x, mainArrow_y;
  std::vector<int32_t> equipArrowNumberList;
  std::string tmpName;  // the last best-arrow name found
  engine::Routine excessOfArrowCoroutine;

  ~ArrowManager() override;

  // ---- capacity
  // True when board + equipped is below the capacity; otherwise the capacity notice and false.
  bool Check_notMax();
  bool Check_notMax_noAlarm() const;
  // The counter: board + equipped, " / ", the capacity.
  void ArrowHavingCountSetting();
  // (Re)starts the counter's red blink.
  void ExcessOfArrowUp();
  int ArrowCount() const { return static_cast<int>(MainArrowList.size() + EquipArrowList.size()); }

  // ---- the record (lists only; the file is written by SaveNLoad)
  // Board levels and local positions, then the equipped levels in EquipArrowList order.
  void SaveMainArrow();
  // newArrow and MergeLocked of every record.
  void SaveArrow();
  void SaveAutoMerge();

  // ---- restoring
  void MakeArrow_Load(int32_t level, float x, float y);
  void Equip_Load(int32_t level, int slotNumber);

  // ---- equipping and sorting
  // Takes every arrow out of the slots and equips the five highest, the highest in slot 0.
  void AutoEquip();
  // Sorts MainArrowList by level, ascending / descending; equal levels keep their order.
  void ArrowNumberArray_UP();
  void ArrowNumberArray_Down();

  // ---- discovery and best level
  // The discovery pop-up, best level and name, the level's special-power slot, the records saved
  // and, with `writeFile`, the save file written.
  void FindNewArrow(Arrow* arrow, bool writeFile = true);
  // The discovery and best-level steps for a level just produced.
  void Check_NewArrow(int32_t level);
  void RewardUI_UP(Arrow* arrow, int32_t count);
  void GetArrow_Mission(Arrow* arrow);
  int32_t FindArrowBestLevel() const;
  std::string FindBestArrowName();
  int32_t ArrowBestLevel() const;

  // ---- automatic merger
  void AutoMergeOnOff_Btn();
  // One attempt: the bar starts again; the lowest mergeable pair (if any) moves together.
  void AutoMerge();

  // ---- look-ups
  // The record of a level (the first of the 24 records with that number), or null.
  Arrow* RecordOfLevel(int32_t level) const;
  // The highest level the table holds records for (24 with the full table).
  int32_t MaxLevel() const;
  static ArrowInfo* Info(const engine::Handle<engine::GameObject>& arrow);
  static void Remove(ArrowObjects& list, const engine::GameObject* arrow);
  static bool Contains(const ArrowObjects& list, const engine::GameObject* arrow);
  // The save record, or null when there is no SaveNLoad.
  Data* Record() const;

  static void PlayEffect(SoundNumber sound, float volume);
  // A text of the language table (empty without DataBaseManager).
  std::string Translate(int32_t id) const;

  // ================================================================== production
  // (arrow_manager_production.cpp): MakeArrow, rewards, the automatic maker and the ghosts.
  static constexpr int kPoolKey_Wisp = 2;
  static constexpr int kPoolKey_Ghost = 10;
  static constexpr int kPoolKey_FloatingText = 20;
  static constexpr int kPoolKey_Card = 102;
  // Where a made arrow lands on the board, in board units: x in [min, max), y in [min, max).
  // Rewards use the same spread, so they land inside the visible board too.
  static constexpr int kMakeMinX = -223, kMakeMaxX = 200, kMakeMinY = -160, kMakeMaxY = 196;
  // Where a ghost appears, in the ghost area's units (GhostPool's frame).
  static constexpr float kGhostMinX = -3, kGhostMaxX = 12, kGhostMinY = -6, kGhostMaxY = 6;

  // ---- automatic maker (switched off after every load of "Main")
  Gage AutomakeBar;
  engine::Handle<engine::Text> AutomakeOnOff_Text;
  float Automake_max = 50;
  float Automake_cur = 0;
  float AutomakeTime = 0.13f;  // points per frame: one arrow per 386 frames
  bool AutomakeFlag = false;
  bool AutomakeLimitFlag = true;
  bool AutomakeOnOff = false;
  engine::Routine automakeFillCoroutine;

  // ---- ghost spawner
  engine::Transform* GhostPool = nullptr;  // the ghosts' parent; its frame is the ghost area
  int32_t GhostLevel = 0;
  float speed = 0.4f;
  engine::Vec3 ProducePos{};
  ArrowObjects GhostList;
  engine::Handle<engine::Animator> CoinAni;  // bool "Charge": gold is coming in
  engine::Routine ghostCoroutine;

  // One arrow of `level` on the board when the capacity allows (the notice otherwise). True when
  // an arrow was laid; the discovery steps are the caller's, once it was.
  bool MakeArrow(int32_t level);
  // `count` arrows of `level`, past the capacity; then the discovery or the reward pop-up.
  void RewardArrow(int32_t level, int32_t count);
  void Check_NewArrow_Reward(int32_t level, int32_t count);
  bool MakeArrow_Reward(int32_t level);
  void AutomakeOnOff_Btn();
  // The level of a ghost for a roll r in [0, 100].
  static int32_t GhostCountGrade(float r, const DataBaseManager& db);
  void MakeGhost();

  // ================================================================== arrow book
  // (arrow_manager_book.cpp): the 24 entries, the detail panel and the merge-lock dialog.
  engine::Transform* BookSlotParentTrasform = nullptr;
  std::vector<engine::Handle<ArrowBookSlot>> Slots;
  engine::Handle<ArrowBookSlot> SelectedArrowBookSlot;
  engine::Handle<engine::GameObject> SelectArrowUI;
  engine::Handle<engine::Text> SelectArrowName, SelectArrowAtk, SelectArrowDescription;
  engine::Handle<engine::Image> SelectArrowImg;
  engine::Handle<engine::GameObject> MergeLockObjectUI;
  engine::Handle<engine::Text> ArrowName_Lock, LockDescription;

  // Entry i of the book gets record i.
  void BindBook();
  // The lock dialog's confirm: the selected level's lock turns over and the records are saved.
  void SelectedArrowBookSlot_MergeLock();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine MergeFill();
  engine::Routine ExcessOfArrow();
  void RestartMergeFill();
  void DrawMergeBar();
  void SetSwitchText();
  // Copies the saved lists into the records and the load buffers, repairing what does not fit.
  void ReadRecord();
  // An arrow object from the lobby pool set up for `record` (inactive), or null.
  ArrowInfo* TakeArrow(Arrow* record, bool equip);
  void PlaceOnBoard(ArrowInfo& arrow);
  // Production: set up at creation, started each time the manager is enabled.
  void SetUpProduction();
  void StartProduction();
  engine::Routine AutomakeFill();
  engine::Routine GhostSpawner();
  void SetAutomakeText();
  // A board arrow of `level` at a drawn spot, x in [kMakeMinX, maxX); null when none is free.
  ArrowInfo* LayArrow(int32_t level, int maxX);

  bool repairedOnLoad_ = false;
};
