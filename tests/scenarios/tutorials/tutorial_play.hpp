#pragma once
// Playing the tutorials as a player does: taps on the real widgets, a finger held on the direction
// key, drags on the aim panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/cannon_controller.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/lobby/tutorial_battle.hpp"
#include "game/lobby/tutorial_main.hpp"
#include "support/game_harness.hpp"

namespace tutorial_play {

inline std::string Say(int id) { return DataBaseManager::instance->TranslateFunc(id); }

// The centre of a UI object in screen pixels.
inline engine::Vec2 ScreenOf(engine::GameObject* go) {
  engine::EventSystem::Of(engine::World::Current()).LayoutAll();
  engine::Rect r = engine::RectTransform::Of(go)->worldRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// The record as the save file holds it (nullopt without a file).
inline std::optional<Data> Saved() { return game_test::SavedRecord(); }

// From the first start to the "Tutorial" scene: the language (0 English, 1 Korean), the story
// skipped, the start button.
inline void ToBattleTutorial(game_test::GameHarness& g, int32_t language = 0) {
  ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
  g.step();
  ASSERT_TRUE(g.Tap(language == 1 ? "PreloadScene/SelectLanguage/KoreanButton" : "PreloadScene/SelectLanguage/EnglishButton"));
  ASSERT_TRUE(g.Tap("PreloadScene/StoryAnimation/SkipButton"));
  ASSERT_TRUE(g.Tap("PreloadScene/PreloaderCanvas/StartButton"));
  ASSERT_TRUE(g.StepUntilScene("Tutorial"));
  g.step();
}

inline TutorialEnemyCenterManager* Manager() { return engine::FindObjectOfType<TutorialEnemyCenterManager>(true); }
inline TutorialEnemyCenter* Core() { return engine::FindObjectOfType<TutorialEnemyCenter>(true); }
inline std::string HintText() {
  TutorialEnemyCenterManager* m = Manager();
  return m && m->TutorialText && m->TutorialText->gameObject()->activeInHierarchy() ? m->TutorialText->text : "";
}

// Holds the finger on the right direction key until the archer stands at the walk goal.
inline bool WalkToGoal(game_test::GameHarness& g) {
  engine::GameObject* key = g.Find("GameWindow/Battlefield/BattleUI/RightKey");
  if (!key) return false;
  const engine::Vec2 at = ScreenOf(key);
  g.harness().PointerMove(at);
  g.harness().PointerDown(at);
  const bool there = g.StepUntil(
      [] { return PlayerManager::instance->transform()->position().x >= Manager()->walkGoalX; }, 60 * 20);
  g.harness().PointerUp(at);
  g.harness().PointerMove({640, 700});
  g.step();
  return there;
}

// One drag on the aim panel that sends the nocked arrow at `target`: the drag is first made by the
// calibration of the aim frame, then corrected by what the guide shows before the release.
inline bool ShootAt(game_test::GameHarness& g, engine::Vec2 target) {
  bowAndArrow* bow = bowAndArrow::instance;
  if (!bow || !bow->nocked() || bow->arrowCount <= 0) return false;
  const engine::Vec3 from = bow->transform()->position();
  const float grav = std::abs(engine::Physics2D::gravity().y);
  const float maxSpeed = bow->dragPowerMax * kShotSpeedPerPower * 0.95f;
  const float minSpeed = (bowAndArrow::kTapMaxPower + 3) * kShotSpeedPerPower;
  auto launch = campaign::Solve(target.x - from.x, target.y - from.y, grav, minSpeed, maxSpeed, kBattlePhysicsStep);
  if (!launch) return false;
  const float th = launch->angle * engine::kDeg2Rad;
  const engine::Vec2 want{std::cos(th) * launch->speed, std::sin(th) * launch->speed};
  const float sign = bowAndArrow::AimPull() ? 1.0f : -1.0f;
  // Aim-frame units of drag per unit of launch speed, 36 pixels each.
  const float length = launch->speed / kShotSpeedPerPower / (bow->dragPower_Scaler * (bow->dragPower_Sensitivity + 1));
  engine::Vec2 drag{-sign * std::cos(th) * length * 36, -sign * std::sin(th) * length * 36};
  const engine::Vec2 press{760, 400};
  g.harness().PointerDown(press);
  g.step();
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 1; i <= 4; ++i) {
      g.harness().PointerMove(press + drag * (static_cast<float>(i) / 4));
      g.step();
    }
    CannonController* guide = engine::FindObjectOfType<CannonController>(true);
    if (!guide) break;
    const engine::Vec2 shown = guide->LaunchVelocity();
    const float s = std::hypot(shown.x, shown.y);
    if (s < 1e-3f) break;
    const float scale = launch->speed / s;
    const float turn = std::atan2(want.y, want.x) - std::atan2(shown.y, shown.x);
    if (std::abs(scale - 1) < 0.01f && std::abs(turn) < 0.005f) break;
    const engine::Vec2 d = drag * scale;
    drag = {d.x * std::cos(turn) - d.y * std::sin(turn), d.x * std::sin(turn) + d.y * std::cos(turn)};
  }
  g.harness().PointerUp(press + drag);
  g.step();
  return true;
}

// The nearest enemy's head ahead of the archer, else the standing wave base.
inline std::optional<engine::Vec2> StageTarget() {
  EnemyCenterManager* dir = engine::FindObjectOfType<EnemyCenterManager>(true);
  bowAndArrow* bow = bowAndArrow::instance;
  if (!dir || !bow) return std::nullopt;
  const float fromX = bow->transform()->position().x;
  std::optional<engine::Vec2> best;
  float bestDx = 1e9f;
  for (const auto& e : dir->EnemyList) {
    if (!e || !e->activeInHierarchy()) continue;
    engine::GameObject* head = wave_enemies::HeadOf(e.get());
    if (!head) continue;
    auto* col = head->GetComponent<engine::Collider2D>();
    if (!col || !col->enabled()) continue;
    const engine::Vec3 p = head->transform()->position();
    if (p.x - fromX <= 1 || p.x - fromX >= bestDx) continue;
    bestDx = p.x - fromX;
    best = engine::Vec2{p.x, p.y};
  }
  if (best) return best;
  if (dir->EnemyCenter && dir->EnemyCenter->activeInHierarchy()) {
    const engine::Vec3 p = dir->EnemyCenter->transform()->position();
    return engine::Vec2{p.x, p.y + 2.5f};
  }
  return std::nullopt;
}

// Plays the stage on the screen until it is won; false when it is not won in time.
inline bool WinStage(game_test::GameHarness& g) {
  int gap = 0;
  const bool ended = g.StepUntil(
      [&] {
        if (campaign::Ended()) return true;
        if (gap > 0 && --gap > 0) return false;
        if (campaign::State() != BattleState::Battle) return false;
        if (auto t = StageTarget(); t && ShootAt(g, *t)) gap = 8;
        return campaign::Ended();
      },
      60 * 300);
  return ended && campaign::State() == BattleState::Victory;
}

// Shoots at the core (its crystal's middle) until it falls; false when it does not in time.
inline bool BreakCore(game_test::GameHarness& g, int* bestStreak = nullptr, int maxFrames = 60 * 60) {
  TutorialEnemyCenter* core = Core();
  int gap = 0;
  return g.StepUntil(
      [&] {
        if (bestStreak) *bestStreak = std::max(*bestStreak, bowAndArrow::instance->KillshotCountFactor);
        if (!core->gameObject()->activeInHierarchy() || core->death) return core->death;
        if (gap > 0) {
          --gap;
          return false;
        }
        if (campaign::State() == BattleState::Battle && Manager()->BowPan->activeInHierarchy()) {
          const engine::Vec3 p = core->transform()->position();
          if (ShootAt(g, {p.x, p.y + 2.5f})) gap = 20;
        }
        return false;
      },
      maxFrames);
}

}  // namespace tutorial_play

namespace tutorial_play {

inline Tutorial_Main* Lobby() { return engine::FindObjectOfType<Tutorial_Main>(true); }

// The lobby tutorial's text as the text box shows it ("" while the box is hidden).
inline std::string LobbyText() {
  AlarmManager* a = AlarmManager::instance;
  if (!a || !a->TutorialText || !a->TutorialText->gameObject()->activeInHierarchy()) return "";
  return a->TutorialText->text;
}

// Called by Read once each text has come, before its taps (a test's pictures of each step).
inline std::function<void(int id)>& OnRead() {
  static std::function<void(int)> hook;
  return hook;
}

// Waits for the text `id`, then taps the screen `taps` times (on the dimming around the frame).
inline ::testing::AssertionResult Read(game_test::GameHarness& g, int id, int taps) {
  if (!g.StepUntil([id] { return LobbyText() == Say(id); }, 60 * 10))
    return ::testing::AssertionFailure() << "text " << id << " never came; the box shows \"" << LobbyText() << "\"";
  if (OnRead()) OnRead()(id);
  for (int i = 0; i < taps; ++i) {
    g.harness().Tap({640, 650});
    g.step();
  }
  return ::testing::AssertionSuccess();
}

// Where an object appears on the screen, for overlay and world canvases alike.
inline engine::Vec2 OnScreen(engine::GameObject* go) {
  engine::EventSystem::Of(engine::World::Current()).LayoutAll();
  engine::Vec2 s;
  engine::RectTransformUtility::WorldToScreenPoint(go->GetComponent<engine::RectTransform>(), go->transform()->position(), &s);
  return s;
}

// Called by TapPointed with the control's path once the frame lies over it, before the tap (a
// test that looks at each framed control sets it).
inline std::function<void(const std::string& path)>& OnPointed() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Waits until the tutorial frames `path` (the frame shown over it), then taps it as a player does.
inline ::testing::AssertionResult TapPointed(game_test::GameHarness& g, const std::string& path) {
  engine::GameObject* target = nullptr;
  const bool framed = g.StepUntil(
      [&] {
        target = g.Find(path);
        Tutorial_Main* t = Lobby();
        if (!target || !t || !t->TutTargeting || !t->TutTargeting->activeInHierarchy()) return false;
        const engine::Vec2 a = OnScreen(target), b = OnScreen(t->TutTargeting.get());
        return std::abs(a.x - b.x) < 2 && std::abs(a.y - b.y) < 2;
      },
      60 * 10);
  if (!framed) {
    Tutorial_Main* t = Lobby();
    auto r = ::testing::AssertionFailure() << "the frame never came over " << path;
    if (target && t && t->TutTargeting) {
      const engine::Vec2 a = OnScreen(target), b = OnScreen(t->TutTargeting.get());
      r << " (it is at " << b.x << "," << b.y << (t->TutTargeting->activeInHierarchy() ? "" : ", hidden") << "; the control at "
        << a.x << "," << a.y << "; the text \"" << LobbyText() << "\")";
    }
    return r;
  }
  if (OnPointed()) OnPointed()(path);
  g.harness().Tap(OnScreen(target));
  g.step();
  return ::testing::AssertionSuccess();
}

}  // namespace tutorial_play

namespace tutorial_play {
// The battle tutorial played through to the first frames of "Main".
inline void PlayBattleTutorial(game_test::GameHarness& g, int32_t language = 0) {
  ToBattleTutorial(g, language);
  ASSERT_TRUE(g.StepUntil([] { return Manager()->movingPoint->activeSelf(); }, 60 * 7));
  ASSERT_TRUE(WalkToGoal(g));
  for (int core = 0; core < 3; ++core) {
    ASSERT_TRUE(g.StepUntil(
        [] { return Core()->gameObject()->activeSelf() && !Core()->death && campaign::State() == BattleState::Battle &&
                    Manager()->BowPan->activeSelf(); },
        60 * 15))
        << "core " << core + 1;
    ASSERT_TRUE(BreakCore(g)) << "core " << core + 1;
  }
  ASSERT_TRUE(g.StepUntilScene("Main", 60 * 8));
  g.step();
}
}  // namespace tutorial_play

namespace tutorial_play {
// Closes whatever pop-up covers the lobby (a new arrow's card, a notice).
inline void ClosePopups(game_test::GameHarness& g) {
  for (const char* path : {"MainUI/ArrowBoardPopups/NewArrowUI/Close", "MainUI/ArrowBoardPopups/RewardArrowUI/Close"})
    if (g.Shows(path)) g.harness().Tap(OnScreen(g.Find(path)));
  if (engine::GameObject* popup = g.Find("PopupAlarm"); popup && popup->activeInHierarchy())
    g.harness().Tap(ScreenOf(popup->transform()->Find("Window/Close")->gameObject()));
}

// The lobby archer shoots at the ghosts until `done`.
inline bool ShootGhostsUntil(game_test::GameHarness& g, const std::function<bool()>& done, int frames = 60 * 120) {
  int frame = 0;
  return g.StepUntil(
      [&] {
        if (done()) return true;
        if (++frame % 40 == 0) {
          ClosePopups(g);
          g.Tap("MainUI/LobbyCanvas/ShotButton");
        }
        return false;
      },
      frames);
}

}  // namespace tutorial_play
