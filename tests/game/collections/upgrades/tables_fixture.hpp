#pragma once
// The game's tables in a loose manager (no object, no scene), loaded once for the whole binary.
#include "game/foundation/data_base_manager.hpp"

inline DataBaseManager& Tables() {
  static DataBaseManager db;
  static bool built = false;
  if (!built) {
    db.InitializeDB();
    built = true;
  }
  return db;
}
