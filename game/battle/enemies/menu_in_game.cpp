#include "game/battle/enemies/menu_in_game.hpp"

#include "engine/core/world.hpp"
#include "game/battle/enemies/battle_results.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/scene_mng.hpp"

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void Menu_InGame::SelectMenu() {
  TimeScale_0();
  Show(MenuBar, true);
}

void Menu_InGame::Start_Continue() {
  TimeScale_1();
  Show(MenuBar, false);
}

void Menu_InGame::TimeScale_0() { engine::World::Current().SetTimeScale(0); }
void Menu_InGame::TimeScale_1() { engine::World::Current().SetTimeScale(1); }

void Menu_InGame::Run_Game() {
  if (GameOverManager::instance) GameOverManager::instance->CreditLeave();
  TimeScale_1();
  Show(MenuBar, false);
  if (SceneMng::instance) SceneMng::instance->MainMenu();
  battle_results::Show_Interstitial_CountAds();
}

void Menu_InGame::Retry() {
  TimeScale_1();
  Show(MenuBar, false);
  DataBaseManager* db = DataBaseManager::instance;
  if (SceneMng::instance) {
    if (db && db->battleMode == BattleMode::Boss) {
      SceneMng::instance->Start_Boss();
    } else {
      SceneMng::instance->Start_Stage();
    }
  }
  battle_results::Show_Interstitial_CountAds();
}

void Menu_InGame::ToMain() {
  // The lobby must not stay frozen when this is pressed on the paused menu.
  TimeScale_1();
  if (SceneMng::instance) SceneMng::instance->MainMenu();
}

void Menu_InGame::OnDisable() { Show(MenuBar, false); }
