/*
 * Runs the game's managers on a hand-moved clock and a stepped frame loop to check how time is
 * counted: play time, cooldowns, boss waits, the attack buff and the first-launch date. Two kinds
 * of time are kept apart: frames make the counters tick, while moving the clock only changes what
 * date comparisons see. Tests that need a played game write a save record first, then create the
 * managers so that they load it, and step one frame before reading results.
 */
#include <gtest/gtest.h>

#include "game/foundation/save/save_fixture.hpp"

namespace {

using namespace save_fixture;

constexpr int kFrames = 60;  // one second of the harness's frames

class ClockTest : public ::testing::Test {
 protected:
  ClockTest() { Notices::Reset(); }

  // A played record on disk whose first boss waits `wait` seconds, then the managers.
  Managers Start(int32_t tutorialState, const std::string& endDate, int32_t wait,
                 const std::function<void(Data&)>& edit = {}) {
    // The edit runs after the defaults are set and before the record is written, so a test can
    // override any field here, even the wait. The managers are created last because they load what
    // is on disk.
    Data d = PlayedRecord(1);
    d.Tutorial_State = tutorialState;
    d.EndDate = endDate;
    d.Dummy_1.assign(20, 0);
    d.Dummy_1[0] = wait;
    if (edit) edit(d);
    WriteRecord(SaveNLoad::kSaveFile, d);
    return CreateManagers();
  }

  // Declared before the harness, so the manual clock is in place before the world is built and
  // outlasts it.
  ManualClock clock;
  engine::testkit::Harness h;
};

TEST_F(ClockTest, TimeAwayComesOffTheBossWaitsAtStart) {
  struct Case {
    const char* name;
    int32_t tutorialState;
    int awaySeconds;          // how long ago the record was paused (negative: in the future)
    const char* endDateText;  // or this text instead
    float timeScale;
    int32_t waitAfterStart;
    int32_t waitTenSecondsLater;
  };
  const Case cases[] = {
      {"away longer than the wait", 4, 250, nullptr, 1, 0, 0},
      {"away shorter than the wait", 4, 40, nullptr, 1, 60, 50},
      {"in the lobby tutorial", 1, 40, nullptr, 1, 60, 50},
      {"a new game, never paused", 4, 0, "2019/02/015 08:00", 1, 100, 90},
      {"battle tutorial not over", 0, 250, nullptr, 1, 100, 90},
      {"the clock was set back", 4, -500, nullptr, 1, 100, 90},
      {"an end date in another format", 4, 0, "17.04.2024 09:00:00", 1, 100, 90},
      {"an end date the clock cannot hold", 4, 0, "2262/04/12 00:00:00", 1, 100, 90},
      {"an end date in year 9999", 4, 0, "9999/12/31 23:59:59", 1, 100, 90},
      {"paused in the menu (time scale 0)", 4, 40, nullptr, 0, 60, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so its log and world start empty; the managers created from
    // here on are driven by this one and not by the fixture's.
    engine::testkit::Harness run;
    // The wait is 100 in the record, so 40 seconds away leave 60, and 250 leave 0 rather than
    // -150.
    Managers m = Start(c.tutorialState, c.endDateText ? c.endDateText : clock.DateIn(-c.awaySeconds), 100);
    run.world().SetTimeScale(c.timeScale);
    // The time away is off by the end of this first frame even at time scale 0, where the ten
    // seconds of frames below then take nothing more.
    run.step(1);
    EXPECT_EQ(m.play->BossWaitTime[0], c.waitAfterStart);
    run.step(10 * kFrames);
    EXPECT_EQ(m.play->BossWaitTime[0], c.waitTenSecondsLater);
    if (c.endDateText && c.tutorialState > 0 && std::string(c.endDateText) != kNewGameEndDate) {
      EXPECT_TRUE(run.log().Contains("cannot be read"));
    }
  }
}

TEST_F(ClockTest, ABackgroundSpellCountsOnceAndOnlyAgainstTheBossWaits) {
  Managers m = Start(4, clock.DateIn(0), 100, [](Data& d) { d.AdTime_BowBox = 500; });
  h.step(1 + 3 * kFrames);
  ASSERT_EQ(m.play->TimeCount, 7004);
  ASSERT_EQ(m.play->BossWaitTime[0], 97);

  h.world().SetApplicationPaused(true);  // the save file gets the end date
  clock.Advance(50);
  h.step(20 * kFrames);  // the loop stands still in the background
  EXPECT_EQ(m.play->TimeCount, 7004);
  h.world().SetApplicationPaused(false);
  // 97 less the 50 seconds on the clock. The twenty seconds of frames stepped in the background do
  // not count, and the advert cooldown and play time keep their values from before the pause.
  EXPECT_EQ(m.play->BossWaitTime[0], 47);
  EXPECT_EQ(m.save->myData.Dummy_1[0], 47);
  EXPECT_EQ(m.play->AdTime_BowBox, 497);
  EXPECT_EQ(m.play->TimeCount, 7004);

  // A second resume without a pause takes nothing more off.
  clock.Advance(10);
  // Resumes once by direct call and once through the world. The ten seconds on the clock have no
  // pause to count from, so the wait stays 47 until frames tick it down.
  m.play->OnApplicationPause(false);
  h.world().SetApplicationPaused(false);
  EXPECT_EQ(m.play->BossWaitTime[0], 47);
  h.step(kFrames);
  EXPECT_EQ(m.play->BossWaitTime[0], 46);
}

TEST_F(ClockTest, CooldownsTickEachSecondStopAtZeroAndReachTheRecord) {
  Managers m = Start(4, clock.DateIn(0), 2, [](Data& d) {
    d.TimeCount = 0;
    d.AdTime_BowBox = 3;
    d.LastStage_8 = 1;  // the second advert box
    d.AdTime_PerentUp = 0;
  });
  h.step(1);
  // Four seconds outlast the cooldowns of 3 and 1 and the wait of 2, so a counter that did not
  // stop at zero would show up negative here.
  h.step(4 * kFrames);
  EXPECT_EQ(m.play->TimeCount, 4);
  EXPECT_EQ(m.play->AdTime_BowBox, 0);
  EXPECT_EQ(m.play->AdTime_RoyalBowBox, 0);
  EXPECT_EQ(m.play->AdTime_PerentUp, 0);
  EXPECT_EQ(m.play->BossWaitTime[0], 0);
  const Data& d = m.save->myData;
  EXPECT_EQ(d.TimeCount, 4);
  EXPECT_EQ(d.AdTime_BowBox, 0);
  EXPECT_EQ(d.LastStage_8, 0);
  EXPECT_EQ(d.Dummy_1[0], 0);

  h.world().SetTimeScale(0);
  h.step(30 * kFrames);
  EXPECT_EQ(m.play->TimeCount, 4);
}

TEST_F(ClockTest, TheAttackBuffCountsDownOnceAndEndsWithARestart) {
  Managers m = CreateManagers();
  m.db->AD_AtkUp = true;
  h.step(1);
  EXPECT_FALSE(m.db->AD_AtkUp);  // never survives a restart

  m.play->AdTime_AtkUp = 180;
  m.db->AD_AtkUp = true;
  m.play->AdTime_AtkUp_Counting();
  // 179.5 of the 180 seconds: the half second of margin keeps the check away from the exact frame
  // on which the buff ends.
  h.step(180 * kFrames - 30);
  EXPECT_TRUE(m.db->AD_AtkUp);
  h.step(30);
  EXPECT_FALSE(m.db->AD_AtkUp);
  EXPECT_FALSE(m.play->AtkUpCounting());

  // Started again while it runs: still one countdown, at one second a second.
  m.play->AdTime_AtkUp = 10;
  m.db->AD_AtkUp = true;
  m.play->AdTime_AtkUp_Counting();
  h.step(3 * kFrames);
  m.play->AdTime_AtkUp = 10;
  m.play->AdTime_AtkUp_Counting();
  // 9.5 seconds after the second start. Two countdowns running side by side would take off two a
  // second and end the buff after about five.
  h.step(10 * kFrames - 30);
  EXPECT_TRUE(m.db->AD_AtkUp);
  h.step(30);
  EXPECT_FALSE(m.db->AD_AtkUp);
}

TEST_F(ClockTest, TheFirstLaunchIsDatedOnceAndDaysCountFromIt) {
  Managers m = CreateManagers();  // a new game
  h.step(1);
  EXPECT_EQ(m.time->First, 0);
  EXPECT_EQ(m.time->FirstDate, "2024/04/17 10:00:00");
  EXPECT_EQ(m.save->myData.First, 0);
  EXPECT_EQ(m.save->myData.FirstDate, "2024/04/17 10:00:00");
  EXPECT_EQ(m.time->CheckTimeCal(), 0);
  // Three days and five hours give 3, since only whole days are counted.
  clock.Advance(3 * 86400 + 5 * 3600);
  EXPECT_EQ(m.time->CheckTimeCal(), 3);
  clock.Advance(-10 * 86400);  // set back before the first launch
  EXPECT_EQ(m.time->CheckTimeCal(), 0);
}

TEST_F(ClockTest, ALoadedFirstDateIsKeptAndAnUnreadableOneCountsFromNow) {
  {
    engine::testkit::Harness run;
    // The first date lies seven days before the manual clock's start. CheckTimeSeconds measures
    // from the end date instead, which is 30 seconds ago.
    Managers m = Start(4, clock.DateIn(-30), 0, [](Data& d) { d.FirstDate = "2024/04/10 10:00:00"; });
    run.step(1);
    EXPECT_EQ(m.time->FirstDate, "2024/04/10 10:00:00");
    EXPECT_EQ(m.time->CheckTimeCal(), 7);
    EXPECT_EQ(m.time->CheckTimeSeconds(), 30);
  }
  engine::testkit::Harness run;
  Managers m = Start(4, clock.DateIn(-30), 0, [](Data& d) { d.FirstDate = "10.04.2024 10:00"; });
  run.step(1);
  EXPECT_TRUE(run.log().Contains("the first-launch date '10.04.2024 10:00' cannot be read"));
  EXPECT_EQ(m.time->FirstDate, "10.04.2024 10:00");
  EXPECT_EQ(m.time->CheckTimeCal(), 0);
}

// Dates beyond what the clock can hold read as unreadable ones: no time away, nothing negative, the
// first-launch date kept as it was and days counted from now; the next save stamps a good end date.
TEST_F(ClockTest, DatesTheClockCannotHoldReadAsUnreadableOnes) {
  engine::testkit::Harness run;
  Managers m = Start(4, "2262/04/12 00:00:00", 100, [](Data& d) {
    d.FirstDate = "9999/12/31 23:59:59";
    for (int32_t& w : d.Dummy_1) w = 100;
  });
  run.step(1);
  EXPECT_TRUE(run.log().Contains("outside what the clock can hold"));
  for (int32_t w : m.play->BossWaitTime) EXPECT_EQ(w, 100);
  EXPECT_EQ(m.time->FirstDate, "9999/12/31 23:59:59");
  EXPECT_EQ(m.time->CheckTimeCal(), 0);
  clock.Advance(2 * 86400);
  EXPECT_EQ(m.time->CheckTimeCal(), 2) << "days from the start of this run";
  // Two days have passed on the clock, but without a readable end date there is nothing to measure
  // the time away from.
  EXPECT_EQ(m.time->CheckTimeSeconds(), 0);
  ASSERT_TRUE(m.save->CallSave());
  const Data saved = ReadRecord(SaveNLoad::kSaveFile);
  EXPECT_EQ(saved.EndDate, clock.DateIn(0));
  EXPECT_EQ(saved.FirstDate, "9999/12/31 23:59:59");
  EXPECT_EQ(OfflineSecondsSince(saved.EndDate, clock.now() + std::chrono::seconds(5)), 5);
}

TEST_F(ClockTest, ManagersCreatedInStartUpOrderFindEachOther) {
  Managers m = CreateManagers();
  // No frame has been stepped yet, so the links must be made while the managers are being created.
  EXPECT_EQ(m.save->theDatabase, m.db);
  EXPECT_EQ(m.coin->theDatabase, m.db);
  EXPECT_EQ(m.coin->theSaveNLoad, m.save);
  EXPECT_EQ(m.time->theDatabase, m.db);
  EXPECT_EQ(m.time->theSaveNLoad, m.save);
  EXPECT_EQ(m.play->theDatabase, m.db);
  EXPECT_EQ(m.play->theSaveNLoad, m.save);
  EXPECT_EQ(m.coin->TotalCoin, 300);
  EXPECT_FALSE(h.log().Contains("has no SaveNLoad"));
}

TEST_F(ClockTest, AClockCreatedTooEarlySaysSoAndKeepsRunning) {
  auto* play = Create<PlayTime>("PlayTime");
  auto* coin = Create<CoinManager>("CoinManager");
  EXPECT_TRUE(h.log().Contains("PlayTime has no SaveNLoad"));
  EXPECT_TRUE(h.log().Contains("CoinManager has no SaveNLoad"));
  h.step(1 + 2 * kFrames);
  EXPECT_EQ(play->TimeCount, 2);
  coin->ChargeCoin(5);
  EXPECT_EQ(coin->TotalCoin, 5);
}

}  // namespace
