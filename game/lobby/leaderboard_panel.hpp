#pragma once
// The leaderboard screen of the game services on the desktop: when the services show their
// leaderboard screen (GooglePlayManager.OnLeaderboardClick), this panel opens with the local
// player's best score on each of the two boards, read from the services' local store.
#include <cstdint>

#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

class LeaderboardPanel : public engine::Behaviour {
 public:
  static constexpr int32_t kTextNoScore = 17058;

  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::Text> bestArrowScore;
  engine::Handle<engine::Text> lastStageScore;

  // Fills the scores and opens the panel.
  void Show();
  void Close();

  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = -1;
};
