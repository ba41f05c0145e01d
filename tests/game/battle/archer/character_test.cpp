// The fighter base: HP stays within its bounds, the trailing bar drains after a hit and jumps on a
// heal, floating texts come from the battle pool under the fighter's text anchor, and an ally and an
// enemy each wear an HP canvas of their own colour and place.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/harness.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/archer/ally_manager.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/templates/floating_text.hpp"

namespace {

using namespace engine;

struct Fighter {
  Character* c;
  Image* effect;
};

// A fighter of 100 HP with a bar (and a trailing bar unless told otherwise).
Fighter MakeFighter(bool withEffect = true) {
  GameObject* go = GameObject::Create("Fighter");
  auto* c = go->AddComponent<Character>();
  GameObject* bar = GameObject::Create("Bar", go->transform());
  c->HpBar.Bar_object = bar;
  c->HpBar.fillImg = bar->AddComponent<Image>();
  Image* effect = nullptr;
  if (withEffect) {
    effect = GameObject::Create("Effect", bar->transform())->AddComponent<Image>();
    c->HpBar.EffectBarImg = effect;
  }
  c->Stat.Hp_max = c->Stat.Hp_cur = 100;
  c->Initialize();
  return {c, effect};
}

struct HpCase {
  const char* name;
  int64_t start;
  int64_t damage;  // through GetDamage
  int64_t heal;    // then through Heal
  int64_t expect;
};

void PrintTo(const HpCase& c, std::ostream* os) { *os << c.name; }

class CharacterHp : public testing::TestWithParam<HpCase> {};

TEST_P(CharacterHp, StaysWithinZeroAndMaximum) {
  testkit::Harness h;
  Fighter f = MakeFighter();
  f.c->Stat.Hp_cur = GetParam().start;
  if (GetParam().damage) f.c->GetDamage(GetParam().damage);
  if (GetParam().heal) f.c->Heal(GetParam().heal);
  EXPECT_EQ(f.c->Stat.Hp_cur, GetParam().expect);
  EXPECT_FLOAT_EQ(f.c->HpBar.fillImg->fillAmount(), static_cast<float>(GetParam().expect) / 100);
}

INSTANTIATE_TEST_SUITE_P(Table, CharacterHp,
                         testing::Values(HpCase{"overkill", 50, 70, 0, 0}, HpCase{"negative_damage_heals", 50, -70, 0, 100},
                                         HpCase{"negative_heal_damages", 50, 0, -80, 0}, HpCase{"heal", 50, 0, 30, 80},
                                         HpCase{"overheal", 90, 0, 30, 100}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CharacterTrailingBar, DrainsFivePercentOfTheGapEachFrameAndJumpsOnHeal) {
  testkit::Harness h;
  Fighter f = MakeFighter();
  h.step();  // the start step makes the trailing routine
  f.c->GetDamage(50);
  // The routine runs at once: one pass on the frame of the hit, then one each frame.
  auto expected = [](int passes) { return 50 + 50 * std::pow(0.95, passes); };
  EXPECT_NEAR(f.c->Effect_Cur, expected(1), 1e-3);
  h.step(19);
  EXPECT_NEAR(f.c->Effect_Cur, expected(20), 1e-2);
  EXPECT_NEAR(f.effect->fillAmount(), expected(20) / 100, 1e-4);

  f.c->Heal(10);
  EXPECT_FLOAT_EQ(f.c->Effect_Cur, 60);
  h.step(5);
  EXPECT_FLOAT_EQ(f.c->Effect_Cur, 60) << "a heal stops the trailing bar";

  f.c->GetDamage(20);  // the same routine goes on
  h.step(10);
  EXPECT_LT(f.c->Effect_Cur, 60);
  EXPECT_GT(f.c->Effect_Cur, 40);
}

TEST(CharacterTrailingBar, ABarWithoutEffectImageNeverRunsIt) {
  testkit::Harness h;
  Fighter f = MakeFighter(false);
  h.step();
  f.c->GetDamage(30);
  h.step(5);
  EXPECT_FALSE(f.c->HpEffectcoroutine.running());
  EXPECT_FLOAT_EQ(f.c->Effect_Cur, 100);
}

TEST(CharacterFloatText, ComesFromThePoolUnderTheTextAnchor) {
  testkit::Harness h;
  Fighter f = MakeFighter();
  GameObject* anchor = GameObject::Create("Anchor", f.c->transform());
  f.c->TextTransform = anchor;

  f.c->FloatText(42, Color::white());  // no pool yet: nothing, and no crash

  GameObject* poolObj = GameObject::Create("Pool");
  auto* pool = poolObj->AddComponent<ObjectPooler_Game>();
  pool->AddItem({Character::kFloatingTextKey, [] { return FloatingTextTemplate(Character::kFloatingTextKey); }, 1, false});
  h.step();

  f.c->FloatText_String("KILLSHOT\n9", Color::black(), Color::red());
  ASSERT_EQ(anchor->transform()->childCount(), 1);
  auto* ft = anchor->transform()->GetChild(0)->gameObject()->GetComponent<FloatingText>();
  ASSERT_NE(ft, nullptr);
  EXPECT_TRUE(ft->gameObject()->activeSelf());
  EXPECT_EQ(ft->text->text, "KILLSHOT\n9");
  EXPECT_EQ(ft->text->color, Color::black());
  EXPECT_EQ(ft->text->fontSize, 20);
  EXPECT_EQ(ft->outline->effectColor, Color::red());
  // Centred over the anchor, its words wholly above it (the fighter's HP bar stays in sight).
  EXPECT_NEAR(ft->transform()->position().x, anchor->transform()->position().x, 1e-4);
  const engine::Rect words = ft->Shown();
  EXPECT_GT(words.height, 0);
  EXPECT_GE(words.y, anchor->transform()->position().y);

  f.c->FloatText(7, Color::white());  // the only text is busy: nothing more appears
  EXPECT_EQ(anchor->transform()->childCount(), 1);
  EXPECT_EQ(ft->text->text, "KILLSHOT\n9");
}

// A fighter with its model (child 0) and its HP anchor (child 1) 3 units up, at (5, 2).
template <typename F>
F* MakeWearer(const char* name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition({5, 2, 0});
  GameObject::Create("Model", go->transform());
  GameObject::Create("Anchor", go->transform())->transform()->SetLocalPosition({0, 3, 0});
  return go->AddComponent<F>();
}

TEST(FighterCanvas, AnAllyAndAnEnemyEachWearTheirOwnBarColourAndPlace) {
  testkit::Harness h;
  struct Case {
    const char* name;
    Character* fighter;
    const std::string& colour;
    float barZ;
  };
  const Case cases[] = {
      {"ally", MakeWearer<AllyManager>("Ally"), UsefulManager::color_ally, 90},
      {"enemy", MakeWearer<EnemyCharacter>("Enemy"), UsefulManager::color_enemy, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* setting = c.fighter->gameObject()->GetComponentInChildren<CanvasSetting>(true);
    ASSERT_NE(setting, nullptr) << "made from the bar template";
    EXPECT_FLOAT_EQ(setting->transform()->localPosition().z, c.barZ);
    ASSERT_TRUE(setting->HpbarFill);
    const Color want = UsefulManager::hexToColor(c.colour);
    EXPECT_FLOAT_EQ(setting->HpbarFill->color.r, want.r);
    EXPECT_FLOAT_EQ(setting->HpbarFill->color.g, want.g);
    EXPECT_FLOAT_EQ(setting->HpbarFill->color.b, want.b);
    EXPECT_EQ(c.fighter->HpBar.fillImg.get(), setting->HpbarFill.get());
    EXPECT_EQ(c.fighter->HpBar.EffectBarImg.get(), setting->EffecImgFill.get());
    EXPECT_EQ(c.fighter->HpBar.Bar_object.get(), setting->HpBarObj.get());
    ASSERT_TRUE(c.fighter->TextTransform);
    const Vec3 anchor = c.fighter->TextTransform->transform()->position();
    EXPECT_FLOAT_EQ(anchor.x, 5);
    EXPECT_FLOAT_EQ(anchor.y, 5) << "the texts stand at the second child";
    const Vec3 bar = c.fighter->HpBar.Bar_object->transform()->position();
    EXPECT_FLOAT_EQ(bar.x, anchor.x);
    EXPECT_FLOAT_EQ(bar.y, anchor.y) << "the bar stands at the texts' anchor";
    EXPECT_EQ(c.fighter->AniObj->name, "Model");
  }
}

}  // namespace
