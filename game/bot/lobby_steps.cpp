#include "game/bot/lobby_steps.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "game/battle/enemies/element_rule.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/collections/bow_slots.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/lobby/boss_slot.hpp"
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

// ---- the upgrading player's own steps

// The stage map covers the lobby's tab bar: a player closes it to reach a tab.
constexpr const char* kMapClose = "MainUI/StageMapCanvas/MapObj/Close";

// The arrow board's pop-ups where they stand, under the lobby's root. (The plain list's step above
// looks for them at the top of the scene, where they never are, so the plain bot leaves them open
// over the lobby; it is kept as it is so that a seeded plain run plays the game it always played.)
bool CloseArrowPopups(BotView& v) {
  for (const char* path : {"MainUI/ArrowBoardPopups/NewArrowUI/Close", "MainUI/ArrowBoardPopups/RewardArrowUI/Close"})
    if (v.Tap(path)) return true;
  return false;
}

// Attack and HP of the archer panel: the slot to buy next (the cheaper; Attack on a tie) and its
// price, or nothing when neither can go up.
struct Purchase {
  int32_t slot = 0;
  int64_t price = 0;
};
std::optional<Purchase> NextPurchase() {
  DataBaseManager* db = DataBaseManager::instance;
  if (!db) return std::nullopt;
  std::optional<Purchase> best;
  for (size_t i = 0; i < upgrades::CatalogueSize(*db, upgrades::Kind::Fight); ++i) {
    const int32_t slot = upgrades::SlotNumberOf(*db, upgrades::Kind::Fight, i);
    if (slot != 1 && slot != 2) continue;  // 1 Attack, 2 HP
    const upgrades::SlotRows rows = upgrades::FindRows(*db, upgrades::Kind::Fight, slot, upgrades::LevelOf(*db, upgrades::Kind::Fight, i));
    if (!rows.upgradable()) continue;
    if (!best || rows.current->price < best->price || (rows.current->price == best->price && slot < best->slot))
      best = Purchase{slot, rows.current->price};
  }
  return best;
}

// Gold enough for the cheaper of Attack and HP: the upgrade tab, then that slot's button, until
// the gold is gone (the unused-panels step then closes the panel).
bool BuyUpgrades(BotView& v) {
  const std::optional<Purchase> next = NextPurchase();
  if (!next || !CoinManager::instance || CoinManager::instance->TotalCoin < next->price) return false;
  if (!v.Shown("MainUI/CollectionCanvas/UpgradePanel"))
    return v.Tap(kMapClose) || v.Tap("MainUI/TabCanvas/UpgradeButton");
  if (!v.Shown("MainUI/CollectionCanvas/UpgradePanel/ArcherPage"))
    return v.Tap("MainUI/CollectionCanvas/UpgradePanel/ArcherPageTab");
  return v.Tap("MainUI/CollectionCanvas/UpgradePanel/ArcherPage/Slots/Slot" + std::to_string(next->slot) +
               "/UpgradeButton");
}

// The elements of the next stage's enemies (the first open stage not yet cleared, the one the stage
// map opens on, or else the last open one): the stage's own element as its panel shows it, or, on a
// boss stage, whose waves change element, the element of each of its waves.
std::vector<ElementType> NextStageElements(const DataBaseManager& db) {
  const Stage* next = nullptr;
  for (const auto& st : db.StageList) {
    if (!st || st->Lock != 0) continue;
    next = st.get();
    if (st->ClearCount <= 0) break;
  }
  if (!next) return {ElementType::None};
  if (EnumValue(next->StageElementType) <= EnumValue(ElementType::None)) return {next->StageElementType};
  std::vector<ElementType> waves;
  for (const auto& row : db.StageInfoList)
    if (row && row->StageNumber == next->StageNumber &&
        std::find(waves.begin(), waves.end(), row->elementType) == waves.end())
      waves.push_back(row->elementType);
  if (waves.empty()) waves.push_back(ElementType::None);
  return waves;
}

// What an arrow shot with that bow deals the next stage's enemies, as a player reads it off the
// stage panel's enemy element (on a boss stage, its weakest wave): the archer's attack and the
// bow's, times the element factor (x2 against the element it beats, the weak share against the one
// it loses to).
int64_t DamageAgainstNext(const DataBaseManager& db, const Bow& bow, const std::vector<ElementType>& enemies) {
  const int64_t d = db.Atk + bow_view::EquippedDamage(bow);
  int64_t least = -1;
  for (ElementType enemy : enemies) {
    const int64_t e = element_rule::Apply(d, element_rule::JudgeCheck(bow.elementType, enemy), db.Inferior_Value());
    if (least < 0 || e < least) least = e;
  }
  return least;
}

// The owned bow that deals the next stage's enemies the most, when it deals more than the one worn
// (a bow card of a boss, a stage's bow pick, a box): the bow tab, its card in the grid, Equip; then
// the detail window and the panel are closed.
bool EquipBestBow(BotView& v) {
  DataBaseManager* db = DataBaseManager::instance;
  BowInventory* inv = BowInventory::instance;
  if (!db || !inv) return false;
  const std::vector<ElementType> enemy = NextStageElements(*db);
  const int64_t worn = db->BowData && db->BowData->bowCardCount > 0 ? DamageAgainstNext(*db, *db->BowData, enemy) : 0;
  BowSlot* best = nullptr;
  int64_t bestDamage = worn;
  for (BowSlot* s : inv->slots) {
    if (!s || !s->BowInfo || s->BowInfo->bowCardCount <= 0) continue;
    if (const int64_t d = DamageAgainstNext(*db, *s->BowInfo, enemy); d > bestDamage) {
      best = s;
      bestDamage = d;
    }
  }
  engine::GameObject* detail = v.Shown("MainUI/BowCanvas/BowPanel/SelectUI");
  if (detail) {
    if (best && inv->SelectedBowInfo == best->BowInfo) return v.Tap(BotView::ShownChild(detail, "BowCombinationSlot/Equip"));
    return v.Tap(BotView::ShownChild(detail, "Back"));
  }
  if (!best) return false;  // the panel, if open, is closed by the unused-panels step
  if (!v.Shown("MainUI/BowCanvas/BowPanel")) return v.Tap(kMapClose) || v.Tap("MainUI/TabCanvas/BowButton");
  return v.Tap(best->gameObject());
}

// The first boss of the list that is open and whose wait is over (the row whose Fight button a
// tap would start), else null.
BossSlot* ReadyBoss() {
  BossSlotManager* list = BossSlotManager::instance;
  if (!list) return nullptr;
  for (const auto& h : list->slots) {
    BossSlot* slot = h.get();
    if (slot && slot->theBoss && slot->theBoss->Lock == 0 && slot->StartPossible && slot->StartButton) return slot;
  }
  return nullptr;
}

constexpr const char* kBossButton = "MainUI/LobbyCanvas/BossButton";

}  // namespace

// A boss ready in the list, and the arrows in their slots (the steps after this one fill them):
// the boss button (the stage map closed first), then that row's Fight.
bool FightBossStep(BotView& v) {
  SceneMng* mng = SceneMng::instance;
  if (!mng || !mng->ArrowAllEquiped()) return false;
  BossSlot* boss = ReadyBoss();
  if (!boss) return false;
  if (boss->gameObject()->activeInHierarchy()) return v.Tap(boss->StartButton->gameObject());
  if (!v.Shown(kBossButton)) return false;  // the lobby tutorial has not shown the boss list yet
  return v.Tap(kMapClose) || v.Tap(kBossButton);
}

const std::vector<LobbyStep>& UpgradingLobbySteps() {
  static const std::vector<LobbyStep> steps = [] {
    std::vector<LobbyStep> v = LobbySteps();
    // Before the unused panels are closed: these open the panels they use.
    v.insert(v.begin() + 2, {{"buy upgrades", BuyUpgrades}, {"equip bows", EquipBestBow}, {"boss", FightBossStep}});
    v.insert(v.begin(), {"arrow pop-ups", CloseArrowPopups, true});
    return v;
  }();
  return steps;
}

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
