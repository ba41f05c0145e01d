#pragma once
// The player bot (`quiver --bot`): the game plays itself as a player would, from wherever the save
// stands. It reads the game's state to decide and acts only through pointer and key input on the
// real widgets and the battlefield (BotHand), so it walks the path a player walks:
//   start screens   the language (English), the story's Skip, the start button
//   battle tutorial the right key held to the walk goal, the cores shot down from the aim panel,
//                   the skill button once the hand points at it
//   lobby tutorial  the text box read on with taps on the screen, the control the frame points at
//                   tapped (the one the tutorial listens on), the windows it opens closed, the
//                   ghosts shot when the archer points at one, arrows merged (a pair that will
//                   not merge left for another) and equipped when the text asks
//   lobby           the steps of lobby_steps.cpp (equip arrows, the stage panel, closing panels)
//   battle          aimed shots by drags on the battlefield (battle_aim.hpp)
//   results         Next after a victory, Retry after a defeat (twice), then the lobby
//   upgrading       (options.upgrade) the lobby after every battle, which spends the gold on Attack
//                   and HP, equips the owned bow best against the next stage's element and fights
//                   the first boss of the boss list whose wait is over (a boss lost waits for the
//                   next stage battle)
// Notices that stop play (pop-ups, a stray exit dialog) are closed with their buttons.
// One line per battle; with a frame budget it quits through the exit dialog at the budget's end. A
// minute with nothing to tap or shoot (or a lobby tutorial that stands still) gets a "bot: stuck"
// line naming the screen or the control waited for (a fault on the player's path, such as a
// control that cannot be reached; the log says what covers it).
//
//   PlayerBot bot(world, {.frameBudget = 6000});
//   run.beforeFrame = [&](long long n) { bot.Tick(n); };
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "game/bot/bot_finder.hpp"
#include "game/bot/bot_hand.hpp"
#include "game/bot/bot_view.hpp"
#include "game/bot/ghost_aim.hpp"
#include "game/foundation/enums.hpp"

class Button_ClickChecker_Field;
class EnemyCenterManager;
class Player_Menu;
class TutorialEnemyCenter;
class TutorialEnemyCenterManager;
class Tutorial_Main;

struct PlayerBotOptions {
  // The frames the run has (-1: unbounded); the bot quits through the exit dialog before they end.
  long long frameBudget = -1;
  // Where the lines go (default: standard output, flushed at once).
  std::function<void(const std::string&)> print;
  // Frames between two shots: about three a second, what a quick player manages.
  int shotGap = 20;
  // Frames the bot waits after a tap before it looks again (a player's reaction).
  int thinkFrames = 8;
  // Frames the bot looks at a new scene before it acts.
  int lookFrames = 30;
  // Frames without a gesture after which the bot says it is stuck (once per stretch).
  int idleFrames = 60 * 60;
  // Defeats in a row on one stage before the bot goes back to the lobby.
  int retries = 2;
  // The upgrading player: back to the lobby after every battle (Return, never Next or Retry), where
  // the gold buys the cheaper of Attack and HP until it is gone, the owned bow that deals the next
  // stage's enemies the most is equipped and the first open boss whose wait is over is fought
  // before the next stage (UpgradingLobbySteps, lobby_steps.hpp). Off: the plain run above.
  bool upgrade = false;
};

struct BotBattle {
  BattleMode battleMode = BattleMode::Stage;
  StageMode stageMode = StageMode::Normal;
  int number = 0;  // the stage (or boss) number
  std::string result;  // "victory", "defeat" or "unfinished"
  double seconds = 0;  // of game time, from the battle's entry to its end
};

class PlayerBot {
 public:
  // Frames before the end of the budget at which the bot starts to quit.
  static constexpr long long kQuitLead = 40;

  explicit PlayerBot(engine::World& world, PlayerBotOptions options = {});

  // Before each frame: looks at the game and queues this frame's input.
  void Tick(long long framesRun);
  // After the run: the line of a battle still open.
  void Finish();

  const std::vector<BotBattle>& battles() const { return battles_; }
  int shots() const { return shots_; }
  // Where the bot stands now ("start", "lobby", "battle", "results", "loading").
  std::string Where() const;
  bool quitTapped() const { return quitTapped_; }

 private:
  void Print(const std::string& line);
  bool CloseNotices();
  bool StartScreens();
  void Lobby();
  void Battle();
  bool Results();
  void Quit(long long framesRun);
  void TrackBattle();
  void EndBattle(const std::string& result);
  bool Shoot();
  bool ShootAt(engine::Vec2 target, engine::GameObject* pan);
  void BattleTutorial();
  // True while the lobby tutorial runs (it then has the turn).
  bool LobbyTutorial(long long framesRun);
  // A lobby tutorial that shows and asks the same for a minute gets a "bot: stuck" line naming the
  // control it waits for.
  void WatchTutorial(const std::string& text, std::optional<engine::Vec2> frame, engine::GameObject* asked,
                     long long framesRun);
  // A tap on the screen where no control lies, to read on.
  void ReadOn();
  // The lobby archer's shots, timed to its spin.
  void ShootGhosts(long long framesRun);
  bool MergeOnce();

  engine::World& world_;
  PlayerBotOptions options_;
  BotHand hand_;
  BotView view_;
  std::vector<BotBattle> battles_;
  bool inBattle_ = false;
  BotBattle open_;
  double battleStart_ = 0;
  int defeatsInRow_ = 0;
  int shots_ = 0;
  int cooldown_ = 0;
  bool quitting_ = false, quitTapped_ = false;
  int quitWait_ = 0;
  static constexpr double kStartPatience = 5;  // seconds before the start button is tapped again
  double startTappedAt_ = -kStartPatience;
  std::string scene_;
  // The lobby tutorial: the frame's place and how long it has stood there, and the frames with
  // nothing asked.
  engine::Vec2 framePos_{-1, -1};
  int frameStill_ = 0, tutIdle_ = 0;
  // What the lobby tutorial showed and asked when the bot last saw it change, and that frame.
  std::string tutSeen_;
  long long tutSeenFrame_ = 0;
  GhostAim ghostAim_;  // the lobby archer's aim at the ghosts
  // What the bot looks for on its ticks, kept (bot_finder.hpp).
  KeptFirst<EnemyCenterManager> director_;
  KeptFirst<TutorialEnemyCenterManager> tutorialDirector_;
  KeptFirst<TutorialEnemyCenter> core_;
  KeptFirst<Tutorial_Main> lobbyTutorial_;
  KeptActive<Button_ClickChecker_Field> checker_;
  KeptActive<Player_Menu> lobbyArcher_;
  bool skillTapped_ = false;
  bool bossLost_ = false;  // the last battle finished was a boss battle lost
  // The merge count when the board was last dragged on, and the drags of each pair since.
  std::pair<int64_t, std::map<std::pair<engine::GameObject*, engine::GameObject*>, int>> dragsSinceMerge_{-1, {}};
  long long lastGestures_ = 0, lastGestureFrame_ = 0;
};
