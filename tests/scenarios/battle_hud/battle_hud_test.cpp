// The battle screen as a new player meets it: the pause menu and the result panels, the notices'
// words, the HUD's places at three window shapes, the aim settings, and the weak-element warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/render/text.hpp"
#include "engine/render/text_metrics.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/archer/scroll_bar_change_power.hpp"
#include "game/battle/archer/ui_direction_key.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/menu_in_game.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/battle_hud_layout.hpp"
#include "scenarios/stage_battle/stage_fixture.hpp"
#include "support/screen_check.hpp"

using namespace engine;

namespace {

const std::string kField = "GameWindow/Battlefield/";

// ---- contrast by the WCAG formula

double Linear(float c) {
  const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The contrast of an opaque text colour against a backing colour drawn with its alpha over
// whatever lies behind it: the worst case over every backdrop from black to white.
double WorstContrast(Color text, Color back) {
  auto over = [&](float behind) {
    const float a = back.a;
    return Luminance({a * back.r + (1 - a) * behind, a * back.g + (1 - a) * behind, a * back.b + (1 - a) * behind, 1});
  };
  const double lo = over(0), hi = over(1), t = Luminance(text);
  if (t >= lo && t <= hi) return 1;
  return std::min(Ratio(t, lo), Ratio(t, hi));
}

// What a text is read against: its outline when it has an opaque one, otherwise the nearest image
// among its parents (none: fully transparent).
Color BackingOf(const Text* t) {
  if (auto* rim = t->gameObject()->GetComponent<Outline>(); rim && rim->enabled() && rim->effectColor.a >= 1)
    return rim->effectColor;
  for (Transform* p = t->transform()->parent(); p; p = p->parent())
    if (auto* img = p->gameObject()->GetComponent<Image>(); img && img->enabled()) return img->color;
  return Color::clear();
}

std::string PathOf(GameObject* go) {
  std::string s = go->name;
  for (Transform* p = go->transform()->parent(); p; p = p->parent()) s = p->gameObject()->name + "/" + s;
  return s;
}

// ---- rectangles

Rect RectOf(GameObject* go) {
  EventSystem::Of(World::Current()).LayoutAll();
  return RectTransform::Of(go)->worldRect();
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
std::string Show(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}
// A canvas rectangle (pixels from the bottom-left) as the window shows it (pixels, y down).
Rect InWindow(const Rect& r, int ww, int wh) {
  const Rect c = CanvasRectInWindow(ww, wh, /*fixedAspect=*/true);
  const float k = c.width / static_cast<float>(Screen::kLogicalWidth);
  return {c.x + r.x * k, c.y + (static_cast<float>(Screen::kLogicalHeight) - r.y - r.height) * k, r.width * k, r.height * k};
}
Rect CentredRect(const battle_hud::Place& p) {
  return {p.centre.x + 640 - p.size.x / 2, p.centre.y + 360 - p.size.y / 2, p.size.x, p.size.y};
}

class BattleHud : public StageBattle {
 protected:
  // A part of the battlefield by its path under it, shown or not.
  GameObject* At(const std::string& path) {
    if (!SceneMng::instance || !SceneMng::instance->GameWindow) return nullptr;
    Transform* t = SceneMng::instance->GameWindow->transform()->Find("Battlefield/" + path);
    return t ? t->gameObject() : nullptr;
  }
  // Until the ammo gauge holds three shots.
  void FillGauge() {
    ASSERT_TRUE(g.StepUntil([this] { return bow()->arrowCount == 3; }, 60 * 20));
  }
  bool Tap(const std::string& path) { return g.Tap(kField + path); }
  bool Shows(const std::string& path) { return g.Shows(kField + path); }
  Menu_InGame* menu() { return FindObjectOfType<Menu_InGame>(true); }
  bowAndArrow* bow() { return bowAndArrow::instance; }
  float timeScale() { return g.world().timeScale(); }
  // Arrows launched and not yet back in the pool.
  int ArrowsInFlight() {
    GameObject* p = At("Projectiles");
    int n = 0;
    if (!p) return 0;
    for (int i = 0; i < p->transform()->childCount(); ++i) n += p->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  // A mouse drag across the battlefield, far from the pause window and every button.
  void DragOnField() {
    g.harness().PointerDown({760, 420});
    g.step();
    for (int i = 1; i <= 6; ++i) {
      g.harness().PointerMove({760 - 40.0f * static_cast<float>(i), 420 - 25.0f * static_cast<float>(i)});
      g.step();
    }
    g.harness().PointerUp({520, 270});
    g.step();
  }
};

// ---- the result panels, the pause button and the way on

enum class End { Victory, Defeat };
enum class Way { Next, Retry, Lobby };

TEST_F(BattleHud, AResultPanelCannotBePausedAndEveryWayOnRunsTheNextBattle) {
  struct Case {
    End end;
    bool pauseTapped;
    Way way;
  };
  const Case cases[] = {
      {End::Victory, false, Way::Next},  {End::Victory, true, Way::Next},   {End::Victory, false, Way::Retry},
      {End::Victory, true, Way::Retry},  {End::Victory, false, Way::Lobby}, {End::Victory, true, Way::Lobby},
      {End::Defeat, false, Way::Retry},  {End::Defeat, true, Way::Retry},   {End::Defeat, false, Way::Lobby},
      {End::Defeat, true, Way::Lobby},
  };
  db->MyLastStage = 10;
  for (auto& row : db->StageList)
    if (row && row->StageNumber <= 10) row->Lock = 0;
  for (const Case& c : cases) {
    const std::string name = std::string(c.end == End::Victory ? "victory" : "defeat") +
                             (c.pauseTapped ? " + pause, " : ", ") +
                             (c.way == Way::Next ? "next" : c.way == Way::Retry ? "retry" : "lobby");
    SCOPED_TRACE(name);
    Enter(2);
    if (c.end == End::Victory) {
      over()->victory();
    } else {
      over()->GameOver();
    }
    g.harness().seconds(1.1);
    const std::string panel = c.end == End::Victory ? "ResultUI/VictoryUI" : "ResultUI/GameOverUI";
    ASSERT_TRUE(Shows(panel));
    EXPECT_FALSE(Shows("BattleUI/PauseButton")) << "the pause button goes with the battle's end";
    if (c.pauseTapped) {
      // Where the pause button stood: it must not open the menu over the result.
      g.harness().Tap({battle_hud::kPauseButton.centre.x + 640, battle_hud::kPauseButton.centre.y + 360});
      menu()->SelectMenu();  // a pause asked in any other way is refused as well
      g.step();
      EXPECT_FALSE(Shows("ResultUI/MenuBar"));
      EXPECT_EQ(timeScale(), 1);
    }
    const std::string button = c.way == Way::Next ? "Next" : c.way == Way::Retry ? "Retry" : "Return";
    ASSERT_TRUE(Tap(panel + "/" + button));
    g.step();
    if (c.way == Way::Lobby) {
      EXPECT_TRUE(g.Shows("MainUI"));
      EXPECT_EQ(timeScale(), 1) << "the lobby runs";
      ASSERT_TRUE(campaign::StartStage(2));
    }
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 80)) << "the next battle starts";
    EXPECT_TRUE(Shows("BattleUI/PauseButton"));
    SceneMng::instance->MainMenu();
    g.step();
  }
}

// A battle paused while it runs, left through the menu's ways: the lobby and the next battle run.
TEST_F(BattleHud, APausedBattleLeftOrRetriedStartsTheNextAtFullSpeed) {
  for (const char* way : {"Retry", "Leave"}) {
    SCOPED_TRACE(way);
    Enter(1);
    ASSERT_TRUE(Tap("BattleUI/PauseButton"));
    ASSERT_TRUE(Shows("ResultUI/MenuBar"));
    EXPECT_EQ(timeScale(), 0);
    ASSERT_TRUE(Tap(std::string("ResultUI/MenuBar/") + way));
    g.step();
    EXPECT_EQ(timeScale(), 1);
    if (std::string(way) == "Leave") {
      ASSERT_TRUE(campaign::StartStage(1));
    }
    EXPECT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 80));
  }
  // The lobby's own way back from a paused battle (any caller of the switch) ends the pause.
  Enter(1);
  ASSERT_TRUE(Tap("BattleUI/PauseButton"));
  SceneMng::instance->MainMenu();
  g.step();
  EXPECT_EQ(timeScale(), 1);
}

// ---- a paused battle takes no battle input

TEST_F(BattleHud, APausedBattleTakesNoInputFromTheFieldTheKeysOrTheMouse) {
  Enter(1);
  FillGauge();
  ASSERT_TRUE(Tap("BattleUI/PauseButton"));
  ASSERT_TRUE(Shows("ResultUI/MenuBar"));
  const float ammo = bow()->Arrow_cur;
  Transform* archer = PlayerManager::instance->transform();
  const float x = archer->position().x;

  DragOnField();
  DragOnField();
  g.harness().Key(KeyCode::D, true);
  g.step(10);
  g.harness().Key(KeyCode::D, false);
  g.harness().PointerDown({640, 200}, 1);  // the right button pushes enemies back in a running battle
  g.step();
  g.harness().PointerUp({640, 200}, 1);
  g.step();

  EXPECT_EQ(bow()->Arrow_cur, ammo);
  EXPECT_EQ(bow()->arrowCount, 3);
  EXPECT_EQ(ArrowsInFlight(), 0);
  EXPECT_FALSE(bow()->arrowPrepared);
  EXPECT_EQ(archer->position().x, x);
  EXPECT_FALSE(PlayerManager::instance->DefenceObj->activeSelf());

  ASSERT_TRUE(Tap("ResultUI/MenuBar/Continue"));
  g.step(20);
  EXPECT_EQ(ArrowsInFlight(), 0) << "no shot waited for the game to go on";
  EXPECT_EQ(bow()->arrowCount, 3);

  // The same drag with time running shoots: the field itself is live.
  DragOnField();
  g.step();
  EXPECT_EQ(ArrowsInFlight(), 1);
}

TEST_F(BattleHud, AnAimBegunBeforeThePauseIsDroppedAtItsRelease) {
  Enter(1);
  FillGauge();
  g.harness().PointerDown({760, 420});
  g.step();
  g.harness().PointerMove({640, 330});
  g.step();
  ASSERT_TRUE(bow()->arrowPrepared);
  menu()->SelectMenu();  // the pause arrives mid-aim (a second finger on the pause button)
  g.step();
  g.harness().PointerMove({600, 300});
  g.step();
  g.harness().PointerUp({600, 300});
  g.step();
  EXPECT_FALSE(bow()->arrowPrepared);
  EXPECT_EQ(bow()->arrowCount, 3);
  menu()->Start_Continue();
  g.step(20);
  EXPECT_EQ(ArrowsInFlight(), 0);
}

TEST_F(BattleHud, ThePauseHidesTheEmptyGaugeWarning) {
  Enter(1);
  bow()->arrowCount = 0;  // the gauge is empty
  bow()->Arrow_cur = 0;
  DragOnField();
  ASSERT_TRUE(bow()->WarningFilter->gameObject()->activeSelf()) << "an empty shot blinks";
  EXPECT_EQ(bow()->WarningFilter->color, (Color{1, 0, 0, 0.25f})) << "red, and the battle still shows through";
  ASSERT_TRUE(Tap("BattleUI/PauseButton"));
  EXPECT_FALSE(bow()->WarningFilter->gameObject()->activeSelf());
  EXPECT_FALSE(bow()->WarningText->gameObject()->activeSelf());
}

// ---- the direction keys

// A key walks the archer while a held mouse button or a finger rests on it, never for a bare hover;
// a press or a finger that slides onto it walks him, and leaving it stops him.
TEST_F(BattleHud, ADirectionKeyWalksTheArcherOnlyWhilePressed) {
  Enter(1);
  Transform* archer = PlayerManager::instance->transform();
  auto x = [archer] { return archer->position().x; };
  GameObject* key = At("BattleUI/RightKey");
  ASSERT_NE(key, nullptr);
  auto* right = key->GetComponent<UI_DirectionKey>();
  ASSERT_NE(right, nullptr);
  const Rect r = RectOf(key);
  const Vec2 on{r.x + r.width / 2, r.y + r.height / 2};
  const Vec2 off{on.x + 300, on.y + 150};  // the battlefield, away from every button
  constexpr float kTen = 10 * UI_DirectionKey::kMoveStep;

  g.harness().PointerMove(off);
  g.step();
  const float start = x();
  g.harness().PointerMove(on);
  g.step(30);
  EXPECT_EQ(x(), start) << "the mouse rests on the key with no button held";

  // Pressed where it hovers: he walks; let go, he stops though the mouse stays on the key.
  g.harness().PointerDown(on);
  g.step(10);
  const float pressed = x();
  EXPECT_NEAR(pressed - start, kTen, UI_DirectionKey::kMoveStep + 0.01f);
  g.harness().PointerUp(on);
  g.step();
  const float released = x();
  EXPECT_LE(released - pressed, UI_DirectionKey::kMoveStep + 0.01f);
  g.step(20);
  EXPECT_EQ(x(), released) << "the button let go over the key";
  EXPECT_EQ(right->ArrowImg->color, right->OffColor);

  // A press on the field dragged onto the key walks him, until the drag leaves it.
  g.harness().PointerDown(off);
  g.step();
  g.harness().PointerMove(on);
  g.step(10);
  const float dragged = x();
  EXPECT_NEAR(dragged - released, kTen, UI_DirectionKey::kMoveStep + 0.01f);
  g.harness().PointerMove(off);
  g.step();
  const float away = x();
  g.step(10);
  EXPECT_EQ(x(), away);
  g.harness().PointerUp(off);
  g.step();

  // A finger put down on the field and slid onto the key walks him, until it slides off again.
  engine::InputState& in = g.harness().world().input();
  in.QueueTouch(0, off, engine::TouchPhase::Began);
  g.step();
  in.QueueTouch(0, on, engine::TouchPhase::Moved);
  g.step(10);
  const float slid = x();
  EXPECT_NEAR(slid - away, kTen, UI_DirectionKey::kMoveStep + 0.01f) << "a finger slid onto the key";
  in.QueueTouch(0, off, engine::TouchPhase::Moved);
  g.step();
  const float slidOff = x();
  g.step(10);
  EXPECT_EQ(x(), slidOff) << "the finger slid off the key";
  in.QueueTouch(0, off, engine::TouchPhase::Ended);
  g.step();

  // A press walks one step in its frame, whether a finger, or the mouse arriving on the key as it
  // presses: the key's entry and its press start one walk between them.
  in.QueueTouch(1, on, engine::TouchPhase::Began);
  const float beforeFinger = x();
  g.step();
  EXPECT_NEAR(x() - beforeFinger, UI_DirectionKey::kMoveStep, 0.001f) << "a finger pressed on the key";
  in.QueueTouch(1, on, engine::TouchPhase::Ended);
  g.step();
  g.harness().PointerMove(off);
  g.step();
  const float beforeMouse = x();
  g.harness().PointerMove(on);
  g.harness().PointerDown(on);
  g.step();
  EXPECT_NEAR(x() - beforeMouse, UI_DirectionKey::kMoveStep, 0.001f) << "the mouse pressed as it came onto the key";
  g.harness().PointerUp(on);
  g.step();
}

// ---- the archer's end poses

// A shot released just before the battle ends: the archer keeps the pose of the end (fallen, timed
// out or victorious), not the idle pose that follows a release.
TEST_F(BattleHud, AShotReleasedJustBeforeTheEndLeavesTheEndPose) {
  struct Case {
    const char* name;
    int stage;
    int pose;
  };
  const Case cases[] = {
      {"a lethal shot", 1, PlayerManager::kPoseDead},
      {"the clock runs out", 5, GameOverManager::kPoseTimeOver},
      {"the last wave falls", 1, GameOverManager::kPoseVictory},
  };
  db->MyLastStage = 10;
  for (auto& row : db->StageList)
    if (row && row->StageNumber <= 10) row->Lock = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(c.stage);
    PlayerManager* archer = PlayerManager::instance;
    ASSERT_EQ(bow()->PlayerAni.get(), archer->Ani.get()) << "the bow poses the archer's own animator";
    FillGauge();
    const bool clock = c.pose == GameOverManager::kPoseTimeOver;
    if (clock) {
      // One second left: the count falls to 0, and the next count, a second later, is the last.
      over()->TimeCost = 1;
      ASSERT_TRUE(g.StepUntil([this] { return over()->TimeCost == 0; }, 90));
      g.step(50);  // the release comes a few frames before the clock runs out
    }
    DragOnField();
    ASSERT_EQ(archer->Ani->GetInteger("state"), bowAndArrow::kPoseRelease);
    ASSERT_EQ(ArrowsInFlight(), 1);
    if (clock) {
      ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Lose; }, 5)) << "within the release pose";
    } else {
      g.step(2);
      if (c.pose == PlayerManager::kPoseDead) {
        archer->TakeShot(archer->Stat.Hp_cur);
      } else {
        over()->victory();
      }
    }
    EXPECT_EQ(archer->Ani->GetInteger("state"), c.pose);
    g.harness().seconds(0.5);
    EXPECT_EQ(archer->Ani->GetInteger("state"), c.pose) << "the end pose stays";
    EXPECT_EQ(campaign::State(), c.pose == GameOverManager::kPoseVictory ? BattleState::Victory : BattleState::Lose);
    SceneMng::instance->MainMenu();
    g.step();
  }
}

// ---- screenshots (under the build tree's screenshots folder)

// The canvas as a window of `ww` x `wh` shows it: letterboxed, bars in the window's black.
bool SaveInWindow(const std::vector<uint32_t>& canvas, int ww, int wh, const std::string& path) {
  const Rect c = CanvasRectInWindow(ww, wh, true);
  std::vector<uint32_t> out(static_cast<size_t>(ww) * static_cast<size_t>(wh), 0xFF000000u);
  for (int y = 0; y < wh; ++y)
    for (int x = 0; x < ww; ++x) {
      const float u = (static_cast<float>(x) + 0.5f - c.x) / c.width, v = (static_cast<float>(y) + 0.5f - c.y) / c.height;
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      const int sx = static_cast<int>(u * Screen::kLogicalWidth), sy = static_cast<int>(v * Screen::kLogicalHeight);
      out[static_cast<size_t>(y) * static_cast<size_t>(ww) + static_cast<size_t>(x)] =
          canvas[static_cast<size_t>(sy) * Screen::kLogicalWidth + static_cast<size_t>(sx)];
    }
  return WritePng(path, out, ww, wh);
}

TEST_F(BattleHud, Screenshot) {
  game_test::Shots shots(g.world(), "battle_hud");
  ASSERT_TRUE(shots.ok());
  db->MyLastStage = 10;
  Enter(5);  // a Time stage
  g.StepUntil([this] {
    bot.Tick();
    return director->EnemyList.size() >= 3;
  }, 600);
  // Everything the HUD can show at once.
  bow()->KillshotCountFactor = 3;
  bow()->KillshotBarTextUpdate();
  bow()->FeverbarObj->SetActive(true);
  bow()->BuffObj->SetActive(true);
  PlayerManager::instance->InferiorWarningObject->SetActive(true);
  g.step(20);
  const game_test::Picture battle = shots.Take("battle", {"GameWindow/Battlefield/BattleUI/PauseButton"});
  const std::string folder = game_test::ScreenshotFolder();
  EXPECT_TRUE(SaveInWindow(battle.pixels, 1024, 768, folder + "/battle_hud_battle_4x3.png"));
  EXPECT_TRUE(SaveInWindow(battle.pixels, 2520, 1080, folder + "/battle_hud_battle_21x9.png"));
  // Damage numbers and killshots over the enemies.
  g.StepUntil([this] {
    bot.Tick();
    int shown = 0;
    for (FloatingText* t : FindObjectsOfType<FloatingText>()) shown += t->gameObject()->activeInHierarchy() ? 1 : 0;
    return shown >= 3;
  }, 60 * 20);
  g.step(4);
  shots.Take("hits");
  Tap("BattleHud/AimButton");
  g.step(2);
  shots.Take("aim_settings");
  Tap("AimSettingsUI/AimSettings/Close");
  Tap("BattleUI/PauseButton");
  g.step(2);
  shots.Take("pause", {"GameWindow/Battlefield/ResultUI/MenuBar", "GameWindow/Battlefield/ResultUI/MenuBar/Leave"});
  Tap("ResultUI/MenuBar/Continue");
  over()->GameOver();
  g.harness().seconds(1.2);
  shots.Take("defeat", {"GameWindow/Battlefield/ResultUI/GameOverUI", "GameWindow/Battlefield/ResultUI/GameOverUI/Return"});
  SceneMng::instance->MainMenu();
  g.step(2);
  if (AlarmManager* a = AlarmManager::instance) {
    a->AlarmUp("Not enough gold.");
    g.step(20);
    shots.Take("toast");
    a->PopupSimpleAlarm("Arrow level 3: Copper. Its copper head bites deeper.");
    g.step(2);
    shots.Take("popup");
    a->popupAlarmObj->SetActive(false);
  }
  ArrowManager::instance->NewArrowName->text = "Copper";
  ArrowManager::instance->NewArrowDes->text = "Its copper head bites deeper, and the shaft keeps its line.";
  ArrowManager::instance->NewArrowUI->SetActive(true);
  g.step(2);
  shots.Take("discovery");
}


// ---- the words of the battle screen and of the notices

// Every text of the battle's canvases and of the notice templates reads at 4.5:1 or better against
// what it is drawn on, and its box holds a line of the real font (descenders included).
void ExpectReadable(GameObject* root, const std::vector<std::string>& skip = {}) {
  ASSERT_NE(root, nullptr);
  for (Text* t : root->GetComponentsInChildren<Text>(true)) {
    const std::string path = PathOf(t->gameObject());
    if (std::any_of(skip.begin(), skip.end(), [&](const std::string& s) { return path.find(s) != std::string::npos; }))
      continue;
    SCOPED_TRACE(path);
    EXPECT_GE(WorstContrast(t->color, BackingOf(t)), 4.5);
    EventSystem::Of(World::Current()).LayoutAll();
    const Rect box = RectTransform::Of(t->gameObject())->rect();
    // A line with descenders, and the text itself as it wraps in its box.
    const float size = static_cast<float>(t->fontSize);
    const float line = TextRenderer::Get().Measure("Copper Ágjy 한글", size).y;
    EXPECT_GE(box.height, line) << "a " << t->fontSize << " px line is " << line << " px high";
    if (!t->text.empty()) {
      const bool wraps = t->horizontalOverflow == HorizontalWrapMode::Wrap;
      const Vec2 need = TextRenderer::Get().Measure(Text::StripTags(t->text), size, wraps ? box.width : 0, false);
      EXPECT_GE(box.height, need.y) << "\"" << t->text << "\" takes " << need.y << " px";
    }
  }
}

TEST_F(BattleHud, TheNoticesAndTheBattleScreenReadAgainstTheirPanels) {
  InstallTextMetrics();
  ASSERT_TRUE(TextRenderer::Get().available()) << "the font is needed for its line height";
  ASSERT_NE(AlarmManager::instance, nullptr);
  ExpectReadable(AlarmManager::instance->gameObject());
  // The arrow board's discovery and reward pop-ups ("Copper" and its descenders).
  GameObject* boardPopups = nullptr;
  for (Canvas* c : FindObjectsOfType<Canvas>(true))
    if (c->gameObject()->name == "ArrowBoardPopups") boardPopups = c->gameObject();
  ArrowManager::instance->NewArrowName->text = "Copper";
  ExpectReadable(boardPopups);
  Enter(1);
  for (const char* canvas : {"BattleHud", "BattleUI", "ResultUI", "AimSettingsUI"}) {
    SCOPED_TRACE(canvas);
    // The floating texts ride on the fighters, not on a panel.
    ExpectReadable(At(canvas));
  }
  // The toast's words on its red, and the opaque windows of the pop-ups.
  EXPECT_EQ(AlarmManager::instance->AlarmUI->GetComponent<Image>()->color.a, 1);
  for (const char* panel : {"ResultUI/VictoryUI", "ResultUI/GameOverUI", "ResultUI/VictoryUI_Boss",
                            "ResultUI/GameOverUI_Boss", "ResultUI/MenuBar/Window", "AimSettingsUI/AimSettings"}) {
    GameObject* go = At(panel);
    ASSERT_NE(go, nullptr) << panel;
    EXPECT_EQ(go->GetComponent<Image>()->color.a, 1) << panel << " is opaque";
  }
}

// The same words in Korean fit their boxes too.
TEST(BattleHudKorean, TheBattleScreensWordsFitTheirBoxesInKorean) {
  Data record = game_test::PlayedRecord(4);
  record.language = static_cast<int32_t>(GameLanguage::Korean);
  record.EquipArrowNumber = {3, 3, 3, 3, 3};  // a battle is entered only with five arrows equipped
  game_test::GameHarness g{{.saveFile = record}};
  ASSERT_TRUE(g.StepToLobby());
  g.step();
  InstallTextMetrics();
  ASSERT_TRUE(TextRenderer::Get().available());
  ASSERT_EQ(DataBaseManager::instance->TranslateFunc(16108), "승리");
  Transform* field = SceneMng::instance->GameWindow->transform()->Find("Battlefield");
  ASSERT_NE(field, nullptr);
  ExpectReadable(field->gameObject());
  {
    game_test::Shots shots(g.world(), "battle_hud");
    ASSERT_TRUE(campaign::StartStage(5));
    g.step(30);
    // The ammo gauge's icon is the first equipped arrow's picture, as a player sees it.
    ASSERT_NE(bowAndArrow::instance, nullptr);
    EXPECT_NE(bowAndArrow::instance->ShotArrowImg->sprite, nullptr) << "a white box where the arrow's picture goes";
    shots.Take("korean");
    GameOverManager::instance->GameOver();
    g.harness().seconds(1.2);
    shots.Take("korean_defeat", {"GameWindow/Battlefield/ResultUI/GameOverUI", "GameWindow/Battlefield/ResultUI/GameOverUI/Return"});
  }
}

// ---- the HUD's places at three window shapes

struct Part {
  std::string path;
  bool inStrip = false;  // an action button: it stands in the action strip
};

TEST_F(BattleHud, NothingOfTheHudCoversAnythingElseAtThreeWindowShapes) {
  InstallTextMetrics();
  db->MyLastStage = 10;
  Enter(5);  // a Time stage: the clock shows
  // Everything the HUD can show at once.
  bow()->KillshotCountFactor = 3;
  bow()->KillshotBarTextUpdate();
  bow()->FeverbarObj->SetActive(true);
  bow()->BuffObj->SetActive(true);
  bow()->WarningText->gameObject()->SetActive(true);
  PlayerManager::instance->InferiorWarningObject->SetActive(true);
  PlayerManager::instance->Defence_coolTimeText->text = "1";
  At("BattleUI/StartText")->SetActive(true);
  director->RewardCard->SetActive(true);
  g.step();

  const std::vector<Part> parts = {
      {"BattleHud/ArrowGauge"},      {"BattleHud/ShotCount"},         {"BattleHud/ShotArrowImg"},
      {"BattleHud/KillshotPlate"},   {"BattleHud/WarningText"},       {"BattleHud/AimButton"},
      {"BattleUI/DefenceButton", true}, {"BattleUI/LeftKey"},         {"BattleUI/RightKey"},
      {"BattleUI/InferiorWarning"},  {"BattleUI/StartText"},          {"BattleUI/StageWaveObj"},
      {"BattleUI/TimeCount"},        {"BattleUI/LootPlate"},          {"BattleUI/RewardCard"},
      {"BattleUI/PauseButton"},
  };
  // Parts inside a part that must not cover each other either.
  const std::vector<std::vector<std::string>> inner = {
      {"BattleHud/KillshotPlate/KillshotBar", "BattleHud/KillshotPlate/KillshotText", "BattleHud/KillshotPlate/FeverBar",
       "BattleHud/KillshotPlate/Buff"},
      {"BattleUI/DefenceButton/Text", "BattleUI/DefenceButton/CoolTime"},
  };
  // The modal panels leave the clock, the top row and the action strip in view.
  const std::vector<std::string> panels = {"ResultUI/VictoryUI", "ResultUI/GameOverUI", "ResultUI/VictoryUI_Boss",
                                           "ResultUI/GameOverUI_Boss", "AimSettingsUI/AimSettings"};
  const Rect strip = CentredRect(battle_hud::kActionStrip);

  struct Shape {
    const char* name;
    int w, h;
  };
  for (const Shape& shape : {Shape{"16:9", 1280, 720}, Shape{"4:3", 1024, 768}, Shape{"21:9", 2520, 1080}}) {
    SCOPED_TRACE(shape.name);
    const Rect visible = CanvasRectInWindow(shape.w, shape.h, true);
    const float scale = visible.width / static_cast<float>(Screen::kLogicalWidth);
    std::vector<Rect> rects;
    for (const Part& p : parts) {
      GameObject* go = At(p.path);
      ASSERT_NE(go, nullptr) << p.path;
      ASSERT_TRUE(go->activeInHierarchy()) << p.path;
      const Rect r = RectOf(go);
      const Rect w = InWindow(r, shape.w, shape.h);
      EXPECT_TRUE(w.x >= visible.x && w.y >= visible.y && w.x + w.width <= visible.x + visible.width &&
                  w.y + w.height <= visible.y + visible.height)
          << p.path << " " << Show(w) << " leaves the window's picture " << Show(visible);
      if (!p.inStrip) {
        EXPECT_FALSE(Overlap(r, strip)) << p.path << " " << Show(r) << " enters the action strip";
      }
      rects.push_back(w);
    }
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i], rects[j])) << parts[i].path << " " << Show(rects[i]) << " covers " << parts[j].path
                                                 << " " << Show(rects[j]);
    for (const auto& group : inner)
      for (size_t i = 0; i < group.size(); ++i)
        for (size_t j = i + 1; j < group.size(); ++j)
          EXPECT_FALSE(Overlap(InWindow(RectOf(At(group[i])), shape.w, shape.h), InWindow(RectOf(At(group[j])), shape.w, shape.h)))
              << group[i] << " covers " << group[j];
    for (const std::string& panel : panels) {
      GameObject* go = At(panel);
      ASSERT_NE(go, nullptr) << panel;
      const Rect r = RectOf(go);
      for (const char* kept : {"BattleUI/TimeCount", "BattleUI/LootPlate", "BattleHud/KillshotPlate", "BattleUI/PauseButton"})
        EXPECT_FALSE(Overlap(r, RectOf(At(kept)))) << panel << " hides " << kept;
      EXPECT_FALSE(Overlap(r, strip)) << panel << " enters the action strip";
    }
    // The smallest words are still words on the smallest picture.
    for (const char* canvas : {"BattleHud", "BattleUI"})
      for (Text* t : At(canvas)->GetComponentsInChildren<Text>(false))
        EXPECT_GE(static_cast<float>(t->fontSize) * scale, 15.f) << PathOf(t->gameObject());
  }
}

// ---- the aim: pull from the start, and its settings on the battle screen

TEST_F(BattleHud, TheBattleStartsInPullModeAndItsAimSettingsOpenFromTheScreen) {
  Enter(1);
  EXPECT_TRUE(UsefulManager::instance->AimDirection_PULL) << "drawing back shoots forward";
  ASSERT_TRUE(Shows("BattleHud/AimButton"));
  ASSERT_TRUE(Tap("BattleHud/AimButton"));
  ASSERT_TRUE(Shows("AimSettingsUI/AimSettings"));
  Text* label = FindObjectOfType<ScrollBar_ChangePower>()->aimDirectionText.get();
  EXPECT_EQ(label->text, db->TranslateFunc(ScrollBar_ChangePower::kPullText));
  ASSERT_TRUE(Tap("AimSettingsUI/AimSettings/AimDirection"));
  EXPECT_FALSE(UsefulManager::instance->AimDirection_PULL);
  EXPECT_EQ(label->text, db->TranslateFunc(ScrollBar_ChangePower::kPushText));
  ASSERT_TRUE(Tap("AimSettingsUI/AimSettings/AimDirection"));
  EXPECT_TRUE(UsefulManager::instance->AimDirection_PULL);
  ASSERT_TRUE(Tap("AimSettingsUI/AimSettings/Guide"));
  EXPECT_TRUE(bow()->GuideOff);
  ASSERT_TRUE(Tap("AimSettingsUI/AimSettings/Close"));
  EXPECT_FALSE(Shows("AimSettingsUI/AimSettings"));
  ASSERT_TRUE(Tap("BattleHud/AimButton"));
  ASSERT_TRUE(Tap("AimSettingsUI/AimSettings/Guide"));
  EXPECT_FALSE(bow()->GuideOff);
  ASSERT_TRUE(Tap("BattleHud/AimButton"));
  EXPECT_FALSE(Shows("AimSettingsUI/AimSettings"));

  // Pulled back and down-left, the arrow leaves up and to the right.
  FillGauge();
  g.harness().PointerDown({700, 400});
  g.step();
  for (int i = 1; i <= 6; ++i) {
    g.harness().PointerMove({700 - 30.0f * static_cast<float>(i), 400 - 20.0f * static_cast<float>(i)});
    g.step();
  }
  EXPECT_GT(bow()->angleZ + 45, 0) << "the body points up";
  g.harness().PointerUp({520, 280});
  g.step(3);
  ASSERT_EQ(ArrowsInFlight(), 1);
}

// ---- the weak-element warning

bool Weak(ElementType bow, ElementType wave) {
  if (bow == ElementType::None) return wave == ElementType::Wind;
  if (bow == ElementType::Wind) return wave == ElementType::Ice;
  if (bow == ElementType::Fire) return wave == ElementType::Wind;
  return static_cast<int>(wave) == static_cast<int>(bow) - 1;
}

const char* NameOf(ElementType e) {
  static const char* names[] = {"Fire", "Wood", "Earth", "Thunder", "Ice", "Wind", "None"};
  const int i = static_cast<int>(e);
  return i >= 0 && i <= 6 ? names[i] : "?";
}

TEST_F(BattleHud, TheWeakElementWarningReadsThisBattlesWavesAtTheStartAndAtEachStop) {
  // Stage 2's first two waves take the elements each case gives them.
  auto setWave = [this](int wave, ElementType e) {
    for (auto& r : db->StageInfoList)
      if (r && r->StageNumber == 2 && r->WaveNumber == wave) r->elementType = e;
  };
  // The equipped bow's own record: every battle entry reads the equipped bow again.
  Bow& bowRecord = *db->BowData;
  const ElementType elements[] = {ElementType::Fire, ElementType::Wood,    ElementType::Earth, ElementType::Thunder,
                                  ElementType::Ice,  ElementType::Wind,    ElementType::None};
  db->MyLastStage = 10;
  int weakCases = 0;
  for (ElementType b : elements) {
    for (int wi = 0; wi < 6; ++wi) {
      const ElementType first = elements[wi];
      // Three apart: the last battle's last wave is never this battle's first.
      const ElementType second = elements[(wi + 3) % 6];
      SCOPED_TRACE(std::string("bow ") + NameOf(b) + ", waves " + NameOf(first) + " then " + NameOf(second));
      bowRecord.elementType = b;
      setWave(1, first);
      setWave(2, second);
      Enter(2);
      g.step(2);
      GameObject* warning = PlayerManager::instance->InferiorWarningObject.get();
      EXPECT_EQ(warning->activeSelf(), Weak(b, first)) << "at the start";
      weakCases += Weak(b, first) ? 1 : 0;
      // The first base falls; the archer walks to the next stop point.
      EnemyCenter* base = director->EnemyCenter->GetComponent<EnemyCenter>();
      base->Stat.Hp_cur = 0;
      base->death = true;
      ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Move; }, 200));
      EXPECT_EQ(warning->activeSelf(), Weak(b, first)) << "shown, it stays";
      ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 600));
      EXPECT_EQ(warning->activeSelf(), Weak(b, first) || Weak(b, second)) << "at the stop point";
      SceneMng::instance->MainMenu();
      g.step();
      EXPECT_FALSE(warning->activeSelf()) << "the archer's leaving puts it away";
    }
  }
  EXPECT_EQ(weakCases, 7) << "each bow element is weak against one wave element";
}

}  // namespace
