/*
 * Sends a Data record through its encoder and decoder and checks what comes back, then what
 * InitData resets. Decoding starts from a base record passed by the caller and overwrites the
 * members the file holds, so absent ones keep the base's values and their names are reported.
 * Comparisons go through the text dump, which covers the whole member table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data_sample.hpp"
#include "save_fixture.hpp"

namespace {

using namespace save_fixture;

TEST(DataRecord, EveryMemberSurvivesTheRoundTrip) {
  Data d = SampleData();
  d.TotalCoin = std::numeric_limits<int64_t>::max();
  d.TotalDia = std::numeric_limits<int64_t>::min();
  d.Tutorial_State = std::numeric_limits<int32_t>::min();
  // Compared by value, NaN would differ from itself and -0.0f would pass for 0.0f. 1e-45f rounds
  // to the smallest subnormal float, which a flush to zero would lose.
  d.SpecialDegree = {-0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e-45f};
  d.UserName = "";
  d.FirstDate = "튜토리얼을 진행하지 않았음 \"quoted\" , comma";
  d.EquipArrowNumber.clear();
  d.adsDelted = true;

  auto bytes = EncodeData(d);
  ASSERT_TRUE(bytes) << bytes.error();
  std::vector<std::string> missing;
  auto back = DecodeData(*bytes, Data{}, &missing);
  ASSERT_TRUE(back) << back.error();
  EXPECT_TRUE(missing.empty());
  // The dump compares floats by their bits and lists element by element, member by member.
  EXPECT_EQ(DumpData(*back), DumpData(d));
  EXPECT_EQ(DataToNrbfObject(*back).members.size(), 100u);
}

TEST(DataRecord, MembersTheFileLacksKeepTheGivenValues) {
  // A file of an older layout: only three of our members, and one we do not know.
  engine::storage::NrbfObject o{"Data", std::string(kDataLibraryName), {}};
  o.Add("Tutorial_State", engine::storage::NrbfValue::Int32(3))
      .Add("TotalCoin", engine::storage::NrbfValue::Int64(77))
      .Add("bowCardCount", engine::storage::NrbfValue::ListInt32({4, 5}))
      .Add("SomethingNew", engine::storage::NrbfValue::Int32(9));
  auto bytes = engine::storage::EncodeNrbf(o);
  ASSERT_TRUE(bytes) << bytes.error();
  Data base;
  base.TotalDia = 12;
  base.EndDate = std::string(kNewGameEndDate);
  std::vector<std::string> missing;
  auto d = DecodeData(*bytes, base, &missing);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->Tutorial_State, 3);
  EXPECT_EQ(d->TotalCoin, 77);
  EXPECT_EQ(d->bowCardCount, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(d->TotalDia, 12);
  EXPECT_EQ(d->EndDate, kNewGameEndDate);
  // 100 members less the 3 the file supplied; SomethingNew is ignored and doesn't change the
  // count.
  EXPECT_EQ(missing.size(), 97u);
}

TEST(DataRecord, InitDataRenewsTheListsAndKeepsTheRest) {
  Data d = SampleData();
  // Copied before the call, to show InitData leaves this list alone.
  const auto petLevel = d.PetLevel;
  d.InitData();
  EXPECT_TRUE(d.bowCardCount.empty());
  EXPECT_TRUE(d.MainArrow_x.empty());
  EXPECT_EQ(d.PetLevel, petLevel);
  // The sample fills this list with nonzero numbers, so twenty zeros can only come from the reset.
  EXPECT_EQ(d.Dummy_1, std::vector<int32_t>(20, 0));
  EXPECT_EQ(d.Dummy_2, std::vector<int32_t>(20, 0));
  EXPECT_EQ(d.TotalCoin, SampleData().TotalCoin);
  EXPECT_EQ(d.EndDate, SampleData().EndDate);
}

}  // namespace
