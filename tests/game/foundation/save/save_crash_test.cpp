// A process killed at any moment while it saves leaves a save file that loads as a whole record: the
// one before the interrupted save or the one after it.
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
#include <thread>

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
    EXPECT_EQ(DumpData(*left), DumpData(CrashRecord(left->TimeCount)));
    newer += left->TimeCount > 1;
    midWrite += std::filesystem::exists(file.string() + ".tmp");
  }
  EXPECT_GT(newer, 0);  // the kills did land in the middle of the loop
  RecordProperty("kills_during_a_write", midWrite);
}

}  // namespace
