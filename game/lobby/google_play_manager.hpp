#pragma once
// GooglePlayManager: the game's client of the game services (the engine's stand-in on the desktop).
// It activates the services, signs the player in, reports the two leaderboard scores (the best arrow
// level and the last stage) and opens the services' own leaderboard and achievement screens.
//
// The first copy keeps itself across scene loads (static `instance`); a later copy (the next load
// of "Main") destroys its own object. The two leaderboard ids are settings of the build
// (data/services.cfg: leaderboard.best_arrow, leaderboard.last_stage).
#include <string>

#include "engine/core/object.hpp"
#include "game/foundation/enums.hpp"

class GooglePlayManager : public engine::Behaviour {
 public:
  static GooglePlayManager* instance;

  // Kept as the scene data has them; nothing uses them.
  bool isProcessing = false;
  std::string loadedData;
  static constexpr const char* m_saveFileName = "game_save_data";

  ~GooglePlayManager() override;

  // Whether the services' local player is signed in.
  bool isAuthenticated() const;
  // Signs in; a failure writes "Fail Login" to the debug log and nothing else.
  void Login();

  // DataBaseManager.BestArrowLevel_UserInfo to the best-arrow board, MyLastStage to the last-stage one.
  void ReportAllScores();
  // One score to the board of that type; any other type does nothing. The result is ignored.
  void reportScore(int score, LeaderboardType _lbType);

  // The lobby's ranking button: the scores, then the leaderboard screen (signing in first if needed,
  // and showing the screen only when that succeeds).
  void OnLeaderboardClick();
  // The same for the achievements screen, without the scores.
  void OnAchievementClick();
  // The achievements screen when signed in, else a sign-in.
  void ShowAchievementUI();

  // The id of a board from the settings (empty for another type).
  static std::string LeaderboardId(LeaderboardType type);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Activate();
};
