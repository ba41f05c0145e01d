#pragma once
// The arrow board's calls into three features that live on other lobby panels: the missions, the
// special powers of each arrow level and the arrow book.
//
// Every call is also reported to the observer, when one is set, so that tests (and a feature that
// wants to follow the board) can see what the board asked for.
#include <functional>
#include <string_view>

class ArrowManager;

namespace arrow_board_hooks {

// Mission rows the board feeds.
inline constexpr int kMissionRow_BestArrowLevel = 0;
inline constexpr int kMissionRow_Merges = 2;

// A mission row's amount + 1 and the row redrawn (which writes the missions and the play counters
// into the save record).
void RaiseMissionRow(int row);

// A mission row's amount set to a play counter (ghost kills: row 3) and the row redrawn.
void SetMissionRow(int row, int value);

// The special-power list entry of a level that has just been discovered opens (when the lobby has
// a special-power panel).
void OpenSpecialPowerSlot(int level);

// The arrow book's entries are bound to the board's records when the board is created.
void BindArrowBook(ArrowManager& board);

using Observer = std::function<void(std::string_view call, int value)>;
// Receives ("RaiseMissionRow", row), ("SetMissionRow", row), ("OpenSpecialPowerSlot", level),
// ("BindArrowBook", 0).
// An empty function detaches it.
void SetObserver(Observer observer);

}  // namespace arrow_board_hooks
