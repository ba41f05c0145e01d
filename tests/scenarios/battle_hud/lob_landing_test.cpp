// Where the enemies' lobs come down on the battlefield of "Main": a wave base's lob falls around the
// archer's stand over the range of its random angle and power, and on him in the middle of it; a
// rabbit boss's lob, thrown from where the rabbit stops to attack, falls on him.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/bosses/boss_manager.hpp"
#include "game/battle/bosses/boss_patterns.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/battlefield.hpp"
#include "scenarios/stage_battle/stage_fixture.hpp"

namespace {

using engine::Vec2;

// Writes down where a shot stands before every physics step, from its launch until it is gone.
class ShotTrail : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> shot;
  std::vector<Vec2> samples;
  bool gone = false;
  void FixedUpdate() override {
    if (gone || !shot) return;
    if (shot->activeInHierarchy()) {
      samples.push_back(shot->transform()->position());
    } else if (!samples.empty()) {
      gone = true;
    }
  }
  Vec2 last() const { return samples.empty() ? Vec2{} : samples.back(); }
};

ShotTrail* Follow(engine::GameObject* shot) {
  auto* t = engine::GameObject::Create("ShotTrail")->AddComponent<ShotTrail>();
  t->shot = shot;
  return t;
}

class LobLanding : public StageBattle {
 protected:
  // A strong archer with no ally and no pet: nothing but the archer and the ground stops a lob.
  void Alone() {
    archer = PlayerManager::instance;
    ASSERT_NE(archer, nullptr);
    archer->AllyNumberMax = 0;
    archer->Stat.Hp_cur = archer->Stat.Hp_max = 1000000000;
  }
  // Where the shot was gone: in the archer's body, or on the ground.
  bool OnArcher(Vec2 p) const {
    engine::Bounds2D b = archer->myCol->bounds();
    b.size = b.size + Vec2{1.2f, 1.2f};  // a shot moves up to half a unit a step, and has its own size
    return b.Contains(p) && p.y > kGroundY + 0.5f;
  }
  static bool OnGround(Vec2 p) { return std::abs(p.y - kGroundY) < 0.5f; }
  float archerX() const { return archer->transform()->position().x; }

  static Pet noPet;
  PlayerManager* archer = nullptr;
};
Pet LobLanding::noPet;

// The wave base throws its lob with its own call, the angle and power drawn as scripted.
TEST_F(LobLanding, AWaveBasesLobFallsAroundTheArchersStandAndOnHimInTheMiddle) {
  enum class Where { Ahead, OnHim, Behind };
  struct Case {
    int angle, power;
    Where where;
  };
  const Case cases[] = {
      {100, 45, Where::Ahead},   // the steepest and weakest
      {111, 50, Where::OnHim},  {114, 50, Where::OnHim}, {119, 45, Where::OnHim},
      {119, 59, Where::Behind},  // the flattest and strongest
  };
  db->PetData = &noPet;
  db->MyLastStage = 10;
  for (auto& row : db->StageList)
    if (row && row->StageNumber <= 10) row->Lock = 0;
  Enter(wave_schedule::kLobStage);
  Alone();
  EnemyCenter* base = director->EnemyCenter->GetComponent<EnemyCenter>();
  ASSERT_NE(base, nullptr);
  const float baseX = base->transform()->position().x;
  ASSERT_NEAR(baseX - archerX(), 25, 0.5f) << "the wave base stands 25 units ahead of the archer";

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees, power " << c.power);
    std::mt19937 other(7);
    engine::Random::SetIntSource([&](int lo, int hi) {
      if (lo == 100 && hi == 120) return c.angle;
      if (lo == 45) return c.power;
      return std::uniform_int_distribution<int>(lo, hi - 1)(other);
    });
    base->CenterAttack();
    engine::Random::SetIntSource({});
    ASSERT_TRUE(base->CenterShot);
    ShotTrail* trail = Follow(base->CenterShot.get());
    ASSERT_TRUE(g.StepUntil([&] { return trail->gone; }, 60 * 5)) << "the lob came down";
    const Vec2 at = trail->last();
    switch (c.where) {
      case Where::Ahead:
        EXPECT_TRUE(OnGround(at)) << at.x << ", " << at.y;
        EXPECT_GT(at.x, archerX() + 10);
        EXPECT_LT(at.x, baseX - 8);
        break;
      case Where::OnHim:
        EXPECT_TRUE(OnArcher(at)) << at.x - archerX() << ", " << at.y;
        break;
      case Where::Behind:
        EXPECT_TRUE(OnGround(at)) << at.x << ", " << at.y;
        EXPECT_LT(at.x, archerX() - 15);
        break;
    }
  }
}

// Three rabbits lob on their own clocks, from where each stops to attack (within its reach of 25).
TEST_F(LobLanding, EveryRabbitsLobFallsOnTheArcher) {
  db->PetData = &noPet;
  db->BossNumber = 2;
  SceneMng::instance->BossSelect();
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 180));
  Alone();
  BossManager* bosses = engine::FindObjectOfType<BossManager>();
  ASSERT_NE(bosses, nullptr);
  ASSERT_EQ(bosses->BossList.size(), 3u);

  struct Lob {
    float from;  // the rabbit's distance ahead of the archer
    ShotTrail* trail;
  };
  std::vector<Lob> lobs;
  std::vector<engine::GameObject*> seen(3, nullptr);
  for (int frame = 0; frame < 60 * 5; ++frame) {
    g.step();
    for (size_t i = 0; i < 3; ++i) {
      engine::GameObject* rabbit = bosses->BossList[i].get();
      auto* r = rabbit ? rabbit->GetComponent<Boss_Rabit>() : nullptr;
      if (!r || !r->CenterShot || r->CenterShot.get() == seen[i]) continue;
      seen[i] = r->CenterShot.get();
      lobs.push_back({rabbit->transform()->position().x - archerX(), Follow(r->CenterShot.get())});
    }
  }
  int landed = 0;
  for (const Lob& l : lobs) {
    if (!l.trail->gone) continue;  // still in the air when the watch ended
    ++landed;
    const Vec2 at = l.trail->last();
    EXPECT_LE(l.from, 25.5f);
    EXPECT_TRUE(OnArcher(at)) << "thrown from " << l.from << ": gone at " << at.x - archerX() << ", " << at.y;
  }
  EXPECT_GE(landed, 9) << "each rabbit lobbed about once a second";
}

}  // namespace
