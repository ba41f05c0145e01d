#pragma once
// The persistent data folder and the few file operations the game needs: folder creation, existence
// checks, whole-file reads and atomic whole-file writes. Every call reports its failure (with the path
// and the system's reason) instead of throwing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/result.hpp"

namespace engine::storage {

class DataFolder {
 public:
  // Files larger than this are refused by ReadAll unless the caller asks for more.
  static constexpr size_t kDefaultMaxRead = size_t{64} << 20;

  // The user's data directory for this game: $XDG_DATA_HOME/quiver when XDG_DATA_HOME is an absolute
  // path, otherwise ~/.local/share/quiver (HOME, then the password database), otherwise ./quiver.
  static std::filesystem::path Default();

  // The folder in use: Default() until SetRoot is called (the test harness points it at a temporary
  // folder). Nothing is created on disk by either call.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();

  // A path under the root. `sub` is relative ("savefolder/SaveData.dat") or written the way the game
  // appends to the folder path ("/savefolder/SaveData.dat"); either way it stays under the root.
  static std::filesystem::path Path(std::string_view sub);

  // Creates the folder and any missing parents; succeeds when it already exists as a folder, fails
  // ("... is not a folder") when something else is there.
  static Status EnsureDir(const std::filesystem::path& dir);
  // True when something (file or folder) exists at the path. False also when the system cannot tell
  // (a folder on the way that cannot be searched): use Look where that difference matters.
  static bool Exists(const std::filesystem::path& path);

  // What is at a path, without following a link at its end: nothing (the path or a folder on the way
  // is missing), something (a file, a folder, a link, even one that leads nowhere), or unknown, when
  // the system refuses to say (a folder on the way cannot be searched, or is a plain file); then
  // `error` holds the path and the reason.
  enum class Presence { Absent, Present, Unknown };
  struct Lookup {
    Presence presence = Presence::Absent;
    std::string error;
  };
  static Lookup Look(const std::filesystem::path& path);
  static bool IsFile(const std::filesystem::path& path);
  static bool IsDir(const std::filesystem::path& path);

  // The whole content of a regular file, at most maxBytes long. Anything else at the path (a folder, a
  // named pipe, a device) is refused at once, without waiting for a writer or reading it.
  static Result<std::vector<uint8_t>> ReadAll(const std::filesystem::path& file, size_t maxBytes = kDefaultMaxRead);

  // Replaces the file with exactly these bytes, or leaves the old file as it was: the bytes go to a
  // temporary file of this write's own in the same folder ("<file>.tmp-<process>-<n>"), which is
  // flushed to disk and renamed over the file, and then the folder itself is flushed so that the
  // rename survives a power loss. The folder must exist. The temporary file is made new, never
  // following a link, readable and writable by its owner only (0600); a name already taken (by
  // anyone, a planted link included) is left alone and the next one tried. When the write fails its
  // own temporary file is removed; no other file is.
  //
  // TemporaryName::Fixed writes through the one name "<file>.tmp" instead, replacing what a killed
  // write left there (a file or a link, never followed): for a file that only the holder of the
  // folder's lock writes, whose leftover the next write replaces, so that nothing has to list its
  // folder to find one.
  enum class TemporaryName { OwnWrite, Fixed };
  static Status WriteAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                            TemporaryName name = TemporaryName::OwnWrite);

  // Whether a name is one WriteAtomic gives its temporary files ("<file>.tmp-<process>-<n>"), or the
  // fixed "<file>.tmp" that earlier versions wrote through; `process` is set for the former.
  static bool IsTemporaryName(std::string_view name, long* process = nullptr);

  // The files a program writes into one folder of the data folder: that folder, relative to the data
  // folder ("" for the data folder itself), and a test of a file name that is true for its files.
  struct WrittenFiles {
    std::filesystem::path folder;
    std::function<bool(std::string_view name)> isWritten;
  };

  // Removes the temporary files that writes of killed runs left behind, of the written files only,
  // where each folder is first used in this run: a folder's leftovers go at its first List, or just
  // before the first WriteAtomic into it, whichever comes first; a folder the run never lists or
  // writes into is never looked at, so a start lists no folder but those it needs to. What goes: in
  // each listed folder (that folder alone, no folder under it), a "<file>.tmp" of earlier versions
  // or a "<file>.tmp-<process>-<n>" of a process that is no longer running (or of this process, which
  // has written nothing yet when it calls this at its start), where <file> is one of that folder's
  // written files. A file of a running process, which may be filling it, is left; so is every other
  // file, whatever its name, since the data folder may be one the player keeps other things in. Only
  // plain files and links go (a link as a name, never what it leads to), never a folder. A listed
  // folder that is itself a link to a folder elsewhere is cleared where it leads: the game saves
  // through such a link, so its temporary files are there. Each removal is logged. Called by the
  // lock's holder (FolderLock::Acquire); a later call replaces the list.
  static void RemoveLeftoverTemporariesAtFirstUse(const std::filesystem::path& folder,
                                                  std::span<const WrittenFiles> written);
  // Lists one folder (not the folders under it): hands every entry to `visit`, but for the leftover
  // temporary files that go at this first use (see RemoveLeftoverTemporariesAtFirstUse), which are
  // removed in the same pass.
  static void List(const std::filesystem::path& dir, const std::function<void(const std::filesystem::path&)>& visit);

  // Tests only: the system refuses the files under `folder` as it refuses them in a folder that
  // cannot be searched (every look, read, write and rename under it fails with "Permission denied"),
  // in one that is read-only (looks and reads work, writes and renames fail), or as it refuses files
  // that may not be read (mode 000 in a writable folder: reads fail, looks, writes and renames work),
  // whoever runs the test: the superuser ignores a file's or folder's mode. Refusal::None lifts it.
  enum class Refusal { None, Unsearchable, ReadOnly, Unreadable };
  static void SetRefusalForTests(const std::filesystem::path& folder, Refusal refusal);
  // Tests only: called by every WriteAtomic once its temporary file is made ("created") and once its
  // bytes are flushed, before the rename ("written"), so that a test can interleave two writers.
  static void SetWriteProbeForTests(std::function<void(std::string_view step)> probe);

  // Renames `from` to `to` (replacing a file there) and flushes the folder, so that the new name
  // survives a power loss. Both must be in the same folder.
  static Status Rename(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace engine::storage
