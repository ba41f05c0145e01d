// The data folder's lock: one holder at a time, released with its holder, and a folder that cannot
// hold the lock file is reported, not hung on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/storage/folder_lock.hpp"
#include "engine/testing/harness.hpp"

using engine::storage::FolderLock;

TEST(FolderLock, OneHolderAtATimeAndFreeAgainOnceReleased) {
  engine::testkit::TempDir dir;
  const auto folder = dir.path() / "data";  // made by the lock
  auto first = FolderLock::Acquire(folder);
  ASSERT_TRUE(first) << first.error();
  auto second = FolderLock::Acquire(folder);
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find(folder.string()), std::string::npos) << second.error();
  EXPECT_NE(second.error().find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << second.error();
  first.value().reset();
  auto third = FolderLock::Acquire(folder);
  EXPECT_TRUE(third) << third.error();
}

TEST(FolderLock, AnUnusableFolderIsReported) {
  engine::testkit::TempDir dir;
  // A plain file where the folder should be, and a FIFO in place of the lock file (must not hang).
  std::ofstream(dir.path() / "file") << "x";
  auto onFile = FolderLock::Acquire(dir.path() / "file");
  EXPECT_FALSE(onFile);
  const auto folder = dir.path() / "fifo";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::mkfifo((folder / FolderLock::kFileName).c_str(), 0600), 0);
  auto onFifo = FolderLock::Acquire(folder);
  // A FIFO opens without blocking and cannot be locked as a file would: either way no hang, and
  // a failure names the file.
  if (!onFifo) {
    EXPECT_NE(onFifo.error().find(FolderLock::kFileName), std::string::npos) << onFifo.error();
  }
}

TEST(FolderLock, OnlyALockHeldBySomeoneElseIsInUse) {
  engine::testkit::TempDir dir;
  std::filesystem::create_directories(dir.path() / "link");
  std::ofstream(dir.path() / "target") << "someone else's file";
  std::filesystem::create_symlink(dir.path() / "target", dir.path() / "link" / FolderLock::kFileName);
  std::filesystem::create_directories(dir.path() / "folder" / FolderLock::kFileName);
  std::filesystem::create_directories(dir.path() / "fifo");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo" / FolderLock::kFileName).c_str(), 0600), 0);
  std::ofstream(dir.path() / "file") << "x";
  auto held = FolderLock::Acquire(dir.path() / "held");
  ASSERT_TRUE(held) << held.error();

  struct Case {
    const char* name;
    std::filesystem::path folder;
    bool inUse;
    const char* says;
  };
  const Case cases[] = {
      {"held", dir.path() / "held", true, "is in use by another running copy"},
      {"lock file is a link", dir.path() / "link", false, "is a symbolic link"},
      {"lock file is a folder", dir.path() / "folder", false, "Is a directory"},
      {"lock file is a pipe", dir.path() / "fifo", false, "is not a plain file"},
      {"not a folder", dir.path() / "file", false, "is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool inUse = !c.inUse;
    auto lock = FolderLock::Acquire(c.folder, &inUse);
    ASSERT_FALSE(lock);
    EXPECT_EQ(inUse, c.inUse);
    EXPECT_NE(lock.error().find(c.says), std::string::npos) << lock.error();
  }
  std::ifstream target(dir.path() / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "someone else's file");
}

// Holding the lock, the temporary files that killed runs left of the files the program writes go at
// each folder's first use: the fixed "<file>.tmp" of earlier versions and the own names of processes
// that no longer run, each in the folder where that file is written. A file of a running process, which may be
// filling it, stays; so does everything else, at any depth: the folder may be one the player keeps
// other things in, and a name that looks like a temporary one is not the program's unless it is the
// program's file in the program's folder.
TEST(FolderLock, TheHolderRemovesTheTemporaryFilesOfKilledRuns) {
  engine::testkit::TempDir dir;
  const auto folder = dir.path() / "data";
  std::filesystem::create_directories(folder / "savefolder" / "deep");
  std::filesystem::create_directories(folder / "savefolder5m" / "SaveData.dat.tmp");  // a folder: never removed
  std::filesystem::create_directories(folder / "notes" / "deep");
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string gone = std::to_string(dead);
  const std::string running = std::to_string(::getppid());
  auto put = [](const std::filesystem::path& p) { std::ofstream(p) << "half a record"; };
  auto named = [](std::string file) {
    return [file](std::string_view name) { return name == file; };
  };
  const engine::storage::DataFolder::WrittenFiles written[] = {
      {"savefolder", named("SaveData.dat")},
      {"savefolder5m", named("SaveData.dat")},
      {"", named("device_id")},
  };
  const std::filesystem::path removed[] = {
      folder / "savefolder" / "SaveData.dat.tmp",
      folder / "savefolder" / ("SaveData.dat.tmp-" + gone + "-0"),
      folder / "savefolder5m" / ("SaveData.dat.tmp-" + gone + "-17"),
      folder / ("device_id.tmp-" + gone + "-3"),
  };
  const std::filesystem::path kept[] = {
      folder / "savefolder" / "SaveData.dat",
      folder / "savefolder" / ("SaveData.dat.tmp-" + running + "-4"),
      folder / "savefolder" / "SaveData.dat.damaged-20240501-210733",
      folder / "savefolder" / "notes.tmp.txt",
      folder / "savefolder" / "SaveData.dat.tmp-x-1",
      // Temporary names of files the program does not write, or not in that folder.
      folder / ("achievements.txt.tmp-" + gone + "-3"),
      folder / "savefolder" / ("Other.dat.tmp-" + gone + "-2"),
      folder / ("SaveData.dat.tmp-" + gone + "-6"),
      folder / "savefolder" / "deep" / ("SaveData.dat.tmp-" + gone + "-5"),
      // The player's own files, at every depth.
      folder / "report.tmp",
      folder / "holiday.tmp-2024-07",
      folder / ("photos.tmp-" + gone + "-1"),
      folder / "notes" / "report.tmp",
      folder / "notes" / ("draft.txt.tmp-" + gone + "-9"),
      folder / "notes" / ("SaveData.dat.tmp-" + gone + "-8"),
      folder / "notes" / "deep" / "backup.tmp",
  };
  for (const auto& p : removed) put(p);
  for (const auto& p : kept) put(p);
  const auto link = folder / "savefolder" / ("SaveData.dat.tmp-" + gone + "-1");
  const auto otherLink = folder / "savefolder" / ("Link.dat.tmp-" + gone + "-1");
  std::filesystem::create_symlink(folder / "savefolder" / "SaveData.dat", link);
  std::filesystem::create_symlink(folder / "savefolder" / "SaveData.dat", otherLink);

  auto lock = FolderLock::Acquire(folder, nullptr, written);
  ASSERT_TRUE(lock) << lock.error();
  for (const auto& files : written) engine::storage::DataFolder::List(folder / files.folder, {});
  for (const auto& p : removed) EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(p))) << p;
  for (const auto& p : kept) EXPECT_TRUE(std::filesystem::exists(p)) << p;
  EXPECT_FALSE(std::filesystem::is_symlink(link)) << "a link of the program's own name goes";
  EXPECT_TRUE(std::filesystem::is_symlink(otherLink)) << "a link of another name stays";
  EXPECT_TRUE(std::filesystem::exists(folder / "savefolder" / "SaveData.dat")) << "a link's target stays";
  EXPECT_TRUE(std::filesystem::is_directory(folder / "savefolder5m" / "SaveData.dat.tmp"));

  // A holder told of no written files removes nothing at all.
  lock.value().reset();
  put(folder / "savefolder" / "SaveData.dat.tmp");
  auto plain = FolderLock::Acquire(folder);
  ASSERT_TRUE(plain) << plain.error();
  for (const auto& files : written) engine::storage::DataFolder::List(folder / files.folder, {});
  EXPECT_TRUE(std::filesystem::exists(folder / "savefolder" / "SaveData.dat.tmp"));
}
