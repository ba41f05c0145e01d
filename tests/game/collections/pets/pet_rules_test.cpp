// The pet's numbers that need no scene: its damage for the battle in 64 bits, which pets can fight,
// and the pop-up's damage line.
#include <gtest/gtest.h>

#include "game/battle/archer/assistant.hpp"
#include "game/collections/pet_inventory.hpp"
#include "game/foundation/content_records.hpp"

// Builds pets in place and checks static functions on them and on the assistant, so no shared
// state links the tests and their order is free.
TEST(PetRules, DamageIsCardsTimesDamageWithoutOverflow) {
  Pet rock(3, 1, 40, "Rock Turtle", 13103, 3, 1, 0, PetGrade::Unique, ElementType::Earth, 100);
  EXPECT_EQ(PetInventory::DamageOf(rock), 120);
  Pet huge(6, 1, 2'000'000'000, "Gale Dragon", 13106, 3, 1, 0, PetGrade::Mythic, ElementType::Wind, 100);
  // 3 cards times 2,000,000,000 is 6,000,000,000, beyond the 2,147,483,647 a signed 32-bit value
  // can hold.
  EXPECT_EQ(PetInventory::DamageOf(huge), 6'000'000'000LL) << "a 32-bit product would wrap";
}

TEST(PetRules, OnlyATablePetWithCardsFights) {
  Pet blank;  // what PetData holds before any pet is equipped
  EXPECT_FALSE(PetInventory::CanFight(nullptr));
  EXPECT_FALSE(PetInventory::CanFight(&blank));
  Pet none(2, 1, 12, "Leaf Owl", 13102, 0, 1, 1, PetGrade::Rare, ElementType::Wood, 100);
  EXPECT_FALSE(PetInventory::CanFight(&none));
  none.PetCardCount = 1;
  EXPECT_TRUE(PetInventory::CanFight(&none));
}

TEST(PetRules, ThePopUpShowsTheBonusOfTheExtraCards) {
  Pet p(3, 1, 40, "Rock Turtle", 13103, 3, 1, 0, PetGrade::Unique, ElementType::Earth, 100);
  // The bonus is the damage times the cards beyond the first: (3 - 1) * 40 = 80. With 0 cards that
  // product would be -40, so the bonus line is dropped there as it is for 1 card.
  EXPECT_EQ(SelectedPetSlot::DamageText(p, "Attack"), "Attack : +40\n<color=#00FFA9>           (+80)</color>");
  p.PetCardCount = 1;
  EXPECT_EQ(SelectedPetSlot::DamageText(p, "Attack"), "Attack : +40");
  p.PetCardCount = 0;
  EXPECT_EQ(SelectedPetSlot::DamageText(p, "Attack"), "Attack : +40");
}

TEST(PetRules, RestsComeAfterEachPassOrEveryCapacityLessFiveArrows) {
  struct Case {
    int32_t count, capacity, perRest;
  };
  // The result is the smaller of count and capacity - 5, but at least 1: 16 arrows at capacity 20
  // give 15, 8 give 8, and capacity 4 gives 1, not -1.
  const Case cases[] = {{8, 20, 8}, {15, 20, 15}, {16, 20, 15}, {30, 20, 15}, {30, 15, 10}, {3, 5, 1}, {30, 4, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Assistant::ArrowsPerRest(c.count, c.capacity), c.perRest) << c.count << " arrows, capacity " << c.capacity;
}
