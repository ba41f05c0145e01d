#pragma once
// The lobby's navigation on screen: the backdrop, the top bar (the counters' place and the settings
// button), the tab bar along the bottom (tab toggles with icons and the panel buttons), the stage
// and boss buttons, the tip box, the settings panel, and the MainUIsManager that ties them to the
// panels.
//
//   MainUI
//     Backdrop                         the lobby's picture, behind the archer and the ghosts
//     LobbyCanvas
//       TopBar/Counters                the currency counters go here
//       TopBar/SettingButton
//       TabBar                         the bar's plate
//       BowButton, PetButton, SpecialPowerButton, UpgradeButton, SkinButton   tab toggles
//       ArrowBookButton                panel button
//       StageButton, BossButton, TipBox
//     SettingCanvas/SettingPanel
//     MainUIsManager
//
// A later panel is one row of kLobbyTabs (lobby_nav.cpp) and one BaseUI field set in BuildLobbyNav.
#include "engine/core/object.hpp"

class MainUIsManager;
class BowInventory;
class Player_Menu;

struct LobbyPanels {
  engine::GameObject* bow = nullptr;
  engine::GameObject* pet = nullptr;
  engine::GameObject* arrow = nullptr;  // special powers
  engine::GameObject* enforce = nullptr;
  engine::GameObject* costume = nullptr;
  engine::GameObject* shop = nullptr;
  engine::GameObject* quest = nullptr;
  engine::GameObject* book = nullptr;
  engine::GameObject* map = nullptr;
  engine::GameObject* boss = nullptr;
  engine::GameObject* avatar = nullptr;
  Player_Menu* archer = nullptr;
  BowInventory* bows = nullptr;  // its equipped-bow picture goes on the bow tab
};

MainUIsManager* BuildLobbyNav(engine::GameObject* mainUI, engine::GameObject* lobbyCanvas, const LobbyPanels& panels);
