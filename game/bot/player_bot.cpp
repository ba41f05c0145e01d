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
#include "game/battle/archer/player_manager.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/lobby/tutorial_battle.hpp"
#include "game/lobby/tutorial_main.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/anim/animator.hpp"
#include "game/collections/player_menu.hpp"
#include "engine/ui/text.hpp"
#include <cmath>

namespace {

// Screen points (pixels, origin bottom-left) where a drag on the battlefield may begin: the open
// middle of the view; the first one that reaches the aim panel is used.
constexpr engine::Vec2 kPressPoints[] = {{800, 450}, {700, 420}, {900, 480}, {640, 380}, {980, 420}};
// Frames a drag takes from the press to the release.
constexpr int kDragMoves = 6;
// Drags of one pair of arrows without a merge before the bot tries another pair.
constexpr int kDragsWithoutMerge = 3;

const char* ModeName(StageMode m) {
  switch (m) {
    case StageMode::Time: return "Time";
    case StageMode::Target: return "Target";
    default: return "Normal";
  }
}

BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }

// The lobby tutorial's texts that ask for something other than a tap on the screen.
constexpr int32_t kTextShootGhosts = 12003, kTextMerge = 12007, kTextEquip = 12008;
// Where the bot taps the screen to read on, the first that holds no control: the dimming above the
// lobby's middle, or the open lobby.
constexpr engine::Vec2 kReadPoints[] = {{640, 650}, {640, 360}, {900, 620}, {380, 620}, {640, 120}};
// Frames the frame must stand still before its control is tapped (it glides to its place).
constexpr int kFrameStill = 6;
// Frames with neither a text nor a frame before the bot taps the screen to go on.
constexpr int kTutorialIdle = 45;
// Frames a frame stays on a display (or on a control already pressed) before the bot reads on.
constexpr int kFrameAgain = 30;
// Frames between two shots at the ghosts: the spin stands still 0.3 s after a shot.
constexpr int kGhostShotGap = 20;

std::string Say(int32_t id) { return GameText(id); }

// The lobby tutorial's text as the text box shows it ("" while the box is hidden).
std::string LobbyText() {
  AlarmManager* a = AlarmManager::instance;
  if (!a || !a->TutorialText || !a->TutorialText->gameObject()->activeInHierarchy()) return "";
  return a->TutorialText->text;
}

// Whether `go` is (or lies inside) a control: a tap there would press a button or flip a toggle.
bool OnAControl(engine::GameObject* go) {
  for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (t->gameObject()->GetComponent<engine::Button>() || t->gameObject()->GetComponent<engine::Toggle>()) return true;
  return false;
}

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
    } else if (world_.activeScene().name == "Tutorial") {
      BattleTutorial();
    } else if (world_.activeScene().name == "Main") {
      if (!BattleShown()) {
        if (LobbyTutorial(framesRun)) lastGestureFrame_ = framesRun;  // the tutorial has its own watch
        else Lobby();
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
  for (const LobbyStep& step : options_.upgrade ? UpgradingLobbySteps() : LobbySteps()) {
    // A boss just lost is fought again after the next stage battle, as a player goes on with the
    // stages (and their gold) before trying it again.
    if (bossLost_ && step.act == FightBossStep) continue;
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
  if (EnemyTargetManager* wave = bot_aim::TargetWave(director_.Get(view_.finder()));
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
  if (!bow || !pan) return false;
  EnemyCenterManager* director = director_.Get(view_.finder());
  const std::optional<engine::Vec2> target = bot_aim::PickTarget(director, bow->transform()->position());
  if (!target) return false;
  return ShootAt(*target, pan->gameObject());
}

bool PlayerBot::ShootAt(engine::Vec2 target, engine::GameObject* pan) {
  bowAndArrow* bow = bowAndArrow::instance;
  engine::Camera* cam = engine::Camera::main();
  if (!bow || !pan || !cam || !bow->nocked() || bow->arrowCount <= 0) return false;
  const std::optional<engine::Vec2> pull = bot_aim::PullFor(*bow, target);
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
    if (top != pan) continue;
    hand_.Drag(press, release, kDragMoves);
    ++shots_;
    return true;
  }
  return false;
}

// ---- the battle tutorial of the first launch

void PlayerBot::BattleTutorial() {
  TutorialEnemyCenterManager* tut = tutorialDirector_.Get(view_.finder());
  PlayerManager* archer = PlayerManager::instance;
  if (!tut || !archer) return;
  // The walk: a finger on the right key until the archer stands at the goal.
  if (tut->movingPoint && tut->movingPoint->activeInHierarchy() &&
      archer->transform()->position().x < tut->walkGoalX) {
    if (const auto at = view_.Reach(view_.Shown("GameWindow/Battlefield/BattleUI/RightKey"))) hand_.Hold(*at, 10);
    return;
  }
  // The skill button, once, when the hand points at it.
  if (!skillTapped_ && archer->skillBtn && tut->FingerAni && tut->FingerAni->gameObject()->activeInHierarchy() &&
      view_.Tap(archer->skillBtn->gameObject())) {
    skillTapped_ = true;
    hand_.Wait(options_.thinkFrames);
    return;
  }
  if (cooldown_ > 0 || State() != BattleState::Battle || !tut->BowPan || !tut->BowPan->activeInHierarchy()) return;
  TutorialEnemyCenter* core = core_.Get(view_.finder());
  if (!core || !core->gameObject()->activeInHierarchy() || core->death) return;
  const engine::Vec3 p = core->transform()->position();
  if (ShootAt({p.x, p.y + 2.5f}, tut->BowPan.get())) cooldown_ = options_.shotGap;
  else cooldown_ = 5;
}

// ---- the lobby tutorial: the text box and the frame lead, the bot follows

bool PlayerBot::MergeOnce() {
  ArrowManager* board = ArrowManager::instance;
  if (!board) return false;
  std::vector<engine::GameObject*> arrows;
  for (const auto& h : board->MainArrowList)
    if (h && h->activeInHierarchy() && h->GetComponent<ArrowInfo>()) arrows.push_back(h.get());
  engine::EventSystem& events = engine::EventSystem::Of(world_);
  // The board's arrows are picked by the board itself: nothing of the UI may lie over the press.
  auto reaches = [&](engine::GameObject* arrow, engine::Vec2 p) {
    engine::GameObject* top = events.RaycastTop(p);
    if (!top) return true;
    for (engine::Transform* t = top->transform(); t; t = t->parent())
      if (t->gameObject() == arrow) return true;
    // The tutorial's dimming lets the board's own drags through.
    if (Tutorial_Main* tut = lobbyTutorial_.Get(view_.finder()))
      for (const auto& b : tut->Blacks)
        if (b && b->gameObject() == top) return true;
    return false;
  };
  // A pair dragged together a few times without a merge (two arrows that already lay on top of
  // each other when the drag ended) is left for the others, as a player tries another pair.
  if (DataBaseManager* db = DataBaseManager::instance; db && db->MergeCount != dragsSinceMerge_.first) {
    dragsSinceMerge_.first = db->MergeCount;
    dragsSinceMerge_.second.clear();
  }
  for (size_t i = 0; i < arrows.size(); ++i)
    for (size_t j = i + 1; j < arrows.size(); ++j) {
      if (arrows[i]->GetComponent<ArrowInfo>()->ArrowNumber != arrows[j]->GetComponent<ArrowInfo>()->ArrowNumber)
        continue;
      const auto to = view_.OnScreen(arrows[i]), from = view_.OnScreen(arrows[j]);
      if (!to || !from || !reaches(arrows[j], *from)) continue;
      int& drags = dragsSinceMerge_.second[{arrows[i], arrows[j]}];
      if (drags >= kDragsWithoutMerge) continue;
      ++drags;
      hand_.Drag(*from, *to, kDragMoves);
      return true;
    }
  return false;
}

bool PlayerBot::LobbyTutorial(long long framesRun) {
  DataBaseManager* db = DataBaseManager::instance;
  Tutorial_Main* tut = lobbyTutorial_.Get(view_.finder());
  if (!db || !tut || !tut->gameObject()->activeInHierarchy() || (db->Tutorial_State != 1 && db->Tutorial_State != 3))
    return false;
  // Notices of the board (a new arrow) first: they cover what the tutorial points at. Then the
  // windows it waits to see closed (a box opened), with their own buttons.
  for (const LobbyStep& step : LobbySteps())
    if (step.duringTutorial && step.act(view_)) {
      hand_.Wait(options_.thinkFrames);
      return true;
    }
  // The frame, when it stands on the screen (between two controls it waits off to the side): once
  // it stands still, the control the tutorial waits a click on (the one carrying its click
  // checker). A frame over a display, or over a control already pressed, waits for taps or for a
  // window to close: the screen is tapped to read on.
  const std::optional<engine::Vec2> at =
      tut->TutTargeting && tut->TutTargeting->activeInHierarchy() ? view_.OnScreen(tut->TutTargeting.get()) : std::nullopt;
  Button_ClickChecker_Field* checker = checker_.Get(view_.finder());
  engine::GameObject* asked = checker ? checker->gameObject() : nullptr;
  const std::string text = LobbyText();
  WatchTutorial(text, at, asked, framesRun);
  if (at && at->x >= 0 && at->y >= 0 && at->x <= 1280 && at->y <= 720) {
    tutIdle_ = 0;
    const bool still = std::abs(at->x - framePos_.x) < 1 && std::abs(at->y - framePos_.y) < 1;
    frameStill_ = still ? frameStill_ + 1 : 0;
    framePos_ = *at;
    if (frameStill_ < kFrameStill) return true;
    if (asked) {
      // Out of reach (covered, or not shown): BotView says what covers it, the watch says stuck.
      if (view_.Tap(asked)) {
        frameStill_ = 0;
        hand_.Wait(options_.lookFrames);
      }
      return true;
    }
    if (frameStill_ < kFrameAgain) return true;
    frameStill_ = 0;
    ReadOn();
    return true;
  }
  framePos_ = {-1, -1};
  auto shootGhosts = [&] { ShootGhosts(framesRun); };
  if (!text.empty() && text == Say(kTextShootGhosts)) {
    shootGhosts();
    return true;
  }
  if (!text.empty() && text == Say(kTextMerge)) {
    if (MergeOnce()) hand_.Wait(options_.thinkFrames);
    else shootGhosts();
    return true;
  }
  if (!text.empty() && text == Say(kTextEquip)) {
    ArrowManager* board = ArrowManager::instance;
    SceneMng* mng = SceneMng::instance;
    if (board && mng && !mng->ArrowAllEquiped() && board->MainArrowList.size() + board->EquipArrowList.size() >= 5) {
      if (cooldown_ == 0 && view_.Tap("MainUI/ArrowBoard/AutoEquipBtn")) cooldown_ = 40;
    } else {
      shootGhosts();
    }
    return true;
  }
  // A text to read, or a pause with nothing asked: a tap on the screen goes on.
  if (text.empty() && ++tutIdle_ < kTutorialIdle) return true;
  tutIdle_ = 0;
  ReadOn();
  return true;
}

void PlayerBot::WatchTutorial(const std::string& text, std::optional<engine::Vec2> frame, engine::GameObject* asked,
                              long long framesRun) {
  std::string seen = text + "|";
  if (frame) seen += std::to_string(static_cast<int>(frame->x)) + "," + std::to_string(static_cast<int>(frame->y));
  seen += "|" + (asked ? asked->name : std::string());
  if (DataBaseManager* db = DataBaseManager::instance)
    seen += "|" + std::to_string(db->Tutorial_State) + "|" + std::to_string(db->GhostKillCount) + "|" +
            std::to_string(db->MergeCount);
  if (seen != tutSeen_) {
    tutSeen_ = seen;
    tutSeenFrame_ = framesRun;
    return;
  }
  if (framesRun - tutSeenFrame_ < options_.idleFrames) return;
  tutSeenFrame_ = framesRun;
  std::string line = "bot: stuck in the lobby tutorial for " + std::to_string(options_.idleFrames / 60) + " s";
  if (asked) line += ": it waits for a click on " + asked->name + (asked->activeInHierarchy() ? "" : ", which is hidden");
  else if (!text.empty()) line += " at the text \"" + text + "\"";
  Print(line);
}

void PlayerBot::ReadOn() {
  // On the dimming, or on the open lobby where no control lies (never on a button that happens to
  // be there).
  engine::EventSystem& events = engine::EventSystem::Of(world_);
  for (const engine::Vec2 p : kReadPoints) {
    if (OnAControl(events.RaycastTop(p))) continue;
    hand_.Tap(p);
    hand_.Wait(options_.thinkFrames * 2);
    return;
  }
}

void PlayerBot::ShootGhosts(long long framesRun) {
  Player_Menu* archer = lobbyArcher_.Get(view_.finder());
  ArrowManager* board = ArrowManager::instance;
  engine::GameObject* button = view_.Shown("MainUI/LobbyCanvas/ShotButton");
  if (!archer || !board || !button) return;
  // The aim is followed every frame the bot looks, so that the spin's pace is known.
  const bool aligned = ghostAim_.Aligned(*archer, *board, framesRun);
  if (cooldown_ > 0) return;
  engine::Animator* ani = archer->ani.get();
  const bool spinning = ani && ani->GetInteger("state") == Player_Menu::kStateShooting;
  // The first tap sets the archer spinning; then a tap when it points at a ghost.
  if (spinning && (archer->arrowCount <= 0 || !aligned)) return;
  if (view_.Tap(button)) cooldown_ = spinning ? kGhostShotGap : options_.thinkFrames;
}

// ---- the result panels

bool PlayerBot::Results() {
  GameOverManager* over = GameOverManager::instance;
  if (!over) return false;
  DataBaseManager* db = DataBaseManager::instance;
  bool tapped = false;
  if (engine::GameObject* win = BotView::ShownChild(over->VictoryUI.get(), "")) {
    const bool last = db && db->StageNumber >= 150;
    tapped = (!last && !options_.upgrade && view_.Tap(BotView::ShownChild(win, "Next"))) ||
             view_.Tap(BotView::ShownChild(win, "Return"));
  } else if (engine::GameObject* lose = BotView::ShownChild(over->GameOverUI.get(), "")) {
    if (defeatsInRow_ <= options_.retries && !options_.upgrade) tapped = view_.Tap(BotView::ShownChild(lose, "Retry"));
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
  if (result != "unfinished") bossLost_ = open_.battleMode == BattleMode::Boss && result == "defeat";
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
