#pragma once
// The files the game writes through temporary files of their own in its data folder, folder by
// folder: the save file and its two backups with the copies set aside beside them, and the local
// leaderboards (the device identifier, at the folder's root, has one fixed temporary name of its own).
// The data folder may be one the player keeps other things in, so whatever touches files there by
// name (the removal of the temporary files of killed runs) touches only these.
#include <string_view>
#include <vector>

#include "engine/storage/data_folder.hpp"

namespace game_files {

// Each folder the game writes into, with the test of the names of its files there.
std::vector<engine::storage::DataFolder::WrittenFiles> Written();

// Whether `name` is a copy of `file` set aside by the saves: "<file>.<damaged|ahead|behind>-<yyyymmdd>-<hhmmss>",
// with "-<n>" after it when the second was taken.
bool IsAsideCopyName(std::string_view file, std::string_view name);

}  // namespace game_files
