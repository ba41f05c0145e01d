#include "engine/storage/data_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

namespace engine::storage {
namespace {

std::mutex g_rootMutex;
std::filesystem::path g_root;
bool g_rootSet = false;

std::string Reason(int err) { return std::error_code(err, std::generic_category()).message(); }

Status Fail(std::string_view what, const std::filesystem::path& path, int err) {
  return Status::Error(std::string(what) + " " + path.string() + ": " + Reason(err));
}

// Closes on scope exit unless released.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the error of close itself (it can report a failed deferred write).
  int Close() {
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int WriteFully(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int FsyncRetry(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

std::filesystem::path DataFolder::Default() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "quiver";
  const char* home = std::getenv("HOME");
  std::string homeDir = (home && home[0] != '\0') ? home : "";
  if (homeDir.empty()) {
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) homeDir = found->pw_dir;
  }
  if (homeDir.empty()) return std::filesystem::path("quiver");
  return std::filesystem::path(homeDir) / ".local" / "share" / "quiver";
}

void DataFolder::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(g_rootMutex);
  g_root = std::move(root);
  g_rootSet = true;
}

std::filesystem::path DataFolder::Root() {
  {
    std::lock_guard lock(g_rootMutex);
    if (g_rootSet) return g_root;
  }
  return Default();
}

std::filesystem::path DataFolder::Path(std::string_view sub) {
  while (!sub.empty() && sub.front() == '/') sub.remove_prefix(1);
  return Root() / std::filesystem::path(sub);
}

Status DataFolder::EnsureDir(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return Status::Ok();
  // Something that is not a folder (a file, a device such as /dev/null) is there already.
  if (struct stat st; ::stat(dir.c_str(), &st) == 0) return Status::Error(dir.string() + " is not a folder");
  std::filesystem::create_directories(dir, ec);
  if (ec) return Status::Error("cannot create folder " + dir.string() + ": " + ec.message());
  if (!std::filesystem::is_directory(dir, ec)) return Fail("cannot create folder", dir, ENOTDIR);
  return Status::Ok();
}

bool DataFolder::Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

DataFolder::Lookup DataFolder::Look(const std::filesystem::path& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return {Presence::Present, {}};
  const int err = errno;
  if (err == ENOENT) return {Presence::Absent, {}};
  return {Presence::Unknown, Fail("cannot look at", path, err).error()};
}

bool DataFolder::IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool DataFolder::IsDir(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

Result<std::vector<uint8_t>> DataFolder::ReadAll(const std::filesystem::path& file, size_t maxBytes) {
  // Non-blocking: opening a named pipe would otherwise wait for a writer for ever.
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return Fail("cannot open", file, errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return Fail("cannot stat", file, errno);
  if (S_ISDIR(st.st_mode)) return Fail("cannot read", file, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return Result<std::vector<uint8_t>>::Error("cannot read " + file.string() + ": not a regular file");
  }
  if (int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    return Result<std::vector<uint8_t>>::Error("cannot read " + file.string() + ": " + std::to_string(st.st_size) +
                                              " bytes is more than the limit of " + std::to_string(maxBytes));
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      // The file may have grown since fstat: look for more, within the limit.
      if (bytes.size() >= maxBytes) {
        uint8_t probe;
        ssize_t n = ::read(fd.get(), &probe, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail("cannot read", file, errno);
        if (n == 0) break;
        return Result<std::vector<uint8_t>>::Error("cannot read " + file.string() + ": more than the limit of " +
                                                  std::to_string(maxBytes) + " bytes");
      }
      bytes.resize(std::min(maxBytes, std::max<size_t>(bytes.size() * 2, 4096)));
    }
    ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("cannot read", file, errno);
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  bytes.resize(have);
  return bytes;
}

Status DataFolder::WriteAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  if (file.filename().empty()) return Fail("cannot write", file, EISDIR);
  std::filesystem::path tmp = file;
  tmp += ".tmp";

  // The temporary name is ours: whatever lies there (a file left by a crash, or a link planted to make
  // the save overwrite another file) is removed, and the file is made new. O_EXCL with O_NOFOLLOW
  // refuses anything that appears in between, a link included, instead of following it.
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return Fail("cannot remove", tmp, errno);
  Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return Fail("cannot create", tmp, errno);
  auto abandon = [&](std::string_view what, int err) {
    Status s = Fail(what, tmp, err);
    ::unlink(tmp.c_str());
    return s;
  };
  if (int err = WriteFully(fd.get(), bytes.data(), bytes.size())) return abandon("cannot write", err);
  if (int err = FsyncRetry(fd.get())) return abandon("cannot flush", err);
  if (int err = fd.Close()) return abandon("cannot close", err);
  Status renamed = Rename(tmp, file);
  if (!renamed) ::unlink(tmp.c_str());
  return renamed;
}

Status DataFolder::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return Status::Error("cannot rename " + from.string() + " to " + to.string() + ": " + Reason(errno));
  }
  // Make the rename itself durable. File systems that cannot flush a folder say so with EINVAL.
  std::filesystem::path folder = to.parent_path();
  if (folder.empty()) folder = ".";
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return Fail("cannot open folder", folder, errno);
  if (int err = FsyncRetry(dir.get()); err != 0 && err != EINVAL && err != ENOTSUP) {
    return Fail("cannot flush folder", folder, err);
  }
  return Status::Ok();
}

}  // namespace engine::storage
