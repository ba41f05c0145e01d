// UsefulManager's helpers that the game's own code does not lean on: the grouped colour
// converter, the newest touch's index and the banner request.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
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

TEST(UsefulHelpersTest, TheShootingTouchIsTheNewestOneAndTheBannerAsksForNothing) {
  testkit::Harness h;
  UsefulManager* useful = GameObject::Create("UsefulManager")->AddComponent<UsefulManager>();
  h.step();
  EXPECT_EQ(useful->CurrentShoot_TouchId(), -1) << "no finger on the screen";
  h.world().input().QueueTouch(3, {100, 100}, TouchPhase::Began);
  h.step();
  EXPECT_EQ(useful->CurrentShoot_TouchId(), 0);
  h.world().input().QueueTouch(5, {300, 100}, TouchPhase::Began);
  h.step();
  EXPECT_EQ(useful->CurrentShoot_TouchId(), 1);
  h.world().input().QueueTouch(3, {100, 100}, TouchPhase::Ended);
  h.world().input().QueueTouch(5, {300, 100}, TouchPhase::Ended);
  h.step(2);
  EXPECT_EQ(useful->CurrentShoot_TouchId(), -1);

  const size_t objects = h.world().objectCount();
  useful->GetBannerAD();
  h.step();
  EXPECT_EQ(h.world().objectCount(), objects);
}

}  // namespace
