#include "game/bot/lobby_steps.hpp"

#include "game/collections/arrow_manager.hpp"
#include "game/foundation/scene_mng.hpp"

namespace {

// The arrow board's notices (a new arrow level, a reward arrow): read, then closed.
bool CloseBoardNotices(BotView& v) {
  for (const char* path : {"ArrowBoardPopups/NewArrowUI/Close", "ArrowBoardPopups/RewardArrowUI/Close"})
    if (v.Tap(path)) return true;
  return false;
}

// Five arrows in the slots before a battle: the board's equip button fills them.
bool EquipArrows(BotView& v) {
  SceneMng* mng = SceneMng::instance;
  ArrowManager* board = ArrowManager::instance;
  if (!mng || !board || mng->ArrowAllEquiped()) return false;
  if (board->MainArrowList.empty()) return false;  // nothing on the board to equip
  return v.Tap("MainUI/ArrowBoard/AutoEquipBtn");
}

// The stage panel (today the "Stages" panel with its one "Stage 1"): open it, then enter.
bool EnterStage(BotView& v) {
  if (v.Tap("MainUI/LobbyCanvas/MapObj/Enter")) return true;
  return v.Tap("MainUI/LobbyCanvas/StageButton");
}

}  // namespace

const std::vector<LobbyStep>& LobbySteps() {
  static const std::vector<LobbyStep> steps = {
      {"board notices", CloseBoardNotices},
      {"equip arrows", EquipArrows},
      {"stage", EnterStage},
  };
  return steps;
}
