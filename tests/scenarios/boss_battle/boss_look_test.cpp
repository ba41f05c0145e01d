// What a player sees of a boss: its HP bar once it is hit, never before.
#include "boss_fixture.hpp"

#include "engine/render/window.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/enemies/battle_manager.hpp"

using namespace engine;

namespace {

using BossLook = boss_test::Lobby;

TEST_F(BossLook, Explore) {
  OffscreenCanvas canvas(g.world());
  PressFight(0);
  for (int i = 0; i < 80; ++i) {
    auto bs = Bosses();
    if (!bs.empty()) printf("frame %d n=%zu active=%d self=%d hp=%lld\n", i, bs.size(), bs[0]->HpBar.Bar_object->activeInHierarchy(), bs[0]->HpBar.Bar_object->activeSelf(), (long long)bs[0]->Stat.Hp_cur);
    g.step();
  }
  printf("first frame active=%d\n", Bosses()[0]->HpBar.Bar_object->activeInHierarchy());
  g.harness().seconds(1);
  auto bosses = Bosses();
  ASSERT_FALSE(bosses.empty());
  for (auto* b : bosses) {
    printf("boss %s bar=%p active=%d pos=%f,%f\n", b->gameObject()->name.c_str(), (void*)b->HpBar.Bar_object.get(),
           b->HpBar.Bar_object ? b->HpBar.Bar_object->activeInHierarchy() : -1, b->transform()->position().x, b->transform()->position().y);
  }
  for (int i = 0; i < 600; ++i) {
    g.step();
    auto bs = Bosses();
    if (bs.empty()) break;
    boss_test::ShootAt(Vec2(bs[0]->transform()->position()) + Vec2{0, 2});
    if (bs[0]->Stat.Hp_cur < bs[0]->Stat.Hp_max) break;
  }
  g.step(10);
  for (auto* b : Bosses()) {
    printf("boss %s hp %lld/%lld active=%d barpos=%f,%f scale=%f\n", b->gameObject()->name.c_str(), (long long)b->Stat.Hp_cur, (long long)b->Stat.Hp_max,
           b->HpBar.Bar_object ? b->HpBar.Bar_object->activeInHierarchy() : -1,
           b->HpBar.Bar_object->transform()->position().x, b->HpBar.Bar_object->transform()->position().y, b->HpBar.Bar_object->transform()->lossyScale().x);
  }
  canvas.SavePng("/tmp/sb/boss.png");
}

TEST_F(BossLook, ExploreStage) {
  OffscreenCanvas canvas(g.world());
  campaign::AttachFlow();
  db->MyLastStage = 7;
  ASSERT_TRUE(campaign::StartStage(7));
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  director->MakeBoss(db->EnemyList[2]->EnemyNumber, 3, 25);
  g.step(120);
  auto* u = director->theBoss->GetComponent<EnemyCharacter>();
  printf("stage boss active=%d\n", u->HpBar.Bar_object->activeInHierarchy());
  u->BodyShot(10);
  g.step(2);
  printf("stage boss hp %lld active=%d\n", (long long)u->Stat.Hp_cur, u->HpBar.Bar_object->activeInHierarchy());
  canvas.SavePng("/tmp/sb/stageboss.png");
}

}  // namespace
