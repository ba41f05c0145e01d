// The data folder setting and the file operations: whole reads, atomic writes, and failures that name
// the path and the reason instead of throwing.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>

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
  EXPECT_FALSE(DataFolder::Exists(tmp / "SaveData.dat.tmp"));

  // An empty file and a larger one.
  ASSERT_TRUE(DataFolder::WriteAtomic(file, {}));
  EXPECT_TRUE(DataFolder::ReadAll(file)->empty());
  std::vector<uint8_t> big(3 << 20);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31);
  ASSERT_TRUE(DataFolder::WriteAtomic(file, big));
  EXPECT_EQ(*DataFolder::ReadAll(file), big);

  // A temporary file left by an interrupted write is simply replaced.
  WriteFileBytes(tmp / "SaveData.dat.tmp", Bytes("stale"));
  ASSERT_TRUE(DataFolder::WriteAtomic(file, Bytes("third")));
  EXPECT_EQ(*DataFolder::ReadAll(file), Bytes("third"));
  EXPECT_FALSE(DataFolder::Exists(tmp / "SaveData.dat.tmp"));
}

TEST(DataFolder, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
  // Whoever can write the folder may plant a link where the temporary file goes, to make the next
  // save overwrite (or create) a file elsewhere. The write replaces the link, never its target.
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
    std::filesystem::create_symlink(target, tmp / "SaveData.dat.tmp");

    ASSERT_TRUE(DataFolder::WriteAtomic(file, Bytes("progress")));
    struct stat st;
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the save is a file of its own, not the planted link";
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a save is the player's alone";
    EXPECT_EQ(*DataFolder::ReadAll(file), Bytes("progress"));
    if (c.targetExists) {
      EXPECT_EQ(*DataFolder::ReadAll(target), Bytes("someone else's file"));
    } else {
      EXPECT_FALSE(DataFolder::Exists(target)) << "the link's target was created";
    }
    EXPECT_EQ(DataFolder::Look(tmp / "SaveData.dat.tmp").presence, DataFolder::Presence::Absent);
  }
}

TEST(DataFolder, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  TempDir tmp;
  auto file = tmp / "SaveData.dat";
  ASSERT_TRUE(DataFolder::WriteAtomic(file, Bytes("old progress")));

  // The temporary file cannot be created (a folder is in the way).
  std::filesystem::create_directory(tmp / "SaveData.dat.tmp");
  Status s = DataFolder::WriteAtomic(file, Bytes("new progress"));
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find((tmp / "SaveData.dat.tmp").string()), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(std::strerror(EISDIR)), std::string::npos) << s.error();
  EXPECT_EQ(*DataFolder::ReadAll(file), Bytes("old progress"));
  std::filesystem::remove(tmp / "SaveData.dat.tmp");

  // The rename cannot replace what is there (a non-empty folder): nothing changes, no temporary file stays.
  std::filesystem::create_directories(tmp / "Blocked.dat" / "inside");
  s = DataFolder::WriteAtomic(tmp / "Blocked.dat", Bytes("x"));
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("rename"), std::string::npos) << s.error();
  EXPECT_TRUE(DataFolder::IsDir(tmp / "Blocked.dat" / "inside"));
  EXPECT_FALSE(DataFolder::Exists(tmp / "Blocked.dat.tmp"));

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

}  // namespace
}  // namespace storage_test
