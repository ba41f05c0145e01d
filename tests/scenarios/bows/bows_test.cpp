// The bow collection in the whole game: the equipped bow at battle entry, equipping, selling,
// boxes, the reward pick, crafting and the merge window, all through the lobby's bow panel.
#include "bows_fixture.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/window.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/collections/bow_merge_animation.hpp"
#include "game/collections/pet_inventory.hpp"
#include "game/foundation/play_time.hpp"
#include "support/screen_check.hpp"

using namespace bows_test;

namespace {

// Adds in 64 bits: card counts are 32-bit and may each stand near their largest value, so a 32-bit
// total could overflow.
int64_t Sum(const std::vector<int32_t>& v) {
  int64_t s = 0;
  for (int32_t x : v) s += x;
  return s;
}

// ---------------------------------------------------------------- the equipped bow at battle entry

TEST_F(Bows, EveryBattleEntryReadsTheEquippedBowItsDamageElementAndPicture) {
  // The unedited record is the base case: bow 1 does 2 damage a card, so its five cards give 10.
  // Entering the stage must find that bow again, not merely keep what the lobby had loaded.
  Boot();
  EquipArrows();
  ASSERT_EQ(bow(1).bowCardCount, 5) << "a new game holds five cards of bow 1, equipped";
  EnterStageFromLobby();
  // Compares addresses, not contents: BowData has to point at the entry of BowList itself, so that
  // later changes to that bow's cards are seen through it.
  ASSERT_EQ(db->BowData, &bow(1));
  EXPECT_EQ(db->BowDmg, bow(1).bowDmg * 5);
  bowAndArrow* b = bowAndArrow::instance;
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->BowSkinImg);
  EXPECT_NE(b->BowSkinImg->sprite, nullptr) << "the archer holds the bow's picture";
  EXPECT_EQ(b->BowSkinImg->sprite, bow_view::Icon(bow(1).bowIcon));
  ArrowStat* arrow = Nocked();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->myElementType, bow(1).elementType);
  // The three attack parts are added before the random spread of five percent either way. Floor
  // and ceil widen the range to whole numbers, because the damage may be rounded: a sum of 50
  // gives 47.5 to 52.5, so 47 to 53 passes.
  const double sum = static_cast<double>(arrow->theArrow->ArrowAtk + db->Atk + db->BowDmg);
  EXPECT_GE(arrow->ArrowDamage, std::floor(sum * 0.95));
  EXPECT_LE(arrow->ArrowDamage, std::ceil(sum * 1.05));
}

TEST_F(Bows, TheTutorialBattleKeepsItsOwnBow) {
  // The record's bow arrays count from 0 and the bows from 1, so element 12 is bow 13. The equip
  // flags are all cleared first, so that bow 13 is the one bow marked as worn.
  Boot([](Data& d) {
    d.bowCardCount[12] = 5;
    d.bowEquip.assign(d.bowEquip.size(), 0);
    d.bowEquip[12] = 1;
  });
  EquipArrows();
  // Without this check the test would prove nothing: bow 1 is what a played record wears anyway,
  // so another bow must be on before the tutorial replaces it.
  ASSERT_EQ(db->BowData, &bow(13));
  // Set after the boot and before the stage is entered, so the load still equips bow 13 and the
  // change of bow can come only from the battle entry.
  db->Tutorial_State = 0;  // the battle tutorial's state
  EnterStageFromLobby();
  EXPECT_EQ(db->BowData, &bow(1)) << "the tutorial fights with the first bow";
  EXPECT_EQ(bowAndArrow::instance->BowSkinImg->sprite, bow_view::Icon(bow(1).bowIcon));
}

// ---------------------------------------------------------------- equip

struct EquipCase {
  int cards;
  int64_t damage;  // of bow 13 (40 per card); -1: refused
};
// Damage is 40 times the cards, with the cards cut at 20: 3 x 40 = 120 and 20 x 40 = 800, while 21
// and 25 cards stay at 800. The 20 and 21 rows stand on both sides of the cap.
constexpr EquipCase kEquipCases[] = {{0, -1}, {1, 40}, {3, 120}, {20, 800}, {21, 800}, {25, 800}};

// Each count goes through the load, the button and EquipBow. Boot destroys the running game and
// starts another, then reads db and inv anew, so no pointer or reference to a bow may be kept from
// one Boot to the next.
TEST_F(Bows, EquipDamageIsCappedAtTwentyCardsOnEveryPath) {
  for (const EquipCase& c : kEquipCases) {
    SCOPED_TRACE(c.cards);
    // Load: the saved equipped bow.
    Boot([&](Data& d) {
      // The edit runs inside Boot, before the game is built, so capturing the loop's case by
      // reference is fine here.
      d.bowCardCount[12] = c.cards;
      d.bowEquip.assign(d.bowEquip.size(), 0);
      d.bowEquip[12] = 1;
    });
    if (c.damage < 0) {
      // Nothing to equip there: the first bow with cards, never a blank bow.
      EXPECT_EQ(db->BowData, &bow(1));
      // Bow 1's own damage, 2 x 5 cards. A fallback that changed the bow but left the damage of
      // the refused one would fail here.
      EXPECT_EQ(db->BowDmg, 10);
    } else {
      EXPECT_EQ(db->BowData, &bow(13));
      EXPECT_EQ(db->BowDmg, c.damage);
    }

    // The equip button of the detail window.
    Boot([&](Data& d) { d.bowCardCount[12] = c.cards; });
    // This time the record's flags are untouched, so bow 1 is worn at the start and only the
    // button can move the mark to bow 13.
    OpenBow(13);
    TapDetail("BowCombinationSlot/Equip");
    if (c.damage < 0) {
      EXPECT_EQ(toast(), T(BowInventory::kText_NoCards));
      EXPECT_EQ(db->BowData, &bow(1));
      // A refusal must leave the old bow marked and the window open; a successful equip closes the
      // window and moves the mark in the live game, the record and the grid.
      EXPECT_EQ(bow(1).Equip, 1);
      EXPECT_TRUE(g->Shows(kDetail));
    } else {
      EXPECT_EQ(db->BowData, &bow(13));
      EXPECT_EQ(db->BowDmg, c.damage);
      EXPECT_EQ(record().bowEquip[12], 1);
      EXPECT_EQ(record().bowEquip[0], 0);
      EXPECT_FALSE(g->Shows(kDetail));
      EXPECT_TRUE(g->Shows(Grid(13) + "/Inner/Equipped"));
      EXPECT_FALSE(g->Shows(Grid(1) + "/Inner/Equipped"));
    }

    // After a craft (EquipBow).
    inv->EquipBow(13);
    // The button has already put bow 13 on, so for counts above 0 this equips it a second time.
    // The damage has to be worked out afresh from the cards: 3 cards must still give 120, not 240.
    if (c.damage >= 0) {
      EXPECT_EQ(db->BowDmg, c.damage);
    }
  }
}

TEST_F(Bows, TwoSavedEquippedBowsLeaveTheLaterOneEquipped) {
  Boot([](Data& d) {
    // Elements 2 and 4 are bows 3 and 5. Both have cards, so neither is passed over for being
    // empty and the order alone decides which one stays.
    d.bowCardCount[2] = 4;
    d.bowCardCount[4] = 6;
    d.bowEquip.assign(d.bowEquip.size(), 0);
    d.bowEquip[2] = d.bowEquip[4] = 1;
  });
  EXPECT_EQ(db->BowData, &bow(5));
  // The losing flag is cleared too, which keeps the rule that one bow at a time is marked as worn.
  EXPECT_EQ(bow(3).Equip, 0);
  EXPECT_EQ(db->BowDmg, bow(5).bowDmg * 6);
}

TEST_F(Bows, NegativeSavedCardCountsReadAsZero) {
  // The load raises the count to 0 and logs it. Left at -7, the count would turn every product of
  // cards and damage negative.
  Boot([](Data& d) { d.bowCardCount[3] = -7; });
  EXPECT_EQ(bow(4).bowCardCount, 0);
  EXPECT_TRUE(g->harness().log().Contains("below 0"));
}

// ---------------------------------------------------------------- selling

TEST_F(Bows, SellingRules) {
  struct Case {
    int bow, cards;
    bool equipped;
    int32_t toast;  // 0: sold
  };
  // A sale takes 8 cards and gives 1 soul stone. The equipped bow has 20 cards, so only its being
  // worn can refuse it; 7 is one card short, 8 sells the bow out to 0, and 11 leaves 3.
  const Case cases[] = {{2, 20, true, BowInventory::kText_SellEquipped}, {2, 7, false, BowInventory::kText_SellFewCards},
                        {2, 8, false, 0}, {3, 11, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    Boot([&](Data& d) {
      d.bowCardCount[c.bow - 1] = c.cards;
      if (c.equipped) {
        // The other flags are cleared so that the bow under test is the one worn after the load,
        // whatever the record had marked.
        d.bowEquip.assign(d.bowEquip.size(), 0);
        d.bowEquip[c.bow - 1] = 1;
      }
    });
    // Read after Boot, because each case has a new game with its own wallet.
    const int64_t souls = wallet().TotalSoul;
    OpenBow(c.bow);
    // Bows 2 and 3 offer the sale where bow 7, in the crafting tests, shows its craft buttons: the
    // right side of the window holds one or the other.
    EXPECT_TRUE(g->Shows(std::string(kDetail) + "/Right/BuyNSellBtn"));
    EXPECT_FALSE(g->Shows(std::string(kDetail) + "/Right/PercentObjects"));
    TapDetail("Right/BuyNSellBtn/Sell");
    if (c.toast != 0) {
      EXPECT_EQ(toast(), T(c.toast));
      EXPECT_EQ(bow(c.bow).bowCardCount, c.cards);
      // A refused sale must change neither side of the trade. Checking cards and stones together
      // catches a sale that pays before it tests its rules.
      EXPECT_EQ(wallet().TotalSoul, souls);
    } else {
      EXPECT_EQ(bow(c.bow).bowCardCount, c.cards - 8);
      EXPECT_EQ(bow(c.bow).Lock, 0) << "a sold-out bow stays unlocked";
      EXPECT_EQ(wallet().TotalSoul, souls + 1);
      EXPECT_EQ(record().bowCardCount[static_cast<size_t>(c.bow - 1)], c.cards - 8) << "in the record at once";
      EXPECT_FALSE(g->Shows(Grid(c.bow) + "/Inner/Lock"));
    }
  }
}

// ---------------------------------------------------------------- boxes

// Each box's grade chances over a seeded run of 20,000 draws. The tolerance is four standard
// deviations of the share, sqrt(p (1 - p) / n): a fault of a percentage point shows, chance does not.
TEST(BowBoxes, GradeChancesOverASeededRun) {
  using Box = BowInventory::Box;
  struct Case {
    Box box;
    std::map<int, double> grades;  // grade -> chance
  };
  // The chances of each row add up to 1: for Royal, 0.75 + 0.193 + 0.05 + 0.007. A grade left out
  // of a row must not be drawn at all. Grade 0 is bows 1 to 6, grade 1 bows 7 to 12, and so on by
  // sixes.
  const Case cases[] = {
      {Box::Wraith, {{0, 0.60}, {1, 0.40}}},
      {Box::Royal, {{0, 0.75}, {1, 0.193}, {2, 0.05}, {3, 0.007}}},
      {Box::Rare, {{1, 1.0}}},
      {Box::Unique, {{2, 1.0}}},
      {Box::Epic, {{3, 1.0}}},
      {Box::Legend, {{4, 1.0}}},
      {Box::Best, {{2, 0.40}, {3, 0.60}}},
  };
  constexpr int kDraws = 20000;
  // Seeded once, before the loop, so the boxes share one sequence of draws. Reordering the cases
  // or changing kDraws gives the later boxes other draws, though the limits below stay the same.
  engine::Random::InitState(1234);
  for (const Case& c : cases) {
    std::map<int, int> seen;
    std::map<int, int> bows;
    for (int i = 0; i < kDraws; ++i) {
      const int32_t n = BowInventory::DrawOne(c.box);
      ASSERT_GE(n, 1);
      ASSERT_LE(n, 30) << "no box gives a Mythic bow";
      // Whole-number division turns a bow into its grade: 6 gives 5 / 6 = 0, 7 gives 6 / 6 = 1,
      // and 30 gives 29 / 6 = 4, the highest grade a box may reach.
      ++seen[(n - 1) / 6];
      ++bows[n];
    }
    // Looks from the draws to the table, to catch a grade that should not appear; the next loop
    // looks from the table to the draws, to catch one that comes too seldom or too often.
    for (const auto& [grade, count] : seen) EXPECT_TRUE(c.grades.count(grade)) << "grade " << grade << " from this box";
    for (const auto& [grade, p] : c.grades) {
      // A grade that was not drawn at all reads as 0 through the map's operator and fails as a
      // share of 0.
      const double share = static_cast<double>(seen[grade]) / kDraws;
      // For Royal's p = 0.007 this is 4 x 0.00059, about 0.0024. With p = 1 the deviation is 0 and
      // only the 1e-9 remains, so a single draw outside the grade, a share of 0.00005, already
      // fails.
      const double tolerance = 4 * std::sqrt(p * (1 - p) / kDraws) + 1e-9;
      EXPECT_NEAR(share, p, tolerance) << "grade " << grade;
    }
    // Inside a grade the six bows are alike (each within four deviations of a sixth of its grade).
    for (const auto& [n, count] : bows) {
      // Here `grade` is the number of draws that fell in this bow's grade, not the grade itself.
      // It cannot be 0, since the bow was drawn. Fewer draws widen the limit: about 12,000 allow
      // 0.014 from a sixth, about 140 allow 0.13.
      const double grade = seen[(n - 1) / 6];
      const double p = 1.0 / 6;
      EXPECT_NEAR(count / grade, p, 4 * std::sqrt(p * (1 - p) / grade)) << "bow " << n;
    }
  }
}

TEST(BowBoxes, RoyalBoxEdgesOfItsRanges) {
  struct Case {
    float r;
    // The first bow of the expected grade, which is grade x 6 + 1: 1, 7, 13 or 19.
    int first;
  };
  // The float draw is compared in double precision: 94.3f and 99.3f lie just above 94.3 and 99.3.
  const Case cases[] = {{0, 1},     {75, 1},      {75.0001f, 7}, {94.29f, 7}, {94.3f, 13},
                        {99.29f, 13}, {99.3f, 19}, {100, 19}};
  // The edges are the running sums of the chances in percent: 75, then 75 + 19.3 = 94.3, then 94.3
  // + 5 = 99.3. A draw equal to an edge belongs to the lower grade, as 75 shows, and 75.0001 is
  // already in the next.
  for (const Case& c : cases) {
    engine::Random::SetFloatSource([&](float, float) { return c.r; });
    EXPECT_EQ(BowInventory::RangeStart(BowInventory::Box::Royal), c.first) << c.r;
  }
  // The source set above refers to this test's local table, so it has to be replaced before the
  // table goes out of scope; any later draw would otherwise call it.
  engine::Random::SetFloatSource({});
}

TEST_F(Bows, ABoxOfElevenIsPaidGrantedShownAndWrittenInOneSave) {
  Boot();
  // Made after Boot, so the watch sees nothing of the writes made while the game started.
  SaveWrites writes;
  ASSERT_TRUE(writes.ok());
  // ChargeSoul takes a difference, so this brings the balance to exactly 10, the price of the box
  // of eleven. The purchase then leaves 0, which the refusal at the end of the test relies on.
  wallet().ChargeSoul(10 - wallet().TotalSoul);
  const int64_t cardsBefore = Sum(record().bowCardCount);
  const int32_t gachaBefore = record().Gacha_Count;
  OpenPanel();
  // Empties the count, so that the next Take reports the purchase and the steps leading to it, and
  // no earlier write.
  writes.Take();
  // The panel's "get more" opens the shop, whose box page sells the box.
  ASSERT_TRUE(g->Tap(std::string(kPanel) + "/Side/GetMore"));
  ASSERT_FALSE(g->Shows(kPanel));
  ASSERT_TRUE(g->Tap("MainUI/ShopCanvas/ShopPanel/GachaBox/Soul11/Buy"));
  EXPECT_EQ(writes.Take(), 1) << "the price and all eleven cards in one write";
  EXPECT_EQ(wallet().TotalSoul, 0);
  // The counter goes up by one for the whole box, not by one for each card.
  EXPECT_EQ(record().Gacha_Count, gachaBefore + 1);
  ASSERT_EQ(inv->RandomInt.size(), 11u);
  int64_t drawn = 0;
  // Bows 1 to 12 are grades 0 and 1, the two that a Wraith box gives.
  for (int32_t n : inv->RandomInt) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 12);
    ++drawn;
  }
  EXPECT_EQ(Sum(record().bowCardCount), cardsBefore + drawn);
  // The checks above read the record in memory. This reads the file back, since a single write
  // made before the cards were granted would also have been counted as one.
  std::optional<Data> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->TotalSoul, 0) << "the price is in the file";
  EXPECT_EQ(Sum(saved->bowCardCount), cardsBefore + 11) << "and every card";

  ASSERT_TRUE(g->Shows("MainUI/BoxCanvas/BoxUI"));
  // The window has twelve places. The twelfth must be hidden for a box of eleven, so showing the
  // cards includes switching off the unused ones.
  for (int i = 1; i <= 12; ++i) {
    const std::string card = "MainUI/BoxCanvas/BoxUI/Cards/Card" + std::to_string(i);
    EXPECT_EQ(g->Shows(card), i <= 11) << card;
    if (i <= 11) {
      EXPECT_TRUE(g->Shows(card + "/Back")) << "face down until opened";
    }
  }
  ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/BoxUI/OpenAll"));
  // Gives the cards time to turn over; the backs are expected to be gone only after that.
  g->harness().seconds(0.6);
  for (ShopBowSlot* s : inv->ShopBowSlots) EXPECT_TRUE(s->opened());
  EXPECT_FALSE(g->Shows("MainUI/BoxCanvas/BoxUI/Cards/Card1/Back"));
  // The places keep the order of the draw: the first card shows the first number of RandomInt.
  auto* first = inv->ShopBowSlots[0];
  EXPECT_EQ(first->BowInfo->Index, inv->RandomInt[0]);
  EXPECT_EQ(first->BowImg->sprite, bow_view::Icon(bow(inv->RandomInt[0]).bowIcon));

  // Too poor for another: the shop's soul-stone pop-up, nothing drawn.
  ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/BoxUI/Ok"));
  ASSERT_TRUE(g->Tap("MainUI/ShopCanvas/ShopPanel/GachaBox/Soul1/Buy"));
  EXPECT_EQ(AlarmManager::instance->popUpText->text, T(CoinManager::kText_NotEnoughSoul));
  // Counts from the purchase on, so it covers turning the cards, closing the window and the
  // refused box: none of them may write the file.
  EXPECT_EQ(writes.Take(), 0);
}

TEST_F(Bows, ADrawOfMoreCardsThanTheWindowHoldsGivesThemAllAndShowsTwelve) {
  Boot();
  const int64_t before = Sum(record().bowCardCount);
  // Fifteen cards for twelve places: granting must run over the whole draw while showing stops at
  // the last place, or the list of places would be overrun.
  inv->Bow_RareBox(15);
  EXPECT_EQ(Sum(record().bowCardCount), before + 15);
  int shown = 0;
  for (ShopBowSlot* s : inv->ShopBowSlots) shown += s->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 12);
}

TEST_F(Bows, GrantingTheEquippedBowKeepsItsDamageCurrent) {
  Boot();
  ASSERT_EQ(db->BowDmg, 10);
  // The worn bow goes from 5 to 8 cards, so its damage must follow at once from 2 x 5 = 10 to 2 x
  // 8 = 16, with no new equip.
  inv->GetBow(1, 3);
  EXPECT_EQ(db->BowDmg, 16);
  inv->GetBow(99, 1);  // no such bow: nothing given, logged
  EXPECT_TRUE(g->harness().log().Contains("bow 99 is not in the bow table"));
  EXPECT_EQ(bow(1).bowCardCount, 8);
}

// ---------------------------------------------------------------- card counts at the largest int

// Every way a card is gained (boxes, crafts, the stage-reward pick, the boss's card, a pet card)
// stops at the largest count the record can hold instead of turning negative in the save file.
TEST_F(Bows, EveryCardGainStopsAtTheLargestCount) {
  // 2,147,483,647. One card more would overflow the 32-bit count.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // For each case `edit` prepares the record, `gain` runs in the booted game and `counts` picks
  // what to compare. The gains reach the game through the fixture when they are called, so they
  // use the game that Boot has just made, not the one present when the table was built.
  struct Case {
    const char* path;
    std::function<void(Data&)> edit;
    std::function<void()> gain;
    std::function<std::vector<int32_t>(const Data&)> counts;  // the counts the gain may touch
  };
  auto allBows = [](const Data& d) { return d.bowCardCount; };
  auto bow7 = [](const Data& d) { return std::vector<int32_t>{d.bowCardCount[6]}; };
  const Case cases[] = {
      {"Bow box x11 in the shop",
       [](Data& d) {
         // The bows of a box are random, so all counts start at the limit: whichever eleven are
         // drawn, each has to stop there.
         for (int32_t& c : d.bowCardCount) c = kMax;
         d.TotalSoul = 10;
       },
       [this] {
         OpenPanel();
         ASSERT_TRUE(g->Tap(std::string(kPanel) + "/Side/GetMore"));
         ASSERT_TRUE(g->Tap("MainUI/ShopCanvas/ShopPanel/GachaBox/Soul11/Buy"));
         ASSERT_EQ(inv->RandomInt.size(), 11u);
       },
       allBows},
      {"x1 craft",
       [](Data& d) {
         d.bowCardCount[6] = kMax;
         // Exactly one craft's worth: three cards of bow 1 and one stone.
         d.bowCardCount[0] = 3;
         d.TotalCombiStone = 1;
       },
       [this] {
         OpenBow(7);
         TapDetail("Right/PercentObjects/Craft");
         // The count of bow 7 is at the limit before and after, so it cannot show that a craft
         // took place. The spent material does.
         ASSERT_EQ(bow(1).bowCardCount, 0) << "crafted";
       },
       bow7},
      {"x10 craft",
       [](Data& d) {
         // Starts 4 below the limit, so a gain of 10 crosses it partway. The count must fill up to
         // the limit; refusing the whole gain would leave it 4 short.
         d.bowCardCount[6] = kMax - 4;
         d.bowCardCount[0] = 30;
         d.TotalCombiStone = 10;
       },
       [this] {
         OpenBow(7);
         TapDetail("Right/PercentObjects/Craft10");
         ASSERT_EQ(bow(1).bowCardCount, 0) << "crafted";
       },
       bow7},
      {"stage-reward pick",
       [](Data& d) { d.bowCardCount[13] = kMax - 1; },
       [this] {
         // Grade 2 begins at bow 13, so the second card is bow 14. It stands one below the limit
         // and is given three.
         inv->BowSelect_UI_Up(2, 3);
         ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/SelectBowUI/Cards/Pick2"));
       },
       [](const Data& d) { return std::vector<int32_t>{d.bowCardCount[13]}; }},
      {"the boss's card",
       [](Data& d) {
         // Which bow the boss gives is random as well, so again all of them start at the limit.
         for (int32_t& c : d.bowCardCount) c = kMax;
         d.MyLastStage = 7;
         for (size_t i = 0; i < 7 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;
       },
       [this] {
         campaign::AttachFlow();
         EquipArrows();
         ASSERT_TRUE(campaign::StartStage(7));
         ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
         auto* director = engine::FindObjectOfType<EnemyCenterManager>(true);
         ASSERT_NE(director, nullptr);
         // Makes each whole-number draw return its lowest value, which picks the card as the
         // reward. The source is taken away right after the call, so other draws are not forced.
         engine::Random::SetIntSource([](int lo, int) { return lo; });  // the card, not the stones
         director->BossReward();
         engine::Random::SetIntSource({});
         // Shows that a bow was really given; the counts, full from the start, would look right
         // without it.
         ASSERT_GE(director->RewardNumber, 1);
       },
       allBows},
      {"a pet card",
       [](Data& d) { d.PetCardCount[1] = kMax; },
       [] {
         ASSERT_NE(PetInventory::instance, nullptr);
         PetInventory::instance->GetPet(2);
       },
       [](const Data& d) { return std::vector<int32_t>{d.PetCardCount[1]}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Boot(c.edit);
    // A failed ASSERT inside the gain leaves only that function, so the checks below still run for
    // the case.
    c.gain();
    // Compared twice, in memory and then from the file, because the limit has to hold in what is
    // written as well.
    const std::vector<int32_t> live = c.counts(record());
    for (int32_t n : live) EXPECT_EQ(n, kMax);
    // What the file holds after the next save.
    SaveNLoad::instance->CallSave();
    std::optional<Data> saved = Saved();
    ASSERT_TRUE(saved);
    for (int32_t n : c.counts(*saved)) EXPECT_EQ(n, kMax);
  }
}

// ---------------------------------------------------------------- the stage-reward pick

TEST_F(Bows, TheRewardPickShowsTheSixBowsOfAGradeAndATapTakesOne) {
  Boot();
  int picked = 0;
  // Counts the calls, since the code waiting for the pick must be told exactly once.
  inv->onRewardPicked = [&] { ++picked; };
  SaveWrites writes;
  inv->BowSelect_UI_Up(2, 3);
  ASSERT_TRUE(g->Shows("MainUI/BoxCanvas/SelectBowUI"));
  ASSERT_EQ(inv->RewardSlots.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // The row starts at grade x 6 + 1 = 13, and the six places follow the order of the bow table.
    EXPECT_EQ(inv->RewardSlots[static_cast<size_t>(i)]->BowInfo->Index, 13 + i);
    EXPECT_EQ(inv->RewardSlots[static_cast<size_t>(i)]->CountText->text, "x 3");
  }
  // Drops any write made by opening the window, so the single write below belongs to the tap.
  writes.Take();
  ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/SelectBowUI/Cards/Pick2"));
  EXPECT_EQ(bow(14).bowCardCount, 3);
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(g->Shows("MainUI/BoxCanvas/SelectBowUI"));
  EXPECT_EQ(writes.Take(), 1);
  ASSERT_TRUE(Saved());
  EXPECT_EQ(Saved()->bowCardCount[13], 3);

  inv->BowSelect_UI_Up(7, 1);  // not a grade of the pick: the first row
  EXPECT_EQ(inv->RewardSlots[0]->BowInfo->Index, 1);
}

// ---------------------------------------------------------------- crafting

TEST_F(Bows, CraftPossibilityAndItsRefusals) {
  struct Case {
    int have;       // cards of bow 1 (bow 7 needs 3 a craft)
    int64_t stones;
    bool x10;
    int32_t toast;  // 0: crafted
  };
  // One craft costs 3 cards and 1 stone, ten cost 30 and 10. So 29 cards do for one but not for
  // ten, 31 do for ten with one left, and 9 stones are one short. In the row with 2 cards and 0
  // stones both are missing, and the toast tells which is tested first.
  const Case cases[] = {
      {29, 100, false, 0},
      {29, 100, true, BowInventory::kText_MaterialsShort},
      {31, 10, true, 0},
      {31, 9, true, BowInventory::kText_StonesShort},
      {2, 0, false, BowInventory::kText_MaterialsShort},  // materials are checked first
      {3, 0, false, BowInventory::kText_StonesShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.have << " cards, " << c.stones << " stones, x10 " << c.x10);
    Boot([&](Data& d) {
      d.bowCardCount[0] = c.have;
      d.TotalCombiStone = c.stones;
    });
    OpenBow(7);
    EXPECT_TRUE(g->Shows(std::string(kDetail) + "/Right/PercentObjects"));
    EXPECT_EQ(inv->CombinationCountText->text, "1");
    TapDetail(c.x10 ? "Right/PercentObjects/Craft10" : "Right/PercentObjects/Craft");
    const int times = c.x10 ? 10 : 1;
    if (c.toast != 0) {
      EXPECT_EQ(toast(), T(c.toast));
      // A refusal takes neither cards nor stones; in particular ten crafts that cannot all be paid
      // are not done in part.
      EXPECT_EQ(bow(1).bowCardCount, c.have);
      EXPECT_EQ(bow(7).bowCardCount, 0);
      EXPECT_EQ(wallet().TotalCommbiStone, c.stones);
    } else {
      EXPECT_EQ(bow(7).bowCardCount, times) << "crafts never fail";
      // For the 31-card row: 31 - 30 = 1 card and 10 - 10 = 0 stones.
      EXPECT_EQ(bow(1).bowCardCount, c.have - 3 * times);
      EXPECT_EQ(wallet().TotalCommbiStone, c.stones - times);
      EXPECT_EQ(db->CombinationCount, times);
      EXPECT_EQ(record().CombinationCount, times);
      EXPECT_EQ(record().SuccessPercent[6], 90) << "carried in the record, read by nothing";
      EXPECT_EQ(Saved()->bowCardCount[6], times);
      if (c.x10) {
        // Bow 1 still has one card here, so it can stay on. When ten crafts use up the worn bow,
        // the crafted one replaces it, as a later test shows.
        EXPECT_EQ(db->BowData, &bow(1)) << "an x10 craft equips nothing";
        EXPECT_FALSE(g->Shows("MainUI/BowCanvas/MergeAni"));
      } else {
        EXPECT_EQ(db->BowData, &bow(7)) << "an x1 craft equips the new bow";
        EXPECT_EQ(db->BowDmg, 10);
        EXPECT_TRUE(g->Shows("MainUI/BowCanvas/MergeAni"));
        EXPECT_TRUE(g->Shows(kDetail)) << "the window stays open";
      }
    }
  }
}

TEST_F(Bows, AnX1CraftAtTwentyCardsCapsTheDamageAndTheLabelShowsTheBonus) {
  Boot([](Data& d) {
    d.bowCardCount[6] = 20;
    d.bowCardCount[0] = 3;
    d.TotalCombiStone = 1;
  });
  OpenBow(7);
  TapDetail("Right/PercentObjects/Craft");
  EXPECT_EQ(bow(7).bowCardCount, 21);
  // The bow has 21 cards but counts 20. The label splits the same 200 into 10 for the first card
  // and 190 for the rest, so label and battle damage must use one cap.
  EXPECT_EQ(db->BowDmg, 20 * 10);
  EXPECT_EQ(inv->combinationSlot->BowDmg->text,
            T(BowInventory::kText_Attack) + " : +10\n<color=#00FFA9>           (+190)</color>");
}

TEST(BowCombinationSlotText, DamageLabel) {
  // A bare bow is enough: the label is built from its damage and cards alone, with no game
  // running.
  Bow b;
  b.bowDmg = 40;
  // With 0 or 1 card there is no bonus line. Two cards add 2 x 40 - 40 = 40, and 25 cards count as
  // 20: 800 - 40 = 760.
  const std::pair<int, std::string> cases[] = {
      {0, "Attack : +40"}, {1, "Attack : +40"}, {2, "Attack : +40\n<color=#00FFA9>           (+40)</color>"},
      {25, "Attack : +40\n<color=#00FFA9>           (+760)</color>"}};
  for (const auto& [cards, text] : cases) {
    b.bowCardCount = cards;
    EXPECT_EQ(BowCombinationSlot::DamageLabel("Attack", b), text) << cards;
  }
}

TEST_F(Bows, CraftsThatTakeTheEquippedBowAsMaterial) {
  // Cards left: the equipped bow keeps its place and its damage follows its cards.
  Boot([](Data& d) {
    // Damage starts at the cap, 2 x 20 = 40, though 35 cards are held. Ten crafts take 30, so the
    // 5 left give 10: the damage must be worked out from the cards left, not lowered by what was
    // spent.
    d.bowCardCount[0] = 35;
    d.TotalCombiStone = 10;
  });
  ASSERT_EQ(db->BowDmg, 2 * 20);
  OpenBow(7);
  TapDetail("Right/PercentObjects/Craft10");
  EXPECT_EQ(bow(1).bowCardCount, 5);
  EXPECT_EQ(db->BowData, &bow(1));
  EXPECT_EQ(db->BowDmg, 2 * 5);

  // None left: the crafted bow takes the empty bow's place.
  Boot([](Data& d) {
    // Exactly the 30 cards that ten crafts need, so the worn bow ends empty and could not have
    // been equipped by hand.
    d.bowCardCount[0] = 30;
    d.TotalCombiStone = 10;
  });
  OpenBow(7);
  TapDetail("Right/PercentObjects/Craft10");
  EXPECT_EQ(bow(1).bowCardCount, 0);
  EXPECT_EQ(db->BowData, &bow(7));
  // Ten new cards at 10 damage each. The replacement must come after the crafted cards are added,
  // or the damage would be taken from too few.
  EXPECT_EQ(db->BowDmg, 10 * 10);
  EXPECT_EQ(record().bowEquip[6], 1);
  EXPECT_EQ(record().bowEquip[0], 0);
  EXPECT_EQ(Saved()->bowEquip[6], 1);

  // An x1 craft that takes the equipped bow's last cards equips the crafted bow, as every x1 does.
  Boot([](Data& d) {
    d.bowCardCount[0] = 3;
    d.TotalCombiStone = 1;
  });
  OpenBow(7);
  TapDetail("Right/PercentObjects/Craft");
  EXPECT_EQ(bow(1).bowCardCount, 0);
  EXPECT_EQ(bow(1).Equip, 0);
  EXPECT_EQ(db->BowData, &bow(7));
  EXPECT_EQ(db->BowDmg, 10);
}

TEST_F(Bows, ARecipeNamingOneBowTwiceNeedsTheSumOfItsCards) {
  Boot([](Data& d) {
    d.bowCardCount[0] = 5;
    d.TotalCombiStone = 5;
  });
  // Recipes are stored by the bow they make, counted from 0, so element 6 makes bow 7.
  BowCombination& r = *db->BowCombinationList[6];
  r.bow2 = 1;
  r.count2 = 3;  // bow 1 x 3 twice: 6 cards a craft
  // The marks in the grid were set from the old recipe, so they have to be worked out again after
  // this change.
  inv->CombinationCheck();
  OpenBow(7);
  // Five cards satisfy each half of the recipe taken alone, 3 and 3, but not the 6 it takes in
  // all. A check of one material at a time would craft and leave bow 1 at -1.
  EXPECT_FALSE(g->Shows(Grid(7) + "/Inner/Craftable"));
  TapDetail("Right/PercentObjects/Craft");
  EXPECT_EQ(toast(), T(BowInventory::kText_MaterialsShort));
  EXPECT_EQ(bow(1).bowCardCount, 5);
  // The sixth card. Granting it must refresh the mark by itself, since nothing here calls
  // CombinationCheck again.
  inv->GetBow(1, 1);
  EXPECT_TRUE(g->Shows(Grid(7) + "/Inner/Craftable"));
  TapDetail("Right/PercentObjects/Craft");
  EXPECT_EQ(bow(7).bowCardCount, 1);
  EXPECT_EQ(bow(1).bowCardCount, 0) << "never below 0";
}

TEST_F(Bows, TheMergeWindowRevealsOnTheFirstPressAndClosesOnTheSecond) {
  Boot([](Data& d) {
    d.bowCardCount[0] = 5;
    d.TotalCombiStone = 1;
  });
  OpenBow(7);
  TapDetail("Right/PercentObjects/Craft");
  ASSERT_TRUE(g->Shows("MainUI/BowCanvas/MergeAni"));
  BowMergeAnimation* ani = inv->MergeAni.get();
  // State 0 is the window before the reveal, 1 after it. Closing has to put both state fields back
  // to 0, or the next craft would open on its result.
  EXPECT_EQ(ani->stateNumber, 0);
  EXPECT_FALSE(ani->BowSprite.empty());
  EXPECT_EQ(ani->ResultBowImg->sprite, bow_view::Icon(bow(7).bowIcon));
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/MergeAni"));
  EXPECT_EQ(ani->stateNumber, 1);
  EXPECT_EQ(ani->state, 1);
  EXPECT_TRUE(ani->tut_BowMerge);
  EXPECT_TRUE(g->Shows("MainUI/BowCanvas/MergeAni/Result"));
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/MergeAni"));
  EXPECT_FALSE(g->Shows("MainUI/BowCanvas/MergeAni"));
  EXPECT_EQ(ani->stateNumber, 0);
  EXPECT_EQ(ani->state, 0);
}

TEST_F(Bows, TheBackStackFollowsMaterialsAndIsClearedHoweverTheWindowCloses) {
  Boot();
  OpenBow(13);  // needs bows 7 and 8
  ASSERT_TRUE(g->Shows(std::string(kDetail) + "/Right/Materials/Material1"));
  // Opening a material puts the present bow on a stack and goes one deeper. Back takes the last
  // one off and shows it again; with the stack empty it closes the window.
  TapDetail("Right/Materials/Material1");
  EXPECT_EQ(inv->SelectedBowInfo, &bow(7));
  EXPECT_EQ(inv->EnterCount, 1);
  TapDetail("Back");
  EXPECT_EQ(inv->SelectedBowInfo, &bow(13));
  EXPECT_EQ(inv->EnterCount, 0);
  TapDetail("Back");
  EXPECT_FALSE(g->Shows(kDetail));
  EXPECT_TRUE(inv->tmpNumberList.empty());

  // Closed another way (the lobby's back key hides the window it finds on top): the next
  // opening starts clean.
  OpenBow(13);
  TapDetail("Right/Materials/Material2");
  ASSERT_EQ(inv->EnterCount, 1);
  // Hides the window without the Back button, so the clearing has to follow from the window going
  // away and not from the button.
  g->Find(kDetail)->SetActive(false);
  EXPECT_TRUE(inv->tmpNumberList.empty());
  EXPECT_EQ(inv->EnterCount, 0);
  OpenBow(14);
  // With bow 13 left on the stack, this press would go back to it and the window would stay open.
  TapDetail("Back");
  EXPECT_FALSE(g->Shows(kDetail)) << "one press closes a window opened from the grid";
}

TEST_F(Bows, BoostersTakeNoPaymentAndExcludeEachOther) {
  Boot([](Data& d) { d.TotalCombiStone = 4; });
  inv->StoneUse_ConfirmUI_ON();
  inv->Use_CombinationStone_btn();
  EXPECT_TRUE(inv->Use_CombinationStone);
  EXPECT_EQ(wallet().TotalCommbiStone, 4) << "crafts never fail, so the booster costs nothing";
  EXPECT_EQ(record().CombinationStone_Use_Count, 1);
  g->step();
  // The stone booster is still on, so the advert must be refused. The refund then turns it off
  // without adding a stone, as none was taken.
  inv->AD_btn();
  EXPECT_EQ(toast(), T(BowInventory::kText_OtherBooster));
  inv->Refund_CombinationStone_btn();
  EXPECT_FALSE(inv->Use_CombinationStone);
  EXPECT_EQ(wallet().TotalCommbiStone, 4);
  // Stands in for an advert watched to its end and turns on the other booster, to test the refusal
  // in the opposite direction.
  inv->PERCENT_UP_VIDEO_WATCHED();
  inv->StoneUse_ConfirmUI_ON();
  EXPECT_EQ(toast(), T(BowInventory::kText_OtherBooster));
}

TEST_F(Bows, TheStoneAdvertCountsDownTheSharedCooldown) {
  Boot([](Data& d) { d.AdTime_PerentUp = 120; });
  OpenBow(7);
  auto* ad = g->Find(std::string(kDetail) + "/Right/PercentObjects/StoneAdvert")->GetComponent<BowCombinationSlot_OnDisable>();
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(ad->AD_possible_stone);
  // Some time has passed since the boot, so the 120 seconds have dropped below 02 : 00. Only the
  // minutes are compared, as the seconds depend on how long the lobby took.
  EXPECT_EQ(ad->TimecountText_stone->text.substr(0, 2), "01") << ad->TimecountText_stone->text;
  EXPECT_EQ(bow_view::CooldownLabel(120), "02 : 00");
  // 3725 seconds are 62 minutes and 5 seconds. The label drops whole hours, which leaves 2
  // minutes.
  EXPECT_EQ(bow_view::CooldownLabel(3725), "02 : 05");
  const int64_t stones = wallet().TotalCommbiStone;
  ad->RewardBox_VIDEO_WATCHED_stone();
  EXPECT_EQ(wallet().TotalCommbiStone, stones + 30);
  // The reward restarts the same timer that was loaded from the record, at 300 seconds, and the
  // label must show it at once, without waiting for a frame.
  EXPECT_EQ(PlayTime::instance->AdTime_PerentUp, 300);
  EXPECT_EQ(ad->TimecountText_stone->text, "05 : 00");
}

// ---------------------------------------------------------------- a reload of "Main"

TEST_F(Bows, AReloadOfMainWithThePanelOpenBindsTheNewPanel) {
  Boot([](Data& d) { d.bowCardCount[7] = 4; });
  OpenBow(8);
  // A handle turns empty when its object is destroyed, so it tells when the old panel is really
  // gone. A plain pointer could not be tested for that.
  engine::Handle<engine::GameObject> oldPanel = g->Find(kPanel);
  ASSERT_TRUE(g->world().LoadScene("Main"));
  ASSERT_TRUE(g->StepUntil([&] { return !oldPanel && BowInventory::instance && g->Find("MainUI/BowCanvas"); }, 60));
  g->step(2);
  // The fixture's pointer still names the inventory of the old scene and has to be read again
  // before use.
  inv = BowInventory::instance;
  EXPECT_FALSE(g->Shows(kPanel)) << "a new lobby starts with the panel shut";
  EXPECT_EQ(bow(8).bowCardCount, 4);
  OpenBow(8);
  EXPECT_EQ(inv->combinationSlot->BowInfo, &bow(8));
  inv->Bow_EpicBox(2);
  EXPECT_TRUE(g->Shows("MainUI/BoxCanvas/BoxUI/Cards/Card2"));
  // Twelve and not twenty-four: the places of the old window must not remain in the list beside
  // the new ones.
  EXPECT_EQ(inv->ShopBowSlots.size(), 12u);
  EXPECT_EQ(db->BowData, &bow(1));
}

// ---------------------------------------------------------------- the stage-7 boss's bow, equipped and fought with

TEST_F(Bows, TheStageSevenBossBowIsEquippedAndTheNextBattleFightsWithIt) {
  Boot([](Data& d) {
    d.MyLastStage = 7;
    for (size_t i = 0; i < 7 && i < d.StageLock.size(); ++i) d.StageLock[i] = 0;  // stages 1 to 7 open
  });
  campaign::AttachFlow();
  EquipArrows();
  auto* director = engine::FindObjectOfType<EnemyCenterManager>(true);
  ASSERT_NE(director, nullptr);
  campaign::Bot bot;
  engine::Random::InitState(1);
  // The boss gives a bow card two times in five; with the fixed seed the run is the same each time.
  // A card of bow 1, the bow already equipped, would prove nothing: the boss is fought again.
  int granted = 0;
  // Fights again while the last win gave no card (0) or a card of bow 1, eight times at most, so a
  // seed without a useful reward ends in a clear failure and not in an endless loop.
  for (int attempt = 0; attempt < 8 && granted <= 1; ++attempt) {
    granted = 0;
    // A copy, since the battle changes the record that it is compared with.
    const std::vector<int32_t> before = record().bowCardCount;
    ASSERT_TRUE(campaign::StartStage(7));
    ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
    // The condition also drives the bot: each time it is asked, the bot acts once and then the
    // battle is tested for its end.
    ASSERT_TRUE(g->StepUntil(
        [&] {
          bot.Tick();
          return campaign::Ended();
        },
        kBattleFrames));
    ASSERT_EQ(campaign::State(), BattleState::Victory);
    for (size_t i = 0; i < before.size(); ++i)
      if (record().bowCardCount[i] == before[i] + 1) granted = static_cast<int>(i) + 1;
    // The bow found by comparing the counts must be the one the director reports, and its card
    // must already be in the file before the result window is left.
    if (granted) {
      EXPECT_EQ(granted, director->RewardNumber);
      EXPECT_EQ(Saved()->bowCardCount[static_cast<size_t>(granted - 1)], before[static_cast<size_t>(granted - 1)] + 1);
    }
    g->harness().seconds(1.1);
    ASSERT_TRUE(g->Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
    g->step(2);
  }
  ASSERT_GT(granted, 1) << "no boss gave a bow other than bow 1 in eight wins";
  // Were the elements the same, the arrow's element below would be right even if the battle had
  // kept bow 1.
  ASSERT_NE(bow(granted).elementType, bow(1).elementType) << "pick a seed whose bow shows its element";

  OpenBow(granted);
  TapDetail("BowCombinationSlot/Equip");
  ASSERT_EQ(db->BowData, &bow(granted));
  EnterStageFromLobby();
  ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
  EXPECT_EQ(db->BowData, &bow(granted));
  EXPECT_EQ(db->BowDmg, bow_view::EquippedDamage(bow(granted)));
  EXPECT_EQ(bowAndArrow::instance->BowSkinImg->sprite, bow_view::Icon(bow(granted).bowIcon));
  ArrowStat* arrow = Nocked();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->myElementType, bow(granted).elementType);
  const double sum = static_cast<double>(arrow->theArrow->ArrowAtk + db->Atk + db->BowDmg);
  EXPECT_GE(arrow->ArrowDamage, std::floor(sum * 0.95));
  EXPECT_LE(arrow->ArrowDamage, std::ceil(sum * 1.05));
}

// ---------------------------------------------------------------- pictures for the eye

TEST_F(Bows, Screenshot) {
  // Stocked for each picture in turn: diamonds for the box, bows 7 and 8 as materials of bow 13,
  // and enough of bow 1 and stones for the craft of bow 7.
  Boot([](Data& d) {
    d.bowCardCount[0] = 9;
    d.bowCardCount[1] = 12;
    d.bowCardCount[6] = 2;
    d.bowCardCount[7] = 4;
    d.bowCardCount[12] = 1;
    d.TotalCombiStone = 12;
    d.TotalSoul = 25;
    d.TotalDia = 150;
  });
  game_test::Shots shots(g->world(), "bows");
  ASSERT_TRUE(shots.ok());
  g->harness().seconds(1.2);  // the lobby's fade-in
  shots.Take("lobby", {"MainUI/TabCanvas/BowButton"});
  OpenPanel();
  g->step();
  shots.Take("panel", {"MainUI/BowCanvas/BowPanel", "MainUI/BowCanvas/BowPanel/Close"});
  OpenBow(13);
  g->step();
  shots.Take("craft");
  TapDetail("Back");
  OpenBow(1);
  g->step();
  shots.Take("normal");
  TapDetail("Back");
  ASSERT_TRUE(g->Tap(std::string(kPanel) + "/Side/GetMore"));
  ASSERT_TRUE(g->Tap("MainUI/ShopCanvas/ShopPanel/GachaBox/Dia11/Buy"));
  g->step();
  shots.Take("box_closed", {"MainUI/BoxCanvas/BoxUI", "MainUI/BoxCanvas/BoxUI/OpenAll"});
  ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/BoxUI/OpenAll"));
  g->harness().seconds(0.6);
  shots.Take("box_open", {"MainUI/BoxCanvas/BoxUI", "MainUI/BoxCanvas/BoxUI/Ok"});
  ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/BoxUI/Ok"));
  ASSERT_TRUE(g->Tap("MainUI/ShopCanvas/ShopPanel/Close"));
  OpenBow(7);
  TapDetail("Right/PercentObjects/Craft");
  // A few frames in, so the picture shows the merge under way; the press that follows reveals the
  // result.
  g->step(10);
  shots.Take("merge");
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/MergeAni"));
  shots.Take("merge_result");
  // The merge window lies over the panel and takes two presses to go, so this second one must come
  // before Back can be tapped.
  ASSERT_TRUE(g->Tap("MainUI/BowCanvas/MergeAni"));
  TapDetail("Back");
  inv->BowSelect_UI_Up(1, 2);
  g->step();
  shots.Take("pick", {"MainUI/BoxCanvas/SelectBowUI"});
  // Takes the card to close the pick window, which would otherwise still be open when the stage is
  // entered.
  ASSERT_TRUE(g->Tap("MainUI/BoxCanvas/SelectBowUI/Cards/Pick1"));
  // The crafted bow on the archer in the next battle.
  EquipArrows();
  // The single craft above put bow 7 on, so that is the bow in this picture. The helper closes the
  // bow panel first if it is still open.
  EnterStageFromLobby();
  g->harness().seconds(2);
  shots.Take("battle", {"GameWindow/Battlefield/BattleUI/PauseButton"});
}

}  // namespace
