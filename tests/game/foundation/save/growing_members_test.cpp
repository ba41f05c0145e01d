// What a copy of the record holds beyond it: one judgement over every member that only grows with
// play, used by the start's trim of older save files, by a restore's set-aside and by a backup
// write's set-aside. Every member of the stored record is either judged or left out with its reason;
// a copy ahead in one growing member alone is kept by all three.
#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <variant>

#include "save_fixture.hpp"

namespace {

using namespace save_fixture;
namespace fs = std::filesystem;
using Growth = GrowingMember::Growth;

std::vector<fs::path> Aside(std::string_view folder, std::string_view tag) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(SavePath(folder), ec))
    if (e.path().filename().string().rfind("SaveData.dat." + std::string(tag) + "-", 0) == 0) out.push_back(e.path());
  return out;
}

// A record past the lobby tutorial's third step, with something still to open in every list that opens,
// and room for a later newest stage (the load brings the newest stage back to the newest open one).
Data Record() {
  Data d = PlayedRecord(1);
  d.Tutorial_State = 3;
  d.StageLock = {0, 0, 1};
  d.MyLastStage = 1;
  return d;
}

// `record`, ahead in one member alone: one element more open, owned, claimed or found; one level or
// count more.
Data AheadIn(const GrowingMember& g, Data d) {
  bool done = false;
  for (const auto& field : DataMemberTable()) {
    if (field.name() != g.member) continue;
    std::visit(
        [&](auto member) {
          auto& v = d.*member;
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
            v += 1;
            done = true;
          } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
            if (g.growth == Growth::Open) {
              for (int32_t& e : v)
                if (e != 0 && !done) e = 0, done = true;
            } else if (!v.empty()) {
              v[0] += 1;
              done = true;
            }
          }
        },
        field.pointer());
  }
  EXPECT_TRUE(done) << g.member << ": the record has nothing that could grow";
  return d;
}

TEST(SaveGrowth, EveryMemberOfTheRecordIsJudgedOrLeftOutWithItsReason) {
  std::set<std::string_view> stored;
  for (const auto& field : DataMemberTable()) {
    stored.insert(field.name());
    size_t growing = 0, leftOut = 0;
    for (const GrowingMember& g : GrowingMembers()) growing += g.member == field.name();
    for (const MemberLeftOut& l : MembersLeftOut()) {
      if (l.member != field.name()) continue;
      ++leftOut;
      EXPECT_FALSE(l.why.empty()) << field.name() << " is left out without a reason";
    }
    EXPECT_EQ(growing + leftOut, 1u) << field.name() << ": " << growing << " times growing, " << leftOut
                                     << " times left out";
  }
  for (const GrowingMember& g : GrowingMembers()) EXPECT_TRUE(stored.count(g.member)) << g.member << " is not stored";
  for (const MemberLeftOut& l : MembersLeftOut()) EXPECT_TRUE(stored.count(l.member)) << l.member << " is not stored";
}

// Older save files set aside as "behind": of those the loaded record holds in full, the start keeps
// the three that have played longest; a copy ahead in any growing member stays, whatever its play time.
TEST(SaveGrowth, TheTrimKeepsACopyAheadInAnyGrowingMember) {
  ManualClock clock;
  engine::testkit::TempDir folder;
  const Data record = Record();
  std::map<fs::path, std::string_view> ahead;
  {
    engine::testkit::Harness h;
    engine::storage::DataFolder::SetRoot(folder.path());
    WriteRecord(SaveNLoad::kSaveFile, record);
    int n = 10;
    for (const GrowingMember& g : GrowingMembers()) {
      const std::string name = "/savefolder/SaveData.dat.behind-20240101-0000" + std::to_string(n++);
      WriteRecord(name, AheadIn(g, record));
      ahead[SavePath(name)] = g.member;
    }
    for (int k = 1; k <= 4; ++k) {  // earlier states of the record: one of them goes
      Data earlier = record;
      earlier.TimeCount -= 10 * k;
      WriteRecord("/savefolder/SaveData.dat.behind-20230101-00000" + std::to_string(k), earlier);
    }
  }
  engine::testkit::Harness h;
  engine::storage::DataFolder::SetRoot(folder.path());
  Managers m = CreateManagers();
  ASSERT_EQ(m.save->origin(), SaveNLoad::Origin::SaveFile);
  for (const auto& [path, member] : ahead) EXPECT_TRUE(fs::exists(path)) << "the copy ahead in " << member;
  EXPECT_EQ(Aside("/savefolder", "behind").size(), ahead.size() + 3) << "the earliest state of the record went";
  EXPECT_FALSE(fs::exists(SavePath("/savefolder/SaveData.dat.behind-20230101-000004")));
}

// A coupon restore of the 5-minute backup (the record as it was) while the running record and the
// 30-minute backup are ahead of it in one growing member: both are kept aside, and the restore happens.
TEST(SaveGrowth, ARestoreSetsAsideWhatIsAheadInAnyGrowingMember) {
  for (const GrowingMember& g : GrowingMembers()) {
    SCOPED_TRACE(std::string(g.member));
    ManualClock clock;
    engine::testkit::TempDir folder;
    Notices::Reset();
    engine::testkit::Harness h;
    engine::storage::DataFolder::SetRoot(folder.path());
    const Data record = Record();
    const Data ahead = AheadIn(g, record);
    WriteRecord(SaveNLoad::kSaveFile, ahead);
    WriteRecord(SaveNLoad::kBackup5mFile, record);
    WriteRecord(SaveNLoad::kBackup30mFile, ahead);
    const auto thirty = ReadBytes(SavePath(SaveNLoad::kBackup30mFile));
    Managers m = CreateManagers();
    ASSERT_EQ(m.save->origin(), SaveNLoad::Origin::SaveFile);
    h.step(1);
    ASSERT_TRUE(m.save->CallLoad5m());
    const std::vector<fs::path> replaced = Aside("/savefolder", "ahead");
    ASSERT_EQ(replaced.size(), 1u) << "the record the restore replaced";
    Data kept = ReadRecord("/savefolder/" + replaced[0].filename().string());
    EXPECT_EQ(GrownBeyond(kept, record), GrownBeyond(ahead, record));
    const std::vector<fs::path> backups = Aside("/savefolder30m", "ahead");
    ASSERT_EQ(backups.size(), 1u) << "the 30-minute backup";
    EXPECT_EQ(ReadBytes(backups[0]), thirty);
    EXPECT_FALSE(fs::exists(SavePath(SaveNLoad::kBackup30mFile)));
  }
}

// A backup write over a backup ahead of the record in one growing member sets that backup aside first.
TEST(SaveGrowth, ABackupWriteSetsAsideABackupAheadInAnyGrowingMember) {
  for (const GrowingMember& g : GrowingMembers()) {
    SCOPED_TRACE(std::string(g.member));
    ManualClock clock;
    engine::testkit::TempDir folder;
    Notices::Reset();
    engine::testkit::Harness h;
    engine::storage::DataFolder::SetRoot(folder.path());
    Managers m = CreateManagers();
    m.save->myData = Record();
    WriteRecord(SaveNLoad::kBackup5mFile, AheadIn(g, Record()));
    const auto bytes = ReadBytes(SavePath(SaveNLoad::kBackup5mFile));
    ASSERT_TRUE(m.save->CallSave_Backup_5m());
    const std::vector<fs::path> ahead = Aside("/savefolder5m", "ahead");
    ASSERT_EQ(ahead.size(), 1u);
    EXPECT_EQ(ReadBytes(ahead[0]), bytes);
    EXPECT_EQ(ReadRecord(SaveNLoad::kBackup5mFile).TimeCount, Record().TimeCount) << "then the backup is written";
  }
}

}  // namespace
