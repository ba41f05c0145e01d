/*
 * Waits for the services' signal to show the leaderboard, then fills two score texts and switches
 * the panel on. The listener is registered in Awake and its id kept until OnDestroy removes it.
 */
#include "game/lobby/leaderboard_panel.hpp"

#include "engine/services/services.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/google_play_manager.hpp"

namespace {
// A board without a best score gives the translated kTextNoScore, or a dash when there is no
// DataBaseManager to translate it.
std::string ScoreText(LeaderboardType type) {
  auto best = engine::Services::Current().gameServices().bestScore(GooglePlayManager::LeaderboardId(type));
  if (best) return UsefulManager::GTCT(*best);
  return DataBaseManager::instance ? DataBaseManager::instance->TranslateFunc(LeaderboardPanel::kTextNoScore) : "-";
}
}  // namespace

void LeaderboardPanel::Awake() {
  listener_ = engine::Services::Current().gameServices().onLeaderboardUI.AddListener(this, [this] { Show(); });
}

void LeaderboardPanel::OnDestroy() {
  // Find allows for the services being gone at teardown. Setting the id to -1 makes a second call
  // skip the removal.
  if (engine::Services* s = engine::Services::Find(); s && listener_ >= 0) s->gameServices().onLeaderboardUI.RemoveListener(listener_);
  listener_ = -1;
}

void LeaderboardPanel::Show() {
  if (engine::Text* t = bestArrowScore.get()) t->text = ScoreText(LeaderboardType::BestArrow);
  if (engine::Text* t = lastStageScore.get()) t->text = ScoreText(LeaderboardType::LastStage);
  if (engine::GameObject* p = panel.get()) p->SetActive(true);
}

void LeaderboardPanel::Close() {
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}
