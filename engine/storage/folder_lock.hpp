#pragma once
// A lock on a data folder, so that only one process at a time reads and writes the files in it
// (two would overwrite each other's temporary files and saves). The lock is an advisory flock on a
// file inside the folder; the system drops it when the process ends, however it ends.
//
//   bool inUse = false;
//   auto lock = FolderLock::Acquire(DataFolder::Root(), &inUse);
//   if (!lock) { print(lock.error()); exit; }   // names the folder, and the process holding it when inUse
#include <filesystem>
#include <memory>
#include <span>

#include "engine/storage/data_folder.hpp"
#include "engine/storage/result.hpp"

namespace engine::storage {

class FolderLock {
 public:
  // The lock file inside the folder; it holds the id of the process that has the lock.
  static constexpr const char* kFileName = "quiver.lock";

  // Creates the folder when it is missing and takes the lock without waiting. Fails when another
  // process (or another lock in this one) holds it, or when the folder cannot be used: it is not a
  // folder and cannot be made one, no file can be made in it, or the lock file is not a plain file (a
  // link, which is never followed, a folder, a pipe). `inUse`, when given, tells the two apart: true
  // only when the lock is really held by someone else. Once the lock is taken, the temporary files
  // that killed runs left of the `written` files go, each folder's at its first use in this run
  // (DataFolder::RemoveLeftoverTemporariesAtFirstUse); nothing else in the folder is touched.
  static Result<std::unique_ptr<FolderLock>> Acquire(const std::filesystem::path& folder, bool* inUse = nullptr,
                                                     std::span<const DataFolder::WrittenFiles> written = {});

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  FolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
  std::filesystem::path folder_;
  int fd_ = -1;
};

}  // namespace engine::storage
