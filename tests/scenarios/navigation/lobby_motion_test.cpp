// The lobby's small animations, as their animators play them: the claim button of a cleared stage
// pulses, the tip box fades its lines in and out, the gold coin glows and beats while ghost gold
// comes in.
#include "nav_fixture.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "game/collections/arrow_manager.hpp"

using namespace nav_test;

namespace {

std::string Claim(int stage) {
  return "MainUI/StageMapCanvas/MapObj/StageList/Content/Stage" + std::to_string(stage) + "/RewardAcceptBtn";
}

TEST_F(NavTest, TheClaimButtonOfAClearedStagePulsesUntilItsRewardIsClaimed) {
  Data d = game_test::PlayedRecord(4);
  d.ClearCount[0] = 1;  // stage 1 won, its reward waiting
  d.StageRewardAccept[0] = 0;
  d.StageLock[1] = 0;   // stage 2 open, not won
  Launch(d);
  for (int i = 0; i < 5; ++i) ArrowManager::instance->Equip_Load(6, i);
  g->step();
  TapLobby("StageButton");
  g->step(2);
  ASSERT_TRUE(g->Shows(Claim(1)));
  auto scale = [&](int stage) { return g->Find(Claim(stage))->transform()->localScale().x; };
  float low = 2, high = 0;
  for (int frame = 0; frame < 60; ++frame) {  // more than a pass of its 0.8 s clip
    g->step();
    low = std::min(low, scale(1));
    high = std::max(high, scale(1));
    EXPECT_FLOAT_EQ(scale(2), 1) << "a stage not won yet does not pulse";
  }
  EXPECT_GT(high, 1.1f) << "it grows";
  EXPECT_LT(low, 1.01f) << "and comes back";

  ASSERT_TRUE(g->Tap(Claim(1)));  // claimed (through its pulse: the tap lands on it)
  g->step();
  ASSERT_EQ(DataBaseManager::instance->StageList[0]->StageRewardAccept, 1);
  g->step(5);
  for (int frame = 0; frame < 50; ++frame) {
    g->step();
    EXPECT_FLOAT_EQ(scale(1), 1) << "claimed, it rests";
  }
}

TEST_F(NavTest, TheTipBoxFadesEachLineInAndOut) {
  Launch();
  engine::GameObject* box = nullptr;
  ASSERT_TRUE(g->StepUntil([&] { return (box = g->Find("MainUI/LobbyCanvas/Tips/TipBox")) != nullptr; }, 60 * 3));
  auto* group = box->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // The first line fades in over a quarter of a second, stays, and fades out before the second.
  std::vector<float> alpha;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    alpha.push_back(box->activeInHierarchy() ? group->alpha : 0);
    g->step();
  }
  auto between = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from; i < to && i < alpha.size(); ++i)
      if (alpha[i] > 0.05f && alpha[i] < 0.95f) ++n;
    return n;
  };
  const size_t full = std::find_if(alpha.begin(), alpha.end(), [](float a) { return a >= 0.999f; }) - alpha.begin();
  ASSERT_LT(full, alpha.size()) << "the line shows in full";
  EXPECT_GE(between(0, full), 8) << "it fades in over several frames";
  const size_t out = std::find_if(alpha.begin() + static_cast<long>(full), alpha.end(), [](float a) { return a < 0.95f; }) - alpha.begin();
  ASSERT_LT(out, alpha.size()) << "it fades out after its 7 s";
  EXPECT_GE(out - full, static_cast<size_t>(60 * 6.5)) << "shown in full for the line's time";
  EXPECT_GE(between(out, out + 14), 5) << "it fades out over its 0.2 s";
}

TEST_F(NavTest, TheGoldCoinGlowsAndBeatsWhileGhostGoldComesIn) {
  Launch();
  engine::GameObject* coin = g->Find("MainUI/CoinAni");
  ASSERT_NE(coin, nullptr);
  auto* glow = coin->transform()->Find("Glow")->gameObject()->GetComponent<engine::SpriteRenderer>();
  const float rest = coin->transform()->localScale().x;
  g->step(5);
  EXPECT_FALSE(glow->enabled());
  ArrowManager::instance->CoinAni->SetBool("Charge", true);  // a ghost is hit
  float high = 0, low = 10;
  for (int frame = 0; frame < 50; ++frame) {
    g->step();
    high = std::max(high, coin->transform()->localScale().x);
    low = std::min(low, coin->transform()->localScale().x);
  }
  EXPECT_TRUE(glow->enabled());
  EXPECT_GT(high, rest * 1.1f) << "it beats";
  EXPECT_LT(low, rest * 1.02f);
  ArrowManager::instance->CoinAni->SetBool("Charge", false);  // the wisp reached the wall
  g->step(3);
  EXPECT_FALSE(glow->enabled());
  EXPECT_FLOAT_EQ(coin->transform()->localScale().x, rest);
}

}  // namespace
