#include "game/foundation/game_files.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/services/game_services.hpp"
#include "game/foundation/save_n_load.hpp"

namespace game_files {
namespace {

bool Digits(std::string_view s, size_t count) {
  return s.size() == count && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "savefolder/SaveData.dat" out of "/savefolder/SaveData.dat".
std::filesystem::path Relative(std::string_view file) {
  while (!file.empty() && file.front() == '/') file.remove_prefix(1);
  return std::filesystem::path(std::string(file));
}

}  // namespace

bool IsAsideCopyName(std::string_view file, std::string_view name) {
  if (name.size() <= file.size() || name.substr(0, file.size()) != file) return false;
  std::string_view rest = name.substr(file.size());
  bool tagged = false;
  for (std::string_view tag : {".damaged-", ".ahead-", ".behind-"}) {
    if (rest.substr(0, tag.size()) == tag) {
      rest.remove_prefix(tag.size());
      tagged = true;
      break;
    }
  }
  // yyyymmdd-hhmmss, then an optional -n
  if (!tagged || rest.size() < 15 || !Digits(rest.substr(0, 8), 8) || rest[8] != '-' || !Digits(rest.substr(9, 6), 6))
    return false;
  rest.remove_prefix(15);
  if (rest.empty()) return true;
  return rest.front() == '-' && rest.size() > 1 && Digits(rest.substr(1), rest.size() - 1);
}

std::vector<engine::storage::DataFolder::WrittenFiles> Written() {
  using engine::storage::DataFolder;
  std::vector<DataFolder::WrittenFiles> out;
  // A save file, or a copy of it set aside; the restored record waits beside the main save only.
  auto saveFolder = [&out](std::string_view savePath, std::string_view restoredPath) {
    const std::filesystem::path save = Relative(savePath);
    const std::string file = save.filename().string();
    const std::string restored = restoredPath.empty() ? std::string() : Relative(restoredPath).filename().string();
    out.push_back({save.parent_path(), [file, restored](std::string_view name) {
                     return name == file || (!restored.empty() && name == restored) || IsAsideCopyName(file, name);
                   }});
  };
  saveFolder(SaveNLoad::kSaveFile, SaveNLoad::kRestoredFile);
  saveFolder(SaveNLoad::kBackup5mFile, "");
  saveFolder(SaveNLoad::kBackup30mFile, "");
  auto single = [&out](std::string_view path) {
    const std::filesystem::path rel = Relative(path);
    const std::string file = rel.filename().string();
    out.push_back({rel.parent_path(), [file](std::string_view name) { return name == file; }});
  };
  single(engine::GameServices::kStoreFile);
  // Not device_id: it is written through one fixed temporary name that its next write replaces, so
  // nothing of it is looked for, and the data folder itself, which may hold many of the player's own
  // files, is never listed.
  return out;
}

}  // namespace game_files
