#include "engine/storage/data_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/log.hpp"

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

// The refusals that tests set (see SetRefusalForTests), by folder.
std::mutex g_refusalMutex;
std::map<std::filesystem::path, DataFolder::Refusal> g_refusals;

// What a call does to a path, for the refusals of the tests.
enum class Access { Look, Read, Write };

// The error the system would give for this path under a refused folder, or 0. `Write`: the call makes,
// replaces or renames a file.
int Refused(const std::filesystem::path& path, Access access) {
  std::lock_guard lock(g_refusalMutex);
  if (g_refusals.empty()) return 0;
  const std::filesystem::path p = path.lexically_normal();
  for (const auto& [folder, refusal] : g_refusals) {
    const std::filesystem::path rel = p.lexically_relative(folder);
    if (rel.empty() || rel == "." || *rel.begin() == "..") continue;  // not under the folder
    switch (refusal) {
      case DataFolder::Refusal::None: break;
      case DataFolder::Refusal::Unsearchable: return EACCES;
      case DataFolder::Refusal::ReadOnly:
        if (access == Access::Write) return EACCES;
        break;
      case DataFolder::Refusal::Unreadable:
        if (access == Access::Read) return EACCES;
        break;
    }
  }
  return 0;
}

std::function<void(std::string_view)>& WriteProbe() {
  static std::function<void(std::string_view)> probe;
  return probe;
}

void Probe(std::string_view step) {
  if (WriteProbe()) WriteProbe()(step);
}

// Each write's own number, so that two writes of one process never share a temporary name.
std::atomic<uint64_t> g_writeNumber{0};

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The folders whose leftover temporary files go at their first use in this run, with the test of
// the names written there (see RemoveLeftoverTemporariesAtFirstUse).
std::mutex g_sweepMutex;
std::map<std::filesystem::path, std::function<bool(std::string_view)>> g_pendingSweeps;

// A folder's name as the pending sweeps know it: "a/b", "a/./b" and "a/b/" are one folder.
std::filesystem::path SweepKey(const std::filesystem::path& dir) {
  std::filesystem::path key = dir.lexically_normal();
  if (key.has_relative_path() && !key.has_filename()) key = key.parent_path();
  return key;
}

// The test of the names written in `dir` when its leftovers are still to go, taken off the list (the
// folder is swept once), or an empty test.
std::function<bool(std::string_view)> TakePendingSweep(const std::filesystem::path& dir) {
  std::lock_guard lock(g_sweepMutex);
  if (g_pendingSweeps.empty()) return {};
  auto it = g_pendingSweeps.find(SweepKey(dir));
  if (it == g_pendingSweeps.end()) return {};
  auto isWritten = std::move(it->second);
  g_pendingSweeps.erase(it);
  return isWritten;
}

// Whether an entry of a folder is a temporary file that a write of a killed run left of one of the
// folder's written files, and has been removed.
bool RemoveIfLeftover(const std::filesystem::directory_entry& entry,
                      const std::function<bool(std::string_view)>& isWritten) {
  const std::string name = entry.path().filename().string();
  long process = 0;
  if (!DataFolder::IsTemporaryName(name, &process)) return false;
  if (!isWritten(std::string_view(name).substr(0, name.rfind(".tmp")))) return false;
  std::error_code typeEc;
  if (entry.is_directory(typeEc) && !entry.is_symlink(typeEc)) return false;
  // A process that still runs may be filling its file (kill with signal 0 only asks whether it exists).
  if (process > 0 && process != ::getpid() && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM)) {
    engine::LogWarn("{} belongs to a running process ({}): left alone", entry.path().string(), process);
    return false;
  }
  if (::unlink(entry.path().c_str()) != 0) {
    engine::LogWarn("{}", Fail("cannot remove", entry.path(), errno).error());
    return false;
  }
  engine::LogInfo("removed {}, left by a write that never finished", entry.path().string());
  return true;
}

// Lists one folder, not the folders under it: removes the leftovers of its written files (when
// `isWritten` is given) and hands every other entry to `visit` (when given). A game folder that is
// itself a link to a folder elsewhere is listed where it leads, since the game saves through such a
// link and its leftovers are there; an entry that is a link is removed as a name or passed on, never
// followed.
void SweepFolder(const std::filesystem::path& dir, const std::function<bool(std::string_view)>& isWritten,
                const std::function<void(const std::filesystem::path&)>& visit) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (isWritten && RemoveIfLeftover(*it, isWritten)) continue;
    if (visit) visit(it->path());
  }
}

// The first write into a folder whose leftovers are still to go sweeps it first.
void SweepIfPending(const std::filesystem::path& dir) {
  if (auto isWritten = TakePendingSweep(dir)) SweepFolder(dir, isWritten, {});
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
  if (int err = Refused(path, Access::Look)) return {Presence::Unknown, Fail("cannot look at", path, err).error()};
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
  if (int err = Refused(file, Access::Read)) return Fail("cannot open", file, err);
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

Status DataFolder::WriteAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes, TemporaryName name) {
  if (file.filename().empty()) return Fail("cannot write", file, EISDIR);
  // What killed runs left in this folder goes before this run's first temporary file is made there.
  SweepIfPending(file.parent_path());

  // A name of this write's own: another writer on the same file (a second copy of the game started
  // without the lock) has names of its own, so neither can rename the other's half-written file into
  // place, and neither ever removes a file the other is filling. O_EXCL with O_NOFOLLOW refuses a
  // name that is taken, a planted link included, instead of following or replacing it; the next
  // number is tried.
  const std::string prefix = file.string() + ".tmp-" + std::to_string(::getpid()) + "-";
  std::filesystem::path tmp;
  int fdNum = -1;
  if (name == TemporaryName::Fixed) {
    // One writer only (the lock's holder): what is at the name is a killed write's, or planted; it
    // goes (a link as a link) and the name is made new, never followed.
    tmp = file.string() + ".tmp";
    if (int err = Refused(tmp, Access::Write)) return Fail("cannot create", tmp, err);
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return Fail("cannot replace", tmp, errno);
    fdNum = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  for (int attempt = 0; name == TemporaryName::OwnWrite && attempt < 100; ++attempt) {
    tmp = prefix + std::to_string(g_writeNumber.fetch_add(1));
    if (int err = Refused(tmp, Access::Write)) return Fail("cannot create", tmp, err);
    fdNum = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fdNum >= 0 || errno != EEXIST) break;
  }
  Fd fd(fdNum);
  if (fd.get() < 0) return Fail("cannot create", tmp, errno);
  // From here the temporary file is this write's own: it goes when the write fails.
  auto abandon = [&](std::string_view what, int err) {
    Status s = Fail(what, tmp, err);
    ::unlink(tmp.c_str());
    return s;
  };
  Probe("created");
  if (int err = WriteFully(fd.get(), bytes.data(), bytes.size())) return abandon("cannot write", err);
  if (int err = FsyncRetry(fd.get())) return abandon("cannot flush", err);
  if (int err = fd.Close()) return abandon("cannot close", err);
  Probe("written");
  Status renamed = Rename(tmp, file);
  if (!renamed) ::unlink(tmp.c_str());
  return renamed;
}

bool DataFolder::IsTemporaryName(std::string_view name, long* process) {
  const size_t at = name.rfind(".tmp");
  if (at == std::string_view::npos || at == 0) return false;
  std::string_view rest = name.substr(at + 4);
  if (rest.empty()) return true;  // the fixed name of earlier versions
  if (rest.front() != '-') return false;
  rest.remove_prefix(1);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1)) ||
      dash > 9) {
    return false;
  }
  if (process) *process = std::stol(std::string(rest.substr(0, dash)));
  return true;
}

void DataFolder::RemoveLeftoverTemporariesAtFirstUse(const std::filesystem::path& folder,
                                                     std::span<const WrittenFiles> written) {
  std::lock_guard lock(g_sweepMutex);
  g_pendingSweeps.clear();
  for (const WrittenFiles& files : written) {
    if (!files.isWritten) continue;
    const std::filesystem::path dir = files.folder.empty() ? folder : folder / files.folder;
    g_pendingSweeps[SweepKey(dir)] = files.isWritten;
  }
}

void DataFolder::List(const std::filesystem::path& dir, const std::function<void(const std::filesystem::path&)>& visit) {
  SweepFolder(dir, TakePendingSweep(dir), visit);
}

void DataFolder::SetWriteProbeForTests(std::function<void(std::string_view)> probe) { WriteProbe() = std::move(probe); }

void DataFolder::SetRefusalForTests(const std::filesystem::path& folder, Refusal refusal) {
  std::lock_guard lock(g_refusalMutex);
  if (refusal == Refusal::None) {
    g_refusals.erase(folder.lexically_normal());
  } else {
    g_refusals[folder.lexically_normal()] = refusal;
  }
}

Status DataFolder::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (int err = std::max(Refused(from, Access::Write), Refused(to, Access::Write))) {
    return Status::Error("cannot rename " + from.string() + " to " + to.string() + ": " + Reason(err));
  }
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
