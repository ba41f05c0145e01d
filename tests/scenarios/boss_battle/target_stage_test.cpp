// A Target stage played as a player plays it: arrows at the three targets of each wave, a walk to
// the walk-on point with the direction key, the wave advance, and the stage's victory.
#include "boss_fixture.hpp"

#include <cstdlib>

#include "engine/input/input.hpp"
#include "engine/render/window.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "support/screen_check.hpp"

using namespace engine;

namespace {

constexpr int kTargetStage = 8;

// The tests share one started Target stage: wave is the manager of its targets, while g, db,
// director and bot come from the lobby fixture. SetUp does not wait for the fight, so each test
// that shoots or hits first steps until the state is Battle.
class TargetStage : public boss_test::Lobby {
 protected:
  // The base SetUp runs first because db and director are used right after it. A failed ASSERT
  // here makes gtest skip the test body, so no test runs with wave null.
  void SetUp() override {
    boss_test::Lobby::SetUp();
    db->PlayerHp = 1000000;  // the test is about the targets, not about surviving the wave
    ASSERT_TRUE(campaign::StartStage(kTargetStage));
    wave = director->EnemyTarget->GetComponent<EnemyTargetManager>();
    ASSERT_NE(wave, nullptr);
  }

  bool AnyEnemy() const {
    for (const auto& e : director->EnemyList)
      if (e && e->activeInHierarchy()) return true;
    return false;
  }

  // One frame of play: the bot clears the enemies; with none standing, an arrow at the target.
  void PlayFrame() {
    // Enemies come first, and gap_ stands still while they live: the countdown is the last operand
    // of the condition, so it moves only on frames when a shot would be allowed. From 0 the first
    // such frame shoots at once; after a shot sets 20, the next 19 only count and the twentieth
    // shoots. A shot that ShootAt refuses leaves gap_ at or below zero, so the next allowed frame
    // tries again.
    if (AnyEnemy()) {
      bot.Tick();
    } else if (wave->TargetShown() && campaign::State() == BattleState::Battle && --gap_ <= 0) {
      if (boss_test::ShootAt(wave->TargetPoint())) gap_ = 20;
    }
  }

  // Plays until the wave has `hits` hits; false when that took too long.
  bool HitTargets(int hits) {
    // The condition plays a frame each time it is asked, so the waiting itself drives the fight.
    // The number is the wave's total, not hits still to be added.
    return g.StepUntil(
        [&] {
          PlayFrame();
          return wave->HitCount >= hits;
        },
        60 * 60);
  }

  EnemyTargetManager* wave = nullptr;
  int gap_ = 0;
};

TEST_F(TargetStage, ThreeTargetsAWalkAndTheNextWaveThenTheVictory) {
  EXPECT_TRUE(director->EnemyTarget->activeInHierarchy());
  EXPECT_FALSE(director->EnemyCenter->activeInHierarchy()) << "a Target stage has no wave base";
  auto* banner = BattleManager::instance->StartText->GetComponentInChildren<Text>(true);
  EXPECT_EQ(banner->text, "Hit the Targets!");
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));

  for (int w = 1; w <= 3; ++w) {
    SCOPED_TRACE("wave " + std::to_string(w));
    ASSERT_EQ(director->WaveNumber, w);
    // From the second wave on the loop comes here in the Move state, so both the wave object and
    // the Battle state have to be waited for.
    ASSERT_TRUE(g.StepUntil([&] { return wave->gameObject()->activeInHierarchy() &&
                                         campaign::State() == BattleState::Battle; }, 600));
    // The x limits hold for the target's place relative to its parent, not for its place in the
    // world.
    const Vec3 first = wave->TargetObj->transform()->localPosition();
    EXPECT_GE(first.x, EnemyTargetManager::kTargetXMin);
    EXPECT_LE(first.x, EnemyTargetManager::kTargetXMax);
    ASSERT_TRUE(HitTargets(3)) << "hits: " << wave->HitCount;
    EXPECT_EQ(wave->HitCount, 3);
    ASSERT_TRUE(wave->WaitsForTheWalk()) << "the walk-on point shows after the third hit";

    // Standing where he is, the archer does not end the wave.
    for (int i = 0; i < 60; ++i) {
      // Play goes on during these 60 frames, so enemies may still fall; neither that nor the time
      // passing may end the wave.
      PlayFrame();
      g.step();
    }
    ASSERT_TRUE(wave->gameObject()->activeInHierarchy());
    ASSERT_EQ(director->WaveNumber, w);

    // He walks right with the direction key until he stands within reach.
    const float waveX = wave->transform()->position().x;
    g.harness().Key(KeyCode::D, true);
    const bool ended = g.StepUntil([&] {
      if (AnyEnemy()) bot.Tick();
      return !wave->gameObject()->activeInHierarchy();
    }, 60 * 20);
    // Released before the ASSERT, so the key does not stay held into the next wave or past a
    // failed test.
    g.harness().Key(KeyCode::D, false);
    ASSERT_TRUE(ended) << "the wave did not end at the walk-on point";
    EXPECT_GT(PlayerManager::instance->transform()->position().x, waveX - EnemyTargetManager::kReach);
    EXPECT_TRUE(director->EnemyList.empty()) << "the wave's enemies die with it";
    // Only the first two waves lead on to another; the third ends in the victory checked after the
    // loop.
    if (w < 3) {
      EXPECT_EQ(director->WaveNumber, w + 1);
      EXPECT_EQ(campaign::State(), BattleState::Move);
    }
  }
  EXPECT_EQ(campaign::State(), BattleState::Victory);
  EXPECT_TRUE(director->GameClear);
  g.harness().seconds(1.2);
  EXPECT_TRUE(g.Shows("GameWindow/Battlefield/ResultUI/VictoryUI"));
  // The list counts from zero, so stage 8 is entry 7.
  EXPECT_EQ(db->StageList[kTargetStage - 1]->ClearCount, 1) << "the stage's clear is recorded";
}

TEST_F(TargetStage, OnlyTheArchersArrowsCountAndTwoInOneStepCountOnce) {
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  auto* target = wave->TargetObj->GetComponent<EnemyTarget>();
  auto* col = wave->TargetObj->GetComponent<Collider2D>();
  ASSERT_NE(target, nullptr);
  struct Case {
    const char* tag;
    // Hits expected from both contacts together, hence 1 and not 2 for the archer's arrow.
    int counts;
  };
  // The arrow that counts comes last, because its hit hides the target and the others must meet
  // one that is still showing.
  for (const Case& c : {Case{"AssistantArrow", 0}, Case{"AllyShot", 0}, Case{"FireSkill", 0}, Case{"EnemyShot", 0},
                        Case{"Arrow", 1}}) {
    SCOPED_TRACE(c.tag);
    GameObject* shot = GameObject::Create(c.tag);
    shot->tag = c.tag;
    auto* sc = shot->AddComponent<CircleCollider2D>();
    const int before = wave->HitCount;
    // The contact is called directly instead of flying a shot, so both calls surely fall within
    // one step.
    target->OnTriggerEnter2D(sc);
    target->OnTriggerEnter2D(sc);  // a second contact in the same step
    EXPECT_EQ(wave->HitCount, before + c.counts);
    engine::Destroy(shot);
  }
  EXPECT_FALSE(wave->TargetObj->activeSelf()) << "a hit target goes until the next one shows";
  (void)col;
  g.step(2);
  EXPECT_TRUE(wave->TargetObj->activeSelf()) << "the second target";
}

TEST_F(TargetStage, LeavingWithFewerThanThreeHitsAdvancesNothing) {
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  // Two direct hits leave the count one short of the three that open the walk.
  wave->TargetHit();
  wave->TargetHit();
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/BattleUI/PauseButton"));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Retry"));
  g.step(2);
  EXPECT_EQ(director->WaveNumber, 1);
  // The pointer taken in SetUp is read again here, so Retry has to reset this same manager rather
  // than put another in its place.
  EXPECT_EQ(wave->HitCount, 0);
  EXPECT_TRUE(wave->gameObject()->activeInHierarchy());
  EXPECT_NE(campaign::State(), BattleState::Victory);
}

TEST_F(TargetStage, Screenshot) {
  game_test::Shots shots(g.world(), "target_stage");
  ASSERT_TRUE(shots.ok());
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  g.harness().seconds(0.5);
  shots.Take("target", {"GameWindow/Battlefield/BattleUI/PauseButton"});
  ASSERT_TRUE(HitTargets(3));
  g.step(10);
  shots.Take("walk");
}

}  // namespace
