#include "game/battle/enemies/menu_in_game.hpp"

#include "engine/core/world.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/lobby/ad_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/scene_mng.hpp"

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// The battle is over once it is won or lost: its result panel is (or is about to be) shown.
bool BattleEnded() { return BattleManager::instance && !BattleManager::instance->Running(); }
}  // namespace

bool Menu_InGame::Paused() const { return MenuBar && MenuBar->activeSelf(); }

void Menu_InGame::SelectMenu() {
  // A result panel's buttons move on at time scale 1: the pause has no business over them.
  if (BattleEnded() || !gameObject()->activeInHierarchy()) return;
  TimeScale_0();
  Show(MenuBar, true);
  // The empty-gauge blink would stay red for the whole pause (its waits run on game time).
  if (bowAndArrow* bow = bowAndArrow::instance) {
    if (bow->WarningText) bow->WarningText->gameObject()->SetActive(false);
    if (bow->WarningFilter) bow->WarningFilter->gameObject()->SetActive(false);
  }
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
  if (AdManager* ads = AdManager::Instance()) ads->Show_Interstitial_CountAds();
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
  if (AdManager* ads = AdManager::Instance()) ads->Show_Interstitial_CountAds();
}

void Menu_InGame::ToMain() {
  // The lobby must not stay frozen when this is pressed on the paused menu.
  TimeScale_1();
  if (SceneMng::instance) SceneMng::instance->MainMenu();
}

void Menu_InGame::OnEnable() {
  Show(MenuBar, false);
  Show(PauseButton, true);
}

void Menu_InGame::Update() { Show(PauseButton, !BattleEnded()); }

void Menu_InGame::OnDisable() {
  // The battle root goes off (the lobby, a retry, the next stage): a pause ends with its battle.
  if (Paused()) TimeScale_1();
  Show(MenuBar, false);
}
