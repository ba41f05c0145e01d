// A process killed at any moment while it saves leaves a save file that loads as a whole record: the
// one before the interrupted save or the one after it. A process killed at any step of the recovery of
// a damaged save file leaves the player's progress for the next start, and the damaged file kept.
//
// The parent starts this same test program as a child that saves numbered records in a loop
// (SaveCrashChild below, which does nothing unless the parent started it), kills it with SIGKILL at a
// random moment once it is saving, and reads what is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data_sample.hpp"
#include "save_fixture.hpp"

extern char** environ;

namespace {

using namespace save_fixture;

constexpr const char* kChildEnv = "QUIVER_SAVE_CRASH_DIR";

// Record number k: every member depends on k, so a file mixing two records would not match any.
Data CrashRecord(int32_t k) {
  Data d = SampleData();
  d.Tutorial_State = 4;
  d.TimeCount = k;
  for (auto* list : {&d.StageLock, &d.StageRewardAccept, &d.ClearCount}) list->assign(150, k);
  d.bowCardCount.assign(36, k * 3);
  d.MainArrow_x.assign(30, static_cast<float>(k) / 4);
  d.TotalCoin = int64_t{k} * 1000003;
  d.EndDate = "end " + std::to_string(k);
  return d;
}

TEST(SaveCrashChild, SavesUntilKilled) {
  const char* dir = std::getenv(kChildEnv);
  if (!dir) GTEST_SKIP() << "runs only as the child of SaveCrash.AKilledSaveLeavesTheOldOrTheNewRecord";
  engine::testkit::Harness h;
  engine::storage::DataFolder::SetRoot(dir);
  auto* save = Create<SaveNLoad>("SaveNLoad");
  for (int32_t k = 1;; ++k) {
    save->myData = CrashRecord(k);
    if (!save->CallSave()) std::_Exit(3);
  }
}

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewRecord) {
  engine::testkit::TempDir dir;
  const auto file = dir.path() / "savefolder" / "SaveData.dat";
  // The child's environment: ours plus the folder (built before fork: only exec follows it).
  std::string folderVar = std::string(kChildEnv) + "=" + dir.path().string();
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(folderVar.data());
  env.push_back(nullptr);
  std::string exe = "/proc/self/exe", filter = "--gtest_filter=SaveCrashChild.SavesUntilKilled";
  char* argv[] = {exe.data(), filter.data(), nullptr};

  std::mt19937 rng(20240417);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  int newer = 0, midWrite = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto first = EncodeData(CrashRecord(0));
    ASSERT_TRUE(first);
    WriteBytes(file, *first);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execve(argv[0], argv, env.data());
      ::_exit(127);
    }
    // Wait until the child is saving (its first record is on disk), then kill it a little later.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool saving = false;
    while (!saving && std::chrono::steady_clock::now() < give_up) {
      auto d = DecodeData(ReadBytes(file), Data{});
      saving = d && d->TimeCount > 0;
      if (!saving) std::this_thread::sleep_for(std::chrono::microseconds(200));
      int status;
      if (!saving && ::waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the child ended by itself: " << status;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(saving) << "the child never saved";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto left = DecodeData(ReadBytes(file), Data{});
    ASSERT_TRUE(left) << left.error();
    ASSERT_GE(left->TimeCount, 1);
    // Every save stamps the moment it was written as the end date.
    EXPECT_TRUE(ParseSaveDate(left->EndDate)) << left->EndDate;
    Data expected = CrashRecord(left->TimeCount);
    expected.EndDate = left->EndDate;
    EXPECT_EQ(DumpData(*left), DumpData(expected));
    newer += left->TimeCount > 1;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
      midWrite += engine::storage::DataFolder::IsTemporaryName(e.path().filename().string());
  }
  EXPECT_GT(newer, 0);  // the kills did land in the middle of the loop
  RecordProperty("kills_during_a_write", midWrite);
}

constexpr const char* kRecoveryDirEnv = "QUIVER_RECOVERY_DIR";
constexpr const char* kRecoveryStepEnv = "QUIVER_RECOVERY_STEP";

// The steps of the recovery, in order.
constexpr std::string_view kRecoverySteps[] = {"chosen", "staged", "kept", "placed"};

TEST(SaveRecoveryChild, DiesAtItsStep) {
  const char* dir = std::getenv(kRecoveryDirEnv);
  const char* step = std::getenv(kRecoveryStepEnv);
  if (!dir || !step) GTEST_SKIP() << "runs only as the child of SaveRecovery.AKillAtAnyStepLosesNothing";
  engine::testkit::Harness h;
  engine::storage::DataFolder::SetRoot(dir);
  const std::string wanted = step;
  SaveNLoad::SetRecoveryProbe([wanted](std::string_view at) {
    if (at == wanted) ::kill(::getpid(), SIGKILL);
  });
  CreateManagers();
  std::_Exit(4);  // the step never came
}

// Runs this test program as a child with the environment variables added; returns its wait status.
int RunChild(const std::string& filter, const std::vector<std::string>& vars) {
  std::vector<std::string> own = vars;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (std::string& v : own) env.push_back(v.data());
  env.push_back(nullptr);
  std::string exe = "/proc/self/exe", arg = "--gtest_filter=" + filter;
  char* argv[] = {exe.data(), arg.data(), nullptr};
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(argv[0], argv, env.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(SaveRecovery, AKillAtAnyStepLosesNothing) {
  const std::vector<uint8_t> damaged = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF};
  for (std::string_view step : kRecoverySteps) {
    SCOPED_TRACE(std::string(step));
    engine::testkit::TempDir dir;
    engine::testkit::Harness setUp;
    engine::storage::DataFolder::SetRoot(dir.path());
    WriteBytes(SavePath(SaveNLoad::kSaveFile), damaged);
    WriteRecord(SaveNLoad::kBackup5mFile, PlayedRecord(5));

    const int status = RunChild("SaveRecoveryChild.DiesAtItsStep", {std::string(kRecoveryDirEnv) + "=" + dir.path().string(),
                                                                    std::string(kRecoveryStepEnv) + "=" + std::string(step)});
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The next start: the progress of the backup, never a new game, and the damaged file still there.
    engine::testkit::Harness next;
    engine::storage::DataFolder::SetRoot(dir.path());
    Managers m = CreateManagers();
    EXPECT_NE(m.save->origin(), SaveNLoad::Origin::NewGame);
    EXPECT_EQ(m.coin->TotalCoin, 1005);
    EXPECT_EQ(m.db->Tutorial_State, 4);
    int copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(SavePath("/savefolder")))
      copies += ReadBytes(e.path()) == damaged;
    EXPECT_GE(copies, 1) << "the damaged file is kept";
    EXPECT_EQ(ReadRecord(SaveNLoad::kSaveFile).TotalCoin, 1005);
  }
}

}  // namespace
