#include "game/collections/arrow_board_hooks.hpp"

#include <utility>

#include "game/collections/arrow_manager.hpp"
#include "game/collections/arrow_upgrade_manager.hpp"
#include "game/collections/arrow_upgrade_slot.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"

namespace arrow_board_hooks {
namespace {

Observer& TheObserver() {
  static Observer observer;
  return observer;
}

void Report(std::string_view call, int value) {
  if (const Observer& o = TheObserver()) o(call, value);
}

}  // namespace

void RaiseMissionRow(int row) {
  Report("RaiseMissionRow", row);
  SaveNLoad* save = SaveNLoad::instance;
  if (!save) return;
  Data& d = save->myData;
  if (row >= 0 && static_cast<size_t>(row) < d.CurrentAchievementAmount.size()) ++d.CurrentAchievementAmount[row];
  if (const DataBaseManager* db = DataBaseManager::instance) {
    d.MergeCount = db->MergeCount;
    d.ArrowBestLevel = db->ArrowBestLevel;
  }
}

void SetMissionRow(int row, int value) {
  Report("SetMissionRow", row);
  SaveNLoad* save = SaveNLoad::instance;
  if (!save) return;
  Data& d = save->myData;
  if (row >= 0 && static_cast<size_t>(row) < d.CurrentAchievementAmount.size()) d.CurrentAchievementAmount[row] = value;
  if (const DataBaseManager* db = DataBaseManager::instance) d.GhostKillCount = db->GhostKillCount;
}

void OpenSpecialPowerSlot(int level) {
  Report("OpenSpecialPowerSlot", level);
  ArrowUpgradeManager* powers = ArrowUpgradeManager::instance;
  if (!powers || level < 1 || static_cast<size_t>(level) > powers->slots.size()) return;
  if (ArrowUpgradeSlot* entry = powers->slots[static_cast<size_t>(level - 1)].get()) entry->Initialize();
}

void BindArrowBook(ArrowManager& board) {
  Report("BindArrowBook", 0);
  board.BindBook();
}

void SetObserver(Observer observer) { TheObserver() = std::move(observer); }

}  // namespace arrow_board_hooks
