// UsefulManager's helpers that the game's own code does not lean on: the grouped colour
// converter, the newest touch's index and the banner request.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/useful_manager.hpp"

using namespace engine;

namespace {

TEST(UsefulHelpersTest, TheColourConverterGivesWhatTheManagersOwnConversionsGive) {
  const Color cases[] = {{1, 0.5f, 0, 0.2f}, {2, -1, 0.999f, 1}, {0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 1}};
  for (const Color& c : cases) {
    EXPECT_EQ(UsefulManager::ColorTypeConverter::ToRGBHex(c), UsefulManager::ToRGBHex(c));
    EXPECT_EQ(UsefulManager::ColorTypeConverter::ToByte(c.g), UsefulManager::ToByte(c.g));
  }
  EXPECT_EQ(UsefulManager::ColorTypeConverter::ToRGBHex({1, 0.5f, 0, 0.2f}), "#FF7F00");
  EXPECT_EQ(UsefulManager::ColorTypeConverter::ToByte(0.5f), 127);
  EXPECT_EQ(UsefulManager::ColorTypeConverter::ToByte(7), 255);
  EXPECT_EQ(UsefulManager::ColorTypeConverter::ToByte(-3), 0);
}

// The shooting touch is the last of the touches on the screen now: its index is the number of
// touches minus one, whatever the fingers' ids, and it moves down when an earlier finger lifts.
// The banner request reaches nothing: the advert provider loads, shows and reports no banner.
TEST(UsefulHelpersTest, TheShootingTouchIsTheNewestOneAndTheBannerAsksForNothing) {
  testkit::Harness h;
  UsefulManager* useful = GameObject::Create("UsefulManager")->AddComponent<UsefulManager>();
  h.step();
  EXPECT_EQ(useful->CurrentShoot_TouchId(), -1) << "no finger on the screen";
  struct Step {
    int finger;
    Vec2 at;
    TouchPhase phase;
    int expected;
  };
  const Step steps[] = {
      {7, {100, 100}, TouchPhase::Began, 0},  {3, {300, 100}, TouchPhase::Began, 1},
      {9, {500, 100}, TouchPhase::Began, 2},  {3, {320, 140}, TouchPhase::Moved, 2},
      {3, {320, 140}, TouchPhase::Ended, 1},  {9, {520, 100}, TouchPhase::Moved, 1},
      {7, {100, 100}, TouchPhase::Ended, 0},  {9, {520, 100}, TouchPhase::Ended, -1},
  };
  for (const Step& s : steps) {
    h.world().input().QueueTouch(s.finger, s.at, s.phase);
    h.step(2);
    EXPECT_EQ(useful->CurrentShoot_TouchId(), s.expected) << "finger " << s.finger << " " << static_cast<int>(s.phase);
  }

  AdsProvider& ads = Services::Current().ads();
  ads.ClearHistory();
  const size_t objects = h.world().objectCount();
  useful->GetBannerAD();
  h.step(30);
  EXPECT_FALSE(ads.banner().isLoading());
  EXPECT_FALSE(ads.banner().isLoaded());
  EXPECT_FALSE(ads.banner().bannerVisible());
  EXPECT_TRUE(ads.history().empty());
  EXPECT_EQ(h.world().objectCount(), objects);
}

}  // namespace
