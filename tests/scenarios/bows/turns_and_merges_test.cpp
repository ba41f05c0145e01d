// The box window's cards turn over as they are opened, and the crafting window plays its craft
// from its animator: the sound, the material icons in turn, the flash of the result.
#include "bows_fixture.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "game/collections/bow_merge_animation.hpp"

using namespace bows_test;

namespace {

constexpr const char* kCard1 = "MainUI/BoxCanvas/BoxUI/Cards/Card1";

float Width(game_test::GameHarness& g, const char* path) { return g.Find(path)->transform()->localScale().x; }

TEST_F(Bows, OpeningTheCardsTurnsEachOverAndItsBackGoesHalfWay) {
  Boot();
  wallet().ChargeSoul(10 - wallet().TotalSoul);
  OpenPanel();
  ASSERT_TRUE(g->Tap(std::string(kPanel) + "/Side/GetMore"));
  ASSERT_TRUE(g->Tap("MainUI/ShopCanvas/ShopPanel/GachaBox/Soul11/Buy"));
  ASSERT_TRUE(g->Shows(kCard1));
  ASSERT_TRUE(g->Shows(std::string(kCard1) + "/Back"));
  EXPECT_FLOAT_EQ(Width(*g, kCard1), 1);

  ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/BoxUI/OpenAll"));
  // The turn (0.4 s): the card narrows to its edge with its back still on it, then shows its face.
  float narrowest = 1;
  bool backWhileNarrowing = false;
  for (int frame = 0; frame < 30; ++frame) {
    const float w = Width(*g, kCard1);
    if (w < 0.9f && g->Shows(std::string(kCard1) + "/Back") && w < narrowest) backWhileNarrowing = true;
    narrowest = std::min(narrowest, w);
    g->step();
  }
  EXPECT_LT(narrowest, 0.15f) << "seen edge-on half way";
  EXPECT_TRUE(backWhileNarrowing) << "the back shows until the card stands on its edge";
  EXPECT_FALSE(g->Shows(std::string(kCard1) + "/Back"));
  EXPECT_FLOAT_EQ(Width(*g, kCard1), 1) << "the face, at full width";
  // The cards turn one after the other; once all have, none shows its back.
  g->harness().seconds(1);
  for (int i = 1; i <= 11; ++i)
    EXPECT_FALSE(g->Shows("MainUI/BoxCanvas/BoxUI/Cards/Card" + std::to_string(i) + "/Back")) << i;
}

TEST_F(Bows, TheCraftingWindowPlaysItsClipSoundIconsAndResult) {
  Boot([](Data& d) {
    d.bowCardCount[0] = 5;
    d.bowCardCount[1] = 5;
    d.TotalCombiStone = 1;
  });
  BowCombination& r = *db->BowCombinationList[6];
  r.bow1 = 1;
  r.count1 = 1;
  r.bow2 = 2;
  r.count2 = 1;  // two materials: the window cycles two icons
  inv->CombinationCheck();
  auto& audio = engine::AudioSystem::Of(g->world());
  audio.KeepRecord();  // the test reads the clip's sounds
  const size_t sounds = audio.recorded("merging").size();
  OpenBow(7);
  TapDetail("Right/PercentObjects/Craft");
  ASSERT_TRUE(g->Shows("MainUI/BowCanvas/MergeAni"));
  BowMergeAnimation* ani = inv->MergeAni.get();
  ASSERT_TRUE(ani->Ani);
  ASSERT_EQ(ani->BowSprite.size(), 2u);
  g->step();
  EXPECT_EQ(audio.recorded("merging").size(), sounds + 1) << "the crafting sound, once, with the window";
  EXPECT_TRUE(ani->Ani->IsInState("Start"));
  EXPECT_GT(ani->FadeIn->color.a, 0.8f) << "it comes out of a white flash";

  // The icons change with the clip's events, twice a pass, and the flash fades.
  std::vector<const engine::Sprite*> shown;
  for (int frame = 0; frame < 120; ++frame) {
    const engine::Sprite* s = ani->bowImg->sprite;
    if (shown.empty() || shown.back() != s) shown.push_back(s);
    g->step();
  }
  EXPECT_TRUE(ani->Ani->IsInState("Crafting"));
  EXPECT_GE(shown.size(), 4u) << "about every 0.4 s";
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
  EXPECT_LT(ani->FadeIn->color.a, 0.05f);
  EXPECT_EQ(audio.recorded("merging").size(), sounds + 1) << "the sound plays once, not every pass";

  // The first tap reveals the result: the animator goes to its success, with a second flash.
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/MergeAni"));
  g->step();
  EXPECT_TRUE(ani->Ani->IsInState("Success"));
  EXPECT_GT(ani->FadeIn->color.a, 0.4f);
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/MergeAni"));
  EXPECT_FALSE(g->Shows("MainUI/BowCanvas/MergeAni"));
  EXPECT_EQ(ani->Ani->GetInteger("state"), 0) << "ready for the next craft";
}

}  // namespace
