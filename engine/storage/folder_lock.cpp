#include "engine/storage/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/storage/data_folder.hpp"

namespace engine::storage {
namespace {
std::string Reason(int err) { return std::error_code(err, std::generic_category()).message(); }

// The process id written by the holder, or "" when the file holds none.
std::string HolderOf(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return "";
  std::string s(buf, static_cast<size_t>(n));
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  for (char c : s)
    if (c < '0' || c > '9') return "";
  return s;
}
}  // namespace

Result<std::unique_ptr<FolderLock>> FolderLock::Acquire(const std::filesystem::path& folder, bool* inUse,
                                                         std::span<const DataFolder::WrittenFiles> written) {
  using Out = Result<std::unique_ptr<FolderLock>>;
  if (inUse) *inUse = false;
  if (Status made = DataFolder::EnsureDir(folder); !made) return Out(made);
  const std::filesystem::path file = folder / kFileName;
  // O_NOFOLLOW: a link planted in place of the lock file is not followed; O_NONBLOCK: a FIFO there
  // cannot hang the start.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) return Out::Error("the lock file " + file.string() + " is a symbolic link, which is never followed");
    return Out::Error("cannot open the lock file " + file.string() + ": " + Reason(err));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Out::Error("cannot look at the lock file " + file.string() + ": " + Reason(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Out::Error("the lock file " + file.string() + " is not a plain file");
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    std::string message;
    if (err == EWOULDBLOCK) {
      const std::string holder = HolderOf(fd);
      message = "the data folder " + folder.string() + " is in use by another running copy of the game" +
                (holder.empty() ? std::string() : " (process " + holder + ")");
      if (inUse) *inUse = true;
    } else {
      message = "cannot lock the data folder " + folder.string() + ": " + Reason(err);
    }
    ::close(fd);
    return Out::Error(message);
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  // The holder is the one writer of the folder from now on: the temporary files that writes of killed
  // runs left behind go (a file of a process that still runs is left to it), of the files it writes
  // only, each folder's where the run first lists it or writes into it.
  DataFolder::RemoveLeftoverTemporariesAtFirstUse(folder, written);
  return std::unique_ptr<FolderLock>(new FolderLock(folder, fd));
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock; the file stays for the next holder
}

}  // namespace engine::storage
