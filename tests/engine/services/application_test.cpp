/*
 * Exercises opening web addresses, launching programs, version and quit handling, and the device
 * identifier. The fixture swaps the opener behind OpenURL for one that records into a vector, so a
 * test reads there what would have gone to the browser. The identifier tests pass state through a
 * device_id file in a temporary folder and start a new harness to stand for a later run. Refusals
 * are checked twice, by the return value and by the captured log text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/application.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {
struct ApplicationTest : ::testing::Test {
  testkit::Harness h;
  std::vector<std::string> opened;
  ApplicationTest() {
    // The recorder reports success, so a false from OpenURL in these tests comes from its own
    // address check and not from the opener.
    Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
};
}  // namespace

TEST_F(ApplicationTest, OpenURLPassesOnlyWebAddressesWhole) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.example.quiver", true},
      {"http://example.com/a b\"c';rm -rf ~;$(reboot)`x`", true},
      {"HTTPS://Example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"--help", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/\nsecond line", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    LogCapture cap;
    EXPECT_EQ(Application::OpenURL(c.url), c.opens);
    if (c.opens) {
      EXPECT_EQ(opened, std::vector<std::string>{c.url});  // one argument, unchanged
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_TRUE(cap.Contains("only http and https addresses open in the browser"));
    }
  }
}

TEST(BrowserCommandTest, IsXdgOpenWithTheAddressAsTheOnlyArgument) {
  const std::string url = "https://example.com/a b;c'd\"e&f|g";
  EXPECT_EQ(BrowserCommand(url), (std::vector<std::string>{"xdg-open", url}));
}

TEST(RunDetachedTest, ReportsWhetherTheProgramStarted) {
  EXPECT_TRUE(RunDetached({"true"}));
  LogCapture cap;
  EXPECT_FALSE(RunDetached({"/nonexistent/quiver-no-such-program", "x"}));
  EXPECT_TRUE(cap.Contains("No such file or directory"));
  // An empty argument list names no program, so the call must return false.
  EXPECT_FALSE(RunDetached({}));
}

TEST_F(ApplicationTest, VersionComesFromTheSettingsAndQuitReachesTheWorld) {
  EXPECT_EQ(Application::version(), "1.0.0");
  Services::Current().settings().appVersion = "1.2.3";
  // The second read follows the changed setting, so the version may not be cached at first use.
  EXPECT_EQ(Application::version(), "1.2.3");
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::Quit();
  EXPECT_TRUE(h.world().quitRequested());
}

TEST(DeviceIdentifierTest, StableInAFolderAcrossRunsAndDifferentElsewhere) {
  testkit::TempDir a, b;
  std::string first;
  {
    testkit::Harness run;
    first = DeviceIdentifierIn(a.path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceIdentifierIn(a.path()), first);
  }
  {
    testkit::Harness secondRun;  // a new world reads it back from the file
    EXPECT_EQ(DeviceIdentifierIn(a.path()), first);
    EXPECT_NE(DeviceIdentifierIn(b.path()), first);
  }
}

TEST_F(ApplicationTest, DeviceIdentifierIsKeptInTheDataFolder) {
  std::string id = SystemInfo::deviceUniqueIdentifier();
  std::ifstream in(h.dataDir() / "device_id");
  std::string stored;
  in >> stored;
  EXPECT_EQ(stored, id);
}

TEST(DeviceIdentifierTest, ADamagedFileIsReplaced) {
  testkit::TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // identifier is read.
  std::ofstream(dir.path() / "device_id") << "not-an-id\n";
  testkit::Harness run;
  LogCapture cap;
  std::string id = DeviceIdentifierIn(dir.path());
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(cap.Contains("damaged"));
  std::ifstream in(dir.path() / "device_id");
  std::string stored;
  in >> stored;
  EXPECT_EQ(stored, id);
}
