// The wave base across a whole battle: its shield, its shots and its fall's effect, from the
// lobby's stage button to the result panel's retry.
#include "stage_fixture.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/pooling_number.hpp"

using namespace engine;

namespace {

class WaveBaseBattle : public StageBattle {
 protected:
  // Stage 1 from the lobby, as a player starts it.
  void EnterFromLobby() {
    ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/StageButton"));
    g.step();
    ASSERT_TRUE(g.Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 240));
  }
  EnemyCenter* base() const { return director->EnemyCenter->GetComponent<EnemyCenter>(); }
  GameObject* shield() const { return base()->GuardParent.get(); }
  EnemyCenterGuard* guard() const { return shield()->GetComponent<EnemyCenterGuard>(); }
};

// The arrows break the shield in the first wave; the later waves' bases stand without it, and the
// next battle (a retry from the result panel) starts behind a whole shield again.
TEST_F(WaveBaseBattle, TheShieldBreaksOncePerBattleAndIsUpAtEachEntry) {
  EnterFromLobby();
  ASSERT_NE(shield(), nullptr);
  EXPECT_TRUE(shield()->activeSelf());
  EXPECT_EQ(guard()->HpCount, EnemyCenterGuard::kGuardArrows);

  bool broken = false;
  ASSERT_TRUE(PlayUntil([&] {
    if (director->WaveNumber == 1 && !shield()->activeSelf()) broken = true;
    return director->WaveNumber == 2 && base()->gameObject()->activeInHierarchy();
  }));
  ASSERT_TRUE(broken) << "the bot's arrows did not break the shield in wave 1";
  g.step(2);
  EXPECT_FALSE(shield()->activeSelf()) << "the second wave's base stands without the broken shield";
  ASSERT_TRUE(PlayUntil([&] { return director->WaveNumber == 3 && base()->gameObject()->activeInHierarchy(); }));
  g.step(2);
  EXPECT_FALSE(shield()->activeSelf()) << "nor the third wave's";

  ASSERT_TRUE(Play());
  ASSERT_EQ(campaign::State(), BattleState::Victory);
  g.harness().seconds(1.1);
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Retry"));
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 240));
  EXPECT_EQ(director->WaveNumber, 1);
  EXPECT_TRUE(shield()->activeInHierarchy()) << "a new battle starts behind the shield";
  EXPECT_EQ(guard()->HpCount, EnemyCenterGuard::kGuardArrows);
}

// Each template of the base's pool entries answers to the key it is listed under, so a battle
// entry reports no mismatch; the base's fall shows the destruction effect (not a shot's burst) at
// half its size.
TEST_F(WaveBaseBattle, ItsShotsAndItsFallUseTheirOwnTemplates) {
  g.log().Clear();
  EnterFromLobby();
  EXPECT_FALSE(g.log().Contains("carries key")) << "a template is listed under a key it does not carry";

  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  ASSERT_NE(pool, nullptr);
  auto listed = [&](int key) -> std::string {
    for (const auto& h : pool->pooledObjects)
      if (GameObject* go = h.get(); go && go->GetComponent<PoolingNumber>()->number == key) return go->name;
    return "";
  };
  EXPECT_EQ(listed(EnemyCenter::kShotKey), "BaseShot");
  EXPECT_EQ(listed(EnemyCenter::kBreakEffectKey), "DestroyEffect");

  ASSERT_TRUE(PlayUntil([&] { return base()->death; }));
  g.step(2);
  // The allies' shots burst into the same effect: the base's stands where the base stands.
  const Vec3 at = base()->transform()->position();
  GameObject* shown = nullptr;
  for (const auto& h : pool->pooledObjects)
    if (GameObject* go = h.get(); go && go->activeInHierarchy() && go->transform()->position().x == at.x) shown = go;
  ASSERT_NE(shown, nullptr) << "the fall shows no effect";
  EXPECT_EQ(shown->name, "DestroyEffect");
  EXPECT_FLOAT_EQ(shown->transform()->localScale().x, EnemyCenter::kBreakEffectScale);
  EXPECT_FALSE(g.log().Contains("carries key"));
}

// The base's reward card comes from the lobby's pool; its picture shows a drop of soul stones,
// diamonds or combination stones and keeps what it has for any other kind.
TEST_F(WaveBaseBattle, TheRewardCardShowsTheDropOfTheBase) {
  ObjectPooler* lobby = ObjectPooler::current;
  ASSERT_NE(lobby, nullptr);
  const Sprite* before = Sprites()->Load("UI", "Panel");
  struct Case {
    RewardType drop;
    bool shown;
  };
  for (const Case c : {Case{RewardType::Dia, true}, Case{RewardType::Soul, true}, Case{RewardType::CombiStone, true},
                       Case{RewardType::Coin, false}, Case{RewardType::None, false}}) {
    SCOPED_TRACE(static_cast<int>(c.drop));
    // The next free card, its picture set to something else first.
    GameObject* next = lobby->GetPooledObject(EnemyCenter::kRewardCardKey);
    ASSERT_NE(next, nullptr);
    auto* picture = next->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    picture->sprite = before;
    base()->rewardType = c.drop;
    base()->CardAppear();
    EXPECT_TRUE(next->activeInHierarchy()) << "the card is shown";
    EXPECT_EQ(picture->sprite, c.shown ? UsefulManager::instance->RewardImgSprite(c.drop) : before);
  }
  // The cards hide themselves and go back to the pool.
  g.harness().seconds(1.5);
  for (const auto& h : lobby->pooledObjects) {
    GameObject* go = h.get();
    if (go && go->GetComponent<PoolingNumber>()->number == EnemyCenter::kRewardCardKey) {
      EXPECT_FALSE(go->activeSelf());
    }
  }
}

// An enemy's HP bar shows once a hit is judged on it, not for the ground, the base, the shield and
// the neighbours that its body touches from its spawn on.
TEST_F(WaveBaseBattle, AnEnemysBarShowsWhenItIsHitAndNotBefore) {
  EnterFromLobby();
  auto units = [&] {
    std::vector<EnemyCharacter*> out;
    for (const auto& e : director->EnemyList)
      if (e && e->activeInHierarchy())
        if (auto* u = e->GetComponent<EnemyCharacter>()) out.push_back(u);
    return out;
  };
  auto barShown = [](EnemyCharacter* u) { return u->HpBar.Bar_object && u->HpBar.Bar_object->activeSelf(); };
  g.harness().seconds(4);  // the first enemies walk in, side by side, out of the base
  ASSERT_GE(units().size(), 2u);
  for (EnemyCharacter* u : units()) EXPECT_FALSE(barShown(u)) << u->gameObject()->name << " has not been hit";

  EnemyCharacter* hit = nullptr;
  ASSERT_TRUE(PlayUntil([&] {
    for (EnemyCharacter* u : units())
      if (u->Stat.Hp_cur < u->Stat.Hp_max) hit = u;
    return hit != nullptr;
  }));
  EXPECT_TRUE(barShown(hit));
  for (EnemyCharacter* u : units()) {
    if (u->Stat.Hp_cur == u->Stat.Hp_max) {
      EXPECT_FALSE(barShown(u)) << u->gameObject()->name << " has not been hit";
    }
  }
}

}  // namespace
