/*
 * Reads service settings from text and from the shipped data/services.cfg, and checks what a good
 * or bad input leaves behind. Parse lays the given keys over the defaults and yields either
 * settings or an error with a line number. LoadSettings applies a file to the running services,
 * including the advert length.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/services.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

TEST(ServiceSettingsTest, TheShippedFileReadsAndMatchesTheDefaults) {
  auto loaded = ServiceSettings::LoadFile(std::string(QUIVER_SOURCE_DIR) + "/data/services.cfg");
  ASSERT_TRUE(loaded) << loaded.error();
  // A default-constructed object holds the built-in values, so an edit to either the file or these
  // defaults must be matched in the other.
  ServiceSettings d;
  EXPECT_EQ(loaded->storePageUrl, d.storePageUrl);
  EXPECT_EQ(loaded->rewardedVideoAdUnitId, d.rewardedVideoAdUnitId);
  EXPECT_EQ(loaded->leaderboardLastStage, d.leaderboardLastStage);
  EXPECT_EQ(loaded->appVersion, "1.0.0");
}

TEST(ServiceSettingsTest, ParsesKeysOverTheBaseAndNamesTheBadLine) {
  auto ok = ServiceSettings::Parse(
      "# links\n  url.store_page =  https://s.example/p?id=a=b  \r\n\nads.play_seconds=2.5\ngame.coupon_1 = abc\n");
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok->storePageUrl, "https://s.example/p?id=a=b");  // only the first '=' splits
  EXPECT_EQ(ok->advertSeconds, 2.5);
  EXPECT_EQ(ok->Game("coupon_1"), "abc");
  EXPECT_EQ(ok->Game("coupon_2", "none"), "none");
  // A key that the text leaves out keeps its default.
  EXPECT_EQ(ok->leaderboardBestArrow, ServiceSettings{}.leaderboardBestArrow);

  struct Case {
    const char* text;
    const char* error;
  };
  const Case bad[] = {
      {"url.review\n", "line 1: expected key = value"},
      {"# c\nurl.reveiw = x\n", "line 2: unknown key url.reveiw"},
      {"app.version = 1\napp.version = 2\n", "line 2: key app.version given twice"},
      {"ads.play_seconds = soon\n", "line 1: key ads.play_seconds needs a number"},
      {"web.timeout_seconds = 0\n", "line 1: key web.timeout_seconds needs a number"},
      {"= x\n", "line 1: empty key"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.text);
    auto r = ServiceSettings::Parse(c.text);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

TEST(ServiceSettingsTest, LoadingSetsTheAdvertLengthAndAFailedLoadKeepsTheSettings) {
  testkit::Harness h;
  testkit::TempDir dir;
  Services& s = Services::Current();
  s.settings().appVersion = "9.9.9";
  EXPECT_FALSE(s.LoadSettings(dir.path() / "missing.cfg"));
  // The marker 9.9.9 differs from the file's 1.0.0, so it shows that the failed load changed
  // nothing and that the next one did.
  EXPECT_EQ(s.settings().appVersion, "9.9.9");
  ASSERT_TRUE(s.LoadSettings(std::string(QUIVER_SOURCE_DIR) + "/data/services.cfg"));
  EXPECT_EQ(s.settings().appVersion, "1.0.0");
  // The length must reach the advert policy itself, not just the settings object.
  EXPECT_EQ(s.ads().policy(AdFormat::Interstitial).playSeconds, 5);
}
