#include <gtest/gtest.h>

#include "engine/render/sprite.hpp"
#include "game/scenes/templates/useful_manager.hpp"

// Every icon the reward, price and element look-ups hand out is a sprite the library draws.
TEST(UsefulIcons, EveryIconResolves) {
  for (const auto* list : {&useful_icons::RewardNames(), &useful_icons::CoinNames(), &useful_icons::ElementNames()})
    for (const auto& ref : *list)
      EXPECT_NE(engine::Sprites()->Load(ref.folder, ref.name), nullptr) << ref.folder << "/" << ref.name;
  EXPECT_EQ(useful_icons::RewardNames().size(), 12u);
  EXPECT_EQ(useful_icons::CoinNames().size(), 5u);
  EXPECT_EQ(useful_icons::ElementNames().size(), 6u);
}
