/*
 * Runs adverts through their life under a test harness, one frame at a time, and checks which
 * events come in which frame. A test sets a policy, adds its listeners, calls Load, steps a frame
 * so that the loaded event arrives, then calls Show and steps on until the advert closes. Calls
 * only ask for something; the events follow in later frames, which is why nearly every call has a
 * step after it. The provider's history records the events by frame, and the overlay tests check
 * what the player would see meanwhile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/services/ad_overlay.hpp"
#include "engine/services/application.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

namespace {

using K = AdEventKind;

// The (frame, kind) pairs of one format's history.
std::vector<std::pair<long long, K>> Events(const AdsProvider& ads, AdFormat f) {
  std::vector<std::pair<long long, K>> out;
  for (const AdEventRecord& r : ads.history())
    if (r.format == f) out.emplace_back(r.frame, r.kind);
  return out;
}

struct AdsTest : ::testing::Test {
  // Must stay above ads: members are initialised in the order they are declared, so the harness
  // exists before Services::Current() is asked.
  testkit::Harness h;
  AdsProvider& ads = Services::Current().ads();
};

}  // namespace

TEST(AdsPolicy, RewardedVideoPolicyGivesTheEventSequence) {
  // Load in frame 0 (before the first frame), show in the frame the loaded event arrives.
  struct Case {
    const char* name;
    AdPolicy policy;
    std::vector<std::pair<long long, K>> expected;
  };
  // With Reward(3), the advert loads in frame 1 and is shown there, opens in frame 2 and ends
  // three frames later, in 5, the reward coming before the close. Delay(4, 2) loads in frame 4,
  // opens in 5 and ends in 7.
  const std::vector<Case> cases = {
      {"reward", AdPolicy::Reward(3),
       {{1, K::Loaded}, {2, K::Opened}, {2, K::Started}, {5, K::Rewarded}, {5, K::Closed}}},
      {"skip", AdPolicy::Skip(3), {{1, K::Loaded}, {2, K::Opened}, {2, K::Started}, {5, K::Closed}}},
      {"fail to fill", AdPolicy::FailToFill(), {{1, K::FailedToLoad}}},
      {"delay", AdPolicy::Delay(4, 2),
       {{4, K::Loaded}, {5, K::Opened}, {5, K::Started}, {7, K::Rewarded}, {7, K::Closed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case starts the frame count again; the expected frame numbers rely on
    // that.
    testkit::Harness run;
    AdsProvider& a = Services::Current().ads();
    a.SetPolicy(c.policy);
    Advert& video = a.rewardedVideo();
    video.onAdLoaded.AddListener([&] { video.Show(); });
    video.Load("unit");
    // Runs past the longest case, which ends in frame 7, so a stray later event would show up in
    // the history.
    run.step(10);
    EXPECT_EQ(Events(a, AdFormat::RewardedVideo), c.expected);
    EXPECT_FALSE(video.playing());
    EXPECT_FALSE(video.isLoaded());  // showing used it up; a failed load never had one
  }
}

TEST_F(AdsTest, RealTimePlayLengthCountsUnscaledSecondsAndOverlayCountsDown) {
  AdPolicy p;
  p.playSeconds = 1.0;
  ads.SetPolicy(p);
  ads.interstitial().Load("unit");
  h.step();
  ads.interstitial().Show();
  Time::SetTimeScale(0);  // a paused game does not stop the advert
  EXPECT_TRUE(ads.overlay().visible);
  EXPECT_DOUBLE_EQ(ads.overlay().remainingSeconds, 1.0);
  // The opening frame takes nothing off the play length. At 60 frames a second, 30 more leave 0.5
  // s, 59 still show the advert and the 60th closes it.
  h.step();  // opened
  h.step(30);
  EXPECT_NEAR(ads.overlay().remainingSeconds, 0.5, 1e-6);
  EXPECT_EQ(ads.overlay().label, "Advert");
  h.step(29);
  EXPECT_TRUE(ads.showing());
  h.step();
  EXPECT_FALSE(ads.showing());
  EXPECT_FALSE(ads.overlay().visible);
  EXPECT_EQ(Events(ads, AdFormat::Interstitial).back().second, K::Closed);
}

TEST_F(AdsTest, RewardedEventComesOnceWithThePolicyAmount) {
  AdPolicy p = AdPolicy::Reward(2);
  p.reward = {"coins", 10};
  ads.SetPolicy(p);
  Advert& video = ads.rewardedVideo();
  std::vector<AdReward> rewards;
  int closed = 0;
  video.onAdRewarded.AddListener([&](const AdReward& r) {
    rewards.push_back(r);
    // The reward event comes before the close, so the advert still counts as playing here.
    video.Show();  // a second show while it plays is refused, not a second reward
  });
  video.onAdClosed.AddListener([&] { ++closed; });
  video.Load("unit");
  h.step();
  video.Show();
  // Refused too: the advert is already playing from the first call, before its opened event.
  video.Show();
  h.step(10);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].type, "coins");
  EXPECT_EQ(rewards[0].amount, 10);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsTest, InterstitialShowsAndClosesWithoutRewardEvents) {
  ads.SetPolicy(AdPolicy::Reward(2));
  Advert& inter = ads.interstitial();
  inter.Show();  // not loaded: nothing happens
  h.step(3);
  EXPECT_TRUE(ads.history().empty());
  inter.Load("unit");
  h.step();
  ASSERT_TRUE(inter.isLoaded());
  inter.Show();
  EXPECT_TRUE(inter.playing());
  h.step(5);
  // The three idle steps shift everything: Load in frame 3, loaded in 4, opened in 5, closed two
  // frames later. Unlike a rewarded video, an interstitial records neither Started nor Rewarded,
  // even under a Reward policy.
  EXPECT_EQ(Events(ads, AdFormat::Interstitial),
            (std::vector<std::pair<long long, K>>{{4, K::Loaded}, {5, K::Opened}, {7, K::Closed}}));
}

TEST_F(AdsTest, LoadFailsWithoutUnitIdOrNetwork) {
  std::vector<std::string> messages;
  ads.rewardedVideo().onAdFailedToLoad.AddListener([&](const std::string& m) { messages.push_back(m); });
  ads.rewardedVideo().Load("");
  h.step();
  // Cut only after the first failure has arrived, so the first message can come from nothing but
  // the empty id.
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  ads.rewardedVideo().Load("unit");
  h.step();
  EXPECT_EQ(messages, (std::vector<std::string>{"Invalid ad unit id", "Network error"}));
}

TEST_F(AdsTest, LeavingTheApplicationIsReportedWhileItPlays) {
  AdPolicy p = AdPolicy::Reward(2);
  p.leaveApplication = true;
  ads.SetPolicy(AdFormat::RewardedVideo, p);
  ads.rewardedVideo().Load("unit");
  h.step();
  ads.rewardedVideo().Show();
  h.step();
  // The advert opened in this same frame, and leaving is recorded after that. 2LL gives the pair
  // the type that Events returns.
  EXPECT_EQ(Events(ads, AdFormat::RewardedVideo).back(), std::make_pair(2LL, K::LeftApplication));
}

TEST_F(AdsTest, CallbacksOfADestroyedOwnerAreDropped) {
  GameObject* go = GameObject::Create("listener");
  auto* owner = go->AddComponent<Behaviour>();
  int calls = 0;
  // Passing the owner ties the listener to that component's life.
  ads.banner().onAdLoaded.AddListener(owner, [&] { ++calls; });
  Destroy(go);
  h.step();  // destroyed at the end of this frame
  ads.banner().Load("unit");
  h.step();
  EXPECT_EQ(calls, 0);
  // The listener is removed from the list, not merely skipped when the event fires.
  EXPECT_EQ(ads.banner().onAdLoaded.GetListenerCount(), 0);
}

TEST_F(AdsTest, BannerShowsWhenLoadedHidesAndIsDrawnAtItsPlace) {
  Advert& banner = ads.banner();
  banner.LoadBanner("unit", AdSize::Banner, AdPosition::TopRight);
  h.step();
  EXPECT_TRUE(banner.bannerVisible());

  AdOverlay* overlay = AdOverlay::Create();
  DrawList list;
  overlay->Draw(list);
  ASSERT_EQ(list.commands().size(), 2u);  // the strip and its label
  // The centre of a 320 by 50 strip in the top right corner of a 1280 by 720 screen, with y
  // counted upwards.
  EXPECT_EQ(list.commands()[0].quad.center, Vec2(1280 - 160, 720 - 25));

  banner.Hide();
  // Hiding keeps the loaded banner and only stops it being drawn.
  EXPECT_TRUE(banner.isLoaded());
  list.Clear();
  overlay->Draw(list);
  EXPECT_TRUE(list.commands().empty());
}

TEST_F(AdsTest, OverlayCoversTheScreenWithACountdownWhileAnAdvertPlays) {
  AdPolicy p;
  p.playSeconds = 3;
  ads.SetPolicy(p);
  ads.rewardedVideo().Load("unit");
  h.step();
  ads.rewardedVideo().Show();
  h.step();
  AdOverlay* overlay = AdOverlay::Create();
  DrawList list;
  overlay->Draw(list);
  // In drawing order: the cover, the label, then the countdown, which still reads the full 3 in
  // the opening frame.
  ASSERT_EQ(list.commands().size(), 3u);
  const DrawCommand& cover = list.commands()[0];
  EXPECT_EQ(cover.space, DrawSpace::Screen);
  EXPECT_EQ(cover.quad.size, Vec2(1280, 720));
  EXPECT_EQ(list.commands()[1].text.text, "Advert");
  EXPECT_EQ(list.commands()[2].text.text, "3");
}

TEST_F(AdsTest, AnAdvertClosedBeforeItsEndClosesAtTheNextFrameWithoutItsReward) {
  ads.SetPolicy(AdPolicy::Reward(30));
  Advert& video = ads.rewardedVideo();
  int rewarded = 0, closed = 0;
  video.onAdRewarded.AddListener([&](const AdReward&) { ++rewarded; });
  video.onAdClosed.AddListener([&] { ++closed; });
  video.Load("unit");
  h.step();
  video.Show();
  h.step(3);
  ASSERT_TRUE(video.playing());
  ads.CloseShowing();
  EXPECT_EQ(closed, 0) << "never inside the call";
  h.step();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads.showing());
  // Left alone, the advert would have paid out in frame 32, 30 after opening in frame 2. These
  // steps run to frame 45, so a late reward or a second close would be counted.
  h.step(40);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(closed, 1);
  video.Close();  // nothing plays: nothing happens
  h.step();
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsTest, TheOverlaysCloseButtonShowsOnlyWhileAnAdvertPlaysAndClosesIt) {
  AdOverlay* overlay = AdOverlay::Create();
  // Long enough that the advert cannot end by itself within this test; the close has to come from
  // the tap.
  ads.SetPolicy(AdPolicy::Reward(60));
  ads.interstitial().Load("unit");
  h.step();
  EXPECT_FALSE(overlay->controls->activeSelf());
  ads.interstitial().Show();
  h.step(2);
  ASSERT_TRUE(overlay->controls->activeInHierarchy());
  // The controls have only just been switched on, so they are laid out before the button's
  // rectangle is read for the tap.
  EventSystem::Of(h.world()).LayoutAll();
  Rect r = RectTransform::Of(overlay->closeButton.get())->worldRect();
  h.Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  h.step(2);
  EXPECT_FALSE(ads.showing());
  EXPECT_FALSE(overlay->controls->activeSelf());
}
