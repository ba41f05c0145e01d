#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/anim/animator_controller.hpp"
#include "save_fixture.hpp"

namespace {

using namespace save_fixture;
namespace fs = std::filesystem;
using Origin = SaveNLoad::Origin;

class SaveTest : public ::testing::Test {
 protected:
  SaveTest() { Notices::Reset(); }
  ~SaveTest() override { Notices::Reset(); }

  static bool Exists(std::string_view file) { return fs::exists(SavePath(file)); }
  // The files beside the save file that hold a damaged one.
  static std::vector<fs::path> DamagedFiles() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(SavePath("/savefolder"), ec))
      if (e.path().filename().string().rfind("SaveData.dat.damaged-", 0) == 0) out.push_back(e.path());
    return out;
  }

  ManualClock clock;
  engine::testkit::Harness h;
};

TEST_F(SaveTest, NewGameTakesItsListsAndValuesFromTheTables) {
  Managers m = CreateManagers([](DataBaseManager& db) {
    db.MergeCount = 3;
    db.GhostKillCount = 4;
  });
  const Data& d = m.save->myData;
  using V = std::vector<int32_t>;
  using VF = std::vector<float>;

  EXPECT_EQ(m.save->origin(), Origin::NewGame);
  EXPECT_EQ(d.Tutorial_State, 0);
  EXPECT_EQ(d.bowCardCount, (V{1, 0, 0}));
  EXPECT_EQ(d.bowLock, (V{0, 1, 1}));
  EXPECT_EQ(d.bowEquip, (V{1, 0, 0}));
  EXPECT_EQ(d.SuccessPercent, (V{70, 60, 50}));
  EXPECT_EQ(d.PetCardCount, (V{0, 2}));
  EXPECT_EQ(d.PetLevel, (V{1, 3}));
  EXPECT_EQ(d.PetLock, (V{1, 1}));
  EXPECT_EQ(d.PetEquip, (V{0, 0}));
  EXPECT_EQ(d.specialPower, (V{0, 1, 3, 4}));
  EXPECT_EQ(d.SpecialDegree, (VF{0, 1.5f, 2.5f, 3.5f}));
  EXPECT_EQ(d.ActivePercent, (VF{0, 12.5f, 20, 30}));
  EXPECT_EQ(d.newArrow, (V{0, 1, 1, 1}));
  EXPECT_EQ(d.MergeLocked, (V{0, 0, 1, 0}));
  EXPECT_EQ(d.SlotLevel_Fight, (V{1, 0}));
  EXPECT_EQ(d.SlotLevel_Item, (V{0, 1}));
  EXPECT_EQ(d.SlotLevel_Wraith, (V{1, 1}));
  EXPECT_EQ(d.SkinNumber, (V{10001, 10002}));
  EXPECT_EQ(d.SkinPart, (V{0, 2}));
  EXPECT_EQ(d.SkinEquip, (V{1, 0}));
  EXPECT_EQ(d.SkinHave, (V{1, 0}));
  EXPECT_EQ(d.CurrentProgress, (V{1, 1, 2}));
  EXPECT_EQ(d.CurrentAchievementAmount, (V{0, 0, 7}));
  EXPECT_EQ(d.StageLock, (V{0, 1, 1}));
  EXPECT_EQ(d.StageRewardAccept, (V{0, 0, 0}));
  EXPECT_EQ(d.ClearCount, (V{0, 0, 0}));
  EXPECT_EQ(d.ArtifactsCount, (V{0, 4}));
  EXPECT_EQ(d.ArrowHyperLevel, (V{1, 2}));
  EXPECT_EQ(d.SkillUpgradeLevel, (V{3}));
  EXPECT_EQ(d.EventRewardAccept, V(5, 0));

  EXPECT_EQ(d.ArrowBestLevel, 1);
  EXPECT_EQ(d.MergeCount, 3);
  EXPECT_EQ(d.GhostKillCount, 4);
  EXPECT_EQ(d.MyLastStage, 1);
  EXPECT_EQ(d.TotalCoin, 300);
  EXPECT_EQ(d.tmpCoin, 300);
  EXPECT_EQ(d.TotalDia + d.TotalSoul + d.TotalCombiStone + d.tmpDia + d.tmpSoul + d.tmpCombiStone + d.TotalRuvy_1 +
                d.TotalRuvy_2 + d.TotalRuvy_3 + d.tmpRuvy_1 + d.tmpRuvy_2 + d.tmpRuvy_3,
            0);
  EXPECT_EQ(m.coin->TotalCoin, 300);

  EXPECT_TRUE(d.EquipArrowNumber.empty());
  EXPECT_EQ(d.MainArrowNumber, V(5, 1));
  ASSERT_EQ(d.MainArrow_x.size(), 5u);
  ASSERT_EQ(d.MainArrow_y.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d.MainArrow_x[i], std::floor(d.MainArrow_x[i]));
    EXPECT_GE(d.MainArrow_x[i], -223);
    EXPECT_LT(d.MainArrow_x[i], 258);
    EXPECT_GE(d.MainArrow_y[i], -160);
    EXPECT_LT(d.MainArrow_y[i], 196);
  }
  EXPECT_EQ(d.AD_Atk_Level, 1);
  EXPECT_EQ(d.First, 1);
  EXPECT_EQ(d.FirstDate, "2019/02/04 08:00");
  EXPECT_EQ(d.EndDate, "2019/02/015 08:00");
  for (int32_t v : {d.LastStage_1, d.LastStage_2, d.LastStage_3, d.LastStage_4, d.LastStage_5, d.LastStage_6,
                    d.LastStage_7, d.LastStage_8})
    EXPECT_EQ(v, 1);
  EXPECT_EQ(d.UserName, "UserName");
  EXPECT_EQ(d.UserID, "UserID");
  EXPECT_EQ(d.UserPW.size(), 1u);
  EXPECT_EQ(d.Dummy_1, V(20, 0));
  EXPECT_EQ(d.Dummy_2, V(20, 0));
  EXPECT_FALSE(d.adsDelted);
  EXPECT_EQ(d.language, 0);

  EXPECT_FALSE(fs::exists(SavePath("/savefolder")));  // nothing reaches the disk
}

TEST_F(SaveTest, DuringTheBattleTutorialOnlyTheBackupsAreWritten) {
  Managers m = CreateManagers();
  h.step(1);
  h.world().SetApplicationPaused(true);
  h.world().SetApplicationPaused(false);
  EXPECT_FALSE(m.save->CallSave());
  EXPECT_TRUE(h.log().Contains("튜토리얼을 진행하지 않았음"));

  h.step(299 * 60);
  EXPECT_FALSE(Exists(SaveNLoad::kBackup5mFile));
  h.step(60);
  ASSERT_TRUE(Exists(SaveNLoad::kBackup5mFile));
  EXPECT_EQ(ReadRecord(SaveNLoad::kBackup5mFile).Tutorial_State, 0);
  EXPECT_TRUE(h.log().Contains(engine::storage::DataFolder::Root().string() + "의 위치에 저장했습니다."));

  h.world().Quit();
  EXPECT_FALSE(Exists(SaveNLoad::kSaveFile));
}

TEST_F(SaveTest, BackupClockWritesAtMostOneBackupASecond) {
  CreateManagers();
  h.step(1);  // the clock starts with the manager
  std::vector<std::pair<int, std::string_view>> writes;
  auto collect = [&](int second) {
    for (std::string_view f : {SaveNLoad::kBackup5mFile, SaveNLoad::kBackup30mFile}) {
      if (!Exists(f)) continue;
      writes.emplace_back(second, f);
      fs::remove(SavePath(f));
    }
  };
  for (int s = 1; s <= 3601; ++s) {
    h.step(60);
    collect(s);
    if (s == 1000) {
      // Paused in the menu: the clock stands still.
      h.world().SetTimeScale(0);
      h.step(600 * 60);
      collect(-1);
      h.world().SetTimeScale(1);
    }
  }
  std::vector<std::pair<int, std::string_view>> expected;
  for (int s = 300; s <= 3600; s += 300) {
    expected.emplace_back(s, SaveNLoad::kBackup5mFile);
    if (s == 1800 || s == 3600) expected.emplace_back(s + 1, SaveNLoad::kBackup30mFile);
  }
  EXPECT_EQ(writes, expected);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> make;  // writes a damaged file at the path
};

std::vector<uint8_t> Encoded(const Data& d) {
  auto b = EncodeData(d);
  return b ? *b : std::vector<uint8_t>{};
}

// The first primitive array of Int32 elements of that length: its length field is patched.
void PatchArrayLength(std::vector<uint8_t>& b, int32_t length, int32_t hostile) {
  for (size_t i = 0; i + 10 < b.size(); ++i) {
    int32_t n;
    std::memcpy(&n, &b[i + 5], 4);
    if (b[i] == 0x0F && n == length && b[i + 9] == 0x08) {
      std::memcpy(&b[i + 5], &hostile, 4);
      return;
    }
  }
  ADD_FAILURE() << "no array of length " << length;
}

std::vector<Damage> DamageCases() {
  return {
      {"truncated",
       [](const fs::path& p) {
         auto b = Encoded(PlayedRecord(1));
         b.resize(b.size() / 2);
         WriteBytes(p, b);
       }},
      {"empty", [](const fs::path& p) { WriteBytes(p, {}); }},
      {"random bytes",
       [](const fs::path& p) {
         std::mt19937 rng(7);
         std::vector<uint8_t> b(3000);
         for (auto& c : b) c = static_cast<uint8_t>(rng());
         WriteBytes(p, b);
       }},
      {"another class",
       [](const fs::path& p) {
         engine::storage::NrbfObject o{"Other", std::string(kDataLibraryName), {}};
         o.Add("Tutorial_State", engine::storage::NrbfValue::Int32(4));
         WriteBytes(p, *engine::storage::EncodeNrbf(o));
       }},
      {"a member of the wrong kind",
       [](const fs::path& p) {
         engine::storage::NrbfObject o = DataToNrbfObject(PlayedRecord(1));
         for (auto& mem : o.members)
           if (mem.name == "TotalCoin") mem.value = engine::storage::NrbfValue::String("1000");
         WriteBytes(p, *engine::storage::EncodeNrbf(o));
       }},
      {"a hostile array length",
       [](const fs::path& p) {
         auto b = Encoded(PlayedRecord(1));
         PatchArrayLength(b, 20, 0x7FFFFFF0);  // Dummy_1
         WriteBytes(p, b);
       }},
      {"a folder in its place", [](const fs::path& p) { fs::create_directories(p / "inner"); }},
      {"a member missing (one bit of its name flipped)",
       [](const fs::path& p) {
         engine::storage::NrbfObject o = DataToNrbfObject(PlayedRecord(1));
         for (auto& mem : o.members)
           if (mem.name == "TotalCoin") mem.name = "TotalCoio";
         WriteBytes(p, *engine::storage::EncodeNrbf(o));
       }},
      {"a record of class Data without members",
       [](const fs::path& p) {
         engine::storage::NrbfObject o{std::string(kDataClassName), std::string(kDataLibraryName), {}};
         WriteBytes(p, *engine::storage::EncodeNrbf(o));
       }},
      {"a named pipe in its place (nobody writes to it)",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
       }},
      {"a link that leads nowhere",
       [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         fs::create_symlink(p.parent_path() / "gone.dat", p);
       }},
  };
}

TEST_F(SaveTest, ADamagedSaveFileIsKeptAsideAndTheBackupTakesItsPlace) {
  for (const Damage& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    engine::testkit::Harness run;
    Notices::Reset();
    c.make(SavePath(SaveNLoad::kSaveFile));
    const fs::file_status what = fs::symlink_status(SavePath(SaveNLoad::kSaveFile));
    const bool regular = fs::is_regular_file(what);
    const auto damaged = regular ? ReadBytes(SavePath(SaveNLoad::kSaveFile)) : std::vector<uint8_t>{};
    WriteRecord(SaveNLoad::kBackup5mFile, PlayedRecord(5));

    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), Origin::Backup5m);
    EXPECT_EQ(m.save->myData.TotalCoin, 1005);
    EXPECT_EQ(m.coin->TotalCoin, 1005);
    EXPECT_EQ(m.db->Tutorial_State, 4);
    EXPECT_TRUE(run.log().Contains("cannot be read") || run.log().Contains("cannot be used whole"));
    EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{TextOf(SaveNLoad::kTextRestored5m)});

    auto kept = DamagedFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::symlink_status(kept[0]).type(), what.type()) << "kept as it was found";
    if (regular) {
      EXPECT_EQ(ReadBytes(kept[0]), damaged);
    }
    // The restored record is the save file again, and nothing waits beside it.
    EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).TotalCoin, 1005);
    EXPECT_FALSE(Exists(SaveNLoad::kRestoredFile));
  }
}

// A save file the system will not let the game reach is not an absent one: the backup is taken, as
// for a damaged file, with the reason in the log; the file itself stays where it is.
TEST_F(SaveTest, ASaveFileThatCannotBeReachedIsNotTakenForAbsent) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<void()> undo;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"the save folder is a plain file", [] { WriteBytes(SavePath("/savefolder"), {1, 2, 3}); }, [] {},
       "Not a directory"},
  };
  if (::geteuid() != 0) {  // the superuser searches any folder
    cases.push_back({"the save folder cannot be searched",
                     [] {
                       WriteRecord(SaveNLoad::kSaveFile, PlayedRecord(1));
                       fs::permissions(SavePath("/savefolder"), fs::perms::none);
                     },
                     [] { fs::permissions(SavePath("/savefolder"), fs::perms::owner_all); }, "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testkit::Harness run;
    Notices::Reset();
    c.make();
    WriteRecord(SaveNLoad::kBackup5mFile, PlayedRecord(5));
    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), Origin::Backup5m);
    EXPECT_EQ(m.coin->TotalCoin, 1005);
    EXPECT_TRUE(run.log().Contains(c.reason));
    EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{TextOf(SaveNLoad::kTextRestored5m)});
    if (fs::is_regular_file(SavePath("/savefolder"))) {
      EXPECT_EQ(ReadBytes(SavePath("/savefolder")), (std::vector<uint8_t>{1, 2, 3})) << "the plain file stays";
    }
    c.undo();
  }
}

// A save file that is truly absent starts a new game without a word; the backups may then be the only
// copies of the player's progress: each backup write still goes ahead, but moves the backup that holds
// more aside first.
TEST_F(SaveTest, AnAbsentSaveFileStartsANewGameThatKeepsTheBackupsAside) {
  WriteRecord(SaveNLoad::kBackup5mFile, PlayedRecord(5));
  WriteRecord(SaveNLoad::kBackup30mFile, PlayedRecord(30));
  const auto five = ReadBytes(SavePath(SaveNLoad::kBackup5mFile));
  const auto thirty = ReadBytes(SavePath(SaveNLoad::kBackup30mFile));
  Managers m = CreateManagers();
  EXPECT_EQ(m.save->origin(), Origin::NewGame);
  EXPECT_TRUE(Notices::PendingPopups().empty());
  h.step(1 + 1801 * 60);
  EXPECT_EQ(ReadRecord(SaveNLoad::kBackup5mFile).Tutorial_State, 0) << "the backup was written";
  EXPECT_EQ(ReadRecord(SaveNLoad::kBackup30mFile).Tutorial_State, 0);
  auto aside = [](std::string_view folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(SavePath(folder)))
      if (e.path().filename().string().rfind("SaveData.dat.ahead-", 0) == 0) out.push_back(e.path());
    return out;
  };
  ASSERT_EQ(aside("/savefolder5m").size(), 1u) << "moved aside once, then the backup holds the new record";
  EXPECT_EQ(ReadBytes(aside("/savefolder5m")[0]), five);
  ASSERT_EQ(aside("/savefolder30m").size(), 1u);
  EXPECT_EQ(ReadBytes(aside("/savefolder30m")[0]), thirty);
  EXPECT_TRUE(h.log().Contains("holds more progress than the record being written (tutorial state 4 against 0"));

  // A backup of the battle tutorial itself is replaced as before, and so is a backup that holds no more.
  WriteRecord(SaveNLoad::kBackup5mFile, Data{});
  EXPECT_TRUE(m.save->CallSave_Backup_5m());
  m.save->myData.Tutorial_State = 1;
  EXPECT_TRUE(m.save->CallSave_Backup_30m());
  EXPECT_EQ(ReadRecord(SaveNLoad::kBackup30mFile).Tutorial_State, 1);
  EXPECT_EQ(aside("/savefolder5m").size() + aside("/savefolder30m").size(), 2u);
}

// A record ahead of PlayedRecord: every stage open, the newest stage, a better arrow, every bow.
Data AheadRecord(int mark) {
  Data d = PlayedRecord(mark);
  d.StageLock = {0, 0, 0};
  d.MyLastStage = 3;
  d.ArrowBestLevel = 4;
  d.bowLock = {0, 0, 0};
  return d;
}

// Whatever the start finds, the backup clocks never replace the only copy of a player's progress: after
// 300 s and after 1,800 s of play every file that held the old progress is still in the data folder,
// byte for byte.
TEST(SaveBackups, EveryCopyOfTheOldProgressOutlivesTheBackupClocks) {
  enum Start { MainAbsent, MainStale, MainDamagedBackupInPart };
  struct Case {
    const char* name;
    Start start;
    Origin origin;
    std::vector<std::string> popups;
  };
  const Case cases[] = {
      {"the save file is missing", MainAbsent, Origin::NewGame, {}},
      {"the save file is of a later game than its backups", MainStale, Origin::SaveFile, {}},
      {"the save file is damaged, the 5-minute backup lacks a member, no 30-minute backup", MainDamagedBackupInPart,
       Origin::Backup5mInPart, {TextOf(SaveNLoad::kTextRestored5mInPart)}},
  };
  for (const Case& c : cases) {
    for (int seconds : {301, 1801}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(seconds) + " s");
      ManualClock clock;
      engine::testkit::Harness h;
      Notices::Reset();
      if (c.start == MainStale) {
        Data later = PlayedRecord(1);
        later.FirstDate = "2024/01/01 00:00:00";  // started again since the backups were written
        WriteRecord(SaveNLoad::kSaveFile, later);
      }
      if (c.start == MainDamagedBackupInPart) {
        WriteBytes(SavePath(SaveNLoad::kSaveFile), {7, 7, 7});
        engine::storage::NrbfObject o = DataToNrbfObject(AheadRecord(5));
        for (auto& mem : o.members)
          if (mem.name == "TotalCoin") mem.name = "TotalCoio";
        WriteBytes(SavePath(SaveNLoad::kBackup5mFile), *engine::storage::EncodeNrbf(o));
      } else {
        WriteRecord(SaveNLoad::kBackup5mFile, AheadRecord(5));
        WriteRecord(SaveNLoad::kBackup30mFile, AheadRecord(30));
      }
      std::vector<std::vector<uint8_t>> old;
      for (std::string_view f : {SaveNLoad::kBackup5mFile, SaveNLoad::kBackup30mFile})
        if (fs::exists(SavePath(f))) old.push_back(ReadBytes(SavePath(f)));

      Managers m = CreateManagers();
      EXPECT_EQ(m.save->origin(), c.origin);
      EXPECT_EQ(Notices::PendingPopups(), c.popups);
      h.step(1 + seconds * 60);
      h.world().Quit();
      EXPECT_TRUE(fs::exists(SavePath(SaveNLoad::kBackup5mFile))) << "the backup was written on its period";
      EXPECT_EQ(fs::exists(SavePath(SaveNLoad::kBackup30mFile)), seconds > 1800 || c.start != MainDamagedBackupInPart);

      std::vector<std::vector<uint8_t>> files;
      for (const auto& e : fs::recursive_directory_iterator(engine::storage::DataFolder::Root()))
        if (e.is_regular_file()) files.push_back(ReadBytes(e.path()));
      for (size_t i = 0; i < old.size(); ++i)
        EXPECT_NE(std::find(files.begin(), files.end(), old[i]), files.end()) << "copy " << i << " of the old progress";
      if (c.start != MainDamagedBackupInPart) {
        EXPECT_TRUE(h.log().Contains("holds more progress than the record being written"));
      }
    }
  }
}

// What counts as more progress: the stages, the newest stage, the best arrow, the bows, the tutorial,
// longer play; never the bow cards (crafting spends them) or the currencies (play spends them).
TEST(SaveProgress, MoreProgressCountsWhatPlayNeverTakesBack) {
  struct Case {
    const char* name;
    std::function<void(Data&)> ahead;  // applied to the backup
    const char* more;                  // "" when the backup holds nothing more
  };
  const Case cases[] = {
      {"the same record", [](Data&) {}, ""},
      {"an open stage", [](Data& d) { d.StageLock[1] = 0; }, "stage 2 open"},
      {"a later newest stage", [](Data& d) { d.MyLastStage = 2; }, "MyLastStage 2 against 1"},
      {"a better arrow", [](Data& d) { d.ArrowBestLevel = 9; }, "best arrow level 9 against 1"},
      {"a bow more", [](Data& d) { d.bowLock[2] = 0; }, "bow 3 owned"},
      {"a later tutorial step", [](Data& d) { d.Tutorial_State = 4; }, "tutorial state 4 against 3"},
      {"longer play", [](Data& d) { d.TimeCount += 5000; }, "TimeCount 12001 against 7001"},
      {"more bow cards and currencies",
       [](Data& d) {
         d.bowCardCount[0] += 50;
         d.TotalDia += 5000;
         d.TotalCoin += 5000;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Data record = PlayedRecord(1);
    record.Tutorial_State = 3;
    Data backup = record;
    c.ahead(backup);
    EXPECT_EQ(GrownBeyond(backup, record), c.more);
    EXPECT_EQ(GrownBeyond(record, backup), "") << "less is never more";
  }
}

// A record that lacks members is taken only when no backup can be used, with the members it lacks at
// new-game values, a notice, and a copy of the file as it was.
TEST_F(SaveTest, ARecordMissingMembersIsTakenOnlyWithoutABackup) {
  engine::storage::NrbfObject o = DataToNrbfObject(PlayedRecord(1));
  for (auto& mem : o.members)
    if (mem.name == "TotalCoin") mem.name = "TotalCoio";
  const auto bytes = *engine::storage::EncodeNrbf(o);
  WriteBytes(SavePath(SaveNLoad::kSaveFile), bytes);
  WriteRecord(SaveNLoad::kBackup5mFile, Data{});  // from the battle tutorial: no use

  Managers m = CreateManagers();
  EXPECT_EQ(m.save->origin(), Origin::SaveFileInPart);
  EXPECT_EQ(m.coin->TotalCoin, 300) << "the new-game gold";
  EXPECT_EQ(m.coin->TotalDia, 51) << "the rest of the record";
  EXPECT_EQ(m.db->Tutorial_State, 4);
  EXPECT_TRUE(h.log().Contains("it has no TotalCoin"));
  EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{TextOf(SaveNLoad::kTextTakenInPart)});
  auto kept = DamagedFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0]), bytes);
  EXPECT_EQ(ReadBytes(SavePath(SaveNLoad::kSaveFile)), bytes) << "nothing written until the next save";
}

// A record that lacks one member (its name garbled).
std::vector<uint8_t> PartialRecord(int mark) {
  engine::storage::NrbfObject o = DataToNrbfObject(PlayedRecord(mark));
  for (auto& mem : o.members)
    if (mem.name == "TotalCoin") mem.name = "TotalCoio";
  return *engine::storage::EncodeNrbf(o);
}

// The order: the whole 5-minute backup, the whole 30-minute one, the save file's partial record, a
// backup's partial record, a new game; each with its notice.
TEST_F(SaveTest, TheBackupsAreTriedInTurnThenANewGame) {
  enum Backup { None, Good, Damaged, Tutorial, Partial };
  struct Case {
    const char* name;
    bool mainInPart;
    Backup fiveMinutes, thirtyMinutes;
    Origin origin;
    int64_t dia;
    std::string popup;
  };
  const Case cases[] = {
      {"5-minute backup", false, Good, Good, Origin::Backup5m, 55, TextOf(SaveNLoad::kTextRestored5m)},
      {"5-minute damaged", false, Damaged, Good, Origin::Backup30m, 80, TextOf(SaveNLoad::kTextRestored30m)},
      {"5-minute from the tutorial", false, Tutorial, Good, Origin::Backup30m, 80, TextOf(SaveNLoad::kTextRestored30m)},
      {"5-minute in part, 30-minute whole", false, Partial, Good, Origin::Backup30m, 80,
       TextOf(SaveNLoad::kTextRestored30m)},
      {"the save file in part before a backup in part", true, Partial, None, Origin::SaveFileInPart, 51,
       TextOf(SaveNLoad::kTextTakenInPart)},
      {"5-minute in part", false, Partial, None, Origin::Backup5mInPart, 55, TextOf(SaveNLoad::kTextRestored5mInPart)},
      {"30-minute in part", false, Damaged, Partial, Origin::Backup30mInPart, 80,
       TextOf(SaveNLoad::kTextRestored30mInPart)},
      {"both unusable", false, Tutorial, Damaged, Origin::NewGame, 0, TextOf(SaveNLoad::kTextRestoredNewGame)},
      {"no backup", false, None, None, Origin::NewGame, 0, TextOf(SaveNLoad::kTextRestoredNewGame)},
  };
  auto put = [](std::string_view file, Backup b, int mark) {
    Data d = PlayedRecord(mark);
    if (b == Tutorial) d.Tutorial_State = 0;
    if (b == Good || b == Tutorial) WriteRecord(file, d);
    if (b == Damaged) WriteBytes(SavePath(file), {0, 1, 0, 0, 0});
    if (b == Partial) WriteBytes(SavePath(file), PartialRecord(mark));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testkit::Harness run;
    Notices::Reset();
    if (c.mainInPart) {
      WriteBytes(SavePath(SaveNLoad::kSaveFile), PartialRecord(1));
    } else {
      WriteBytes(SavePath(SaveNLoad::kSaveFile), {0x00, 0x01});
    }
    put(SaveNLoad::kBackup5mFile, c.fiveMinutes, 5);
    put(SaveNLoad::kBackup30mFile, c.thirtyMinutes, 30);
    const auto fiveBytes = ReadBytes(SavePath(SaveNLoad::kBackup5mFile));

    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), c.origin);
    EXPECT_EQ(m.coin->TotalDia, c.dia);
    EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{c.popup});
    // The damaged save file is kept aside (or copied, when it is taken in part), and a backup taken in
    // part is copied aside as it was.
    EXPECT_EQ(DamagedFiles().size(), 1u);
    if (c.origin == Origin::Backup5mInPart) {
      bool copied = false;
      for (const auto& e : fs::directory_iterator(SavePath("/savefolder5m")))
        copied = copied || (e.path().filename() != "SaveData.dat" && ReadBytes(e.path()) == fiveBytes);
      EXPECT_TRUE(copied);
    }
    // A new game after a loss is written only once the tutorial is over, like any new game.
    EXPECT_EQ(Exists(SaveNLoad::kSaveFile), c.origin != Origin::NewGame);
  }
}

TEST_F(SaveTest, PendingPopupsReachTheAlarmWhenItArrives) {
  WriteBytes(SavePath(SaveNLoad::kSaveFile), {0x00});
  CreateManagers();
  std::vector<std::string> shown;
  Notices::SetSink([&](NoticeKind k, const std::string& t) {
    if (k == NoticeKind::Popup) shown.push_back(t);
  });
  EXPECT_EQ(shown, std::vector<std::string>{TextOf(SaveNLoad::kTextRestoredNewGame)});
  EXPECT_TRUE(Notices::PendingPopups().empty());
}

TEST_F(SaveTest, LoadedListsAreFittedToTheTables) {
  Data saved = PlayedRecord(1);
  saved.bowLock = {7};                     // 3 bows: padded with the rows' new-game values
  saved.SpecialDegree.clear();             // 4 arrows
  saved.Dummy_1 = {100, 200, 300};         // always 20 timers
  saved.MainArrowNumber = {2, 3, 4};
  saved.MainArrow_x = {1.5f};
  saved.MainArrow_y = {1, 2, 3, 4, 5};
  saved.ArtifactsCount = {9, 9, 9};        // its table has no rows below: left alone
  saved.language = 7;
  WriteRecord(SaveNLoad::kSaveFile, saved);

  Managers m = CreateManagers([](DataBaseManager& db) { db.ArtifactsList.clear(); });
  const Data& d = m.save->myData;
  EXPECT_EQ(m.save->origin(), Origin::SaveFile);
  EXPECT_EQ(d.bowLock, (std::vector<int32_t>{7, 1, 1}));
  EXPECT_EQ(d.SpecialDegree, (std::vector<float>{0, 1.5f, 2.5f, 3.5f}));
  std::vector<int32_t> timers(20, 0);
  timers[0] = 100, timers[1] = 200, timers[2] = 300;
  EXPECT_EQ(d.Dummy_1, timers);
  EXPECT_EQ(m.play->BossWaitTime[2], 300);
  EXPECT_EQ(d.MainArrow_x, (std::vector<float>{1.5f, 0, 0}));
  EXPECT_EQ(d.MainArrow_y, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(d.ArtifactsCount, (std::vector<int32_t>{9, 9, 9}));
  EXPECT_EQ(d.language, 0);
  EXPECT_EQ(d.bowCardCount, saved.bowCardCount);  // lists that fit are kept as they are
  EXPECT_TRUE(h.log().Contains("saved list bowLock has 1 elements for 3 table rows"));
  // The artifacts table has no rows: its list is written as it was loaded, and everything else as usual.
  EXPECT_EQ(m.save->brokenFiles(), "Xls_Artifacts.csv: the table has no rows");
  EXPECT_EQ(m.save->heldMembers(), std::vector<std::string>{"ArtifactsCount"});
  m.save->myData.ArtifactsCount.clear();
  m.coin->ChargeCoin(5);
  ASSERT_TRUE(m.save->CallSave());
  EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).ArtifactsCount, (std::vector<int32_t>{9, 9, 9}));
  EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).TotalCoin, 1006);
}

// A newest stage beyond every open stage would let the stage panel enter a locked stage: it is the
// newest open one, with a log line.
TEST_F(SaveTest, TheNewestStageIsNeverBeyondTheNewestOpenStage) {
  struct Case {
    const char* name;
    int32_t saved;
    std::vector<int32_t> locks;
    int32_t loaded;
  };
  const Case cases[] = {
      {"one beyond the table", 4, {0, 0, 1}, 2},
      {"the largest int", std::numeric_limits<int32_t>::max(), {0, 0, 0}, 3},
      {"beyond the open ones", 3, {0, 1, 1}, 1},
      {"the newest open one", 2, {0, 0, 1}, 2},
      {"below it (kept)", 1, {0, 0, 1}, 1},
      {"zero", 0, {0, 0, 1}, 2},
      {"negative", -5, {0, 0, 0}, 3},
      {"the smallest int", std::numeric_limits<int32_t>::min(), {0, 1, 1}, 1},
      {"zero with no stage open", 0, {1, 1, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testkit::Harness run;
    Data saved = PlayedRecord(1);
    saved.MyLastStage = c.saved;
    saved.StageLock = c.locks;
    WriteRecord(SaveNLoad::kSaveFile, saved);
    Managers m = CreateManagers();
    EXPECT_EQ(m.save->myData.MyLastStage, c.loaded);
    EXPECT_EQ(m.db->MyLastStage, c.loaded);
    EXPECT_EQ(run.log().Contains("lies beyond the newest open stage") || run.log().Contains("is below the first stage"),
              c.saved != c.loaded);
  }
}

// A list longer than the game can ever give (one element per table row; a board beyond what the
// upgrades and the stage rewards can fill) is a damaged record: kept aside while a backup takes its
// place; without one it is taken as it is, nothing cut, and the rest still saves.
TEST_F(SaveTest, ARecordWithListsLongerThanTheGameGivesIsADamagedRecord) {
  struct Case {
    const char* name;
    std::function<void(Data&)> damage;
    bool backup;
    Origin origin;
  };
  const Case cases[] = {
      {"100,000 stage locks, a backup", [](Data& d) { d.StageLock.assign(100000, 0); }, true, Origin::Backup5m},
      {"a board beyond its cap, a backup", [](Data& d) { d.MainArrowNumber.assign(5000, 1); }, true, Origin::Backup5m},
      {"100,000 stage locks, no backup", [](Data& d) { d.StageLock.assign(100000, 0); }, false, Origin::SaveFileInPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testkit::Harness run;
    Notices::Reset();
    Data saved = PlayedRecord(1);
    c.damage(saved);
    saved.MainArrow_x.assign(saved.MainArrowNumber.size(), 0);
    saved.MainArrow_y.assign(saved.MainArrowNumber.size(), 0);
    WriteRecord(SaveNLoad::kSaveFile, saved);
    const auto bytes = ReadBytes(SavePath(SaveNLoad::kSaveFile));
    if (c.backup) WriteRecord(SaveNLoad::kBackup5mFile, PlayedRecord(5));
    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), c.origin);
    EXPECT_TRUE(run.log().Contains("elements for 3 table rows") || run.log().Contains("the game can give it"));
    auto kept = DamagedFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), bytes);
    if (c.backup) {
      EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{TextOf(SaveNLoad::kTextRestored5m)});
      EXPECT_EQ(m.coin->TotalCoin, 1005);
      EXPECT_TRUE(m.save->brokenFiles().empty()) << "the tables are not blamed";
      EXPECT_TRUE(m.save->CallSave());
      continue;
    }
    // The record taken as it is comes first; the table it does not fit is told once that is closed.
    EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{TextOf(SaveNLoad::kTextTakenTooLong)});
    EXPECT_NE(m.save->brokenFiles().find("Xls_Stage.csv: the table has 3 rows but the save holds 100000"),
              std::string::npos);
    EXPECT_EQ(m.save->myData.StageLock.size(), 100000u) << "nothing cut";
    m.save->myData.StageLock.assign(3, 1);
    m.coin->ChargeCoin(7);
    ASSERT_TRUE(m.save->CallSave()) << "the rest saves";
    const Data written = ReadRecord(SaveNLoad::kSaveFile);
    EXPECT_EQ(written.StageLock.size(), 100000u);
    EXPECT_EQ(written.TotalCoin, 1008);
  }
}

TEST_F(SaveTest, AFailedWriteIsLoggedAndNeverReportedAsSaved) {
  Managers m = CreateManagers();
  m.save->myData.Tutorial_State = 1;
  // A file where the folders should be: neither folder can be made.
  WriteBytes(SavePath("/savefolder"), {1});
  WriteBytes(SavePath("/savefolder5m"), {1});

  EXPECT_FALSE(m.save->CallSave());
  EXPECT_FALSE(m.save->lastWriteError().empty());
  EXPECT_TRUE(h.log().Contains("the game could not be saved to " + SavePath(SaveNLoad::kSaveFile).string()));
  EXPECT_FALSE(m.save->CallSave_Backup_5m());
  EXPECT_FALSE(h.log().Contains("의 위치에 저장했습니다."));

  // The player is told, once while the saves keep failing.
  EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{TextOf(SaveNLoad::kTextSaveFailed)});

  fs::remove(SavePath("/savefolder"));
  EXPECT_TRUE(m.save->CallSave());
  EXPECT_TRUE(m.save->lastWriteError().empty());
  EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).Tutorial_State, 1);

  // A write that fails once the file exists (here the folder has become read-only) leaves the old file
  // as it was, and tells the player again.
  const auto before = ReadBytes(SavePath(SaveNLoad::kSaveFile));
  engine::storage::DataFolder::SetRefusalForTests(SavePath("/savefolder"), engine::storage::DataFolder::Refusal::ReadOnly);
  m.save->myData.TotalCoin = 99;
  EXPECT_FALSE(m.save->CallSave());
  engine::storage::DataFolder::SetRefusalForTests(SavePath("/savefolder"), engine::storage::DataFolder::Refusal::None);
  EXPECT_EQ(ReadBytes(SavePath(SaveNLoad::kSaveFile)), before);
  EXPECT_EQ(Notices::PendingPopups().size(), 2u);
}

TEST_F(SaveTest, TheClocksStopAtTheLargestCount) {
  Managers m = CreateManagers();
  h.step(1);
  m.play->TimeCount = std::numeric_limits<int32_t>::max() - 1;
  h.step(3 * 60);
  EXPECT_EQ(m.play->TimeCount, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(m.save->myData.TimeCount, std::numeric_limits<int32_t>::max());
}

TEST_F(SaveTest, RestoringTheFiveMinuteBackup) {
  enum Backup { None, Damaged, Tutorial, Good };
  struct Case {
    const char* name;
    Backup backup;
    bool restored;
    std::string_view popup;
  };
  const Case cases[] = {
      {"no backup", None, false, SaveNLoad::kText_NoSaveFile},
      {"damaged", Damaged, false, SaveNLoad::kText_NoSaveFile},
      {"taken during the tutorial", Tutorial, false, SaveNLoad::kText_NoSaveFile},
      {"good", Good, true, SaveNLoad::kText_Loaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testkit::Harness run;
    Notices::Reset();
    WriteRecord(SaveNLoad::kSaveFile, PlayedRecord(1));
    Managers m = CreateManagers();
    run.step(1);
    Data backup = PlayedRecord(5);
    backup.Tutorial_State = c.backup == Tutorial ? 0 : 3;
    backup.FirstDate = "2022/02/02 02:02:02";
    if (c.backup == Damaged) WriteBytes(SavePath(SaveNLoad::kBackup5mFile), {0x00, 0x01, 0x02});
    if (c.backup == Tutorial || c.backup == Good) WriteRecord(SaveNLoad::kBackup5mFile, backup);
    m.coin->ChargeCoin(10);
    const Data before = m.save->myData;

    EXPECT_EQ(m.save->CallLoad5m(), c.restored);
    EXPECT_EQ(Notices::LastPopup(), c.popup);
    if (!c.restored) {
      EXPECT_EQ(m.save->myData, before);
      continue;
    }
    // Everyone who copied from the old record now holds the restored values ...
    EXPECT_EQ(m.db->Tutorial_State, 3);
    EXPECT_EQ(m.coin->TotalCoin, 1005);
    EXPECT_EQ(m.play->TimeCount, 7005);
    EXPECT_EQ(m.time->FirstDate, "2022/02/02 02:02:02");
    // ... so they are what is saved next.
    run.step(60);
    m.coin->ChargeCoin(1);
    EXPECT_EQ(m.save->myData.TimeCount, 7006);
    EXPECT_EQ(m.save->myData.TotalCoin, 1006);
    EXPECT_EQ(m.save->myData.FirstDate, "2022/02/02 02:02:02");
    ASSERT_TRUE(m.save->CallSave());
    EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).TotalCoin, 1006);
  }
}

TEST_F(SaveTest, RestoringTheThirtyMinuteBackupShowsNoPopupOnSuccess) {
  Managers m = CreateManagers();
  WriteRecord(SaveNLoad::kBackup30mFile, PlayedRecord(30));
  EXPECT_TRUE(m.save->CallLoad30m());
  EXPECT_EQ(m.coin->TotalCoin, 1030);
  EXPECT_EQ(Notices::LastPopup(), "");
  fs::remove(SavePath(SaveNLoad::kBackup30mFile));
  EXPECT_FALSE(m.save->CallLoad30m());
  EXPECT_EQ(Notices::LastPopup(), SaveNLoad::kText_NoSaveFile);
}

TEST_F(SaveTest, PauseAndQuitStampTheEndDateAndSave) {
  Managers m = CreateManagers();
  m.save->myData.Tutorial_State = 1;
  h.step(1);
  h.world().SetApplicationPaused(true);
  EXPECT_TRUE(m.save->bPaused);
  EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).EndDate, "2024/04/17 10:00:00");
  clock.Advance(90);
  h.world().SetApplicationPaused(false);
  EXPECT_FALSE(m.save->bPaused);
  clock.Advance(30);
  h.world().Quit();
  EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).EndDate, "2024/04/17 10:02:00");
}

// Every save stamps the end date, backups included, so that the time away is counted from the save
// that the next start reads: after a save point and a kill, the boss waits lose only the time since.
TEST_F(SaveTest, EverySaveStampsTheEndDate) {
  engine::testkit::TempDir folder;
  {
    engine::testkit::Harness first;
    engine::storage::DataFolder::SetRoot(folder.path());
    Data saved = PlayedRecord(1);
    saved.Dummy_1[0] = 1000;
    saved.EndDate = clock.DateIn(0);  // quit now
    WriteRecord(SaveNLoad::kSaveFile, saved);
    clock.Advance(100);  // away for 100 s
    Managers m = CreateManagers();
    first.step(1);
    EXPECT_EQ(m.play->BossWaitTime[0], 900);
    first.step(50 * 60);
    clock.Advance(50);
    EXPECT_EQ(m.play->BossWaitTime[0], 850);
    ASSERT_TRUE(m.save->CallSave());  // a save point (a stage clear, a craft ...)
    EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).EndDate, clock.DateIn(0));
    // A backup written during the battle tutorial carries its date too, not the new game's.
    m.save->myData.Tutorial_State = 0;
    ASSERT_TRUE(m.save->CallSave_Backup_5m());
    EXPECT_EQ(ReadRecord(SaveNLoad::kBackup5mFile).EndDate, clock.DateIn(0));
  }  // killed: no pause, no quit
  clock.Advance(50);
  engine::testkit::Harness second;
  engine::storage::DataFolder::SetRoot(folder.path());
  Managers m = CreateManagers();
  second.step(1);
  EXPECT_EQ(m.play->BossWaitTime[0], 800) << "850 less the 50 s since the save";
}

TEST_F(SaveTest, ProgressSurvivesARestart) {
  engine::testkit::TempDir folder;
  {
    engine::testkit::Harness first;
    engine::storage::DataFolder::SetRoot(folder.path());
    Managers m = CreateManagers();
    m.save->myData.Tutorial_State = 1;
    m.db->Tutorial_State = 1;
    m.coin->ChargeCoin(500);
    m.play->BossWaitTime[3] = 40;
    first.step(1 + 5 * 60);
    first.world().Quit();
  }
  engine::testkit::Harness second;
  engine::storage::DataFolder::SetRoot(folder.path());
  Managers m = CreateManagers();
  EXPECT_EQ(m.save->origin(), Origin::SaveFile);
  EXPECT_EQ(m.db->Tutorial_State, 1);
  EXPECT_EQ(m.coin->TotalCoin, 800);
  EXPECT_EQ(m.play->TimeCount, 5);
  EXPECT_EQ(m.play->BossWaitTime[3], 35);
}

TEST_F(SaveTest, ALaterSaveNLoadGoesWithoutReadingOrWriting) {
  Managers m = CreateManagers();
  m.save->myData.TotalCoin = 4242;
  auto* copy = Create<SaveNLoad>("SaveNLoad copy");
  h.step(2);
  EXPECT_EQ(SaveNLoad::instance, m.save);
  EXPECT_EQ(m.save->myData.TotalCoin, 4242);
  EXPECT_EQ(h.log().Count("CallLoad"), 1u);
  (void)copy;
}

// ---------------------------------------------------------------- the record that has played longest

// The files of the save folder that hold the older save file set aside.
std::vector<fs::path> Aside(std::string_view folder, std::string_view tag) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(SavePath(folder), ec))
    if (e.path().filename().string().rfind("SaveData.dat." + std::string(tag) + "-", 0) == 0) out.push_back(e.path());
  return out;
}

Data RecordAt(const fs::path& p) {
  auto d = DecodeData(ReadBytes(p), Data{});
  EXPECT_TRUE(d) << p.string() << ": " << d.error();
  return d ? *d : Data{};
}

// A run whose save file cannot be written (its folder cannot be searched, or is read-only) goes on
// with its backups. At the next start, with the folder usable again, the backup that has played longer
// than the stale save file is the record: the play of that run is not lost, the stale save file is
// kept aside, and the player is told. The next backup holds the play since, never the stale record.
TEST(SaveLongestPlayed, PlayWhoseSaveFileWritesFailedOutlivesTheStaleSaveFile) {
  using engine::storage::DataFolder;
  for (DataFolder::Refusal refusal : {DataFolder::Refusal::Unsearchable, DataFolder::Refusal::ReadOnly}) {
    SCOPED_TRACE(refusal == DataFolder::Refusal::Unsearchable ? "a folder that cannot be searched" : "a read-only folder");
    ManualClock clock;
    engine::testkit::TempDir folder;
    Notices::Reset();
    std::vector<uint8_t> stale;
    int32_t backedUp = 0;
    {
      engine::testkit::Harness first;
      DataFolder::SetRoot(folder.path());
      WriteRecord(SaveNLoad::kSaveFile, PlayedRecord(1));  // TimeCount 7001, 1,001 gold
      stale = ReadBytes(SavePath(SaveNLoad::kSaveFile));
      Managers m = CreateManagers();
      first.step(1);
      DataFolder::SetRefusalForTests(SavePath("/savefolder"), refusal);
      m.coin->ChargeCoin(761);
      EXPECT_FALSE(m.save->CallSave()) << "the save file cannot be written";
      EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{TextOf(SaveNLoad::kTextSaveFailed)});
      first.step(301 * 60);  // the 5-minute backup goes on
      first.world().Quit();
      DataFolder::SetRefusalForTests(SavePath("/savefolder"), DataFolder::Refusal::None);
      EXPECT_EQ(ReadBytes(SavePath(SaveNLoad::kSaveFile)), stale);
      backedUp = ReadRecord(SaveNLoad::kBackup5mFile).TimeCount;
      ASSERT_GE(backedUp, 7001 + 299) << "the 5-minute backup holds the run";
    }

    Notices::Reset();
    engine::testkit::Harness second;
    DataFolder::SetRoot(folder.path());
    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), Origin::Backup5m);
    EXPECT_EQ(m.coin->TotalCoin, 1762);
    EXPECT_EQ(m.play->TimeCount, backedUp);
    EXPECT_EQ(Notices::PendingPopups(), std::vector<std::string>{TextOf(SaveNLoad::kTextNewerBackup)});
    EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).TimeCount, backedUp) << "the save file holds the backup's record";
    const std::vector<fs::path> behind = Aside("/savefolder", "behind");
    ASSERT_EQ(behind.size(), 1u);
    EXPECT_EQ(ReadBytes(behind[0]), stale) << "the stale save file is kept aside";
    second.step(301 * 60);
    EXPECT_GE(ReadRecord(SaveNLoad::kBackup5mFile).TimeCount, backedUp + 299) << "the next backup holds the play since";
    EXPECT_EQ(ReadRecord(SaveNLoad::kBackup5mFile).TotalCoin, 1762);
  }
}

// Which record a start takes when the save file reads whole: a whole backup of the same game (the same
// first-launch date) past the battle tutorial that has played longer, the longest played of the two;
// otherwise the save file. A missing save file stays a new game.
TEST(SaveLongestPlayed, TheRecordThatHasPlayedLongestIsLoaded) {
  enum What { Longer, Shorter, Equal, OtherGame, Tutorial, Damaged, None };
  struct Case {
    const char* name;
    bool main;
    What five, thirty;
    Origin origin;
    int32_t timeCount;
  };
  const Case cases[] = {
      {"killed after a 5-minute backup", true, Longer, None, Origin::Backup5m, 7301},
      {"both backups longer: the longest", true, Longer, Longer, Origin::Backup30m, 7401},
      {"only the 30-minute backup longer", true, Shorter, Longer, Origin::Backup30m, 7401},
      {"backups no longer", true, Equal, Shorter, Origin::SaveFile, 7001},
      {"a longer backup of another game", true, OtherGame, None, Origin::SaveFile, 7001},
      {"a longer backup taken during the battle tutorial", true, Tutorial, None, Origin::SaveFile, 7001},
      {"a longer backup that does not decode", true, Damaged, None, Origin::SaveFile, 7001},
      {"no save file", false, Longer, Longer, Origin::NewGame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    engine::testkit::Harness run;
    Notices::Reset();
    if (c.main) WriteRecord(SaveNLoad::kSaveFile, PlayedRecord(1));
    auto put = [](std::string_view file, What what, int32_t longer) {
      Data d = PlayedRecord(1);
      d.TimeCount = what == Longer || what == OtherGame || what == Tutorial ? longer : what == Equal ? 7001 : 6000;
      if (what == OtherGame) d.FirstDate = "2024/01/01 00:00:00";
      if (what == Tutorial) d.Tutorial_State = 0;
      if (what == Damaged) WriteBytes(SavePath(file), {1, 2, 3});
      if (what != None && what != Damaged) WriteRecord(file, d);
    };
    put(SaveNLoad::kBackup5mFile, c.five, 7301);
    put(SaveNLoad::kBackup30mFile, c.thirty, 7401);
    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), c.origin);
    EXPECT_EQ(m.save->myData.TimeCount, c.timeCount);
    const bool taken = c.origin == Origin::Backup5m || c.origin == Origin::Backup30m;
    EXPECT_EQ(Notices::PendingPopups(),
              taken ? std::vector<std::string>{TextOf(SaveNLoad::kTextNewerBackup)} : std::vector<std::string>{});
    EXPECT_EQ(Aside("/savefolder", "behind").size(), taken ? 1u : 0u);
  }
}

// A backup that has played longer than the record being written goes aside before the write, like
// one that holds more progress.
TEST_F(SaveTest, ABackupThatHasPlayedLongerGoesAsideBeforeTheWrite) {
  Managers m = CreateManagers();
  m.save->myData = PlayedRecord(1);
  Data longer = PlayedRecord(1);
  longer.TimeCount = 9000;
  longer.TotalCoin = 5555;
  WriteRecord(SaveNLoad::kBackup5mFile, longer);
  const auto bytes = ReadBytes(SavePath(SaveNLoad::kBackup5mFile));
  ASSERT_TRUE(m.save->CallSave_Backup_5m());
  EXPECT_EQ(ReadRecord(SaveNLoad::kBackup5mFile).TimeCount, 7001);
  const std::vector<fs::path> ahead = Aside("/savefolder5m", "ahead");
  ASSERT_EQ(ahead.size(), 1u);
  EXPECT_EQ(ReadBytes(ahead[0]), bytes);
  EXPECT_TRUE(h.log().Contains("(TimeCount 9000 against 7001)"));
}

// A coupon restore loads an older backup on purpose: it stays restored after a relaunch, though the
// other backup and the record of before have played longer; both are kept aside. The cooldowns
// (the twenty boss waits, the three advert cooldowns) run on from where they were just before the
// restore, not from the backup's values; TimeCount is the backup's.
TEST(SaveLongestPlayed, ACouponRestoreStaysRestoredAndKeepsTheRunningCooldowns) {
  ManualClock clock;
  engine::testkit::TempDir folder;
  Notices::Reset();
  Data older = PlayedRecord(5);
  older.TimeCount = 6000;
  older.Dummy_1.assign(20, 900);
  older.AdTime_BowBox = 800;
  older.LastStage_8 = 700;
  older.AdTime_PerentUp = 600;
  Data thirty = PlayedRecord(30);
  thirty.TimeCount = 6500;
  {
    engine::testkit::Harness first;
    engine::storage::DataFolder::SetRoot(folder.path());
    WriteRecord(SaveNLoad::kSaveFile, PlayedRecord(1));  // TimeCount 7001
    WriteRecord(SaveNLoad::kBackup5mFile, older);
    WriteRecord(SaveNLoad::kBackup30mFile, thirty);
    const auto thirtyBytes = ReadBytes(SavePath(SaveNLoad::kBackup30mFile));
    Managers m = CreateManagers();
    first.step(1);
    ASSERT_EQ(m.save->origin(), Origin::SaveFile);
    for (int i = 0; i < 20; ++i) m.play->BossWaitTime[static_cast<size_t>(i)] = 10 + i;
    m.play->AdTime_BowBox = 31;
    m.play->AdTime_RoyalBowBox = 32;
    m.play->AdTime_PerentUp = 33;
    clock.Advance(3600);  // the backup was written an hour ago
    ASSERT_TRUE(m.save->CallLoad5m());
    EXPECT_EQ(m.coin->TotalCoin, 1005);
    EXPECT_EQ(m.play->TimeCount, 6000);
    EXPECT_EQ(m.save->myData.TimeCount, 6000);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(m.play->BossWaitTime[static_cast<size_t>(i)], 10 + i) << "boss " << i;
      EXPECT_EQ(m.save->myData.Dummy_1[static_cast<size_t>(i)], 10 + i) << "boss " << i;
    }
    EXPECT_EQ(m.play->AdTime_BowBox, 31);
    EXPECT_EQ(m.play->AdTime_RoyalBowBox, 32);
    EXPECT_EQ(m.play->AdTime_PerentUp, 33);
    EXPECT_EQ(m.save->myData.AdTime_BowBox, 31);
    EXPECT_EQ(m.save->myData.LastStage_8, 32);
    EXPECT_EQ(m.save->myData.AdTime_PerentUp, 33);
    const std::vector<fs::path> ahead = Aside("/savefolder30m", "ahead");
    ASSERT_EQ(ahead.size(), 1u) << "the 30-minute backup, which has played longer, is kept aside";
    EXPECT_EQ(ReadBytes(ahead[0]), thirtyBytes);
    const std::vector<fs::path> replaced = Aside("/savefolder", "ahead");
    ASSERT_EQ(replaced.size(), 1u) << "the record of before, which has played longer, is kept aside";
    EXPECT_GE(RecordAt(replaced[0]).TimeCount, 7001);
    EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).TimeCount, 6000);
    // Killed before any other save.
  }
  Notices::Reset();
  engine::testkit::Harness second;
  engine::storage::DataFolder::SetRoot(folder.path());
  Managers m = CreateManagers();
  EXPECT_EQ(m.save->origin(), Origin::SaveFile);
  EXPECT_EQ(m.coin->TotalCoin, 1005) << "still the restored record";
  EXPECT_EQ(m.play->TimeCount, 6000);
  EXPECT_EQ(m.play->BossWaitTime[0], 10);
  EXPECT_TRUE(Notices::PendingPopups().empty());
}

// Starting again and again from a missing save file, each run playing the same way, sets aside one
// copy of each distinct record the backups held, never a pile of copies that differ only in their
// first-launch and end dates; the copies of the backups set aside ("ahead") are never deleted.
TEST(SaveLongestPlayed, RelaunchesWithoutASaveFileSetAsideOneCopyPerDistinctRecord) {
  ManualClock clock;
  engine::testkit::TempDir folder;
  std::vector<fs::path> firstAside;
  for (int run = 0; run < 15; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    Notices::Reset();
    engine::testkit::Harness h;
    engine::storage::DataFolder::SetRoot(folder.path());
    std::error_code ec;
    fs::remove(SavePath(SaveNLoad::kSaveFile), ec);
    Managers m = CreateManagers();
    ASSERT_EQ(m.save->origin(), Origin::NewGame);
    h.step(1 + 301 * 60);  // the first backup: a new game, behind the last run's backup
    m.save->myData.Tutorial_State = 4;  // the tutorials played through, as in every run
    m.db->Tutorial_State = 4;
    h.step(300 * 60);  // the second backup
    h.world().Quit();
    clock.Advance(3600);
    if (run == 1) firstAside = Aside("/savefolder5m", "ahead");
    if (run < 14) continue;
    const std::vector<fs::path> ahead = Aside("/savefolder5m", "ahead");
    EXPECT_EQ(ahead.size(), 1u) << "one record, set aside once";
    ASSERT_EQ(firstAside.size(), 1u);
    EXPECT_EQ(ahead, firstAside) << "the first copy set aside is still there";
  }
}

// Every start after a kill that followed a backup sets the stale save file aside as "behind". Of the
// copies of the loaded game that the loaded record holds in full, the three that have played longest
// stay and the others go; a copy of another game, one that holds more of anything that only grows
// with play and one that cannot be read stay, however many there are.
TEST(SaveLongestPlayed, StaleSaveFilesSetAsideAreTrimmedToTheThreeLongestPlayed) {
  struct Case {
    const char* name;
    std::function<void(Data&)> more;
  };
  const Case kept[] = {
      {"another game", [](Data& d) { d.FirstDate = "2021/05/06 07:08:09"; }},
      {"a stage more", [](Data& d) { d.StageLock[1] = 0; }},
      {"a later last stage", [](Data& d) { d.MyLastStage = 3; }},
      {"a better arrow", [](Data& d) { d.ArrowBestLevel = 9; }},
      {"a bow more", [](Data& d) { d.bowLock[2] = 0; }},
      {"a later tutorial step", [](Data& d) { d.Tutorial_State = 4; }},
      {"an archer upgrade", [](Data& d) { d.SlotLevel_Fight[1] += 1; }},
      {"an item upgrade", [](Data& d) { d.SlotLevel_Item[0] += 1; }},
      {"an ally upgrade", [](Data& d) { d.SlotLevel_Wraith[1] += 1; }},
      {"a mission level", [](Data& d) { d.CurrentProgress[2] += 1; }},
      {"a merge", [](Data& d) { d.MergeCount += 1; }},
      {"a ghost", [](Data& d) { d.GhostKillCount += 1; }},
      {"a monster", [](Data& d) { d.MonsterKillCount += 1; }},
      {"a killshot", [](Data& d) { d.KillShotCount += 1; }},
      {"a craft", [](Data& d) { d.CombinationCount += 1; }},
      {"a clear", [](Data& d) { d.ClearCount[0] += 1; }},
      {"a death", [](Data& d) { d.DeadCount += 1; }},
      {"a defeat", [](Data& d) { d.DefeatCount += 1; }},
      {"a boss level", [](Data& d) { d.LastStage_7 += 1; }},
      {"a box", [](Data& d) { d.Gacha_Count += 1; }},
      {"an advert", [](Data& d) { d.AD_Use_Count += 1; }},
      {"a combination stone", [](Data& d) { d.CombinationStone_Use_Count += 1; }},
      {"longer play", [](Data& d) { d.TimeCount = 900000; }},
  };
  ManualClock clock;
  engine::testkit::TempDir folder;
  auto game = [](int32_t timeCount) {
    Data d = PlayedRecord(1);
    d.Tutorial_State = 3;
    d.TimeCount = timeCount;
    return d;
  };
  {
    engine::testkit::Harness h;
    engine::storage::DataFolder::SetRoot(folder.path());
    int n = 0;
    for (const Case& c : kept) {
      Data d = game(5000);  // earlier than every stale save file of the dozen starts
      c.more(d);
      WriteRecord("/savefolder/SaveData.dat.behind-20240101-0000" + std::to_string(10 + n++), d);
    }
    WriteBytes(SavePath("/savefolder/SaveData.dat.behind-20240101-000099"), {1, 2, 3});  // cannot be read
  }
  const size_t planted = std::size(kept) + 1;
  int32_t played = 6000;
  std::vector<int32_t> staleTimes;
  for (int start = 0; start < 12; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    Notices::Reset();
    engine::testkit::Harness run;
    engine::storage::DataFolder::SetRoot(folder.path());
    WriteRecord(SaveNLoad::kSaveFile, game(played));  // the save file, stale after a kill
    WriteRecord(SaveNLoad::kBackup5mFile, game(played + 300));
    staleTimes.push_back(played);
    Managers m = CreateManagers();
    ASSERT_EQ(m.save->origin(), Origin::Backup5m);
    EXPECT_LE(Aside("/savefolder", "behind").size(), planted + 3);
    played += 600;
    clock.Advance(600);
  }
  engine::testkit::Harness after;
  engine::storage::DataFolder::SetRoot(folder.path());
  std::vector<int32_t> staleLeft;
  size_t plantedLeft = 0;
  for (const fs::path& p : Aside("/savefolder", "behind")) {
    auto d = DecodeData(ReadBytes(p), Data{});
    if (!d || d->TimeCount == 5000 || d->TimeCount == 900000 || d->FirstDate != "2023/01/02 03:04:05") {
      ++plantedLeft;
    } else {
      staleLeft.push_back(d->TimeCount);
    }
  }
  EXPECT_EQ(plantedLeft, planted) << "every copy that holds more, of another game or unreadable stays";
  std::sort(staleLeft.begin(), staleLeft.end());
  EXPECT_EQ(staleLeft, std::vector<int32_t>(staleTimes.end() - 3, staleTimes.end())) << "the three played longest";
}

// A coupon restore replaces the record of the running game by the backup's. The record replaced, as the
// game would have written it (with the play since the save file was written), is kept aside when it
// holds more or has played longer, whatever game it is; one that holds nothing more than the restored
// record is not.
TEST(SaveLongestPlayed, ACouponRestoreKeepsTheRecordItReplacesWhenThatHoldsMore) {
  struct Case {
    const char* name;
    std::function<void(Data& running)> shape;
    bool kept;
  };
  const Case cases[] = {
      {"another game, played longer", [](Data& d) { d.FirstDate = "2021/05/06 07:08:09"; }, true},
      {"another game, a stage more, played less",
       [](Data& d) {
         d.FirstDate = "2021/05/06 07:08:09";
         d.TimeCount = 100;
         d.StageLock[1] = 0;
       },
       true},
      {"the same game, played longer", [](Data&) {}, true},
      {"the same game, no further on", [](Data& d) { d.TimeCount = 6000; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    engine::testkit::TempDir folder;
    Notices::Reset();
    int64_t coins = 0;
    {
      engine::testkit::Harness first;
      engine::storage::DataFolder::SetRoot(folder.path());
      Data running = PlayedRecord(1);  // TimeCount 7001
      c.shape(running);
      WriteRecord(SaveNLoad::kSaveFile, running);
      Data backup = PlayedRecord(5);
      backup.TimeCount = 6000;
      WriteRecord(SaveNLoad::kBackup5mFile, backup);
      Managers m = CreateManagers();
      first.step(1);
      m.coin->ChargeCoin(123);  // since the save file was written
      coins = m.coin->TotalCoin;
      ASSERT_TRUE(m.save->CallLoad5m());
      EXPECT_EQ(m.coin->TotalCoin, 1005);
      const std::vector<fs::path> aside = Aside("/savefolder", "ahead");
      ASSERT_EQ(aside.size(), c.kept ? 1u : 0u);
      if (c.kept) {
        const Data kept = RecordAt(aside[0]);
        EXPECT_EQ(kept.TotalCoin, coins) << "the running record, not the older file";
        EXPECT_EQ(kept.FirstDate, running.FirstDate);
        EXPECT_TRUE(first.log().Contains("the record the restore replaces holds more than the restored one"));
      }
    }
    // The restore is what the next start loads; the copy kept aside takes nothing from it.
    engine::testkit::Harness second;
    engine::storage::DataFolder::SetRoot(folder.path());
    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), Origin::SaveFile);
    EXPECT_EQ(m.coin->TotalCoin, 1005);
    EXPECT_EQ(m.play->TimeCount, 6000);
  }
}

// A restore passes over the backups that have played longer than the restored record: the next start
// would take them in its place. One already kept aside leaves its place, its copy staying; one that
// can be neither moved nor removed, or a record replaced that cannot be kept, stops the restore with a
// notice, and the game goes on as it was.
TEST(SaveLongestPlayed, ARestoreLeavesNoLongerBackupInPlaceOrDoesNotHappen) {
  using engine::storage::DataFolder;
  enum Trouble { None, ThirtyFolderReadOnly, SaveFolderReadOnly, ThirtyUnreadable, ThirtyFolderUnsearchable };
  struct Case {
    const char* name;
    bool copyAside;
    Trouble trouble;
    bool restored;
  };
  const Case cases[] = {
      {"a copy of the longer backup kept aside already", true, None, true},
      {"the longer backup cannot be moved aside", false, ThirtyFolderReadOnly, false},
      {"the record replaced cannot be kept", false, SaveFolderReadOnly, false},
      // A longer backup the game may not read may hold more: it goes aside, or the restore stops.
      {"the longer backup cannot be read, in a folder that takes a rename", false, ThirtyUnreadable, true},
      {"the longer backup's folder can be neither read nor changed", false, ThirtyFolderUnsearchable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    engine::testkit::TempDir folder;
    Notices::Reset();
    Data older = PlayedRecord(5);
    older.TimeCount = 6000;
    Data thirty = PlayedRecord(30);
    thirty.TimeCount = 6500;
    std::vector<uint8_t> thirtyBytes;
    {
      engine::testkit::Harness first;
      DataFolder::SetRoot(folder.path());
      WriteRecord(SaveNLoad::kSaveFile, PlayedRecord(1));  // TimeCount 7001
      WriteRecord(SaveNLoad::kBackup5mFile, older);
      WriteRecord(SaveNLoad::kBackup30mFile, thirty);
      thirtyBytes = ReadBytes(SavePath(SaveNLoad::kBackup30mFile));
      if (c.copyAside) WriteBytes(SavePath("/savefolder30m/SaveData.dat.ahead-20240101-000000"), thirtyBytes);
      Managers m = CreateManagers();
      first.step(1);
      ASSERT_EQ(m.save->origin(), Origin::SaveFile);
      const Data before = m.save->myData;
      if (c.trouble == ThirtyFolderReadOnly) DataFolder::SetRefusalForTests(SavePath("/savefolder30m"), DataFolder::Refusal::ReadOnly);
      if (c.trouble == SaveFolderReadOnly) DataFolder::SetRefusalForTests(SavePath("/savefolder"), DataFolder::Refusal::ReadOnly);
      if (c.trouble == ThirtyUnreadable) DataFolder::SetRefusalForTests(SavePath("/savefolder30m"), DataFolder::Refusal::Unreadable);
      if (c.trouble == ThirtyFolderUnsearchable)
        DataFolder::SetRefusalForTests(SavePath("/savefolder30m"), DataFolder::Refusal::Unsearchable);
      EXPECT_EQ(m.save->CallLoad5m(), c.restored);
      DataFolder::SetRefusalForTests(SavePath("/savefolder30m"), DataFolder::Refusal::None);
      DataFolder::SetRefusalForTests(SavePath("/savefolder"), DataFolder::Refusal::None);
      if (c.restored) {
        EXPECT_EQ(Notices::LastPopup(), SaveNLoad::kText_Loaded);
        EXPECT_FALSE(fs::exists(SavePath(SaveNLoad::kBackup30mFile))) << "the longer backup has left its place";
        const std::vector<fs::path> ahead = Aside("/savefolder30m", "ahead");
        ASSERT_EQ(ahead.size(), 1u);
        EXPECT_EQ(ReadBytes(ahead[0]), thirtyBytes) << "its copy stays";
      } else {
        EXPECT_EQ(Notices::LastPopup(), TextOf(SaveNLoad::kTextRestoreStopped));
        EXPECT_TRUE(first.log().Contains("is not restored: a record that holds more could not be kept aside"));
        EXPECT_EQ(m.save->myData, before) << "nothing changes";
        EXPECT_EQ(m.coin->TotalCoin, before.TotalCoin);
        EXPECT_EQ(ReadBytes(SavePath(SaveNLoad::kBackup30mFile)), thirtyBytes);
      }
    }
    Notices::Reset();
    engine::testkit::Harness second;
    DataFolder::SetRoot(folder.path());
    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), Origin::SaveFile);
    EXPECT_EQ(m.coin->TotalCoin, c.restored ? 1005 : 1001) << "the restore, or the game as it was";
    EXPECT_TRUE(Notices::PendingPopups().empty());
  }
}

// A longer-looking backup that reads but is no record (damaged bytes) is no record any start takes: a
// restore leaves it where it is and goes ahead.
TEST(SaveLongestPlayed, ARestoreLeavesABackupThatReadsButIsNoRecord) {
  ManualClock clock;
  engine::testkit::TempDir folder;
  Notices::Reset();
  engine::testkit::Harness h;
  engine::storage::DataFolder::SetRoot(folder.path());
  WriteRecord(SaveNLoad::kSaveFile, PlayedRecord(1));
  Data older = PlayedRecord(5);
  older.TimeCount = 6000;
  WriteRecord(SaveNLoad::kBackup5mFile, older);
  const std::vector<uint8_t> garbage = {0, 1, 0, 0, 0, 0xFF, 7, 7};
  WriteBytes(SavePath(SaveNLoad::kBackup30mFile), garbage);
  Managers m = CreateManagers();
  h.step(1);
  ASSERT_TRUE(m.save->CallLoad5m());
  EXPECT_EQ(m.coin->TotalCoin, 1005);
  EXPECT_EQ(ReadBytes(SavePath(SaveNLoad::kBackup30mFile)), garbage) << "it stays where it is";
  EXPECT_TRUE(Aside("/savefolder30m", "ahead").empty());
}

// Identical copies are not set aside twice, whether copied, renamed or left damaged; a damaged file
// compares by its bytes.
TEST_F(SaveTest, ADamagedSaveFileAlreadyKeptAsideIsNotKeptTwice) {
  engine::testkit::TempDir folder;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    engine::testkit::Harness run;
    engine::storage::DataFolder::SetRoot(folder.path());
    clock.Advance(60);
    WriteBytes(SavePath(SaveNLoad::kSaveFile), {9, 9, 9});
    Notices::Reset();
    Managers m = CreateManagers();
    EXPECT_EQ(m.save->origin(), Origin::NewGame);
    EXPECT_EQ(DamagedFiles().size(), 1u);
    EXPECT_FALSE(Exists(SaveNLoad::kSaveFile)) << "the damaged file has left its place";
  }
}

}  // namespace

namespace {

using namespace save_fixture;
namespace fs = std::filesystem;

// The game's own tables, copied so that a test can damage one of them.
class ShippedTables {
 public:
  ShippedTables() { fs::copy(DataBaseManager::DefaultTablesFolder(), dir_.path(), fs::copy_options::recursive); }
  fs::path file(std::string_view name) const { return dir_.path() / name; }
  const fs::path& folder() const { return dir_.path(); }

 private:
  engine::testkit::TempDir dir_;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// The first `lines` lines of a text.
std::string Lines(const std::string& text, int lines) {
  size_t at = 0;
  for (int i = 0; i < lines && at != std::string::npos; ++i) at = text.find('\n', at + 1);
  return text.substr(0, at == std::string::npos ? text.size() : at + 1);
}

// An arrow table that cannot be loaded never makes the save hold less and never stops a save: the game
// says which file and why, writes what is fitted to the arrow table back as it was loaded, and saves the
// rest as usual, backups included.
TEST(SaveTables, ABrokenTableKeepsWhatIsFittedToItAndTheRestSaves) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& arrowTable)> damage;
    const char* why;  // "" when the tables are intact
  };
  const Case cases[] = {
      {"intact", [](const fs::path&) {}, ""},
      {"missing", [](const fs::path& p) { fs::remove(p); }, "the file is missing"},
      {"empty", [](const fs::path& p) { WriteText(p, ""); }, "no header row"},
      {"without rows", [](const fs::path& p) { WriteText(p, Lines(ReadText(p), 1)); }, "the table has no rows"},
      {"garbled", [](const fs::path& p) { WriteText(p, Lines(ReadText(p), 3) + "7,\"Arrow 7,\n"); }, "malformed CSV"},
      {"a bad cell",
       [](const fs::path& p) {
         std::string text = ReadText(p);
         text[Lines(text, 5).size()] = 'x';  // the arrow number of the fifth row
         WriteText(p, text);
       },
       "is not a whole number"},
      {"cut short", [](const fs::path& p) { WriteText(p, Lines(ReadText(p), 11)); }, "the table has 10 rows but the save holds 24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testkit::Harness h;
    Notices::Reset();
    ShippedTables tables;
    Data saved;
    {
      DataBaseManager shipped(tables.folder());
      shipped.InitializeDB();
      BuildNewGame(saved, &shipped);
    }
    saved.Tutorial_State = 4;
    saved.newArrow.assign(saved.newArrow.size(), 0);
    saved.EquipArrowNumber = {9, 8, 7, 6, 5};
    WriteRecord(SaveNLoad::kSaveFile, saved);
    c.damage(tables.file("Xls_Arrow.csv"));

    auto* db = Create<DataBaseManager>("DataBaseManager", tables.folder());
    auto* save = Create<SaveNLoad>("SaveNLoad");
    h.step(1);
    const bool intact = std::string_view(c.why).empty();
    EXPECT_EQ(save->brokenFiles().empty(), intact) << save->brokenFiles();
    if (!intact) {
      EXPECT_TRUE(h.log().Contains("Xls_Arrow.csv"));
      EXPECT_TRUE(h.log().Contains(c.why)) << save->brokenFiles();
      ASSERT_EQ(Notices::PendingPopups().size(), 1u);
      const std::string& notice = Notices::PendingPopups()[0];
      if (std::string_view(c.name) == "cut short") {
        // A list longer than its table is also a damaged record, taken as it is without a backup; that
        // is told first, the table once it is closed.
        EXPECT_EQ(notice, "The save file holds more than the game can give, and no backup could be used. It was "
                          "taken as it is, and a copy of the file was kept.");
        EXPECT_NE(save->brokenFiles().find(c.why), std::string::npos) << save->brokenFiles();
      } else {
        EXPECT_EQ(notice.find("A game file is damaged: Xls_Arrow.csv ("), 0u) << notice;
        EXPECT_NE(notice.find(c.why), std::string::npos) << notice;
      }
    }
    EXPECT_EQ(save->myData.newArrow, saved.newArrow) << "nothing cut at load";
    // The board and the arrow records copy from the broken table what they can, and write it back;
    // the wallet has nothing to do with the arrows.
    save->myData.newArrow.clear();
    save->myData.MergeLocked.clear();
    save->myData.EquipArrowNumber.clear();
    save->myData.TotalDia = 777;
    EXPECT_TRUE(save->CallSave());
    h.step(301 * 60);  // the 5-minute backup falls due
    h.world().Quit();
    for (std::string_view file : {SaveNLoad::kSaveFile, SaveNLoad::kBackup5mFile}) {
      SCOPED_TRACE(file);
      const Data written = ReadRecord(file);
      EXPECT_EQ(written.TotalDia, 777);
      if (intact) {
        EXPECT_TRUE(written.EquipArrowNumber.empty());
        EXPECT_TRUE(written.newArrow.empty());
      } else {
        EXPECT_EQ(written.EquipArrowNumber, saved.EquipArrowNumber);
        EXPECT_EQ(written.newArrow, saved.newArrow);
        EXPECT_EQ(written.MergeLocked, saved.MergeLocked);
        EXPECT_EQ(written.MainArrowNumber, saved.MainArrowNumber);
      }
    }
    (void)db;
  }
}

// An animator controller the game cannot play with is told to the player, not only logged.
TEST(SaveTables, ABrokenAnimatorControllerIsToldToThePlayer) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "garbage");
    engine::testkit::Harness h;
    Notices::Reset();
    engine::testkit::TempDir anim;
    fs::copy(engine::AnimatorController::Directory(), anim.path(), fs::copy_options::recursive);
    const fs::path old = engine::AnimatorController::Directory();
    if (missing) {
      fs::remove(anim.path() / "Enemy.controller");
    } else {
      WriteText(anim.path() / "Enemy.controller", "\x01\x02 garbage \xff\n");
    }
    engine::AnimatorController::SetDirectory(anim.path());
    WriteRecord(SaveNLoad::kSaveFile, PlayedRecord(1));
    Managers m = CreateManagers();
    engine::AnimatorController::SetDirectory(old);
    EXPECT_NE(m.save->brokenFiles().find("Enemy.controller"), std::string::npos);
    ASSERT_EQ(Notices::PendingPopups().size(), 1u);
    EXPECT_NE(Notices::PendingPopups()[0].find("Enemy.controller"), std::string::npos);
    EXPECT_TRUE(m.save->heldMembers().empty()) << "no saved value depends on it";
    EXPECT_TRUE(m.save->CallSave());
  }
}

}  // namespace
