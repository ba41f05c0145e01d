#include "game/lobby/tutorial_controls.hpp"

#include <map>

#include "engine/core/log.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/lobby/main_uis_manager.hpp"
#include "game/lobby/tutorial_main.hpp"

namespace tutorial_controls {

namespace {

using GO = Tutorial_Main::GO;

// The tutorial's field of each table name.
std::map<std::string, GO Tutorial_Main::*> Fields() {
  return {
      {"FstoneBtn", &Tutorial_Main::FstoneBtn},
      {"Victory_Retry", &Tutorial_Main::Victory_Retry},
      {"Victory_Next", &Tutorial_Main::Victory_Next},
      {"bowBtn_map", &Tutorial_Main::bowBtn_map},
      {"DefeatGuideObj", &Tutorial_Main::DefeatGuideObj},
      {"Maps", &Tutorial_Main::Maps},
      {"UpperObject", &Tutorial_Main::UpperObject},
      {"Btn_pet", &Tutorial_Main::Btn_pet},
      {"BlockBTn_Pet", &Tutorial_Main::BlockBTn_Pet},
      {"Btn_Enforce", &Tutorial_Main::Btn_Enforce},
      {"Btn_Quest", &Tutorial_Main::Btn_Quest},
      {"Btn_Shop", &Tutorial_Main::Btn_Shop},
      {"Btn_Costume", &Tutorial_Main::Btn_Costume},
      {"Btn_ArrowForging", &Tutorial_Main::Btn_ArrowForging},
      {"BlockBTn_ArrowForging", &Tutorial_Main::BlockBTn_ArrowForging},
      {"Btn_ArrowInvenOn", &Tutorial_Main::Btn_ArrowInvenOn},
      {"Btn_ArrowBook", &Tutorial_Main::Btn_ArrowBook},
      {"Btn_AutoMerge", &Tutorial_Main::Btn_AutoMerge},
      {"Btn_AutoAttack", &Tutorial_Main::Btn_AutoAttack},
      {"Btn_gacha1", &Tutorial_Main::Btn_gacha1},
      {"Btn_MakeArrow", &Tutorial_Main::Btn_MakeArrow},
      {"Btn_GhostShoot", &Tutorial_Main::Btn_GhostShoot},
      {"Btn_AutoEquip", &Tutorial_Main::Btn_AutoEquip},
      {"Btn_Battle", &Tutorial_Main::Btn_Battle},
      {"Btn_Boss", &Tutorial_Main::Btn_Boss},
      {"Display_Type", &Tutorial_Main::Display_Type},
      {"Btn_Start", &Tutorial_Main::Btn_Start},
      {"Btn_BowInven", &Tutorial_Main::Btn_BowInven},
      {"Btn_Firebow2", &Tutorial_Main::Btn_Firebow2},
      {"Position_Fstone", &Tutorial_Main::Position_Fstone},
      {"Btn_Bow_Merge", &Tutorial_Main::Btn_Bow_Merge},
      {"Btn_Bow_Equip", &Tutorial_Main::Btn_Bow_Equip},
      {"FstoneUse", &Tutorial_Main::FstoneUse},
      {"FstoneConfirm", &Tutorial_Main::FstoneConfirm},
      {"Display_F_stone", &Tutorial_Main::Display_F_stone},
      {"EnforceBtn", &Tutorial_Main::EnforceBtn},
      {"MergeAni", &Tutorial_Main::MergeAni},
      {"GameScene", &Tutorial_Main::GameScene},
      {"BoxUI", &Tutorial_Main::BoxUI},
  };
}

std::map<std::string, GO>& Bound() {
  static std::map<std::string, GO> bound;
  return bound;
}

// The object at `path` below one of the roots (the path's first name is the root's).
engine::GameObject* At(const std::string& path, const std::vector<engine::GameObject*>& roots) {
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (engine::GameObject* r : roots) {
    if (!r || r->name != head) continue;
    if (slash == std::string::npos) return r;
    if (engine::Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

}  // namespace

const std::vector<Entry>& Table() {
  // Controls this lobby does not have are left with an empty path: the stage panel's bow button and
  // the crafting window's combination-stone booster (crafts never fail, so the window offers no
  // booster). A step that waits for a click on one goes on.
  static const std::vector<Entry> table = {
      {"FstoneBtn", ""},
      {"Victory_Retry", "GameWindow/Battlefield/ResultUI/VictoryUI/Retry"},
      {"Victory_Next", "GameWindow/Battlefield/ResultUI/VictoryUI/Next"},
      {"bowBtn_map", ""},
      {"DefeatGuideObj", "GameWindow/Battlefield/ResultUI/GameOverUI/Guide"},
      {"Maps", "MainUI/StageMapCanvas/MapObj"},
      {"UpperObject", "MainUI/TopBarCanvas/TopBar"},
      {"Btn_pet", "MainUI/TabCanvas/PetButton"},
      {"BlockBTn_Pet", "MainUI/TabCanvas/PetButtonCover"},
      {"Btn_Enforce", "MainUI/TabCanvas/UpgradeButton"},
      {"Btn_Quest", "MainUI/LobbyCanvas/MissionButton"},
      {"Btn_Shop", "MainUI/TabCanvas/ShopButton"},
      {"Btn_Costume", "MainUI/TabCanvas/SkinButton"},
      {"Btn_ArrowForging", "MainUI/TabCanvas/SpecialPowerButton"},
      {"BlockBTn_ArrowForging", "MainUI/TabCanvas/SpecialPowerButtonCover"},
      {"Btn_ArrowInvenOn", "MainUI/ArrowBoard/ArrowBoxBtn"},
      {"Btn_ArrowBook", "MainUI/TabCanvas/ArrowBookButton"},
      {"Btn_AutoMerge", "MainUI/ArrowBoard/AutoMergeBtn"},
      {"Btn_AutoAttack", "MainUI/ArrowBoard/AutoMakeBtn"},
      {"Btn_gacha1", "MainUI/ShopCanvas/ShopPanel/GachaBox/Soul1/Buy"},
      {"Btn_MakeArrow", "MainUI/ArrowBoard/MakeArrowBtn"},
      {"Btn_GhostShoot", "MainUI/LobbyCanvas/ShotButton"},
      {"Btn_AutoEquip", "MainUI/ArrowBoard/AutoEquipBtn"},
      {"Btn_Battle", "MainUI/LobbyCanvas/StageButton"},
      {"Btn_Boss", "MainUI/LobbyCanvas/BossButton"},
      {"Display_Type", "MainUI/StageMapCanvas/MapObj/StagePanel/TypeCheckObj"},
      {"Btn_Start", "MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"},
      {"Btn_BowInven", "MainUI/TabCanvas/BowButton"},
      {"Btn_Firebow2", "MainUI/BowCanvas/BowPanel/Grid/Bow7"},
      {"Position_Fstone", "MainUI/BowCanvas/BowPanel/SelectUI/Right/PercentObjects/StoneCost"},
      {"Btn_Bow_Merge", "MainUI/BowCanvas/BowPanel/SelectUI/Right/PercentObjects/Craft"},
      {"Btn_Bow_Equip", "MainUI/BowCanvas/BowPanel/SelectUI/BowCombinationSlot/Equip"},
      {"FstoneUse", ""},
      {"FstoneConfirm", ""},
      {"Display_F_stone", ""},
      {"EnforceBtn", ""},
      {"MergeAni", "MainUI/BowCanvas/MergeAni"},
      {"GameScene", "GameWindow"},
      {"BoxUI", "MainUI/BoxCanvas/BoxUI"},
  };
  return table;
}

engine::GameObject* Lookup(const std::string& name) {
  auto it = Bound().find(name);
  return it == Bound().end() ? nullptr : it->second.get();
}

void Bind(Tutorial_Main& tut, engine::GameObject* mainUI, engine::GameObject* gameWindow) {
  const std::vector<engine::GameObject*> roots = {mainUI, gameWindow};
  const auto fields = Fields();
  Bound().clear();
  for (const Entry& e : Table()) {
    engine::GameObject* go = At(e.path, roots);
    if (!e.path[0]) {
      // not in this lobby
    } else if (!go) {
      engine::LogError("The lobby tutorial's control {} is not at {}", e.name, e.path);
    }
    Bound()[e.name] = GO(go);
    if (auto f = fields.find(e.name); f != fields.end()) tut.*(f->second) = GO(go);
  }
  if (engine::GameObject* grid = At("MainUI/BowCanvas/BowPanel/Grid", roots))
    tut.bowWindowScroll = grid->GetComponentInChildren<engine::ScrollRect>(true);

  // What the text box keeps clear of: the close button (or back button) and title of each window
  // the tutorial opens, the tip box, and every balance of the lobby (a currency counter or a
  // wallet line, wherever a panel shows one).
  tut.keepClear.clear();
  static const char* const kWindowParts[] = {
      "MainUI/StageMapCanvas/MapObj/Title",
      "MainUI/StageMapCanvas/MapObj/Close",
      "MainUI/BowCanvas/BowPanel/Title",
      "MainUI/BowCanvas/BowPanel/Close",
      "MainUI/BowCanvas/BowPanel/SelectUI/Back",
      // The crafting window's heading is the bow it shows: its grade, picture and name.
      "MainUI/BowCanvas/BowPanel/SelectUI/BowCombinationSlot/Grade",
      "MainUI/BowCanvas/BowPanel/SelectUI/BowCombinationSlot/Icon",
      "MainUI/BowCanvas/BowPanel/SelectUI/BowCombinationSlot/Name",
      "MainUI/BowCanvas/BowPanel/SelectUI/Right/PercentObjects/MaterialsTitle",
      "MainUI/ShopCanvas/ShopPanel/Title",
      "MainUI/ShopCanvas/ShopPanel/Close",
      "MainUI/BoxCanvas/BoxUI/Title",
      "MainUI/LobbyCanvas/Tips/TipBox",
  };
  for (const char* path : kWindowParts)
    if (engine::GameObject* go = At(path, roots)) tut.keepClear.emplace_back(go);
  // The recipe's materials, which the crafting texts speak of (a slot no recipe uses is hidden).
  if (engine::GameObject* mats = At("MainUI/BowCanvas/BowPanel/SelectUI/Right/Materials", roots))
    for (engine::Transform* slot : mats->transform()->children()) tut.keepClear.emplace_back(slot->gameObject());
  if (mainUI) {
    std::vector<engine::Transform*> open = {mainUI->transform()};
    while (!open.empty()) {
      engine::Transform* t = open.back();
      open.pop_back();
      const std::string& name = t->gameObject()->name;
      const bool counter = name.size() > 7 && name.compare(name.size() - 7, 7, "Counter") == 0;
      if (counter || name == "Wallet") {
        tut.keepClear.emplace_back(t->gameObject());
        continue;  // its own parts lie inside it
      }
      for (engine::Transform* c : t->children()) open.push_back(c);
    }
  }
}

void ReportMissing(const Tutorial_Main&) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::string missing;
  for (const Entry& e : Table())
    if (!Lookup(e.name)) missing += std::string(missing.empty() ? "" : ", ") + e.name;
  if (!missing.empty()) engine::LogInfo("The lobby tutorial runs without these controls: {}", missing);
}

void CloseLobbyPanels(Tutorial_Main&) {
  // Every tab off and every panel closed (the shop the tutorial opened, the bow window before it).
  if (MainUIsManager* nav = MainUIsManager::instance) nav->UI_Shop_ButtonOff();
}

}  // namespace tutorial_controls
