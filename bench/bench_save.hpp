#pragma once
// The save file a benchmark starts from: a new game as the tables build it, changed by the bench
// (past the tutorials, a board of its own), written straight into the data folder's save file.
#include <filesystem>
#include <fstream>

#include "engine/storage/data_folder.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"

namespace bench {

template <typename Change>
void WriteSave(Change&& change) {
  DataBaseManager tables;  // a loose manager: the tables only, no object
  tables.InitializeDB();
  Data d;
  BuildNewGame(d, &tables);
  change(d);
  auto bytes = EncodeData(d);
  if (!bytes) return;
  auto path = engine::storage::DataFolder::Path(SaveNLoad::kSaveFile);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

}  // namespace bench
