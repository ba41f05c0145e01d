#pragma once
// BattleManager: holds the state of the battle that all battle code polls (Ready, Battle, Move,
// Lose, Victory), and shows the start banner.
//
// It lives under the battle root and belongs to its scene: the manager of the loaded scene is the
// `instance` (a reloaded "Main" brings a new one, which takes over), and it resets on every enable:
// the state is Ready, the banner shows, Battle follows kStartSeconds later and the banner hides
// kBannerSeconds after that. Disabling it (the battle left) sets Ready again.
#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;

class BattleManager : public engine::Behaviour {
 public:
  // The manager of the current scene.
  static BattleManager* instance;

  static constexpr double kStartSeconds = 1;
  static constexpr double kBannerSeconds = 2;

  DataBaseManager* theDatabase = nullptr;
  BattleState state = BattleState::Ready;
  engine::Handle<engine::GameObject> StartText;  // the banner; its text is set by the wave director
  engine::Handle<engine::Animator> StartAni;

  // True in the states in which the battle is still being fought (Ready, Battle, Move).
  bool Running() const { return state != BattleState::Lose && state != BattleState::Victory; }

  ~BattleManager() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  engine::Routine GameStart();
};
