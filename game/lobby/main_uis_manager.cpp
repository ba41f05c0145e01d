/*
 * Opens and closes the lobby's panels and keeps the avatar in step with them. A tab toggle's
 * change reaches its handler, which sets the avatar and passes the panel to UISTEP_Switch; the
 * ButtonON methods just set a toggle and leave the opening to that handler. Switching a tab off
 * ends in UI_All_Off, which hides the panels and restores the avatar's normal state. AvatarOnOff
 * starts the scaling routine and keeps it in tmpIE, so that a later call can stop it.
 */
#include "game/lobby/main_uis_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/google_play_manager.hpp"
#include "game/lobby/shop_manager.hpp"

MainUIsManager* MainUIsManager::instance = nullptr;

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void BtnOn() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOn, 0.3f, SoundStyle::EffectSound);
}
void BtnOff() {
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::BtnOff, 0.5f, SoundStyle::EffectSound);
}
void SwitchOn(const engine::Handle<engine::Toggle>& t, bool on) {
  if (t) t->SetIsOn(on);
}
}  // namespace

void BaseUI::AllOff() {
  for (auto* p : {&UI_Bow, &UI_Pet, &UI_Arrow, &UI_Enforce, &UI_Costume, &UI_Shop, &UI_Quest, &UI_Book, &UI_Map,
                  &UI_Boss, &UI_Setting})
    Show(*p, false);
}

MainUIsManager::~MainUIsManager() {
  // On a scene reload a newer manager may already have claimed the pointer, and the old one must
  // not clear it.
  if (instance == this) instance = nullptr;
}

void MainUIsManager::Awake() { instance = this; }

void MainUIsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MainUIsManager::Start() {
  if (UsefulCanvas::instance) UsefulCanvas::instance->FadeInStart();
  if (UsefulManager::instance) UsefulManager::instance->GetTranslates();
}

// ---- tabs

void MainUIsManager::UI_Bow_On(bool on) {
  // The order matters when on is false: UISTEP_Switch then reaches UI_All_Off, which shows the
  // avatar again. Hiding it afterwards would leave the lobby without its archer.
  Show(Avatar, false);
  UISTEP_Switch(theBaseUI.UI_Bow.get(), on);
  if (on) BtnOn();
}

void MainUIsManager::UI_Arrow_On(bool on) {
  Show(Avatar, false);
  UISTEP_Switch(theBaseUI.UI_Arrow.get(), on);
  if (on) BtnOn();
}

void MainUIsManager::UI_Pet_On(bool on) {
  AvatarOnOff(true, kNormalScale);
  UISTEP_Switch(theBaseUI.UI_Pet.get(), on);
  if (on) BtnOn();
}

void MainUIsManager::UI_Enforce_On(bool on) {
  // When on is false, the growth started here is stopped at once, because UI_All_Off asks for the
  // normal scale within the same call.
  AvatarOnOff(true, kLargeScale);
  UISTEP_Switch(theBaseUI.UI_Enforce.get(), on);
  if (on) BtnOn();
}

void MainUIsManager::UI_Costume_On(bool on) {
  AvatarOnOff(true, kLargeScale);
  UISTEP_Switch(theBaseUI.UI_Costume.get(), on);
  if (on) BtnOn();
}

// ---- buttons

void MainUIsManager::UI_Shop_On() {
  Show(Avatar, false);
  Show(theBaseUI.UI_Shop, true);
  BtnOn();
}

void MainUIsManager::UI_Quest_On() {
  AvatarOnOff(true, kLargeScale);
  Show(theBaseUI.UI_Quest, true);
  BtnOn();
}

void MainUIsManager::UI_Book_On() {
  Show(Avatar, false);
  Show(theBaseUI.UI_Book, true);
  BtnOn();
}

void MainUIsManager::UI_Map_On() {
  // The avatar is hidden and no scaling starts, but passing kNormalScale still puts PlayerAni into
  // its shooting animation.
  AvatarOnOff(false, kNormalScale);
  Show(theBaseUI.UI_Map, true);
}

void MainUIsManager::UI_Boss_On() {
  AvatarOnOff(false, kNormalScale);
  Show(theBaseUI.UI_Boss, true);
}

void MainUIsManager::UI_Setting_On() {
  // UI_All_Off hides the settings panel too, so it has to run before the panel is shown.
  UI_All_Off();
  Show(theBaseUI.UI_Setting, true);
  BtnOn();
}

void MainUIsManager::UI_Setting_Off() {
  Show(theBaseUI.UI_Setting, false);
  BtnOff();
}

void MainUIsManager::UI_Shop_ButtonOff() {
  for (auto* t : {&Toggle_Shop, &Toggle_Costume, &Toggle_Arrow, &Toggle_Enforce, &Toggle_Bow, &Toggle_Pet, &Toggle_Shop})
    SwitchOn(*t, false);
  // Panels opened by a button, such as the quests and the book, have no toggle in the list above,
  // so they are closed here.
  UI_All_Off();
}

void MainUIsManager::UI_Bow_ButtonON() { SwitchOn(Toggle_Bow, true); }
void MainUIsManager::UI_Arrow_ButtonON() { SwitchOn(Toggle_Arrow, true); }
void MainUIsManager::UI_Enforce_ButtonON() { SwitchOn(Toggle_Enforce, true); }
void MainUIsManager::UI_Costume_ButtonON() { SwitchOn(Toggle_Costume, true); }
void MainUIsManager::UI_Shop_ButtonON() { SwitchOn(Toggle_Shop, true); }
void MainUIsManager::UI_Pet_ButtonON() { SwitchOn(Toggle_Pet, true); }

void MainUIsManager::UI_Guidance(int32_t n) {
  // This hides the panels but leaves toggles and avatar as they are. A number outside 0 to 4 opens
  // nothing afterwards.
  theBaseUI.AllOff();
  switch (n) {
    case 0: UI_Bow_ButtonON(); break;
    case 1: {
      // Without save data the level counts as 0, so the tab stays locked. Level 9 brings the
      // alarm, level 10 opens the tab.
      const int32_t best = SaveNLoad::instance ? SaveNLoad::instance->myData.ArrowBestLevel : 0;
      if (best >= kArrowTabLevel)
        UI_Arrow_ButtonON();
      else
        LockedBtnAlarm();
      break;
    }
    case 2: UI_Enforce_ButtonON(); break;
    case 3: UI_Costume_ButtonON(); break;
    case 4: UI_Shop_ButtonON(); break;
    default: break;
  }
}

void MainUIsManager::LockedBtnAlarm() {
  if (AlarmManager::instance && DataBaseManager::instance)
    AlarmManager::instance->PopupSimpleAlarm(DataBaseManager::instance->TranslateFunc(kText_ArrowTabLocked));
}

void MainUIsManager::Map_On() {
  BtnOn();
  StartCoroutine(OpenBehindCover(true));
}

void MainUIsManager::Boss_On() {
  BtnOn();
  StartCoroutine(OpenBehindCover(false));
}

engine::Routine MainUIsManager::OpenBehindCover(bool map) {
  if (AlarmManager::instance) AlarmManager::instance->LoadingObjectOnOff(true);
  // Giving up control here lets the cover be drawn before the map or boss list is opened. Without
  // the wait, it would go on and off within one step.
  co_await engine::WaitForSeconds(0.01);
  if (SceneMng* mng = SceneMng::instance) {
    if (map)
      mng->GameStart();
    else
      mng->BossStart();
  } else {
    engine::LogWarn("MainUIsManager: no SceneMng to open the {}", map ? "stage map" : "boss list");
  }
  // Reached on the branch without a SceneMng as well, so the cover does not stay over the lobby.
  if (AlarmManager::instance) AlarmManager::instance->LoadingObjectOnOff(false);
}

// Restores the shooting animation but does not switch the avatar object on, as
// ActiveFalse_Avatar05 does.
void MainUIsManager::Map_Off(engine::GameObject* panel) {
  if (panel) panel->SetActive(false);
  if (PlayerAni) PlayerAni->AniShooting();
  BtnOff();
}

void MainUIsManager::ActiveFalse_Avatar05(engine::GameObject* panel) {
  AvatarOnOff(true, kNormalScale);
  if (panel) panel->SetActive(false);
  BtnOff();
}

// ---- panels

void MainUIsManager::UISTEP_ActiveTrue(engine::GameObject* go) {
  if (go) go->SetActive(true);
}

void MainUIsManager::UISTEP_ActiveFalse(engine::GameObject* go) {
  if (go) go->SetActive(false);
  BtnOff();
}

void MainUIsManager::UISTEP_Switch(engine::GameObject* go, bool on) {
  if (on) {
    if (go) go->SetActive(true);
    AvatarBool = true;
  } else {
    if (go) go->SetActive(false);
    AvatarBool = false;
    // Closing one tab hides every panel, even when go is null. If two tabs change together, the
    // handler of the one going off therefore has to run before that of the one coming on, or the
    // new panel is hidden again.
    UI_All_Off();
  }
}

void MainUIsManager::UISTEP_Switch_JustActive(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(!go->activeSelf());
  AvatarBool = go->activeSelf();
}

void MainUIsManager::ActiveSwitch(engine::GameObject* go) {
  if (go) go->SetActive(!go->activeSelf());
}

void MainUIsManager::UI_All_Off() {
  AvatarOnOff(true, kNormalScale);
  theBaseUI.AllOff();
}

// Showing the avatar sets the idle animation, drops the previous scaling and moves to the new
// scale. With kNormalScale the shooting animation then follows and takes over from idle.
void MainUIsManager::AvatarOnOff(bool on, float scale) {
  Show(Avatar, on);
  if (on) {
    if (PlayerAni) PlayerAni->AniIdle();
    // Two routines with different targets, say 0.5 and 1, would pull the scale back and forth and
    // might not finish.
    StopCoroutine(tmpIE);
    if (gameObject()->activeInHierarchy()) {
      tmpIE = StartCoroutine(AvatarLerpScale(scale));
    } else if (Avatar) {
      // The lobby is going (a panel's close handler runs as the scene or the game is taken down):
      // there is no frame left to scale in, so the avatar takes its size at once.
      tmpIE = {};
      Avatar->transform()->SetLocalScale({scale, scale, scale});
    }
  }
  // The exact float comparison works because callers pass the constant itself; a computed 0.5
  // would need the same care.
  if (scale == kNormalScale && PlayerAni) PlayerAni->AniShooting();
}

engine::Routine MainUIsManager::AvatarLerpScale(float scale) {
  engine::Transform* t = Avatar ? Avatar->transform() : nullptr;
  if (!t) co_return;
  const engine::Vec3 target{scale, scale, scale};
  // Each step covers 0.23 of the remaining distance, so the movement slows towards the end. From
  // 0.5 to 1 the scale goes to 0.615, then about 0.704, and comes within 0.001 after 24 steps.
  while (std::abs(t->localScale().x - target.x) > kScaleClose) {
    co_await engine::WaitForSeconds(kScaleStep);
    // The avatar can be destroyed during the wait, and t is a raw pointer into it, so the handle
    // is checked before t is used again.
    if (!Avatar) co_return;
    const engine::Vec3 s = t->localScale();
    t->SetLocalScale(s + (target - s) * kScaleFactor);
  }
  // The loop stops just short of the target; this sets the exact size.
  t->SetLocalScale(target);
}

// ---- settings

void MainUIsManager::SwitchLanguage(int32_t n) {
  // The choice goes both to the running game and to the save data, which have to agree. Other
  // numbers change neither, though StartButton below still runs.
  if (n == 0 || n == 1) {
    if (DataBaseManager::instance) DataBaseManager::instance->MyLangauage = static_cast<GameLanguage>(n);
    if (SaveNLoad::instance) SaveNLoad::instance->myData.language = n;
    UI_Setting_Off();
  }
  if (UsefulCanvas::instance) UsefulCanvas::instance->StartButton();
}

void MainUIsManager::LinkUrl(std::string_view key) {
  if (UsefulManager::instance) UsefulManager::instance->LinkUrl(key);
}

void MainUIsManager::Review() {
  if (AlarmManager::instance) AlarmManager::instance->PopupReview();
}

void MainUIsManager::RANKING() {
  if (GooglePlayManager* gp = engine::FindObjectOfType<GooglePlayManager>()) {
    gp->OnLeaderboardClick();
  } else {
    engine::LogWarn("MainUIsManager: no game-services manager to show the leaderboards");
  }
}

void MainUIsManager::PURCHASING() {
  if (ShopManager* shop = ShopManager::instance) {
    shop->PURCHASING();
  } else {
    engine::LogWarn("MainUIsManager: no shop to buy from");
  }
}
