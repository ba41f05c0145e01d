// The battle screen around its start and its end, as the player sees it, in English and Korean: the
// killshot plate at the top centre shows only while a streak or Fever has something to show; the
// start banner leaves the gate's element badge in sight; once the battle is over no control under
// its result panel acts; the defeat hint reads on one line on the panel, clear of the action
// buttons and the aim marker. Pictures: battle_end_<en|ko>_<name>.png in the screenshots folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/render/text_metrics.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/battle_hud_layout.hpp"
#include "scenarios/stage_battle/stage_fixture.hpp"
#include "support/screen_check.hpp"

using namespace engine;

namespace {

const std::string kField = "GameWindow/Battlefield/";

// The share of a rectangle's pixels darker than the sky and the ground behind the top row: the
// killshot plate's own dark.
float DarkShare(const game_test::Picture& p, const Rect& r) {
  int dark = 0, all = 0;
  for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y)
    for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; ++x) {
      const uint32_t c = p.At(x, y);
      const int lum = (((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10;
      dark += lum < 70 ? 1 : 0;
      ++all;
    }
  return all ? static_cast<float>(dark) / static_cast<float>(all) : 0;
}

class BattleEnd : public ::testing::TestWithParam<int32_t> {
 protected:
  static Data Record() {
    Data d = game_test::PlayedRecord(4);
    d.language = GetParam();
    d.EquipArrowNumber = {6, 6, 6, 6, 6};
    return d;
  }
  void SetUp() override {
    ASSERT_TRUE(g.StepToLobby());
    g.step();
    campaign::AttachFlow();
    db = DataBaseManager::instance;
    ASSERT_NE(db, nullptr);
    director = FindObjectOfType<EnemyCenterManager>(true);
    ASSERT_NE(director, nullptr);
  }
  void Enter(int stage) {
    ASSERT_TRUE(campaign::StartStage(stage));
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  }
  GameOverManager* over() const { return GameOverManager::instance; }
  int ArrowsInFlight() {
    GameObject* p = At("Projectiles");
    int n = 0;
    for (int i = 0; p && i < p->transform()->childCount(); ++i) n += p->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }

  game_test::GameHarness g{{.saveFile = Record()}};
  DataBaseManager* db = nullptr;
  EnemyCenterManager* director = nullptr;

  std::string Shot() { return game_test::ShotName("battle_end", GetParam()); }
  GameObject* At(const std::string& path) { return g.Find(kField + path); }
  Rect ScreenRect(const std::string& path) { return game_test::ScreenRectOf(g.world(), At(path)); }
  bool Shows(const std::string& path) { return g.Shows(kField + path); }
  bowAndArrow* bow() { return bowAndArrow::instance; }
};

// At the start the top centre shows no empty plate; a killshot brings it with its streak, Fever
// keeps it with its bar and label, and when the streak is over it goes again.
TEST_P(BattleEnd, TheKillshotPlateShowsOnlyWhileAStreakOrFeverHasSomethingToShow) {
  Enter(1);
  g.step(2);
  game_test::Shots shots(g.world(), Shot());
  const battle_hud::Place& k = battle_hud::kKillshotPlate;
  const Rect plate{k.centre.x + 640 - k.size.x / 2, k.centre.y + 360 - k.size.y / 2, k.size.x, k.size.y};
  EXPECT_FALSE(Shows("BattleHud/KillshotPlate")) << "an empty plate at the battle's start";
  EXPECT_LT(DarkShare(shots.Take("start"), plate), 0.05f) << "a dark bar at the top centre";

  bow()->Killshot_Success();
  g.step();
  ASSERT_TRUE(Shows("BattleHud/KillshotPlate"));
  EXPECT_EQ(bow()->KillshotCountText->text, "1 KILLSHOT");
  EXPECT_GT(DarkShare(shots.Take("streak", {kField + "BattleHud/KillshotPlate/KillshotText"}), plate), 0.5f);

  for (int i = 0; i < 4; ++i) bow()->Killshot_Success();
  g.step();
  ASSERT_TRUE(bow()->FeverTime);
  EXPECT_TRUE(Shows("BattleHud/KillshotPlate/FeverBar"));
  EXPECT_TRUE(Shows("BattleHud/KillshotPlate/Buff"));
  shots.Take("fever", {kField + "BattleHud/KillshotPlate/Buff"});

  ASSERT_TRUE(g.StepUntil([this] { return !bow()->FeverTime; }, 60 * 5));
  g.step();
  EXPECT_FALSE(Shows("BattleHud/KillshotPlate")) << "Fever over, the streak back at 0";
  EXPECT_LT(DarkShare(shots.Take("after_fever"), plate), 0.05f);
}

// The start banner lies clear of the wave base's element badge: the badge is drawn the same under
// the banner as without it.
TEST_P(BattleEnd, TheStartBannerLeavesTheGatesElementBadgeInSight) {
  ASSERT_TRUE(campaign::StartStage(1));
  g.step(20);  // the banner is up for the first three seconds
  ASSERT_TRUE(Shows("BattleUI/StartText"));
  auto* gate = director->EnemyCenter->GetComponent<EnemyCenter>();
  ASSERT_TRUE(gate && gate->ElementImg);
  GameObject* badge = gate->ElementImg->gameObject();
  ASSERT_TRUE(badge->activeInHierarchy());
  const Rect badgeRect = game_test::ScreenRectOf(g.world(), badge), banner = ScreenRect("BattleUI/StartText");
  ASSERT_GT(badgeRect.width * badgeRect.height, 0);
  EXPECT_EQ(game_test::OverlapArea(badgeRect, banner), 0) << "the banner's plate lies over the element badge";
  g.world().SetTimeScale(0);
  game_test::Shots shots(g.world(), Shot());
  const game_test::Picture with = shots.Take("banner", {kField + "BattleUI/StartText/Text"});
  At("BattleUI/StartText")->SetActive(false);
  const game_test::Picture without = shots.Take("banner_hidden");
  g.world().SetTimeScale(1);
  EXPECT_EQ(game_test::Differing(with, without, badgeRect), 0) << "the badge is drawn differently under the banner";
}

// Once the battle is won or lost, presses on the skill, the soul gauge, the allies, the guard, the
// direction keys and the field act no more; the result panel's own buttons still do.
TEST_P(BattleEnd, NoControlOfAFinishedBattleActsUnderItsResultPanel) {
  PlayerManager* pm = nullptr;
  const char* controls[] = {"BattleUI/SkillButton", "BattleUI/SoulGauge", "BattleUI/AllyCommand",
                            "BattleUI/DefenceButton", "BattleUI/RightKey", "BattleUI/LeftKey"};
  // In a running battle the skill button acts: the check can see a press.
  Enter(2);
  pm = PlayerManager::instance;
  ASSERT_TRUE(pm->SkillReady());
  ASSERT_TRUE(g.Tap(kField + "BattleUI/SkillButton"));
  g.step(2);
  EXPECT_FALSE(pm->SkillReady()) << "a press on the skill in a running battle casts it";
  SceneMng::instance->MainMenu();
  g.step(2);

  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "victory" : "defeat");
    Enter(2);
    pm = PlayerManager::instance;
    if (won) {
      over()->victory();
    } else {
      over()->GameOver();
    }
    g.harness().seconds(1.2);
    const std::string panel = won ? "ResultUI/VictoryUI" : "ResultUI/GameOverUI";
    ASSERT_TRUE(Shows(panel));
    const bool alliesFront = pm->Ally_Front;
    const float x = pm->transform()->position().x;
    const std::string cooling = pm->coolTimeText ? pm->coolTimeText->text : "";
    for (const char* c : controls) {
      ASSERT_TRUE(g.Tap(kField + c)) << c;
      g.step(2);
    }
    g.harness().PointerDown({760, 420});
    g.step();
    g.harness().PointerMove({640, 330});
    g.step();
    g.harness().PointerUp({640, 330});
    g.step(3);
    EXPECT_EQ(pm->coolTimeText ? pm->coolTimeText->text : "", cooling) << "the skill was cast";
    EXPECT_FALSE(pm->Skill_ImpoosibleText && pm->Skill_ImpoosibleText->gameObject()->activeInHierarchy())
        << "the skill button answered";
    EXPECT_EQ(pm->Ally_Front, alliesFront) << "the allies were ordered";
    EXPECT_FALSE(pm->DefenceObj->activeSelf()) << "the guard was raised";
    EXPECT_EQ(pm->transform()->position().x, x) << "the archer walked";
    EXPECT_EQ(ArrowsInFlight(), 0) << "an arrow was shot";
    game_test::Shots shots(g.world(), Shot());
    shots.Take(won ? "victory" : "defeat", {kField + panel + "/Retry"});
    // The panel's own way on still takes its tap.
    ASSERT_TRUE(g.Tap(kField + panel + "/Retry"));
    g.step();
    EXPECT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120)) << "Retry starts the battle again";
    SceneMng::instance->MainMenu();
    g.step(2);
  }
}

// The defeat hint lies on the defeat panel, on one line, clear of the Allies and Soul buttons, the
// rest of the action strip and the aim marker.
TEST_P(BattleEnd, TheDefeatHintReadsOnOneLineOnItsPanel) {
  InstallTextMetrics();
  Enter(2);
  over()->GameOver();
  g.harness().seconds(1.2);
  const std::string guide = "ResultUI/GameOverUI/Guide";
  ASSERT_TRUE(Shows(guide));
  auto* text = At(guide + "/Text")->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, db->TranslateFunc(17100));
  EventSystem::Of(g.world()).LayoutAll();
  const float line = Text::Measure("Ag", static_cast<float>(text->fontSize), false, 0).y;
  EXPECT_LE(text->preferredHeight(), line + 1) << "\"" << text->text << "\" wraps";
  const Rect hint = ScreenRect(guide + "/Text");
  const Rect panel = ScreenRect("ResultUI/GameOverUI");
  EXPECT_TRUE(hint.x >= panel.x && hint.x + hint.width <= panel.x + panel.width && hint.y >= panel.y &&
              hint.y + hint.height <= panel.y + panel.height)
      << "the hint lies beyond its panel";
  const Rect strip{battle_hud::kActionStrip.centre.x + 640 - battle_hud::kActionStrip.size.x / 2,
                   battle_hud::kActionStrip.centre.y + 360 - battle_hud::kActionStrip.size.y / 2, battle_hud::kActionStrip.size.x,
                   battle_hud::kActionStrip.size.y};
  EXPECT_EQ(game_test::OverlapArea(ScreenRect(guide), strip), 0) << "over the action strip";
  for (const char* c : {"BattleUI/AllyCommand", "BattleUI/SoulGauge", "BattleHud/ArrowGauge", "BattleHud/ShotCount"})
    EXPECT_EQ(game_test::OverlapArea(ScreenRect(guide), ScreenRect(c)), 0) << "over " << c;
  // The aim marker at rest, where the ammo's joystick waits.
  Camera* cam = Camera::main();
  const Vec3 marker = cam->WorldToScreenPoint(bow()->Joystick_R->transform()->position());
  const Rect markerRect{marker.x - 24, marker.y - 24, 48, 48};
  EXPECT_EQ(game_test::OverlapArea(ScreenRect(guide), markerRect), 0) << "over the aim marker";
  game_test::Shots shots(g.world(), Shot());
  shots.Take("defeat_hint", {kField + guide + "/Text", kField + "ResultUI/GameOverUI/Retry"});
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleEnd, game_test::kLanguages, game_test::LanguageName);

}  // namespace
