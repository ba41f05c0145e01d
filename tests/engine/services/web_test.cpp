/*
 * Tests web requests at two levels: through the scripted FakeWebClient, and through CurlWebClient
 * against real sockets on the loopback address. In both, starting a request never completes it;
 * the result is handed over on a later frame or Poll, so tests step or poll before they look. The
 * fake counts its delays in frames, which makes timing exact, while the curl client works in real
 * time and needs waiting loops. Address rules are checked without any connection.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/services/application.hpp"
#include "engine/services/curl_web_client.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;
using namespace std::string_literals;

namespace {

// Fetches one address in a routine, the way the game's version check does.
class Fetcher : public Behaviour {
 public:
  // Held by the component so that the test can read the result after the routine has ended.
  std::shared_ptr<WebRequest> req;
  long long doneFrame = -1;
  Routine Fetch(std::string url) {
    req = WebRequest::Get(url, 5);
    // The condition reads req through this, so the component has to outlive the wait. The frame is
    // noted on the first check that finds the request done.
    co_await WaitUntil([this] { return req->isDone(); });
    doneFrame = Time::frameCount();
  }
};

struct WebTest : ::testing::Test {
  // Members are built in declaration order, so the harness is up before the fetcher's game object
  // is created and goes down after the other members.
  testkit::Harness h;
  std::shared_ptr<FakeWebClient> fake = std::make_shared<FakeWebClient>();
  Fetcher* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
  // The fixture keeps its own pointer to the same fake, so answers scripted later in a test still
  // reach the installed client.
  WebTest() { Services::SetWebClient(fake); }
};

}  // namespace

TEST_F(WebTest, FakeAnswersReachAWaitingRoutineAfterTheirDelay) {
  // The s suffix keeps the zero byte and the text after it; a plain C string would end there and
  // hide a truncated body.
  const std::string page = "<div itemprop=\"softwareVersion\"> 1.0.0 </div>\r\n\0tail"s;
  fake->Respond("https://a.example/page", page);
  fake->Fail("https://a.example/down", "Could not resolve host");
  // The last two arguments are the status and the delay in frames, hence the expected frame 4
  // below.
  fake->Respond("https://a.example/slow", "late", 200, 4);
  fake->Respond("https://a.example/missing", "not here", 404);
  struct Case {
    const char* url;
    long long doneFrame;
    std::string error;
    std::string text;
  };
  // A 404 carries both an error and its body, while a failed or unscripted fetch has an error and
  // no text.
  const Case cases[] = {
      {"https://a.example/page", 1, "", page},
      {"https://a.example/down", 1, "Could not resolve host", ""},
      {"https://a.example/slow", 4, "", "late"},
      {"https://a.example/missing", 1, "HTTP 404", "not here"},
      {"https://a.example/unscripted", 1, "no scripted answer for https://a.example/unscripted", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    long long start = Time::frameCount();
    fetcher->StartCoroutine(fetcher->Fetch(c.url));
    EXPECT_FALSE(fetcher->req->isDone());  // never inside the call
    // Six frames are more than the longest scripted delay of 4, so each case is finished before
    // its checks.
    h.step(6);
    // The frame counter runs on from case to case, so only the difference from the start is fixed.
    EXPECT_EQ(fetcher->doneFrame - start, c.doneFrame);
    EXPECT_EQ(fetcher->req->error(), c.error);
    EXPECT_EQ(fetcher->req->text(), c.text);
  }
}

TEST_F(WebTest, WithoutNetworkAFetchFailsWithoutReachingTheClient) {
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  fake->Respond("https://a.example/page", "x");
  fetcher->StartCoroutine(fetcher->Fetch("https://a.example/page"));
  h.step();
  EXPECT_TRUE(fetcher->req->isDone());
  EXPECT_EQ(fetcher->req->error(), "network not reachable");
  // An answer was scripted for this address, so the empty list shows that the request was stopped
  // before the client saw it.
  EXPECT_TRUE(fake->requested().empty());
}

TEST(WebDefaults, TestsGetAFakeThatReachesNothing) {
  // The shared test main sets QUIVER_TEST=1 unless the environment already names it; a run where it
  // is missing or not 1 would let the game reach the real network, so it fails here.
  const char* flag = std::getenv("QUIVER_TEST");
  ASSERT_TRUE(RunningUnderTests()) << "QUIVER_TEST is " << (flag ? flag : "missing")
                                   << ": the tests must run with QUIVER_TEST=1";
  testkit::Harness h;
  // No client is installed here, so the error text proves that the default one is the fake.
  auto req = WebRequest::Get("https://play.google.com/", 5);
  h.step();
  EXPECT_EQ(req->error(), "no scripted answer for https://play.google.com/");
}

TEST(CurlWebClientTest, RefusesAllButHttpsAndOptionallyLoopbackHttp) {
  CurlWebClient strict;
  CurlWebClient loopback(CurlWebClientOptions{.allowLoopbackHttp = true});
  struct Case {
    const char* url;
    bool strictOk;
    bool loopbackOk;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.example.quiver", true, true},
      {"HTTPS://example.com/", true, true},
      {"http://example.com/", false, false},
      {"http://127.0.0.1:8080/v", false, true},
      {"http://localhost:8080/v", false, false},
      {"http://127.0.0.1.example.com/", false, false},
      {"ftp://example.com/file", false, false},
      {"file:///etc/passwd", false, false},
      {"example.com", false, false},
      {"https://", false, false},
      {"https://exa mple.com/", false, false},
      {"https://example.com/\r\nHost: other", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // CheckUrl returns the reason for a refusal, and an empty string means that the address is
    // accepted.
    EXPECT_EQ(strict.CheckUrl(c.url).empty(), c.strictOk) << strict.CheckUrl(c.url);
    EXPECT_EQ(loopback.CheckUrl(c.url).empty(), c.loopbackOk) << loopback.CheckUrl(c.url);
  }
}

TEST(CurlWebClientTest, ARefusedAddressFailsAtTheNextPollWithoutAThread) {
  CurlWebClient client;
  // The request is built directly and handed to this client, so no frame loop drives it and the
  // test calls Poll itself.
  auto req = std::make_shared<WebRequest>("http://example.com/", 5);
  client.Start(req);
  EXPECT_FALSE(req->isDone());
  client.Poll();
  ASSERT_TRUE(req->isDone());
  EXPECT_EQ(req->error(), "refused: only https addresses are fetched");
}

namespace {

// A server on 127.0.0.1 that answers one connection with a fixed response.
class OneShotServer {
 public:
  explicit OneShotServer(std::string response) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still zero, so bind picks a free one and getsockname reads it back. If
    // any call fails, port_ stays 0, ok() is false and no thread is started.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 1) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    // The thread owns the response by move, so it does not depend on the constructor's argument.
    thread_ = std::thread([this, response = std::move(response)] {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string got;
      char buf[1024];
      // The request head may arrive in several pieces, so reading goes on until the blank line
      // that ends it, or until the peer closes.
      while (got.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
      }
      for (size_t off = 0; off < response.size();) {
        // send may take only part of the data, so off advances by what was sent. MSG_NOSIGNAL
        // turns a connection closed by the client, as may happen with an oversized answer, into an
        // error instead of a signal that would end the test process.
        ssize_t n = ::send(c, response.data() + off, response.size() - off, MSG_NOSIGNAL);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
      }
      ::close(c);
    });
  }
  ~OneShotServer() {
    ::shutdown(fd_, SHUT_RDWR);
    // The shutdown above wakes an accept that no client ever reached; without it this join could
    // wait forever. The socket is closed only afterwards, while no thread uses it.
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/store"; }
  bool ok() const { return port_ != 0; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Without a Content-Length the client learns the end of the body only from the closed connection,
// which forces it to count bytes as they arrive.
std::string Http(const std::string& statusLine, const std::string& body, bool withLength = true) {
  std::string head = "HTTP/1.1 " + statusLine + "\r\nConnection: close\r\n";
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

}  // namespace

TEST(CurlWebClientTest, LoopbackFetchHandsTheBodyOverExactlyOrFailsCleanly) {
  // Line breaks, a zero byte and non-ASCII bytes show that the body is passed on byte for byte.
  const std::string page = "softwareVersion\">1.0.0<\r\n\0\xed\x95\x9c tail"s;
  // 3000 bytes exceed the 1024 allowed below, and the limit must hold whether or not the length is
  // announced.
  const std::string big(3000, 'x');
  struct Case {
    const char* name;
    std::string response;
    bool ok;
    long status;
    std::string error;
    std::string body;
  };
  const Case cases[] = {
      {"page", Http("200 OK", page), true, 200, "", page},
      {"page without length", Http("200 OK", page, false), true, 200, "", page},
      {"not found", Http("404 Not Found", "gone"), false, 404, "HTTP 404", "gone"},
      {"too large", Http("200 OK", big), false, 0, "the answer is larger than 1024 bytes", ""},
      {"too large without length", Http("200 OK", big, false), false, 0, "the answer is larger than 1024 bytes", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::Harness h;
    OneShotServer server(c.response);
    ASSERT_TRUE(server.ok());
    Services::SetWebClient(
        std::make_shared<CurlWebClient>(CurlWebClientOptions{.maxBodyBytes = 1024, .allowLoopbackHttp = true}));
    auto req = WebRequest::Get(server.url(), 5);
    // The worker runs in real time; the frames only hand its result over.
    for (int i = 0; i < 2000 && !req->isDone(); ++i) {
      // Each step gives the client a chance to hand over its result. With 2000 turns of 5 ms the
      // loop waits at least 10 seconds before giving up.
      h.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->result().ok, c.ok);
    // A status of 0 in the table means that none is expected, so it is not compared.
    if (c.status) {
      EXPECT_EQ(req->status(), c.status);
    }
    EXPECT_EQ(req->error(), c.error);
    EXPECT_EQ(req->text(), c.body);
  }
}

TEST(CurlWebClientTest, DestroyingTheClientCancelsAWaitingTransfer) {
  // A server that takes the connection but never answers.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
  // The kernel completes connections for a listening socket without an accept, so the client can
  // connect and then waits for an answer.
  ASSERT_EQ(::listen(fd, 1), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  // The limit of 60 is far beyond the test's length, so the request cannot end by timing out. The
  // shared pointer keeps it readable after the client is gone.
  auto req = std::make_shared<WebRequest>("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", 60);
  {
    CurlWebClient client(CurlWebClientOptions{.allowLoopbackHttp = true});
    client.Start(req);
    // Gives the transfer time to get under way, so that the destructor meets one that is waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.Poll();
    EXPECT_FALSE(req->isDone());
  }
  ::close(fd);
  ASSERT_TRUE(req->isDone());
  // No Poll follows the scope, so the client's destructor itself has to complete the request with
  // this error.
  EXPECT_EQ(req->error(), "cancelled");
}
