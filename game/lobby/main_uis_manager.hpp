#pragma once
// MainUIsManager: the lobby's navigator. It opens and closes the eleven panels of BaseUI from the
// tab toggles and lobby buttons, shows, hides and scales the lobby archer (the avatar: scale 0.5
// shooting is the lobby's normal state, scale 1 idle sits beside the upgrade, costume and mission
// panels), opens the stage map and the boss list behind a short loading cover, guides to a tab,
// switches the language and forwards the buttons for outside links, the review prompt, the
// leaderboards and the shop's confirm buttons.
//
// It lives with the main scene; `instance` is the navigator of the loaded main scene.
#include <cstdint>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/toggle.hpp"

class Player_Menu;

// The lobby's panels (scene objects).
struct BaseUI {
  engine::Handle<engine::GameObject> UI_Enforce;  // stat upgrades
  engine::Handle<engine::GameObject> UI_Bow;
  engine::Handle<engine::GameObject> UI_Pet;
  engine::Handle<engine::GameObject> UI_Arrow;    // special powers of the arrows
  engine::Handle<engine::GameObject> UI_Costume;  // skins
  engine::Handle<engine::GameObject> UI_Shop;
  engine::Handle<engine::GameObject> UI_Quest;    // missions
  engine::Handle<engine::GameObject> UI_Book;     // the arrow book
  engine::Handle<engine::GameObject> UI_Map;      // the stage map
  engine::Handle<engine::GameObject> UI_Boss;     // the boss list
  engine::Handle<engine::GameObject> UI_Setting;

  // Hides every panel, in the order above but starting with the bow panel.
  void AllOff();
};

class MainUIsManager : public engine::Behaviour {
 public:
  static MainUIsManager* instance;
  static constexpr int32_t kText_ArrowTabLocked = 12072;
  static constexpr int32_t kArrowTabLevel = 10;  // best arrow level that opens the arrow tab
  static constexpr float kScaleStep = 0.01f, kScaleFactor = 0.23f, kScaleClose = 0.001f;
  static constexpr float kNormalScale = 0.5f, kLargeScale = 1;

  engine::Handle<engine::GameObject> Avatar;
  engine::Handle<Player_Menu> PlayerAni;
  engine::Handle<engine::Toggle> Toggle_Bow, Toggle_Pet, Toggle_Arrow, Toggle_Enforce, Toggle_Costume, Toggle_Shop;
  BaseUI theBaseUI;
  bool AvatarBool = false;  // no code reads it
  engine::Handle<engine::GameObject> LoadingObject;  // kept for the scene data; nothing reads it
  bool lerpOn = false;                               // kept for the scene data; nothing reads it

  ~MainUIsManager() override;

  // ---- tabs (each toggle's change calls its own)
  void UI_Bow_On(bool on);
  void UI_Arrow_On(bool on);
  void UI_Pet_On(bool on);
  void UI_Enforce_On(bool on);
  void UI_Costume_On(bool on);
  // ---- buttons
  void UI_Shop_On();
  void UI_Quest_On();
  void UI_Book_On();
  void UI_Map_On();
  void UI_Boss_On();
  void UI_Setting_On();
  void UI_Setting_Off();
  void UI_Shop_ButtonOff();
  void UI_Bow_ButtonON();
  void UI_Arrow_ButtonON();
  void UI_Enforce_ButtonON();
  void UI_Costume_ButtonON();
  void UI_Shop_ButtonON();
  void UI_Pet_ButtonON();
  void UI_Guidance(int32_t n);
  void LockedBtnAlarm();
  // The stage map and the boss list behind the loading cover.
  void Map_On();
  void Boss_On();
  void Map_Off(engine::GameObject* panel);
  void ActiveFalse_Avatar05(engine::GameObject* panel);
  // ---- panels
  void UISTEP_ActiveTrue(engine::GameObject* go);
  void UISTEP_ActiveFalse(engine::GameObject* go);
  void UISTEP_Switch(engine::GameObject* go, bool on);
  void UISTEP_Switch_JustActive(engine::GameObject* go);
  void ActiveSwitch(engine::GameObject* go);
  void UI_All_Off();
  void AvatarOnOff(bool on, float scale);
  // ---- settings
  // 0 English, 1 Korean; then "Main" is reloaded once the lobby archer has shot a ghost.
  void SwitchLanguage(int32_t n);
  void LinkUrl(std::string_view key);
  void Review();
  // The lobby's ranking button: the game-services leaderboards (the manager found by type).
  void RANKING();
  // The shop's confirm buttons: buy the pending article.
  void PURCHASING();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine AvatarLerpScale(float scale);
  engine::Routine OpenBehindCover(bool map);
  engine::Routine tmpIE;
};
