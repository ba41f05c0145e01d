#include "game/bot/player_bot.hpp"

#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "game/battle/bosses/enemy_target_manager.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/bow_pan.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/bot/battle_aim.hpp"
#include "game/bot/lobby_steps.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/scene_mng.hpp"

namespace {

// Screen points (pixels, origin bottom-left) where a drag on the battlefield may begin: the open
// middle of the view; the first one that reaches the aim panel is used.
constexpr engine::Vec2 kPressPoints[] = {{800, 450}, {700, 420}, {900, 480}, {640, 380}, {980, 420}};
// Frames a drag takes from the press to the release.
constexpr int kDragMoves = 6;

const char* ModeName(StageMode m) {
  switch (m) {
    case StageMode::Time: return "Time";
    case StageMode::Target: return "Target";
    default: return "Normal";
  }
}

BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }

bool BattleShown() {
  SceneMng* mng = SceneMng::instance;
  return mng && mng->GameWindow && mng->GameWindow->activeInHierarchy();
}

}  // namespace

PlayerBot::PlayerBot(engine::World& world, PlayerBotOptions options)
    : world_(world), options_(std::move(options)), hand_(world), view_(world, hand_) {}

void PlayerBot::Print(const std::string& line) {
  if (options_.print) {
    options_.print(line);
    return;
  }
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string PlayerBot::Where() const {
  const std::string scene = world_.activeScene().name;
  if (scene == "PreloadScene" || scene == "ReadyScene" || scene == "Tutorial") return "start";
  if (scene != "Main") return "loading";
  if (!BattleShown()) return "lobby";
  const BattleState s = State();
  return s == BattleState::Victory || s == BattleState::Lose ? "results" : "battle";
}

void PlayerBot::Tick(long long framesRun) {
  world_.MakeCurrent();
  TrackBattle();
  if (cooldown_ > 0) --cooldown_;
  if (options_.frameBudget > 0 && framesRun >= options_.frameBudget - kQuitLead) Quit(framesRun);
  if (world_.activeScene().name != scene_) {  // a new screen: a player looks at it first
    scene_ = world_.activeScene().name;
    hand_.Wait(options_.lookFrames);
  }
  if (!hand_.busy() && !quitting_) {
    if (CloseNotices() || StartScreens()) {
      hand_.Wait(options_.thinkFrames);
    } else if (world_.activeScene().name == "Main") {
      if (!BattleShown()) {
        Lobby();
      } else if (!Results()) {
        Battle();
      }
    }
  }
  if (hand_.gestures() != lastGestures_) {
    lastGestures_ = hand_.gestures();
    lastGestureFrame_ = framesRun;
  } else if (framesRun - lastGestureFrame_ >= options_.idleFrames) {
    Print("bot: stuck in the " + Where() + ": nothing to tap or shoot for " +
          std::to_string(options_.idleFrames / 60) + " s");
    lastGestureFrame_ = framesRun;
  }
  hand_.Apply();
}

// ---- notices that stop play, in any scene

bool PlayerBot::CloseNotices() {
  if (view_.Tap("AlarmManager/AlarmCanvas/ExitAlarm/Window/No")) return true;  // not leaving yet
  for (const char* path : {"AlarmManager/AlarmCanvas/PopupAlarm_Battle/Window/Close",
                           "AlarmManager/AlarmCanvas/PopupAlarm/Window/Close",
                           "AlarmManager/AlarmCanvas/ReviewObj/Window/Later"})
    if (view_.Tap(path)) return true;
  return false;
}

// ---- the first launch and the start button

bool PlayerBot::StartScreens() {
  if (world_.activeScene().name != "PreloadScene") return false;
  if (view_.Tap("PreloadScene/SelectLanguage/EnglishButton") || view_.Tap("PreloadScene/StoryAnimation/SkipButton"))
    return true;
  // The start button fades the screen out and moves on by itself: one tap is enough.
  if (world_.unscaledTime() < startTappedAt_ + kStartPatience) return false;
  if (!view_.Tap("PreloadScene/PreloaderCanvas/StartButton")) return false;
  startTappedAt_ = world_.unscaledTime();
  return true;
}

// ---- the lobby

void PlayerBot::Lobby() {
  if (!SceneMng::instance || !ArrowManager::instance) return;  // the lobby is still starting
  for (const LobbyStep& step : LobbySteps()) {
    if (step.act(view_)) {
      hand_.Wait(options_.thinkFrames);
      return;
    }
  }
}

// ---- the battle

void PlayerBot::Battle() {
  if (State() != BattleState::Battle || cooldown_ > 0) return;
  // A target wave whose targets are down waits for the archer to walk up to its flag.
  if (EnemyTargetManager* wave = bot_aim::TargetWave(engine::FindObjectOfType<EnemyCenterManager>(true));
      wave && wave->WaitsForTheWalk()) {
    hand_.HoldKey(engine::KeyCode::D, 30);
    cooldown_ = 30;
    return;
  }
  if (Shoot()) cooldown_ = options_.shotGap;
  else cooldown_ = 5;  // nothing to shoot at yet: look again soon
}

bool PlayerBot::Shoot() {
  bowAndArrow* bow = bowAndArrow::instance;
  BowPan* pan = BowPan::instance;
  engine::Camera* cam = engine::Camera::main();
  if (!bow || !pan || !cam || !bow->nocked() || bow->arrowCount <= 0) return false;
  auto* director = engine::FindObjectOfType<EnemyCenterManager>(true);
  const std::optional<engine::Vec2> target = bot_aim::PickTarget(director, bow->transform()->position());
  if (!target) return false;
  const std::optional<engine::Vec2> pull = bot_aim::PullFor(*bow, *target);
  if (!pull) return false;
  // The bow reads the pointer in world units relative to the camera: a unit is this many pixels.
  const engine::Vec3 at = cam->transform()->position();
  const float pixelsPerUnit = cam->WorldToScreenPoint({at.x + 1, at.y, at.z}).x - cam->WorldToScreenPoint(at).x;
  if (pixelsPerUnit <= 0) return false;
  engine::EventSystem& events = engine::EventSystem::Of(world_);
  for (const engine::Vec2 press : kPressPoints) {
    const engine::Vec2 release = press + *pull * pixelsPerUnit;
    if (release.x < 0 || release.y < 0 || release.x > 1280 || release.y > 720) continue;
    engine::GameObject* top = events.RaycastTop(press);
    if (top != pan->gameObject()) continue;
    hand_.Drag(press, release, kDragMoves);
    ++shots_;
    return true;
  }
  return false;
}

// ---- the result panels

bool PlayerBot::Results() {
  GameOverManager* over = GameOverManager::instance;
  if (!over) return false;
  DataBaseManager* db = DataBaseManager::instance;
  bool tapped = false;
  if (engine::GameObject* win = BotView::ShownChild(over->VictoryUI.get(), "")) {
    const bool last = db && db->StageNumber >= 150;
    tapped = (!last && view_.Tap(BotView::ShownChild(win, "Next"))) || view_.Tap(BotView::ShownChild(win, "Return"));
  } else if (engine::GameObject* lose = BotView::ShownChild(over->GameOverUI.get(), "")) {
    if (defeatsInRow_ <= options_.retries) tapped = view_.Tap(BotView::ShownChild(lose, "Retry"));
    if (!tapped) {
      tapped = view_.Tap(BotView::ShownChild(lose, "Return"));
      if (tapped) defeatsInRow_ = 0;
    }
  } else {
    for (auto* panel : {over->VictoryUI_Boss.get(), over->GameOverUI_Boss.get()})
      if (!tapped) tapped = view_.Tap(BotView::ShownChild(panel, "Return"));
  }
  if (tapped) hand_.Wait(options_.thinkFrames);
  const BattleState s = State();
  return tapped || s == BattleState::Victory || s == BattleState::Lose;
}

// ---- one line per battle

void PlayerBot::TrackBattle() {
  if (quitTapped_) return;
  if (world_.activeScene().name != "Main" || !BattleShown()) {
    if (inBattle_) EndBattle("unfinished");
    return;
  }
  const BattleState s = State();
  const bool over = s == BattleState::Victory || s == BattleState::Lose;
  if (!inBattle_ && !over) {
    inBattle_ = true;
    open_ = {};
    if (DataBaseManager* db = DataBaseManager::instance) {
      open_.battleMode = db->battleMode;
      open_.stageMode = db->stagemode;
      open_.number = db->battleMode == BattleMode::Boss ? db->BossNumber : db->StageNumber;
    }
    battleStart_ = world_.time();
  } else if (inBattle_ && over) {
    EndBattle(s == BattleState::Victory ? "victory" : "defeat");
    defeatsInRow_ = s == BattleState::Victory ? 0 : defeatsInRow_ + 1;
  }
}

void PlayerBot::EndBattle(const std::string& result) {
  inBattle_ = false;
  open_.result = result;
  open_.seconds = world_.time() - battleStart_;
  battles_.push_back(open_);
  char line[160];
  if (open_.battleMode == BattleMode::Boss)
    std::snprintf(line, sizeof line, "boss %d: %s after %.1f s", open_.number, result.c_str(), open_.seconds);
  else
    std::snprintf(line, sizeof line, "stage %d (%s): %s after %.1f s", open_.number, ModeName(open_.stageMode),
                  result.c_str(), open_.seconds);
  Print(line);
}

void PlayerBot::Finish() {
  world_.MakeCurrent();
  if (inBattle_) EndBattle("unfinished");
}

// ---- quitting like a player: the back key opens the exit dialog, "Yes" closes the game

void PlayerBot::Quit(long long framesRun) {
  if (quitTapped_) return;
  if (!quitting_) {
    quitting_ = true;
    // A drag still held is let go where it is.
    hand_.Clear();
    world_.input().QueueMouseButton(0, false);
    hand_.Wait(2);
    return;
  }
  if (hand_.busy()) return;
  // An advert playing covers everything: a player leaving closes it first.
  if (view_.Tap("AdOverlay/AdControls/Close")) {
    hand_.Wait(2);
    return;
  }
  const std::string where = Where();
  if (view_.Tap("AlarmManager/AlarmCanvas/ExitAlarm/Window/Yes")) {
    if (inBattle_) EndBattle("unfinished");
    quitTapped_ = true;
    Print("quit: through the exit dialog from the " + where + " after " + std::to_string(framesRun) + " frames");
    return;
  }
  if (quitWait_ > 0) {
    --quitWait_;
    return;
  }
  hand_.PressKey(engine::KeyCode::Escape);
  quitWait_ = 12;
}
