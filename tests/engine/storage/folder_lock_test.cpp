// The data folder's lock: one holder at a time, released with its holder, and a folder that cannot
// hold the lock file is reported, not hung on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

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
