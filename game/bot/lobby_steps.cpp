#include "game/bot/lobby_steps.hpp"

#include "game/collections/arrow_manager.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/collections/bow_slots.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "game/lobby/stage_manager.hpp"
#include "game/lobby/stage_slot.hpp"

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

// Fewer than five arrows in all: the automatic maker makes more (it is off after every load of
// "Main").
bool MakeArrows(BotView& v) {
  SceneMng* mng = SceneMng::instance;
  ArrowManager* board = ArrowManager::instance;
  if (!mng || !board || board->AutomakeOnOff || mng->ArrowAllEquiped()) return false;
  size_t arrows = board->MainArrowList.size();
  for (const auto& s : mng->slot)
    if (s && s->transform()->childCount() > 0) ++arrows;
  if (arrows >= SceneMng::kSlotCount) return false;
  return v.Tap("MainUI/ArrowBoard/AutoMakeBtn");
}

// The box window (a box bought or won): its cards are already given; a player turns them with
// Open all, looks, and closes the window with OK once they all show.
bool BoxWindow(BotView& v) {
  engine::GameObject* box = v.Shown("MainUI/BoxCanvas/BoxUI");
  BowInventory* inv = BowInventory::instance;
  if (!box || !inv) return false;
  size_t cards = 0, backs = 0;
  for (ShopBowSlot* card : inv->ShopBowSlots) {
    if (!card || !card->gameObject()->activeInHierarchy()) continue;
    ++cards;
    if (card->CardBack && card->CardBack->activeInHierarchy()) ++backs;
  }
  if (backs > 0 && backs == cards) return v.Tap(BotView::ShownChild(box, "OpenAll"));
  if (backs > 0) return false;  // still turning
  return v.Tap(BotView::ShownChild(box, "Ok"));
}

// The windows a stage reward opens: the reward pop-up, the bow pick (the first card) and the box.
bool RewardWindows(BotView& v) {
  if (v.Tap("MainUI/RewardPopupCanvas/RewardUI/Window/Close")) return true;  // the reward pop-up: read, closed
  if (v.Tap("MainUI/BoxCanvas/SelectBowUI/Cards/Pick1")) return true;
  return BoxWindow(v);
}

// On the stage map, every cleared stage's reward that can be claimed and is in view.
bool ClaimStageRewards(BotView& v) {
  StageManager* stages = StageManager::instance;
  if (!stages || !v.Shown("MainUI/StageMapCanvas/MapObj")) return false;
  for (const auto& h : stages->slots) {
    StageSlot* slot = h.get();
    if (!slot || !slot->StageData || slot->StageData->ClearCount <= 0 || slot->StageData->StageRewardAccept == 1 ||
        !StageSlot::RewardHasAction(slot->stageReward))
      continue;
    engine::GameObject* claim = slot->RewardAcceptBtn.get();
    if (!claim || !claim->activeInHierarchy()) continue;
    // Only a button the list shows: the others lie outside its view.
    if (v.Tap(claim)) return true;
  }
  return false;
}

// The first shown object of that name below `root` (depth first), else null.
engine::GameObject* ShownBelow(engine::GameObject* root, const std::string& name) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  for (int i = 0; i < root->transform()->childCount(); ++i) {
    engine::GameObject* child = root->transform()->GetChild(i)->gameObject();
    if (!child->activeInHierarchy()) continue;
    if (child->name == name) return child;
    if (engine::GameObject* below = ShownBelow(child, name)) return below;
  }
  return nullptr;
}

// A lobby panel the bot has no use for (an upgrade panel the lobby tutorial's last click opened, a
// shop left open): closed with its own close button. The stage map stays: the bot starts there.
bool CloseUnusedPanels(BotView& v) {
  MainUIsManager* nav = MainUIsManager::instance;
  if (!nav) return false;
  const BaseUI& ui = nav->theBaseUI;
  for (const auto* panel : {&ui.UI_Enforce, &ui.UI_Bow, &ui.UI_Pet, &ui.UI_Arrow, &ui.UI_Costume, &ui.UI_Shop,
                            &ui.UI_Quest, &ui.UI_Book, &ui.UI_Boss, &ui.UI_Setting})
    if (v.Tap(ShownBelow(panel->get(), "Close"))) return true;
  return false;
}

// The stage map opens on the newest unlocked stage: open it, then start.
bool EnterStage(BotView& v) {
  if (v.Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton")) return true;
  return v.Tap("MainUI/LobbyCanvas/StageButton");
}

}  // namespace

const std::vector<LobbyStep>& LobbySteps() {
  static const std::vector<LobbyStep> steps = {
      {"board notices", CloseBoardNotices, true},
      {"reward windows", RewardWindows, true},
      {"unused panels", CloseUnusedPanels},
      {"make arrows", MakeArrows},
      {"equip arrows", EquipArrows},
      {"stage rewards", ClaimStageRewards},
      {"stage", EnterStage},
  };
  return steps;
}
