#include "game/battle/enemies/battle_manager.hpp"

#include "engine/core/world.hpp"
#include "game/foundation/data_base_manager.hpp"

BattleManager* BattleManager::instance = nullptr;

BattleManager::~BattleManager() {
  if (instance == this) instance = nullptr;
}

void BattleManager::Awake() {
  // The newest scene's manager wins: the one of a scene being replaced is destroyed with it.
  instance = this;
  theDatabase = DataBaseManager::instance;
}

void BattleManager::OnEnable() {
  instance = this;
  // Every battle starts with time running, whatever the way in (a pause or a pop-up of the last
  // battle must not freeze this one).
  world().SetTimeScale(1);
  state = BattleState::Ready;
  StartCoroutine(GameStart());
}

void BattleManager::OnDisable() { state = BattleState::Ready; }

engine::Routine BattleManager::GameStart() {
  if (StartText) StartText->SetActive(true);
  co_await engine::WaitForSeconds(kStartSeconds);
  // An end that came first (a defeat during the banner) stands.
  if (state == BattleState::Ready) state = BattleState::Battle;
  co_await engine::WaitForSeconds(kBannerSeconds);
  if (StartText) StartText->SetActive(false);
}

void BattleManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
