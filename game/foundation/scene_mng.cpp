/*
 * Gates and performs the switch between lobby and battlefield. Opening the map or boss list
 * depends on full equip slots; entering a battle then copies mode, advert buff, bow, slot arrows
 * and board list into DataBaseManager before the battlefield root is switched on. A restart reuses
 * that data, apart from the mode and the buff, and the way back reports mission counts from the
 * same manager.
 */
#include "game/foundation/scene_mng.hpp"

#include "engine/core/log.hpp"
#include "game/battle/archer/camera_management.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/arrow_slot.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/lobby/achievement_manager.hpp"

SceneMng* SceneMng::instance = nullptr;

namespace {
// An empty handle is skipped, so one unset scene object does not stop the rest of a switch.
void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
  if (engine::GameObject* g = go.get()) g->SetActive(value);
}
}  // namespace

SceneMng::~SceneMng() {
  if (instance == this) instance = nullptr;
}

void SceneMng::Start() {
  instance = this;
  theDatabase = engine::FindObjectOfType<DataBaseManager>(true);
  theArrowMng = engine::FindObjectOfType<ArrowManager>(true);
}

void SceneMng::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Start may have found no manager; the static instance is then tried at each call until one turns
// up, so callers still check for null.
DataBaseManager* SceneMng::Database() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  return theDatabase;
}

// A slot whose handle is empty counts as unfilled: with four slots filled and the fifth unset, the
// result is false.
bool SceneMng::ArrowAllEquiped() const {
  for (const auto& h : slot) {
    engine::GameObject* s = h.get();
    if (!s || s->transform()->childCount() == 0) return false;
  }
  return true;
}

void SceneMng::OpenIfEquipped(const engine::Handle<engine::GameObject>& panel) {
  if (ArrowAllEquiped()) {
    SetActive(panel, true);
    if (auto* archer = engine::FindObjectOfType<Player_Menu>()) archer->AniIdle();  // the lobby archer goes idle
    return;
  }
  DataBaseManager* db = Database();
  std::string text = db ? db->TranslateFunc(kText_FillAllSlots) : std::string();
  if (AlarmManager::instance) {
    AlarmManager::instance->AlarmUp(text);
  } else {
    Notices::Toast(text);
  }
}

void SceneMng::GameStart() { OpenIfEquipped(MapObj); }
void SceneMng::BossStart() { OpenIfEquipped(BossObj); }

void SceneMng::AtkAdCheck() {
  DataBaseManager* db = Database();
  if (!db) return;
  // The flag is a copy taken per battle, restarts included: a buff that ended since the last try
  // is off in the retry.
  db->AD_inGameAtk = false;
  if (db->AD_AtkUp) db->AD_inGameAtk = true;
}

engine::GameObject* SceneMng::CameraObject() const {
  if (CameraManagement::instance) return CameraManagement::instance->gameObject();
  return theCamera.get();
}

void SceneMng::MoveCamera(engine::Vec3 position) {
  if (engine::GameObject* cam = CameraObject()) {
    cam->transform()->SetPosition(position);
  } else {
    engine::LogError("SceneMng has no camera to move");
  }
}

void SceneMng::EnterBattle(BattleMode mode) {
  DataBaseManager* db = Database();
  if (!db) {
    engine::LogError("SceneMng cannot enter a battle without DataBaseManager");
    return;
  }
  db->battleMode = mode;
  AtkAdCheck();
  // The equipped bow again: its damage, element and picture. BowData is also written outside the
  // bow panel (the tutorial battle puts the first bow there), so without this read a battle could
  // be fought with a bow the panel does not show as equipped.
  bow_equip::ReadEquippedBow(*db);
  // A slot without a record leaves its ArrowData element untouched, so the other slots keep their
  // own index.
  for (size_t i = 0; i < kSlotCount; ++i) {
    engine::GameObject* s = slot[i].get();
    auto* equip = s ? s->GetComponent<ArrowSlot>() : nullptr;
    if (equip && equip->theArrow) {
      db->ArrowData[i] = equip->theArrow;
    } else {
      engine::LogError("Equip slot {} has no arrow record; the battle keeps the arrow it had there", i);
    }
  }
  SetActive(MainUI, false);
  MoveCamera(kBattleCameraPosition);
  if (theArrowMng) {
    theArrowMng->ArrowNumberArray_Down();
    db->ArrowList_Game = theArrowMng->BoardArrowList();
  }
  // Last on purpose: the battle objects reset when enabled, so everything they may read has to be
  // in place by now.
  SetActive(GameWindow, true);
}

void SceneMng::StageSelect() { EnterBattle(BattleMode::Stage); }
void SceneMng::BossSelect() { EnterBattle(BattleMode::Boss); }

// Bow, slot arrows and board list are not read again here; they stay as EnterBattle left them.
// Without a manager only the mode is skipped, and the battle still restarts.
void SceneMng::RestartBattle(BattleMode mode) {
  if (DataBaseManager* db = Database()) db->battleMode = mode;
  AtkAdCheck();
  MoveCamera(kBattleCameraPosition);
  // Switching on a root that is already active would enable nothing, so it has to go off first.
  SetActive(GameWindow, false);
  SetActive(GameWindow, true);
}

void SceneMng::Start_Stage() { RestartBattle(BattleMode::Stage); }
void SceneMng::Start_Boss() { RestartBattle(BattleMode::Boss); }

void SceneMng::MainMenu() {
  MoveCamera(kLobbyCameraPosition);
  SetActive(MainUI, true);
  SetActive(GameWindow, false);
  if (SoundManager::instance) {
    // The battle stop comes first because it starts a fade that ends by stopping the shared music
    // source. The lobby start cancels that fade; in the reverse order the fade would silence the
    // lobby track.
    SoundManager::instance->BGM_Battle_GoStop(false);
    SoundManager::instance->BGM_Main_GoStop(true);
  }
  // The missions of the battle just left: the stages cleared, monster kills and killshots.
  if (DataBaseManager* db = Database()) {
    AchievementManager::Put(MissionSlot::LastStage, AchievementManager::StagesCleared(*db));
    AchievementManager::Put(MissionSlot::MonsterKills, db->MonsterKillCount);
    AchievementManager::Put(MissionSlot::KillShots, db->KillShotCount);
  }
}
