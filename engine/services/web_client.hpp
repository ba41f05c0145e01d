#pragma once
// Web text fetches. A fetch is started with WebRequest::Get and finishes at a later frame boundary;
// a routine waits for it:
//
//   auto req = engine::WebRequest::Get(url, 10);
//   auto done = [req] { return req->isDone(); };  // owns the request: name it (see routine.hpp)
//   co_await engine::WaitUntil(done);
//   if (!req->error().empty()) ... else Parse(req->text());
//
// The client that does the work is a setting of the services (Services::SetWebClient): the libcurl
// client in the game, a FakeWebClient with scripted answers in tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebResult {
  bool ok = false;     // a 2xx answer arrived in full
  long status = 0;     // the HTTP status, 0 when no answer came
  std::string body;    // the answer's bytes exactly as received (after content decoding)
  std::string error;   // why it failed; empty when ok
  bool truncated = false;  // the request's readAtMost was reached: body holds that many bytes
};

class WebRequest {
 public:
  // readAtMost > 0: the transfer stops once that many bytes of the body have arrived, and the
  // request succeeds with those bytes and `truncated` set (a 2xx answer only). 0: the client's own
  // cap applies, and a larger body is an error.
  WebRequest(std::string url, double timeoutSeconds, size_t readAtMost = 0)
      : url_(std::move(url)), timeoutSeconds_(timeoutSeconds), readAtMost_(readAtMost) {}

  // Starts a GET through the current world's services.
  static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds, size_t readAtMost = 0);

  const std::string& url() const { return url_; }
  double timeoutSeconds() const { return timeoutSeconds_; }
  size_t readAtMost() const { return readAtMost_; }
  bool truncated() const { return result_.truncated; }
  bool isDone() const { return done_; }
  // Empty until done, and after a successful fetch.
  const std::string& error() const { return result_.error; }
  const std::string& text() const { return result_.body; }
  long status() const { return result_.status; }
  const WebResult& result() const { return result_; }

  // For clients, on the main thread: records the outcome. A failure always carries an error text.
  // Later calls are ignored.
  void Complete(WebResult result);

 private:
  std::string url_;
  double timeoutSeconds_;
  size_t readAtMost_ = 0;
  bool done_ = false;
  WebResult result_;
};

// Does the fetching. Every call is made on the main thread; Poll runs once per frame, at the start of
// the frame, and is where requests are completed (never inside Start).
class WebClient {
 public:
  virtual ~WebClient() = default;
  virtual void Start(const std::shared_ptr<WebRequest>& request) = 0;
  virtual void Poll() = 0;
};

// Scripted answers by URL, for tests. An answer is handed over `delayFrames` frame boundaries after
// the request (at least the next one). A URL with no script fails with "no scripted answer". A body
// longer than the request's readAtMost is cut there and marked truncated, as the real client does.
class FakeWebClient : public WebClient {
 public:
  void Respond(const std::string& url, std::string body, long status = 200, int delayFrames = 1);
  void Fail(const std::string& url, std::string error, int delayFrames = 1);
  void Script(const std::string& url, WebResult result, int delayFrames = 1);

  // Every URL asked for, in order.
  const std::vector<std::string>& requested() const { return requested_; }
  size_t pending() const { return pending_.size(); }

  void Start(const std::shared_ptr<WebRequest>& request) override;
  void Poll() override;

 private:
  struct Scripted {
    WebResult result;
    int delayFrames = 1;
  };
  struct Pending {
    std::shared_ptr<WebRequest> request;
    WebResult result;
    int framesLeft;
  };
  std::map<std::string, Scripted> scripts_;
  std::vector<Pending> pending_;
  std::vector<std::string> requested_;
};

}  // namespace engine
