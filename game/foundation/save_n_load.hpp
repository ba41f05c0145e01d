#pragma once
// SaveNLoad: owns the one save record `myData`, reads it when it is created (or builds a new game
// from the tables), writes it at the save points and when the application pauses or quits, and
// keeps two backup copies on their own periods of game time.
//
// Files, under the data folder:
//   "/savefolder/SaveData.dat"     the save file: CallSave, never before the battle tutorial is over
//   "/savefolder5m/SaveData.dat"   every 300 s of game time, read back by CallLoad5m (a coupon)
//   "/savefolder30m/SaveData.dat"  every 1,800 s of game time, read back by CallLoad30m
//
// Every write goes to a temporary file that is flushed and renamed over the old one, so a file is
// always either the old record or the new one. A write that fails is logged with its reason and
// returns false; nothing reports it as saved.
//
// A save file that cannot be read never stops the game: it is kept beside the others, renamed with
// the time it was found ("SaveData.dat.damaged-20240501-210733"), and the 5-minute backup, then the
// 30-minute one, then a new game is taken in its place; a pop-up tells the player which. A backup
// written during the battle tutorial (Tutorial_State 0) counts as no save file.
//
// After every load the lists that run parallel to a table are fitted to it: a list shorter than its
// table is padded with the new-game values of the missing rows, a longer one is cut, so that no
// feature indexes past a list after the tables have changed.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/storage/result.hpp"
#include "game/foundation/data.hpp"

class DataBaseManager;

class SaveNLoad : public engine::Behaviour {
 public:
  static constexpr std::string_view kSaveFile = "/savefolder/SaveData.dat";
  static constexpr std::string_view kBackup5mFile = "/savefolder5m/SaveData.dat";
  static constexpr std::string_view kBackup30mFile = "/savefolder30m/SaveData.dat";
  static constexpr int32_t kBackup5mSeconds = 300;
  static constexpr int32_t kBackup30mSeconds = 1800;

  // Pop-ups.
  static constexpr std::string_view kText_NoSaveFile = "no savefile";
  static constexpr std::string_view kText_Loaded = "LOADED";
  static constexpr std::string_view kText_Restored5m =
      "The save file could not be read. Your progress was restored from the 5-minute backup.";
  static constexpr std::string_view kText_Restored30m =
      "The save file could not be read. Your progress was restored from the 30-minute backup.";
  static constexpr std::string_view kText_RestoredNewGame =
      "The save file could not be read and no backup could be used. A new game was started; the "
      "damaged file was kept.";

  // Where the record of this run came from.
  enum class Origin { NewGame, SaveFile, Backup5m, Backup30m };

  static SaveNLoad* instance;

  DataBaseManager* theDatabase = nullptr;
  Data myData;  // the one record
  int32_t TimeCount_5m = 0;
  int32_t TimeCount_30m = 0;
  bool bPaused = false;

  ~SaveNLoad() override;

  // At creation: the save file, or a backup in its place when it cannot be read, or a new game.
  void CallLoad();
  // Writes myData to the save file; nothing while the battle tutorial is not over. True when written.
  bool CallSave();
  bool CallSave_Backup_5m();
  bool CallSave_Backup_30m();
  // Swap in a backup record (no backup, an unreadable one or one from the battle tutorial: the pop-up
  // "no savefile" and nothing changes). The wallet, the clocks and the tutorial state are read again
  // from the new record, so that what is saved next is the restored record. True when swapped.
  bool CallLoad5m();
  bool CallLoad30m();

  Origin origin() const { return origin_; }
  // The reason of the last failed write, empty after a successful one.
  const std::string& lastWriteError() const { return lastWriteError_; }

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  engine::Routine BackupClock();
  bool Write(std::string_view file);
  engine::storage::Result<Data> Read(std::string_view file) const;
  bool RestoreBackup(std::string_view file, bool popupWhenLoaded);
  void NewGame();
  void FindDatabase();

  Origin origin_ = Origin::NewGame;
  std::string lastWriteError_;
};

// The new-game values, from the tables (all lists empty when there is no manager).
void BuildNewGame(Data& data, const DataBaseManager* tables);

// Fits every list that runs parallel to a table to that table's rows (see above), the boss timers to
// 20 elements and the board positions to the board's arrows; a language that is neither English nor
// Korean becomes English. A table without rows leaves its lists alone (it may have failed to load,
// and cutting would lose progress). Returns how many members were changed; each is logged.
int FitToTables(Data& data, const DataBaseManager& tables);
