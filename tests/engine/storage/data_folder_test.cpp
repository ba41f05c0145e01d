// The data folder setting and the file operations: whole reads, atomic writes, and failures that name
// the path and the reason instead of throwing.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/storage/data_folder.hpp"
#include "storage_test_support.hpp"

namespace storage_test {
namespace {

// Sets (or unsets) an environment variable for the scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The names of the temporary files in a folder, sorted.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (DataFolder::IsTemporaryName(e.path().filename().string())) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The number the next write of this process gives its temporary file (read from a write's leftover).
uint64_t NextWriteNumber() {
  TempDir probe;
  DataFolder::SetRefusalForTests(probe.path(), DataFolder::Refusal::ReadOnly);
  Status s = DataFolder::WriteAtomic(probe / "x", {});
  DataFolder::SetRefusalForTests(probe.path(), DataFolder::Refusal::None);
  const std::string& e = s.error();  // "cannot create <dir>/x.tmp-<pid>-<n>: ..."
  const size_t end = e.find(':', e.find(".tmp-"));
  const size_t dash = e.rfind('-', end);
  return std::stoull(e.substr(dash + 1, end - dash - 1)) + 1;
}

TEST(DataFolder, DefaultsToTheUsersDataDirectory) {
  {
    EnvVar xdg("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(DataFolder::Default(), std::filesystem::path("/srv/data/quiver"));
  }
  {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", "/home/archer");
    EXPECT_EQ(DataFolder::Default(), std::filesystem::path("/home/archer/.local/share/quiver"));
  }
  {
    // A relative XDG_DATA_HOME is invalid and ignored.
    EnvVar xdg("XDG_DATA_HOME", "relative/dir");
    EnvVar home("HOME", "/home/archer");
    EXPECT_EQ(DataFolder::Default(), std::filesystem::path("/home/archer/.local/share/quiver"));
  }
}

TEST(DataFolder, RootIsASettingAndPathsStayUnderIt) {
  TempDir tmp;
  DataFolder::SetRoot(tmp.path());
  EXPECT_EQ(DataFolder::Root(), tmp.path());
  EXPECT_EQ(DataFolder::Path("/savefolder/SaveData.dat"), tmp.path() / "savefolder" / "SaveData.dat");
  EXPECT_EQ(DataFolder::Path("savefolder5m/SaveData.dat"), tmp.path() / "savefolder5m" / "SaveData.dat");
  EXPECT_FALSE(DataFolder::Exists(DataFolder::Path("/savefolder")));  // setting the root creates nothing
}

TEST(DataFolder, CreatesFoldersAndChecksExistence) {
  TempDir tmp;
  auto dir = tmp / "a" / "b";
  EXPECT_FALSE(DataFolder::Exists(dir));
  ASSERT_TRUE(DataFolder::EnsureDir(dir));
  EXPECT_TRUE(DataFolder::IsDir(dir));
  EXPECT_TRUE(DataFolder::EnsureDir(dir)) << "an existing folder is fine";
  WriteFileBytes(tmp / "file", Bytes("x"));
  EXPECT_TRUE(DataFolder::Exists(tmp / "file"));
  EXPECT_TRUE(DataFolder::IsFile(tmp / "file"));
  EXPECT_FALSE(DataFolder::IsDir(tmp / "file"));

  Status s = DataFolder::EnsureDir(tmp / "file");
  EXPECT_FALSE(s);
  EXPECT_NE(s.error().find((tmp / "file").string()), std::string::npos) << s.error();
  s = DataFolder::EnsureDir(tmp / "file" / "sub");
  EXPECT_FALSE(s);
  EXPECT_NE(s.error().find((tmp / "file" / "sub").string()), std::string::npos) << s.error();
}

TEST(DataFolder, WritesAtomicallyAndReadsBack) {
  TempDir tmp;
  auto file = tmp / "SaveData.dat";
  ASSERT_TRUE(DataFolder::WriteAtomic(file, Bytes("first version")));
  ASSERT_TRUE(DataFolder::WriteAtomic(file, Bytes("second")));
  auto read = DataFolder::ReadAll(file);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, Bytes("second"));
  EXPECT_EQ(TemporaryFiles(tmp.path()), std::vector<std::string>{}) << "each write's temporary file is gone";

  // An empty file and a larger one.
  ASSERT_TRUE(DataFolder::WriteAtomic(file, {}));
  EXPECT_TRUE(DataFolder::ReadAll(file)->empty());
  std::vector<uint8_t> big(3 << 20);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31);
  ASSERT_TRUE(DataFolder::WriteAtomic(file, big));
  EXPECT_EQ(*DataFolder::ReadAll(file), big);

  // A temporary file left by an interrupted write (or another writer's) is neither used nor removed.
  WriteFileBytes(tmp / "SaveData.dat.tmp", Bytes("stale"));
  ASSERT_TRUE(DataFolder::WriteAtomic(file, Bytes("third")));
  EXPECT_EQ(*DataFolder::ReadAll(file), Bytes("third"));
  EXPECT_EQ(*DataFolder::ReadAll(tmp / "SaveData.dat.tmp"), Bytes("stale"));
  EXPECT_EQ(TemporaryFiles(tmp.path()), std::vector<std::string>{"SaveData.dat.tmp"});
}

TEST(DataFolder, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
  // Whoever can write the folder may plant links where the temporary files go (the names can be
  // guessed from the process id), to make the next save overwrite (or create) a file elsewhere. The
  // write takes a name that is free and never touches the links or their targets.
  struct Case {
    const char* name;
    bool targetExists;
  };
  for (const Case& c : {Case{"to a file", true}, Case{"to nowhere", false}}) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    auto file = tmp / "SaveData.dat";
    auto target = tmp / "elsewhere" / "precious.txt";
    std::filesystem::create_directories(target.parent_path());
    if (c.targetExists) WriteFileBytes(target, Bytes("someone else's file"));
    // The names the next writes of this process would take.
    ASSERT_TRUE(DataFolder::WriteAtomic(tmp / "probe.dat", Bytes("x")));
    std::vector<std::filesystem::path> links;
    for (int n = 0; n < 50; ++n) {
      links.push_back(tmp / ("SaveData.dat.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(NextWriteNumber() + n)));
      std::filesystem::create_symlink(target, links.back());
    }
    std::filesystem::create_symlink(target, tmp / "SaveData.dat.tmp");

    ASSERT_TRUE(DataFolder::WriteAtomic(file, Bytes("progress")));
    struct stat st;
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the save is a file of its own, not a planted link";
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a save is the player's alone";
    EXPECT_EQ(*DataFolder::ReadAll(file), Bytes("progress"));
    if (c.targetExists) {
      EXPECT_EQ(*DataFolder::ReadAll(target), Bytes("someone else's file"));
    } else {
      EXPECT_FALSE(DataFolder::Exists(target)) << "the link's target was created";
    }
    for (const auto& l : links) EXPECT_TRUE(std::filesystem::is_symlink(l)) << l;
  }
}

TEST(DataFolder, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  TempDir tmp;
  auto file = tmp / "SaveData.dat";
  ASSERT_TRUE(DataFolder::WriteAtomic(file, Bytes("old progress")));

  // The temporary file cannot be created (the folder is read-only).
  DataFolder::SetRefusalForTests(tmp.path(), DataFolder::Refusal::ReadOnly);
  Status s = DataFolder::WriteAtomic(file, Bytes("new progress"));
  DataFolder::SetRefusalForTests(tmp.path(), DataFolder::Refusal::None);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find((tmp / "SaveData.dat.tmp-").string()), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(std::strerror(EACCES)), std::string::npos) << s.error();
  EXPECT_EQ(*DataFolder::ReadAll(file), Bytes("old progress"));

  // The rename cannot replace what is there (a non-empty folder): nothing changes, no temporary file stays.
  std::filesystem::create_directories(tmp / "Blocked.dat" / "inside");
  s = DataFolder::WriteAtomic(tmp / "Blocked.dat", Bytes("x"));
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("rename"), std::string::npos) << s.error();
  EXPECT_TRUE(DataFolder::IsDir(tmp / "Blocked.dat" / "inside"));
  EXPECT_EQ(TemporaryFiles(tmp.path()), std::vector<std::string>{}) << "the failed write's temporary file is gone";

  // The folder does not exist.
  s = DataFolder::WriteAtomic(tmp / "missing" / "SaveData.dat", Bytes("x"));
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find((tmp / "missing").string()), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(std::strerror(ENOENT)), std::string::npos) << s.error();
}

TEST(DataFolder, ReadFailuresNameThePathAndTheReason) {
  TempDir tmp;
  struct Case {
    const char* what;
    std::filesystem::path path;
    size_t limit;
    std::string reason;
  };
  WriteFileBytes(tmp / "ten", Bytes("0123456789"));
  ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0644), 0);  // nobody ever writes to it
  const Case cases[] = {
      {"a missing file", tmp / "nothing.dat", DataFolder::kDefaultMaxRead, std::strerror(ENOENT)},
      {"a folder", tmp.path(), DataFolder::kDefaultMaxRead, std::strerror(EISDIR)},
      {"a file over the limit", tmp / "ten", 9, "limit of 9"},
      {"a named pipe (refused at once, not waited on)", tmp / "pipe", DataFolder::kDefaultMaxRead, "not a regular file"},
      {"a device", "/dev/zero", DataFolder::kDefaultMaxRead, "not a regular file"},
  };
  for (const Case& c : cases) {
    auto r = DataFolder::ReadAll(c.path, c.limit);
    ASSERT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.path.string()), std::string::npos) << c.what << ": " << r.error();
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << c.what << ": " << r.error();
  }
  EXPECT_EQ(*DataFolder::ReadAll(tmp / "ten", 10), Bytes("0123456789"));
}

TEST(DataFolder, LookTellsAbsentFromUnknown) {
  TempDir tmp;
  WriteFileBytes(tmp / "plain", Bytes("x"));
  std::filesystem::create_symlink(tmp / "gone", tmp / "dangling");
  using P = DataFolder::Presence;
  struct Case {
    const char* what;
    std::filesystem::path path;
    P presence;
    std::string reason;
  };
  const Case cases[] = {
      {"a missing file", tmp / "nothing.dat", P::Absent, ""},
      {"a file in a missing folder", tmp / "none" / "SaveData.dat", P::Absent, ""},
      {"a file", tmp / "plain", P::Present, ""},
      {"a link that leads nowhere", tmp / "dangling", P::Present, ""},
      {"a plain file where a folder should be", tmp / "plain" / "SaveData.dat", P::Unknown, std::strerror(ENOTDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder::Lookup l = DataFolder::Look(c.path);
    EXPECT_EQ(l.presence, c.presence);
    if (c.presence == P::Unknown) {
      EXPECT_NE(l.error.find(c.path.string()), std::string::npos) << l.error;
      EXPECT_NE(l.error.find(c.reason), std::string::npos) << l.error;
    } else {
      EXPECT_TRUE(l.error.empty()) << l.error;
    }
  }
}

// Two writers on one file (two copies of the game on one folder, the lock file deleted by hand): each
// write has its own temporary name, so neither can remove the other's temporary file or rename it,
// half-written, into place. Writer A has flushed its record and is about to rename it when writer B
// makes its temporary file and has written nothing yet; A renames, and then B finishes. The file
// decodes at every step, and holds A's record and then B's.
TEST(DataFolder, TwoWritersInterleavingNeverLeaveAFileThatFailsToDecode) {
  TempDir tmp;
  const auto file = tmp / "SaveData.dat";
  auto record = [](int writer) {
    NrbfObject o{"Data", "Assembly-CSharp", {}};
    o.Add("writer", NrbfValue::Int32(writer));
    o.Add("board", NrbfValue::ListInt32(std::vector<int32_t>(1000, writer)));
    return *EncodeNrbf(o);
  };
  auto writerIn = [&]() -> std::optional<int32_t> {
    auto bytes = DataFolder::ReadAll(file);
    if (!bytes) return std::nullopt;
    auto o = DecodeNrbf(*bytes, "Data");
    if (!o || !o->Find("writer")) return std::nullopt;
    return o->Find("writer")->as<int32_t>();
  };
  ASSERT_TRUE(DataFolder::WriteAtomic(file, record(0)));

  std::mutex m;
  std::condition_variable cv;
  int stage = 0;  // 1: A is about to rename; 2: B has made its temporary file; 3: A is done
  auto waitFor = [&](int s) {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return stage >= s; });
  };
  auto reach = [&](int s) {
    std::lock_guard lock(m);
    stage = s;
    cv.notify_all();
  };
  std::thread::id a;
  DataFolder::SetWriteProbeForTests([&](std::string_view step) {
    const bool isA = std::this_thread::get_id() == a;
    if (isA && step == "written") {
      reach(1);
      waitFor(2);
    } else if (!isA && step == "created") {
      reach(2);
      waitFor(3);
    }
  });
  Status wroteA, wroteB;
  std::optional<int32_t> afterA;
  std::thread writerA([&] {
    wroteA = DataFolder::WriteAtomic(file, record(1));
    afterA = writerIn();
    reach(3);
  });
  a = writerA.get_id();
  waitFor(1);
  std::thread writerB([&] { wroteB = DataFolder::WriteAtomic(file, record(2)); });
  writerA.join();
  writerB.join();
  DataFolder::SetWriteProbeForTests({});

  EXPECT_TRUE(wroteA) << wroteA.error();
  EXPECT_EQ(afterA, 1) << "after A's rename the file holds A's record";
  EXPECT_TRUE(wroteB) << wroteB.error();
  EXPECT_EQ(writerIn(), 2) << "and after B's, B's";
  EXPECT_EQ(TemporaryFiles(tmp.path()), std::vector<std::string>{}) << "no write left its temporary file";
}


// A start lists no folder it does not need: the leftovers of killed runs go where the run first uses
// each written folder, at its first listing (in the same pass) or just before its first write there;
// a folder the run never uses is never looked at, and a second use lists nothing again.
TEST(DataFolder, LeftoversGoAtTheFirstUseOfTheirFolder) {
  TempDir tmp;
  const auto root = tmp.path();
  for (const char* f : {"listed", "written", "unused"}) std::filesystem::create_directories(root / f);
  auto named = [](std::string file) { return [file](std::string_view name) { return name == file; }; };
  const DataFolder::WrittenFiles written[] = {
      {"listed", named("Save.dat")}, {"written", named("Save.dat")}, {"unused", named("Save.dat")}};
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string leftover = "Save.dat.tmp-" + std::to_string(dead) + "-0";
  for (const char* f : {"listed", "written", "unused"}) {
    WriteFileBytes(root / f / leftover, Bytes("half"));
    WriteFileBytes(root / f / "Save.dat", Bytes("whole"));
  }
  DataFolder::RemoveLeftoverTemporariesAtFirstUse(root, written);

  std::vector<std::string> seen;
  DataFolder::List(root / "listed", [&](const std::filesystem::path& p) { seen.push_back(p.filename().string()); });
  EXPECT_EQ(seen, std::vector<std::string>{"Save.dat"}) << "the leftover goes in the listing's own pass";
  EXPECT_FALSE(std::filesystem::exists(root / "listed" / leftover));
  EXPECT_TRUE(std::filesystem::exists(root / "written" / leftover)) << "a folder not used yet is not looked at";

  ASSERT_TRUE(DataFolder::WriteAtomic(root / "written" / "Save.dat", Bytes("new")));
  EXPECT_FALSE(std::filesystem::exists(root / "written" / leftover)) << "gone before the first write there";
  EXPECT_EQ(TemporaryFiles(root / "written"), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(root / "unused" / leftover)) << "a folder the run never uses";

  // Once used, a folder is not swept again: a later leftover is the next run's to clear.
  WriteFileBytes(root / "listed" / leftover, Bytes("half"));
  seen.clear();
  DataFolder::List(root / "listed", [&](const std::filesystem::path& p) { seen.push_back(p.filename().string()); });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"Save.dat", leftover}));
  DataFolder::RemoveLeftoverTemporariesAtFirstUse(root, {});
}

// A file that only the lock's holder writes goes through one fixed temporary name: what a killed write
// left there, or a link planted there, is replaced (the link's target untouched), and nothing else in
// the folder is looked at.
TEST(DataFolder, AFixedTemporaryNameReplacesWhatAKilledWriteLeft) {
  TempDir tmp;
  WriteFileBytes(tmp / "elsewhere", Bytes("someone's file"));
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link planted at the name" : "a half-written leftover");
    std::filesystem::remove(tmp / "device_id.tmp");
    if (link) {
      std::filesystem::create_symlink(tmp / "elsewhere", tmp / "device_id.tmp");
    } else {
      WriteFileBytes(tmp / "device_id.tmp", Bytes("half"));
    }
    ASSERT_TRUE(DataFolder::WriteAtomic(tmp / "device_id", Bytes("0123\n"), DataFolder::TemporaryName::Fixed));
    EXPECT_EQ(ReadFileBytes(tmp / "device_id"), Bytes("0123\n"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp / "device_id.tmp")));
    EXPECT_EQ(ReadFileBytes(tmp / "elsewhere"), Bytes("someone's file"));
  }
}

// The tests' refusal of files that may not be read (mode 000 in a writable folder): reads fail, looks,
// writes and renames work, whoever runs the test.
TEST(DataFolder, AnUnreadableRefusalFailsReadsOnly) {
  TempDir tmp;
  WriteFileBytes(tmp / "f", Bytes("x"));
  DataFolder::SetRefusalForTests(tmp.path(), DataFolder::Refusal::Unreadable);
  auto read = DataFolder::ReadAll(tmp / "f");
  EXPECT_FALSE(read);
  if (!read) {
    EXPECT_NE(read.error().find(std::strerror(EACCES)), std::string::npos) << read.error();
  }
  EXPECT_EQ(DataFolder::Look(tmp / "f").presence, DataFolder::Presence::Present);
  EXPECT_TRUE(DataFolder::Rename(tmp / "f", tmp / "g"));
  EXPECT_TRUE(DataFolder::WriteAtomic(tmp / "h", Bytes("y")));
  DataFolder::SetRefusalForTests(tmp.path(), DataFolder::Refusal::None);
  EXPECT_EQ(ReadFileBytes(tmp / "g"), Bytes("x"));
}

}  // namespace
}  // namespace storage_test
