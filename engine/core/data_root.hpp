#pragma once
// Where the game's shipped data lives (tables, sprite and sound manifests, animator controllers,
// settings): found relative to the running executable, so that a build tree and an installed copy
// each read their own.
//
//   <bin>/../share/quiver   an installed copy (cmake --install, the executable in <prefix>/bin)
//   <bin>/data              the build tree (CMake links it to the source tree's data folder)
//   <bin>/../data           a tool built one folder down in the build tree (bench/)
//
// A folder counts when it holds a "tables" folder.
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct DataRootSearch {
  std::optional<std::filesystem::path> found;
  std::vector<std::filesystem::path> looked;  // every place tried, in order
};

// The places above for an executable in `exeDir`, tried in order.
DataRootSearch FindDataRoot(const std::filesystem::path& exeDir);
// The folder of the running executable (from /proc/self/exe).
std::filesystem::path ExecutableDir();

// The data folder in use: the one SetDataRoot gave, else the first found next to the executable,
// else the first place looked at (reads from it then fail with their own log lines).
std::filesystem::path DataRoot();
void SetDataRoot(std::filesystem::path root);

}  // namespace engine
