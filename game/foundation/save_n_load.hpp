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
// A save file that cannot be read never stops the game: a file that is damaged, that the system will
// not let the game read (a folder it cannot search, a dangling link, a pipe), that lacks some of the
// record's members, or whose lists are longer than the game can ever give (a list parallel to a table
// longer than the table's rows, a board with more arrows than the upgrades and the stage rewards can
// put there) goes down one chain: the whole 5-minute backup, then the whole 30-minute one, then the
// save file's own partial record, then a backup's partial record, then a new game, each with its pop-up.
// A restored record is written in full beside the save file first, then the damaged file is renamed
// aside with the time it was found ("SaveData.dat.damaged-20240501-210733"), then the restored record
// takes the save file's name, so a kill at any moment leaves the damaged file or the restored record
// there (a restored record found alone at start is put in place). A partial record is taken with the
// members it lacks at their new-game values and a copy of its file kept aside. A backup written during
// the battle tutorial (Tutorial_State 0) counts as no save file. A missing save file is a new game, with
// no message.
//
// A save file read whole can still be stale: its writes may have failed while the backups went on, or
// the game was killed after a backup. A whole backup of the same game (the same FirstDate), past the
// battle tutorial, that has played longer (a larger TimeCount) is the newer record: the one that has
// played longest is loaded, in the same steps as a restored record, the save file is kept aside
// ("SaveData.dat.behind-20240501-210733"), and a notice says so.
//
// Every backup is written on its own period, but a backup that holds something the record being
// written lacks (GrownBeyond: more of any member that only grows with play, longer play included) is
// first renamed aside beside itself ("SaveData.dat.ahead-20240501-210733"), never deleted, and the log
// says so; when it is another game's (another FirstDate), the player is told where it went, once the
// lobby shows. A coupon restore, which loads an older backup on purpose, first keeps the record it
// replaces (as it would be written) aside beside the save file when that holds something the restored
// one lacks, of whatever game, and moves aside the backups that do, and those it cannot read (one
// that reads but does not decode stays), removing from its place one whose copy is aside already; then
// it writes the save file, so that it stays restored after a relaunch. When one of them cannot be
// kept, nothing is restored and a notice says so. The boss waits and the advert cooldowns run on from
// where they were, TimeCount is the backup's.
//
// No copy is set aside whose record equals one already aside in everything but FirstDate and EndDate
// (or, for a file that does not decode, whose bytes do): a file to be moved aside then leaves its
// place, as that copy keeps it. Nothing set aside is deleted, but for the "behind" copies of the save
// file: at start, of the copies of the loaded game that the loaded record holds in full (GrownBeyond),
// the three that have played longest are kept and the others removed.
//
// A save that fails (a full disk, a folder that cannot be written) leaves the old files as they were,
// and the player is told that the progress could not be saved (once, until a save succeeds again).
// Every save, backups included, stamps the record's EndDate, so that the time away from the game is
// counted from the moment the file was written.
//
// After every load the lists that run parallel to a table are fitted to it: a list shorter than its
// table is padded with the new-game values of the missing rows; a longer one is never cut. A data file
// that could not be loaded (a table missing, unreadable, garbled, without rows or with fewer rows than
// the saved list; an animator controller missing or without states) is named, with the reason, in the
// log and in one pop-up. The values of the record that are fitted to a broken table are written back as
// they were loaded, whatever the features made of them; the rest of the record is saved as usual.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>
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

  // A restored record waits under this name until the damaged save file has been moved aside.
  static constexpr std::string_view kRestoredFile = "/savefolder/SaveData.dat.restored";

  // Pop-ups (the two that the coupon shows are fixed texts; the others are text ids).
  static constexpr std::string_view kText_NoSaveFile = "no savefile";
  static constexpr std::string_view kText_Loaded = "LOADED";
  static constexpr int32_t kTextRestored5m = 16000;
  static constexpr int32_t kTextRestored30m = 16001;
  static constexpr int32_t kTextRestoredNewGame = 16002;
  static constexpr int32_t kTextSaveFailed = 16003;
  static constexpr int32_t kTextTablesBroken = 16004;  // "{file}" and "{why}" are filled in
  static constexpr int32_t kTextTakenInPart = 16005;
  static constexpr int32_t kTextRestored5mInPart = 16006;
  static constexpr int32_t kTextRestored30mInPart = 16007;
  static constexpr int32_t kTextTakenTooLong = 16008;
  static constexpr int32_t kTextNewerBackup = 16009;
  static constexpr int32_t kTextOtherGameKept = 16010;  // "{folder}" and "{file}" are filled in
  static constexpr int32_t kTextRestoreStopped = 16011;
  // The copies of the save file kept aside as "behind" that the start keeps of one game, among those
  // that the loaded record holds in full (see TrimBehindCopies).
  static constexpr size_t kBehindCopiesKept = 3;

  // Where the record of this run came from.
  enum class Origin { NewGame, SaveFile, SaveFileInPart, Backup5m, Backup30m, Backup5mInPart, Backup30mInPart };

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
  // Write the backup; one that holds something the record lacks is first renamed aside.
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
  // The data files that could not be loaded in this run, with the reasons ("Xls_Arrow.csv: the file is
  // missing; Enemy.controller: ..."), or empty.
  const std::string& brokenFiles() const { return brokenFiles_; }
  // The members of the record written back as they were loaded, because they are fitted to a broken table.
  const std::vector<std::string>& heldMembers() const { return heldMembers_; }
  // What the next save writes: the record, with the held members as they were loaded.
  Data RecordToWrite() const;

  // The text of a text id in the record's language.
  std::string Text(int32_t id) const;

  // Tests only: called at each step of the recovery of a damaged save file ("chosen", "staged",
  // "kept", "placed"), so that a test can stop the process there.
  static void SetRecoveryProbe(std::function<void(std::string_view step)> probe);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // One save file read: what it holds, and whether it holds all of it.
  struct ReadOutcome {
    enum State { Absent, Whole, InPart, Unreadable } state = Absent;
    Data data;
    std::vector<std::string> missing;  // InPart: the members it lacks (at their new-game values)
    bool tooLong = false;              // InPart: lists longer than the game can give (kept as they are)
    std::string error;                 // InPart, Unreadable: why
    bool undecodable = false;          // Unreadable: its bytes were read, but they are not a record
  };

  engine::Routine BackupClock();
  // The notices of the start beyond the first, each once the one before it is closed.
  engine::Routine LaterNotices();
  bool Write(std::string_view file);
  bool WriteBackup(std::string_view file);
  // `fillMissing`: members the file lacks take their new-game values (false: they stay at zero, and
  // nothing is drawn from the random source).
  ReadOutcome ReadFile(std::string_view file, bool fillMissing = true) const;
  bool RestoreBackup(std::string_view file, bool popupWhenLoaded);
  // Puts a restored record in the save file's place, keeping the save file aside under `asideTag`.
  void Recover(Data restored, Origin origin, int32_t popup, std::string_view asideTag = "damaged");
  // The save file was read whole: a whole backup of the same game that has played longer takes its
  // place (the longest played of the two). True when one did.
  bool TakeNewerBackup(const Data& main);
  // Moves a backup aside when it holds something the record lacks (GrownBeyond); false when it should
  // be but cannot be.
  // In a write the backup is overwritten next; in a restore (`restoring`) it stays where the next start
  // reads it, so one whose copy is aside already is removed from its place.
  bool KeepBackupAside(std::string_view file, const Data& record, bool restoring = false);
  // Keeps the record a restore replaces (as it would be written) aside beside the save file when it
  // holds more than the restored one; false when it should be but cannot be.
  bool KeepReplacedAside(const Data& replaced, const Data& restored);
  // At start: removes the "behind" copies of the save file that the loaded record holds in full (see
  // GrownBeyond), of its own game, beyond the kBehindCopiesKept of them that have played longest.
  // `aside`: the copies set aside beside the save file, from the start's listing of its folder.
  void TrimBehindCopies(const Data& loaded, const std::vector<std::filesystem::path>& aside);
  // A notice for the player once the lobby shows, never in the middle of a battle.
  void NoticeInLobby(const std::string& text);
  engine::Routine LobbyNotices();
  void CheckTables();
  // A pop-up; during CallLoad, one of the notices of what the start found.
  void Notice(const std::string& text);
  void NewGame();
  void FindDatabase();

  Origin origin_ = Origin::NewGame;
  std::string lastWriteError_;
  std::string brokenFiles_;
  std::vector<std::string> heldMembers_;
  Data loaded_;  // the record as it was loaded and fitted: where the held members come from
  bool failureShown_ = false;
  bool gathering_ = false;
  std::vector<std::string> gathered_;  // the notices of the start not shown yet
  std::vector<std::string> lobbyNotices_;  // the notices waiting for the lobby
  bool lobbyNoticesRunning_ = false;
  mutable std::vector<int32_t> missingTextIds_;
};

// The new-game values, from the tables (all lists empty when there is no manager).
void BuildNewGame(Data& data, const DataBaseManager* tables);

// Fits every list that runs parallel to a table to that table's rows (see above), the boss timers to
// 20 elements and the board positions to the board's arrows; a language that is neither English nor
// Korean becomes English. A list is padded, never cut, and a table without rows leaves its lists
// alone. Returns how many members were changed; each is logged.
int FitToTables(Data& data, const DataBaseManager& tables);

// One data file that could not be loaded: the file ("Xls_Arrow.csv") and why.
struct DataFileFault {
  std::string file;
  std::string why;
};

// The data files the game cannot be trusted with for this record: a table that could not be loaded or
// has no rows (every table counts), a table with fewer rows than the record's list parallel to it, and
// an animator controller the game plays with that is missing or holds no state.
std::vector<DataFileFault> BrokenDataFiles(const Data& data, const DataBaseManager& tables);

// The members of the record whose values are fitted to that data file (copied from its rows, checked
// or cut against them by the features), empty for a file no saved value depends on.
std::vector<std::string> MembersFittedTo(std::string_view file);

// The lists of the record that are longer than the game can ever give with these tables (a list parallel
// to a table beyond its rows, a board beyond BoardLoadCapacity), described; empty when none is. Tables
// that could not be loaded are not judged.
std::string ListsTooLong(const Data& data, const DataBaseManager& tables);

// A member of the record that only grows with play, and how a copy ahead in it is told: `Value`, a
// count or level, by value; `Open`, a list whose elements open once (1 locked, undiscovered; 0 open,
// owned, found), element by element; `Levels`, a list of counts or levels, element by element.
// `what` describes it in the log ("{}" takes an element's number).
struct GrowingMember {
  enum class Growth { Value, Open, Levels };
  std::string_view member;
  Growth growth;
  std::string_view what;
};
// A member left out of that judgement, with the reason.
struct MemberLeftOut {
  std::string_view member;
  std::string_view why;
};
// Every member of the record is in exactly one of these two lists.
std::span<const GrowingMember> GrowingMembers();
std::span<const MemberLeftOut> MembersLeftOut();

// What a copy of the record holds beyond it in the members that only grow with play (GrowingMembers:
// the tutorial state, TimeCount, an open stage, an owned bow, a found arrow level, an owned skin, a
// claimed reward or coupon, an upgrade, mission or attack-buff level, the play counters), described;
// empty when it holds nothing more. A copy that holds nothing more is an earlier state of the record.
// The one judgement of "holds more": the start's trim of older save files, a restore's set-aside and
// a backup write's set-aside all use it.
std::string GrownBeyond(const Data& copy, const Data& record);

// The newest open stage (the highest stage number whose saved lock is open), or 0 when none is.
int32_t NewestOpenStage(const Data& data, const DataBaseManager& tables);


// The most arrows a saved board (with its equip slots) can hold: the highest capacity the upgrades
// reach, plus every arrow the stage rewards can add beyond it. The board's load leaves out the rest.
size_t BoardLoadCapacity(const DataBaseManager& tables);
