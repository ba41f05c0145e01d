// Where the bosses are fought, as the player sees it: every boss (the stage bosses of every seventh
// stage and each boss of boss mode) stands and fights wholly on the screen, body and HP bar; the
// members of a group each on a place of their own with a bar of their own; damage texts that come
// close together each read on their own, clear of the HP bar they rise from; and the battle's loot
// plate says what a boss victory pays. In English and Korean, with pictures in the screenshots
// folder (boss_place_<en|ko>_<case>.png).
#include "boss_fixture.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/foundation/scene_mng.hpp"
#include "support/screen_check.hpp"

using namespace engine;

namespace {

using game_test::Differing;
using game_test::OverlapArea;

// ---- screen rectangles (pixels of the 1280 x 720 picture, origin bottom-left)

Rect ToScreen(Vec2 lo, Vec2 hi) {
  Camera* cam = Camera::main();
  const Vec3 a = cam->WorldToScreenPoint({lo.x, lo.y, 0}), b = cam->WorldToScreenPoint({hi.x, hi.y, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
Rect OfCorners(GameObject* go) {
  Vec3 c[4];
  RectTransform::Of(go)->GetWorldCorners(c);
  return ToScreen({c[0].x, c[0].y}, {c[2].x, c[2].y});
}
// The body: the pictures of the boss's model.
Rect BodyOf(EnemyCharacter* u) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  GameObject* model = u->AniObj ? u->AniObj.get() : u->gameObject();
  for (SpriteRenderer* sr : model->GetComponentsInChildren<SpriteRenderer>(false)) {
    const Rect b = sr->bounds();
    x0 = std::min(x0, b.x), y0 = std::min(y0, b.y), x1 = std::max(x1, b.x + b.width), y1 = std::max(y1, b.y + b.height);
  }
  return ToScreen({x0, y0}, {x1, y1});
}
// What an arrow strikes of it: its body and head boxes.
Rect HitBoxOf(EnemyCharacter* u) {
  auto* fsm = u->GetComponent<FSM_Enemy>();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Collider2D* c : {fsm->MyBodyCol.get(), fsm->MyHeadCol.get()}) {
    if (!c) continue;
    const Bounds2D b = c->bounds();
    x0 = std::min(x0, b.min().x), y0 = std::min(y0, b.min().y), x1 = std::max(x1, b.max().x), y1 = std::max(y1, b.max().y);
  }
  return ToScreen({x0, y0}, {x1, y1});
}
bool OnScreen(const Rect& r) {
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= game_test::Picture::kWidth && r.y + r.height <= game_test::Picture::kHeight;
}
std::string Show(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// The floating texts shown now.
std::vector<FloatingText*> ShownTexts() {
  std::vector<FloatingText*> out;
  for (FloatingText* t : FindObjectsOfType<FloatingText>())
    if (t->gameObject()->activeInHierarchy()) out.push_back(t);
  return out;
}
Rect ScreenOf(const FloatingText* t) {
  const Rect r = t->Shown();
  return ToScreen({r.x, r.y}, {r.x + r.width, r.y + r.height});
}

class BossPlace : public boss_test::Lobby, public ::testing::WithParamInterface<int32_t> {
 protected:
  static Data Record() {
    Data d = game_test::PlayedRecord(4);
    d.language = GetParam();
    return d;
  }
  BossPlace() : Lobby(Record()) {}

  std::string Shot(const std::string& prefix) { return game_test::ShotName(prefix, GetParam()); }

  // Shows each boss's bar and fires a heap of damage texts on the first one, as a volley does.
  void Strike(const std::vector<EnemyCharacter*>& bosses) {
    for (EnemyCharacter* u : bosses) u->ShowHpBar();
    EnemyCharacter* u = bosses.front();
    u->FloatText_String("CRITICAL\n14", EnemyCharacter::kCriticalColor, Color::red());
    u->FloatText(21, Color::white());
    g.step();
    u->FloatText_String("KILLSHOT +5\n708", Color::black(), Color::red());
    g.step();
  }

  // The bosses stand wholly on the screen, body and bar, each member on its own place with its own
  // bar; the texts of a heap lie on the screen, apart, and off the bar they rise from.
  void ExpectSeenWhole(const std::vector<EnemyCharacter*>& bosses, const std::string& name) {
    std::vector<Rect> bodies, bars;
    for (EnemyCharacter* u : bosses) {
      SCOPED_TRACE(u->gameObject()->name);
      const Rect picture = BodyOf(u), body = HitBoxOf(u), bar = OfCorners(u->HpBar.Bar_object.get());
      EXPECT_TRUE(OnScreen(picture)) << "picture " << Show(picture);
      EXPECT_TRUE(OnScreen(bar)) << "HP bar " << Show(bar);
      for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(OverlapArea(bar, bars[i]), 0) << "HP bars " << Show(bar) << " and " << Show(bars[i]) << " run into one";
        EXPECT_EQ(OverlapArea(body, bodies[i]), 0) << "bodies " << Show(body) << " and " << Show(bodies[i]) << " stand on one spot";
      }
      bodies.push_back(body);
      bars.push_back(bar);
    }
    const std::vector<FloatingText*> texts = ShownTexts();
    ASSERT_GE(texts.size(), 3u);
    for (size_t i = 0; i < texts.size(); ++i) {
      const Rect r = ScreenOf(texts[i]);
      EXPECT_TRUE(OnScreen(r)) << "\"" << texts[i]->text->text << "\" " << Show(r);
      for (const Rect& bar : bars) EXPECT_EQ(OverlapArea(r, bar), 0) << "\"" << texts[i]->text->text << "\" lies on a bar";
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_EQ(OverlapArea(r, ScreenOf(texts[j])), 0) << "\"" << texts[i]->text->text << "\" on \"" << texts[j]->text->text << "\"";
    }
    // In the picture: the bar is drawn the same with the texts over it as without them.
    // (Time stands still between the two pictures, so only the texts differ.)
    g.world().SetTimeScale(0);
    game_test::Shots shots(g.world(), Shot("boss_place"));
    const game_test::Picture with = shots.Take(name);
    for (FloatingText* t : texts) t->gameObject()->SetActive(false);
    const game_test::Picture without = shots.Take(name + "_no_texts");
    g.world().SetTimeScale(1);
    for (const Rect& bar : bars) EXPECT_EQ(Differing(with, without, bar, 1), 0) << "a text covers the HP bar " << Show(bar);
  }

  void Leave() {
    if (SceneMng::instance) SceneMng::instance->MainMenu();
    g.step(2);
  }
};

// A stage boss comes after the fourth wave: it steps in on the right of the view the archer walks
// to and is fought there; a knockback does not push it out of sight.
TEST_P(BossPlace, AStageBossIsFoughtWhollyOnTheScreen) {
  campaign::AttachFlow();
  for (int stage : {7, 14, 21}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    db->MyLastStage = stage;
    ASSERT_TRUE(campaign::StartStage(stage));
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
    // Waves 1 to 4 fall, the archer walks on to each next stop.
    for (int wave = 1; wave < 4; ++wave) {
      director->NextWave();
      ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 60 * 20));
      PlayerManager::instance->Undead = true;
    }
    director->NextWave_Boss(EnemyCenterManager::kBossPower);
    ASSERT_TRUE(director->theBoss);
    auto* boss = director->theBoss->GetComponent<EnemyCharacter>();
    auto* fsm = director->theBoss->GetComponent<FSM_Enemy>();
    // From the moment the archer stands (the camera with him) to the boss's first blow, all of it shows.
    bool stood = false;
    int settle = 0;
    ASSERT_TRUE(g.StepUntil(
        [&] {
          PlayerManager::instance->Undead = true;
          if (campaign::State() != BattleState::Battle || ++settle < 40) return false;  // the camera comes to rest
          stood = true;
          EXPECT_TRUE(OnScreen(BodyOf(boss))) << Show(BodyOf(boss));
          return fsm->state == CharacterState::Attack;
        },
        60 * 40));
    ASSERT_TRUE(stood);
    fsm->KnockbackFunc(5);  // the hardest push of a knockback arrow
    for (int i = 0; i < 60; ++i) {
      g.step();
      EXPECT_TRUE(OnScreen(BodyOf(boss))) << "pushed back: " << Show(BodyOf(boss));
    }
    Strike({boss});
    ExpectSeenWhole({boss}, "stage" + std::to_string(stage));
    Leave();
  }
}

// Each boss of boss mode stands wholly on the screen once it has come on; the Twin Trolls and the
// Rabbit Trio each on a place of their own.
TEST_P(BossPlace, EveryBossOfBossModeIsFoughtWhollyOnTheScreenEachMemberOnItsOwnPlace) {
  for (const auto& b : db->BossMonsterList) b->Lock = 0;
  db->PlayerHp = 1000000;
  for (int number = 0; number < BossManager::kBossSets; ++number) {
    SCOPED_TRACE("boss " + std::to_string(number));
    if (BossSlotManager::instance)
      for (auto& s : BossSlotManager::instance->slots) s->LockCheck();
    PressFight(number);
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
    const std::vector<EnemyCharacter*> bosses = Bosses();
    ASSERT_EQ(bosses.size(), BossManager::BossSet(number).size());
    // Until each has come on as far as it goes.
    EXPECT_TRUE(g.StepUntil(
        [&] {
          PlayerManager::instance->Undead = true;
          return std::none_of(bosses.begin(), bosses.end(), [](EnemyCharacter* u) { return u->GetComponent<FSM_Enemy>()->WalksOn(); });
        },
        60 * 30));
    g.harness().seconds(2);
    Strike(bosses);
    ExpectSeenWhole(bosses, "boss" + std::to_string(number));
    ASSERT_TRUE(g.Tap("GameWindow/Battlefield/BattleUI/PauseButton"));
    ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Leave"));
    g.step(2);
  }
}

// A heap of hits on a wave base (its HP bar over the gate): each text reads on its own, over the bar.
TEST_P(BossPlace, HitsCloseTogetherOnAGateEachReadOnTheirOwn) {
  campaign::AttachFlow();
  db->MyLastStage = 2;
  ASSERT_TRUE(campaign::StartStage(2));
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  auto* gate = director->EnemyCenter->GetComponent<EnemyCenter>();
  ASSERT_NE(gate, nullptr);
  gate->FloatText_String("CRITICAL\n14", EnemyCharacter::kCriticalColor, Color::red());
  gate->FloatText(21, Color::white());
  g.step(3);
  gate->FloatText_String("KILLSHOT +5\n708", Color::black(), Color::red());
  gate->FloatText(9, Color::white());
  g.step(3);
  gate->FloatText_String("CRITICAL\n30", EnemyCharacter::kCriticalColor, Color::red());
  g.step(2);
  const std::vector<FloatingText*> texts = ShownTexts();
  ASSERT_EQ(texts.size(), 5u);
  const Rect bar = OfCorners(gate->HpBar.Bar_object.get());
  for (size_t i = 0; i < texts.size(); ++i) {
    const Rect r = ScreenOf(texts[i]);
    SCOPED_TRACE("\"" + texts[i]->text->text + "\" " + Show(r));
    EXPECT_TRUE(OnScreen(r));
    EXPECT_EQ(OverlapArea(r, bar), 0) << "on the gate's HP bar " << Show(bar);
    EXPECT_GE(r.y, bar.y + bar.height) << "below the top of the bar";
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_EQ(OverlapArea(r, ScreenOf(texts[j])), 0) << "on \"" << texts[j]->text->text << "\"";
  }
  g.world().SetTimeScale(0);
  game_test::Shots shots(g.world(), Shot("boss_place"));
  const game_test::Picture with = shots.Take("gate_hits");
  for (FloatingText* t : texts) t->gameObject()->SetActive(false);
  const game_test::Picture without = shots.Take("gate_hits_no_texts");
  g.world().SetTimeScale(1);
  EXPECT_EQ(Differing(with, without, bar, 1), 0) << "a text covers the gate's HP bar";
}

// After a boss victory the battle's loot plate shows the diamonds and stones the panel pays.
TEST_P(BossPlace, TheLootPlateShowsWhatABossVictoryPays) {
  PressFight(0);
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  ASSERT_TRUE(g.StepUntil(
      [this] {
        PlayerManager::instance->Undead = true;
        bot.Tick();
        return campaign::Ended();
      },
      60 * 120));
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  const std::string panel = "GameWindow/Battlefield/ResultUI/VictoryUI_Boss";
  ASSERT_TRUE(g.StepUntil([&] { return g.Shows(panel); }, 120));
  auto text = [this](const std::string& path) {
    GameObject* go = g.Find(path);
    auto* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string("?");
  };
  g.step();
  game_test::Shots shots(g.world(), Shot("boss_place"));
  shots.Take("victory_plate");
  const std::string plate = "GameWindow/Battlefield/BattleUI/LootPlate/";
  EXPECT_EQ(text(plate + "HudDia"), text(panel + "/DiaCount")) << "as the panel shows";
  EXPECT_EQ(text(plate + "HudStone"), text(panel + "/StoneCount"));
  EXPECT_EQ(text(plate + "HudGold"), "0");
  EXPECT_EQ(text(plate + "HudSoul"), "0");
  g.harness().seconds(2);
  EXPECT_EQ(text(plate + "HudDia"), text(panel + "/DiaCount")) << "and goes on showing it";
  EXPECT_EQ(text(plate + "HudStone"), text(panel + "/StoneCount"));
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossPlace, game_test::kLanguages, game_test::LanguageName);

}  // namespace
