#pragma once
// SceneMng: "Main" holds both the lobby (camera at x = 0) and the battlefield (camera at x = 100);
// this switches between them without loading a scene, and enters, restarts and leaves a battle.
// A battle restarts by switching its root off and on again: every battle object resets itself when
// it is enabled.
#include <array>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;
class ArrowManager;

class SceneMng : public engine::Behaviour {
 public:
  static constexpr engine::Vec3 kLobbyCameraPosition{0, 0, -90};
  static constexpr engine::Vec3 kBattleCameraPosition{100, 0, -90};
  // "Fill all five arrow slots first."
  static constexpr int32_t kText_FillAllSlots = 12064;
  static constexpr size_t kSlotCount = 5;

  static SceneMng* instance;

  DataBaseManager* theDatabase = nullptr;
  ArrowManager* theArrowMng = nullptr;

  // Scene objects.
  engine::Handle<engine::GameObject> theCamera;  // moved only when there is no CameraManagement
  engine::Handle<engine::GameObject> MainUI;     // the lobby root
  engine::Handle<engine::GameObject> MapObj;     // the stage map
  engine::Handle<engine::GameObject> BossObj;    // the boss list
  std::array<engine::Handle<engine::GameObject>, kSlotCount> slot;  // the equip slots, in slot order
  engine::Handle<engine::GameObject> GameWindow;  // the battlefield root
  bool GameStartFlag = false;                     // kept for the scene data; nothing reads it

  ~SceneMng() override;

  // True when every equip slot holds an arrow (at least one child object, inactive ones counted).
  bool ArrowAllEquiped() const;
  // Open the stage map / the boss list, or the toast that all five slots must be filled.
  void GameStart();
  void BossStart();
  // Enter a stage / boss battle (the caller has written the battle's values into DataBaseManager).
  void StageSelect();
  void BossSelect();
  // Run the battle again (retry, next stage).
  void Start_Stage();
  void Start_Boss();
  // Back to the lobby.
  void MainMenu();
  // The battle uses the advert attack buff only when it was on at battle entry.
  void AtkAdCheck();

  void Start() override;
  void OnDestroy() override;

 private:
  void OpenIfEquipped(const engine::Handle<engine::GameObject>& panel);
  void EnterBattle(BattleMode mode);
  void RestartBattle(BattleMode mode);
  void MoveCamera(engine::Vec3 position);
  engine::GameObject* CameraObject() const;
  DataBaseManager* Database();
};
