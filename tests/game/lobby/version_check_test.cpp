// The version check against a local HTTP server (cpp-httplib on 127.0.0.1) through the game's own
// libcurl client: the store page's answers, a timeout, a refused connection and a huge page. The
// fetch runs off the frame: frames go on while the server keeps the answer back.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/application.hpp"
#include "engine/services/curl_web_client.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/text.hpp"
#include "game/lobby/c_version_check_mgr.hpp"

using namespace engine;

namespace {

// The version the game claims to run. The /slow and /huge pages spell it out as well and have to
// be changed with it.
constexpr const char* kRunning = "1.2.3";
// Enough text after the marker for its 30-character window.
const std::string kTail = std::string(200, ' ') + "</div></body></html>";

// afterMarker follows the marker word directly, so a case decides on the closing quote, the '>'
// and the blanks around the version itself.
std::string Page(const std::string& afterMarker) {
  return "<html><body><div class=\"meta\" itemprop=\"softwareVersion" + afterMarker + kTail;
}

// A store page server on 127.0.0.1 with a few answers; stops and joins when it goes.
class StoreServer {
 public:
  // The handlers are registered before the listening thread starts, because from then on they run
  // on the server's threads.
  StoreServer() {
    server_.Get("/page", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(page, "text/html");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("gone", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Waits for Release, for 20 s at most. The client in the timeout test gives up after 1 s,
      // well before this answer is sent.
      released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
      res.set_content(Page("\"> 1.2.3"), "text/html");
    });
    // 256 MiB, sent in chunks: the marker with the running version at its very start.
    server_.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
      // Called again and again until the sink is done, with one chunk sent per call. hugeSent_
      // picks the head for the first call and filler afterwards.
      res.set_chunked_content_provider("text/html", [this](size_t, httplib::DataSink& sink) {
        static const std::string head = Page("\"> 1.2.3");
        static const std::string filler(64 * 1024, 'x');
        const std::string& chunk = hugeSent_ == 0 ? head : filler;
        if (hugeSent_ >= kHugeBytes) {
          sink.done();
          return true;
        }
        // A failed write means that the client has gone. Returning false ends the response, and
        // hugeSent_ keeps the amount sent until then.
        if (!sink.write(chunk.data(), chunk.size())) return false;
        hugeSent_ += chunk.size();
        return true;
      });
    });
    // The system picks a free port. Binding here and not in the thread makes port_ known before
    // url can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits up to 2000 rounds of 1 ms until the server runs, so that neither the first request nor
    // an early stop comes before it is listening.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order matters. Release comes first, since a /slow handler still waiting would hold up the
  // shutdown for up to 20 s. The join has to come before the members go, because destroying a
  // std::thread that is still joinable ends the program.
  ~StoreServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Release() {
    {
      // The flag changes under the mutex, so a handler that has just tested it and is about to
      // wait cannot miss the notification.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }
  size_t hugeSent() const { return hugeSent_; }

  static constexpr size_t kHugeBytes = size_t{256} << 20;
  // The /page handler reads this on a server thread, so set it before the lobby starts its fetch.
  std::string page;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  // Atomic because the server's thread adds to it while the test reads it.
  std::atomic<size_t> hugeSent_{0};
};

// A port on 127.0.0.1 that nothing listens on.
std::string RefusingUrl() {
  // Binding to port 0 makes the system choose a free port, which getsockname then reads back. The
  // socket never listens and is closed at once, so a connection to that port is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/page";
}

struct Lobby {
  GameObject* popup;
  GameObject* offline;
  Text* version;
  CVersionCheckMgr* check;
};

// The version check's objects as the lobby has them; both the pop-up and the notice start shown, so
// that any change the check makes is seen.
Lobby MakeLobby(const std::string& url, bool testMode = false) {
  Lobby l{};
  l.popup = GameObject::Create("UpdatePopup");
  l.offline = GameObject::Create("OfflineNotice");
  l.version = GameObject::Create("VersionText")->AddComponent<Text>();
  GameObject* go = GameObject::Create("VersionCheckManager");
  // Switched off while the fields are filled in, so the check finds its address, mode and objects
  // set when it is activated at the end.
  go->SetActive(false);
  l.check = go->AddComponent<CVersionCheckMgr>();
  l.check->url = url;
  l.check->isTestMode = testMode;
  l.check->_transformPopup = l.popup;
  l.check->_WhenInternetUnConnect = l.offline;
  l.check->_textVersion = l.version;
  go->SetActive(true);
  return l;
}

}  // namespace

TEST(VersionCheck, StorePageAnswersFromALocalServer) {
  // The pop-up starts shown, so Unchanged and On both leave it visible. They are told apart by the
  // CONNECTED line, which is logged just when a version was read.
  enum class Popup { Unchanged, Off, On };
  struct Case {
    const char* name;
    std::string path;  // on the server; "refused" for a port nothing listens on
    std::string page;
    Popup popup;
    bool noticeOff;  // the notice follows the network (reachable): off; otherwise left as it was
    bool same;
  };
  const Case cases[] = {
      {"the running version, blanks around it", "/page", Page("\"> 1.2.3 </div>"), Popup::Off, true, true},
      {"the running version, no blanks", "/page", Page("\">1.2.3<"), Popup::Off, true, true},
      {"a newer version after a blank", "/page", Page("\"> 1.2.30</div>"), Popup::On, true, false},
      {"a newer version", "/page", Page("\">1.2.30</div>"), Popup::On, true, false},
      {"a shorter version", "/page", Page("\">1.2</div>"), Popup::On, true, false},
      {"no marker", "/page", "<html><body>" + kTail, Popup::Unchanged, false, false},
      {"too short after the marker", "/page", "<div itemprop=\"softwareVersion\">1.2.3", Popup::Unchanged, false, false},
      {"no '>' near the marker", "/page", Page(std::string(40, '-') + ">1.2.3"), Popup::Unchanged, false, false},
      {"an error status", "/missing", "", Popup::Unchanged, true, false},
      {"a refused connection", "refused", "", Popup::Unchanged, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case also gives an empty log, which the wait below relies on.
    testkit::Harness h;
    Services::Current().settings().appVersion = kRunning;
    // The local server speaks plain HTTP on the loopback address, so the client has to be told to
    // accept that.
    Services::SetWebClient(std::make_shared<CurlWebClient>(CurlWebClientOptions{.allowLoopbackHttp = true}));
    StoreServer server;
    server.page = c.page;
    Lobby l = MakeLobby(c.path == "refused" ? RefusingUrl() : server.url(c.path));
    bool done = false;
    // Steps frames until the log shows how the fetch ended: a version read, a failed fetch or a
    // page without a version. The sleep gives the worker real time, and the limit of 10000 rounds
    // of 2 ms keeps a lost answer from hanging the test.
    for (int i = 0; i < 10000 && !done; ++i) {
      h.step();
      done = h.log().Contains("CONNECTED") || h.log().Contains("could not be fetched") ||
             h.log().Contains("holds no version");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done);
    // One more frame, so that changes following the log line are in place before they are read.
    h.step();
    EXPECT_EQ(l.version->text, "ver.1.2.3");
    EXPECT_EQ(l.popup->activeSelf(), c.popup != Popup::Off);
    EXPECT_EQ(l.offline->activeSelf(), !c.noticeOff);
    EXPECT_EQ(l.check->isSamePlayStoreVersion, c.same);
    EXPECT_EQ(h.log().Contains("CONNECTED"), c.popup != Popup::Unchanged);
  }
}

TEST(VersionCheck, ATimeoutAndAHugePageNeitherBlockAFrameNorChangeThePopUp) {
  struct Case {
    const char* name;
    std::string path;
    bool noticeOff;
    const char* logged;
    // Chosen so that the intended limit strikes first: 1 s is far below the server's wait of 20 s,
    // while 30 s leaves the huge page to be stopped by its size.
    double timeout;
  };
  const Case cases[] = {
      {"a page that never comes", "/slow", true, "could not be fetched", 1},
      {"a page larger than the bound", "/huge", false, "larger than 1048576 bytes", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::Harness h;
    Services::Current().settings().appVersion = kRunning;
    Services::Current().settings().webTimeoutSeconds = c.timeout;
    Services::SetWebClient(std::make_shared<CurlWebClient>(CurlWebClientOptions{.allowLoopbackHttp = true}));
    StoreServer server;
    Lobby l = MakeLobby(server.url(c.path));
    int frames = 0;
    // The last condition ends the wait early if the huge page fails for another reason. The
    // assertion below then reports it without going through all 20000 frames.
    while (frames < 20000 && !h.log().Contains(c.logged) && !h.log().Contains("could not be fetched")) {
      h.step();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(h.log().Contains(c.logged));
    // The answer took real time on the worker while the frames went on, one after another.
    EXPECT_GT(frames, 3);
    h.step();
    EXPECT_TRUE(l.popup->activeSelf());
    EXPECT_EQ(l.offline->activeSelf(), !c.noticeOff);
    EXPECT_FALSE(l.check->isSamePlayStoreVersion);
    EXPECT_FALSE(h.log().Contains("CONNECTED"));
    if (c.path == "/huge") {
      // An eighth is 32 MiB, well above the client's bound of 1 MiB, because the server may have
      // handed more to the socket buffers than the client ever read.
      EXPECT_LT(server.hugeSent(), StoreServer::kHugeBytes / 8) << "read only up to the bound";
    }
  }
}

TEST(VersionCheck, WithoutNetworkTheNoticeShowsAndComesAndGoesWithIt) {
  testkit::Harness h;
  Services::Current().settings().appVersion = kRunning;
  // The test keeps its own shared pointer, so it can ask the client afterwards which addresses
  // were requested.
  auto fake = std::make_shared<FakeWebClient>();
  Services::SetWebClient(fake);
  // Set before the lobby is made, because the check begins when MakeLobby switches its object on.
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Lobby l = MakeLobby("https://store.example/app");
  // MakeLobby leaves the notice shown. Hiding it here means that only the check can bring it back.
  l.offline->SetActive(false);
  h.step(3);
  EXPECT_TRUE(fake->requested().empty()) << "no fetch reaches the client without network";
  EXPECT_TRUE(h.log().Contains("network not reachable"));
  EXPECT_TRUE(l.offline->activeSelf());
  EXPECT_TRUE(l.popup->activeSelf());
  // The watch goes on after the first loss.
  for (int round = 0; round < 2; ++round) {
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    h.step(2);
    EXPECT_FALSE(l.offline->activeSelf());
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    h.step(2);
    EXPECT_TRUE(l.offline->activeSelf());
  }
}

TEST(VersionCheck, TestModeSkipsTheStorePageButShowsTheVersionAndWatchesTheNetwork) {
  testkit::Harness h;
  Services::Current().settings().appVersion = kRunning;
  auto fake = std::make_shared<FakeWebClient>();
  Services::SetWebClient(fake);
  Lobby l = MakeLobby("https://store.example/app", true);
  h.step(3);
  EXPECT_TRUE(fake->requested().empty());
  // In test mode the versions count as equal without any page having been read.
  EXPECT_TRUE(l.check->isSamePlayStoreVersion);
  EXPECT_EQ(l.version->text, "ver.1.2.3");
  EXPECT_TRUE(l.popup->activeSelf()) << "left as it was";
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  h.step(2);
  EXPECT_TRUE(l.offline->activeSelf());
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  h.step(2);
  EXPECT_FALSE(l.offline->activeSelf());
  // Found by the advert manager for its offline notice.
  EXPECT_EQ(CVersionCheckMgr::GetInstance(), l.check);
}

TEST(VersionCheck, GetInstanceWarnsWhenThereIsNone) {
  // A new harness without a lobby, so there is no check object for GetInstance to find. It has to
  // return null and leave a warning in the log.
  testkit::Harness h;
  EXPECT_EQ(CVersionCheckMgr::GetInstance(), nullptr);
  EXPECT_TRUE(h.log().Contains("There needs to be one active CVersionCheckMgr script on a VersionCheckManager in your scene."));
}
