/*
 * Finds the data folder on the first DataRoot call and keeps the answer in g_root, under g_mutex,
 * for later calls. A SetDataRoot before that call spares the search; one after it replaces the
 * result.
 */
#include "engine/core/data_root.hpp"

#include <unistd.h>

#include <mutex>
#include <system_error>

namespace engine {
namespace {
std::mutex g_mutex;
std::optional<std::filesystem::path> g_root;

bool HoldsData(const std::filesystem::path& dir) {
  // With an error code, a missing or unreadable path gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(dir / "tables", ec);
}
}  // namespace

DataRootSearch FindDataRoot(const std::filesystem::path& exeDir) {
  DataRootSearch s;
  for (const std::filesystem::path& candidate :
       {exeDir.parent_path() / "share" / "quiver", exeDir / "data", exeDir.parent_path() / "data"}) {
    s.looked.push_back(candidate.lexically_normal());
    // The loop goes on after a hit, so `looked` is complete and never empty, which DataRoot's
    // front() relies on.
    if (!s.found && HoldsData(candidate)) s.found = candidate.lexically_normal();
  }
  return s;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path DataRoot() {
  std::lock_guard lock(g_mutex);
  if (!g_root) {
    DataRootSearch s = FindDataRoot(ExecutableDir());
    g_root = s.found ? *s.found : s.looked.front();
  }
  return *g_root;
}

void SetDataRoot(std::filesystem::path root) {
  std::lock_guard lock(g_mutex);
  g_root = std::move(root);
}

}  // namespace engine
