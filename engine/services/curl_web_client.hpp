#pragma once
// The web client of the game: libcurl on one worker thread (the only thread the engine starts, and
// only once a fetch is asked for). Transfers run one after another; results are handed to their
// requests on the main thread in Poll. Only https addresses are fetched (and followed on redirects);
// a test may allow plain http to 127.0.0.1. Bodies are capped: past maxBodyBytes a fetch fails;
// a request's own readAtMost (below the cap) stops the transfer there and keeps what arrived.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/web_client.hpp"

namespace engine {

struct CurlWebClientOptions {
  size_t maxBodyBytes = size_t{2} << 20;
  bool allowLoopbackHttp = false;  // for tests with a server on http://127.0.0.1
  long maxRedirects = 5;
  std::string userAgent = "Quiver";
};

class CurlWebClient : public WebClient {
 public:
  explicit CurlWebClient(CurlWebClientOptions options = {});
  ~CurlWebClient() override;  // cancels what is running and waits for the worker
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  // Why this client would refuse the address, or empty when it may fetch it.
  std::string CheckUrl(const std::string& url) const;

  void Start(const std::shared_ptr<WebRequest>& request) override;
  void Poll() override;

 private:
  struct Job {
    std::string url;
    double timeoutSeconds = 0;
    size_t readAtMost = 0;
    WebResult result;
    std::weak_ptr<WebRequest> request;  // main thread only
  };
  void Work();
  WebResult Perform(const Job& job) const;

  const CurlWebClientOptions options_;
  std::vector<std::shared_ptr<Job>> refused_;  // main thread only: failed before reaching the worker
  std::vector<std::shared_ptr<Job>> inFlight_;  // main thread only: handed to the worker
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;     // guarded by mutex_
  std::vector<std::shared_ptr<Job>> finished_;  // guarded by mutex_
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace engine
