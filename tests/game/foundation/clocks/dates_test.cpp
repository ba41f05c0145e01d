#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/foundation/time_manager.hpp"

namespace {

TEST(SaveDates, WrittenAndReadBackInOneFixedFormat) {
  const auto t = *ParseSaveDate("2024/12/31 23:59:58");
  EXPECT_EQ(FormatSaveDate(t), "2024/12/31 23:59:58");
  EXPECT_EQ(FormatSaveDate(t + std::chrono::seconds(2)), "2025/01/01 00:00:00");
  // Parts of a second are dropped.
  EXPECT_EQ(FormatSaveDate(t + std::chrono::milliseconds(999)), "2024/12/31 23:59:58");
  EXPECT_EQ(*ParseSaveDate(FormatSaveDate(t)), t);
}

TEST(SaveDates, OnlyThatFormatReads) {
  struct Case {
    const char* text;
    bool reads;
  };
  const Case cases[] = {
      {"2024/04/17 10:00:00", true},
      {"2019/02/04 08:00", true},         // a new game's first-launch date: no seconds
      {"2024/02/29 12:00:00", true},      // a leap day
      {"2019/02/015 08:00", false},       // a new game's end date: the never-paused marker
      {"2023/02/29 12:00:00", false},     // no such day
      {"2024/13/01 00:00:00", false},
      {"2024/04/17 24:00:00", false},
      {"2024/04/17 10:60:00", false},
      {"2024-04-17 10:00:00", false},     // other cultures' ways of writing a date
      {"17/04/2024 10:00:00", false},
      {"4/17/2024 10:00:00 AM", false},
      {"2024/04/17 10:00:00 ", false},
      {"2024/04/17 10:00:0", false},
      {"", false},
      {"2024/04/17", false},
      {"2262/04/11 00:00:00", true},      // within what the clock holds (it ends in April 2262)
      {"2262/04/12 00:00:00", false},     // beyond it: would overflow the clock
      {"9999/12/31 23:59:59", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSaveDate(c.text).has_value(), c.reads) << c.text;
}

TEST(SaveDates, OfflineTimeIsNeverNegativeAndNeverGuessed) {
  struct Case {
    const char* endDate;
    const char* now;
    int32_t seconds;
    const char* logged;  // nullptr: nothing logged
  };
  const char* kNow = "2024/04/17 10:00:00";
  const Case cases[] = {
      {"2024/04/17 09:58:20", kNow, 100, nullptr},
      {"2024/04/17 10:00:00", kNow, 0, nullptr},
      {"2024/04/16 10:00:00", kNow, 86400, nullptr},
      {"2019/02/015 08:00", kNow, 0, nullptr},                     // never paused
      {"2024/04/17 10:05:00", kNow, 0, "the clock is 300 s before"},  // the clock was set back
      {"17.04.2024 09:00:00", kNow, 0, "cannot be read"},
      {"", kNow, 0, "cannot be read"},
      {"2262/04/12 00:00:00", kNow, 0, "outside what the clock can hold"},
      {"9999/12/31 23:59:59", kNow, 0, "outside what the clock can hold"},
      {"2000/01/01 00:00:00", "2090/01/01 00:00:00", 0x7FFFFFFF, nullptr},  // more than an int holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endDate);
    engine::LogCapture cap;
    EXPECT_EQ(OfflineSecondsSince(c.endDate, *ParseSaveDate(c.now)), c.seconds);
    if (c.logged) {
      EXPECT_TRUE(cap.Contains(c.logged));
    } else {
      EXPECT_TRUE(cap.lines().empty());
    }
  }
}

}  // namespace
