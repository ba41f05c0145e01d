#include "game/collections/arrow_board_hooks.hpp"

#include <utility>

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

void OpenSpecialPowerSlot(int level) { Report("OpenSpecialPowerSlot", level); }

void BindArrowBook(ArrowManager&) { Report("BindArrowBook", 0); }

void SetObserver(Observer observer) { TheObserver() = std::move(observer); }

}  // namespace arrow_board_hooks
