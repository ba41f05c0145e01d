/*
 * Exercises the currency manager from a fixed start of 100 gold, 50 diamonds, 20 soul stones and 5
 * combination stones. The fixture builds the managers anew for each test, and the tests compare
 * two places that have to agree: the manager's Total fields and the saved record. Payments,
 * charges and loading are tried at the edges of a balance, and the stage gold against enemy rows
 * placed in the database by hand. Refusals are also read back through the notices, which are
 * static and therefore have to be reset before a check relies on them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/foundation/save/save_fixture.hpp"

namespace {

using namespace save_fixture;

class WalletTest : public ::testing::Test {
 protected:
  WalletTest() {
    Notices::Reset();
    m = CreateManagers();
    wallet = m.coin;
    wallet->TotalCoin = 100;
    wallet->TotalDia = 50;
    wallet->TotalSoul = 20;
    wallet->TotalCommbiStone = 5;
  }
  // Returns a reference and not a copy, so a check reads the record as it stands at that moment.
  const Data& record() const { return m.save->myData; }

  // Members are destroyed in reverse order, so the harness outlasts the manager pointers declared
  // below it.
  engine::testkit::Harness h;
  Managers m;
  CoinManager* wallet = nullptr;
};

TEST_F(WalletTest, PaymentsAreTakenOnlyWhenTheBalanceCoversThem) {
  struct Case {
    const char* name;
    // A callable, so that one table can hold the checked payments, which may raise a toast, and
    // the unchecked ones, which are expected to raise none.
    std::function<bool(CoinManager&)> pay;
    bool paid;
    // The four balances expected afterwards. In a refused case they equal the starting amounts.
    int64_t coin, dia, soul, stone;
    const char* toast;  // nullptr: none
  };
  const Case cases[] = {
      {"gold, exactly the balance", [](CoinManager& w) { return w.coinUse(100); }, true, 0, 50, 20, 5, nullptr},
      {"gold, one more", [](CoinManager& w) { return w.coinUse(101); }, false, 100, 50, 20, 5, "Not enough gold"},
      {"diamonds", [](CoinManager& w) { return w.DiaUse(30); }, true, 100, 20, 20, 5, nullptr},
      {"diamonds, too many", [](CoinManager& w) { return w.DiaUse(51); }, false, 100, 50, 20, 5, "Not enough diamonds"},
      {"soul stones, too many", [](CoinManager& w) { return w.SoulUse(21); }, false, 100, 50, 20, 5,
       "Not enough soul stones"},
      {"a free price", [](CoinManager& w) { return w.coinUse(0); }, true, 100, 50, 20, 5, nullptr},
      {"a negative price", [](CoinManager& w) { return w.coinUse(-5); }, false, 100, 50, 20, 5, nullptr},
      // Unchecked payments whose caller forgot to test: refused rather than a balance below 0.
      {"unchecked diamonds beyond the balance", [](CoinManager& w) { return w.UseDia(60); }, false, 100, 50, 20, 5,
       nullptr},
      {"unchecked soul stones", [](CoinManager& w) { return w.UseSoul(20); }, true, 100, 50, 0, 5, nullptr},
      {"unchecked stones beyond the balance", [](CoinManager& w) { return w.UseCombinationStone(6); }, false, 100,
       50, 20, 5, nullptr},
      {"unchecked stones", [](CoinManager& w) { return w.UseCombinationStone(5); }, true, 100, 50, 20, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the toast of a refused case would still be the last one when the next case
    // expects none.
    Notices::Reset();
    wallet->TotalCoin = 100, wallet->TotalDia = 50, wallet->TotalSoul = 20, wallet->TotalCommbiStone = 5;
    // Brings the record back to the same start as the fields. The first case leaves 0 gold in it,
    // and the second, a refusal, must find 100 there even if refusing writes nothing.
    wallet->SaveCoin();
    EXPECT_EQ(c.pay(*wallet), c.paid);
    EXPECT_EQ(wallet->TotalCoin, c.coin);
    EXPECT_EQ(wallet->TotalDia, c.dia);
    EXPECT_EQ(wallet->TotalSoul, c.soul);
    EXPECT_EQ(wallet->TotalCommbiStone, c.stone);
    // The record follows every change.
    EXPECT_EQ(record().TotalCoin, c.coin);
    EXPECT_EQ(record().TotalDia, c.dia);
    EXPECT_EQ(record().TotalSoul, c.soul);
    EXPECT_EQ(record().TotalCombiStone, c.stone);
    EXPECT_EQ(Notices::LastToast(), c.toast ? c.toast : "");
  }
}

// A cost equal to the balance is enough and one more is not, with each type measured against its
// own currency: 50 diamonds pass and 51 fail even though there are 100 gold. A type without a
// currency, such as adverts or the cast value 2, covers a cost of 0 and nothing above it.
TEST_F(WalletTest, BudgetChecksByPriceType) {
  struct Case {
    int64_t cost;
    purchasing_type type;
    bool enough;
  };
  const Case cases[] = {
      {100, purchasing_type::useGold, true},
      {101, purchasing_type::useGold, false},
      {50, purchasing_type::useDia, true},
      {51, purchasing_type::useDia, false},
      {20, purchasing_type::useSoul, true},
      {21, purchasing_type::useSoul, false},
      {5, purchasing_type::useCombinationStone, true},
      {6, purchasing_type::useCombinationStone, false},
      {0, purchasing_type::useAds, true},  // adverts are no currency: free only
      {1, purchasing_type::useAds, false},
      {0, static_cast<purchasing_type>(2), true},
      {1, static_cast<purchasing_type>(2), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wallet->BudgetIsEnough(c.cost, c.type), c.enough) << c.cost << " of type " << EnumValue(c.type);
}

TEST_F(WalletTest, ChargesAddUpStopAtTheTopAndRefuseNegativeAmounts) {
  wallet->ChargeCoin(5);
  wallet->ChargeDia(6);
  wallet->ChargeSoul(7);
  wallet->ChargeStone(8);
  EXPECT_EQ(record().TotalCoin, 105);
  EXPECT_EQ(record().TotalDia, 56);
  EXPECT_EQ(record().TotalSoul, 27);
  EXPECT_EQ(record().TotalCombiStone, 13);

  // Applied as it stands, this would leave 56 - 60 = -4. The balance has to stay at 56.
  wallet->ChargeDia(-60);
  EXPECT_EQ(wallet->TotalDia, 56);
  EXPECT_TRUE(h.log().Contains("a charge of -60 diamonds was refused"));

  const int64_t top = std::numeric_limits<int64_t>::max();
  // 105 + (top - 10) is 95 past the largest int64_t, so the sum has to stop at top. The second
  // charge then starts from a balance already at top.
  wallet->ChargeCoin(top - 10);
  wallet->ChargeCoin(top);
  EXPECT_EQ(wallet->TotalCoin, top);
  EXPECT_EQ(record().TotalCoin, top);
}

TEST_F(WalletTest, ASavedNegativeBalanceReadsAsZero) {
  Data& d = m.save->myData;
  d.TotalCoin = -40;
  d.TotalDia = 9;
  d.TotalRuvy_2 = 3;
  // The values were put straight into the record, so this load has to carry them to the fields.
  // Just the negative one is replaced: -40 becomes 0, while 9 and 3 arrive unchanged.
  wallet->LoadCoin();
  EXPECT_EQ(wallet->TotalCoin, 0);
  EXPECT_EQ(wallet->TotalDia, 9);
  EXPECT_EQ(wallet->TotalRuvy_2, 3);
  EXPECT_TRUE(h.log().Contains("negative"));
}

TEST_F(WalletTest, GhostGoldIsThirtyFivePercentInSinglePrecision) {
  struct Case {
    int32_t coinReward;
    int64_t gold;
  };
  // 180 × 0.35 is 63 in single precision and 62 in double; 100 and 20 would lose one likewise.
  const Case cases[] = {{100, 35}, {101, 35}, {180, 63}, {20, 7}, {0, 0}};
  m.db->MyLastStage = 12;
  for (const Case& c : cases) {
    m.db->EnemyInfoList.clear();
    // The 9999 in the rows that must not match would give 3499 gold, far from any expected value,
    // so picking the wrong row shows at once.
    m.db->EnemyInfoList.push_back(std::make_unique<EnemyInfo>(12, 2, 1, 1, 9999));  // another wave
    m.db->EnemyInfoList.push_back(std::make_unique<EnemyInfo>(11, 1, 1, 1, 9999));  // another stage
    m.db->EnemyInfoList.push_back(std::make_unique<EnemyInfo>(12, 1, 1, 1, c.coinReward));
    EXPECT_EQ(wallet->StageGoldCheck(), c.gold) << c.coinReward;
  }
  // No row for the stage: the last value found.
  m.db->MyLastStage = 13;
  // The last case of the loop gave 0, and that is the value kept. If this stage 12 row were used
  // for stage 13, the result would be 175.
  m.db->EnemyInfoList.push_back(std::make_unique<EnemyInfo>(12, 1, 1, 1, 500));
  EXPECT_EQ(wallet->StageGoldCheck(), 0);
}

}  // namespace
