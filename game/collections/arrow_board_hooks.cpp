/*
 * Each call is reported to the observer before it is passed on, so a test sees the request even
 * when the panel behind it is missing or the level is out of range.
 */
#include "game/collections/arrow_board_hooks.hpp"

#include <utility>

#include "game/collections/arrow_manager.hpp"
#include "game/collections/arrow_upgrade_manager.hpp"
#include "game/collections/arrow_upgrade_slot.hpp"
#include "game/lobby/achievement_manager.hpp"

namespace arrow_board_hooks {
namespace {

// A local static, built on first use; Report and SetObserver share this one object.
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
  AchievementManager::Raise(row);
}

void SetMissionRow(int row, int value) {
  Report("SetMissionRow", row);
  AchievementManager::Put(row, value);
}

void OpenSpecialPowerSlot(int level) {
  Report("OpenSpecialPowerSlot", level);
  ArrowUpgradeManager* powers = ArrowUpgradeManager::instance;
  // Levels count from 1 and slots from 0: with 10 slots, level 10 opens index 9, while 0 and 11
  // stop here.
  if (!powers || level < 1 || static_cast<size_t>(level) > powers->slots.size()) return;
  if (ArrowUpgradeSlot* entry = powers->slots[static_cast<size_t>(level - 1)].get()) entry->Initialize();
}

void BindArrowBook(ArrowManager& board) {
  Report("BindArrowBook", 0);
  board.BindBook();
}

void SetObserver(Observer observer) { TheObserver() = std::move(observer); }

}  // namespace arrow_board_hooks
