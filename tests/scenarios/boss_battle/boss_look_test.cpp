// What a player sees of a boss: its HP bar once an arrow has struck it (never before), over its
// head and drawn over its figure; and the stage boss in its element's colour.
#include "boss_fixture.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/set_character_color.hpp"
#include "game/foundation/useful_manager.hpp"

using namespace engine;

namespace {

using BossLook = boss_test::Lobby;

engine::GameObject* Bar(EnemyCharacter* u) { return u ? u->HpBar.Bar_object.get() : nullptr; }

// Shoots real arrows through the bow at the boss's body until one has struck it.
bool HitByArrow(game_test::GameHarness& g, EnemyCharacter* boss, int frames = 60 * 20) {
  const int64_t full = boss->Stat.Hp_cur;
  return g.StepUntil(
      [&] {
        if (PlayerManager::instance) PlayerManager::instance->Undead = true;  // nothing else ends the battle first
        const Vec3 at = boss->transform()->position();
        boss_test::ShootAt({at.x, at.y + 1.5f});
        return boss->Stat.Hp_cur < full;
      },
      frames);
}

// The bar is on, lies over the boss's head and is drawn over its picture.
void ExpectBarShownOverHead(EnemyCharacter* boss) {
  GameObject* bar = Bar(boss);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->activeInHierarchy()) << "struck, the boss shows its HP bar";
  GameObject* head = nullptr;
  for (Collider2D* c : boss->gameObject()->GetComponentsInChildren<Collider2D>(true))
    if (c->gameObject()->name == "HeadCol") head = c->gameObject();
  ASSERT_NE(head, nullptr);
  EXPECT_GT(bar->transform()->position().y, head->transform()->position().y) << "the bar floats over the head";
  auto* canvas = bar->GetComponentInParent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  for (SpriteRenderer* sr : boss->gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
    if (sr->sortingLayerName != "Character") continue;
    EXPECT_GT(canvas->sortingLayer, sr->sortingLayerID()) << "no figure covers the bar";
  }
}

TEST_F(BossLook, ABossModeBossShowsItsBarOnlyOnceStruckOverItsHead) {
  PressFight(0);
  ASSERT_FALSE(Bosses().empty());
  EnemyCharacter* boss = Bosses().front();
  // Unhurt it shows no bar, from its first frame to the fight (nothing strikes it on its own).
  ASSERT_TRUE(g.StepUntil(
      [&] {
        EXPECT_FALSE(Bar(boss)->activeInHierarchy()) << "hp " << boss->Stat.Hp_cur << "/" << boss->Stat.Hp_max;
        return campaign::State() == BattleState::Battle;
      },
      120));
  EXPECT_EQ(boss->Stat.Hp_cur, boss->Stat.Hp_max);
  ASSERT_TRUE(HitByArrow(g, boss));
  g.step();
  ExpectBarShownOverHead(boss);
}

TEST_F(BossLook, TheStageBossWearsItsElementAndShowsItsBarWhenStruck) {
  campaign::AttachFlow();
  db->MyLastStage = 7;
  ASSERT_TRUE(campaign::StartStage(7));
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  const int kind = db->EnemyList.front()->EnemyNumber;
  struct Case {
    ElementType element;
    const char* name;
  };
  const Case cases[] = {{ElementType::Thunder, "Thunder"}, {ElementType::Fire, "Fire"}, {ElementType::Ice, "Ice"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director->MakeBoss(kind, static_cast<int>(c.element), 25);
    ASSERT_TRUE(director->theBoss);
    auto* tint = director->theBoss->GetComponentInChildren<SetCharacterColor>(true);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->elementType, c.element);
    const Color want = UsefulManager::ElementColor_Monster(c.element);
    ASSERT_FALSE(tint->skin.empty());
    for (const auto& s : tint->skin) {
      ASSERT_TRUE(s);
      EXPECT_NEAR(s->color.r, want.r, 0.01f);
      EXPECT_NEAR(s->color.g, want.g, 0.01f);
      EXPECT_NEAR(s->color.b, want.b, 0.01f);
    }
  }
  // The last one walks in unhurt, without a bar, until an arrow strikes it: once it has passed
  // the wave base, whose body would take the arrows aimed at the boss behind it (and fall).
  auto* boss = director->theBoss->GetComponent<EnemyCharacter>();
  ASSERT_NE(boss, nullptr);
  const float archerX = PlayerManager::instance->transform()->position().x;
  const float baseX = director->EnemyCenter->transform()->position().x;
  ASSERT_TRUE(g.StepUntil(
      [&] {
        EXPECT_FALSE(Bar(boss)->activeInHierarchy());
        PlayerManager::instance->Undead = true;  // the wave's enemies do not end the battle first
        return boss->transform()->position().x - archerX < 34 && boss->transform()->position().x < baseX - 2;
      },
      60 * 60));
  ASSERT_TRUE(HitByArrow(g, boss));
  g.step();
  ExpectBarShownOverHead(boss);
}

}  // namespace
