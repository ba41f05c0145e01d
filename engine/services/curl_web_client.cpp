/*
 * Fetches web addresses with libcurl on one worker thread and hands the answers over from Poll.
 * Start checks the address and queues a job, Work takes jobs in order and runs Perform, and Poll
 * completes the requests whose jobs are finished. mutex_ guards queue_ and finished_; refused_ and
 * inFlight_ are used without it, so Start, Poll and the destructor belong on one thread. stop_
 * ends both the worker's wait and a transfer under way.
 */
#include "engine/services/curl_web_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::once_flag g_curlInit;

struct Sink {
  std::string* body;
  size_t limit;
  size_t keep = 0;  // > 0: stop after this many bytes and keep them
  bool overflow = false;
  bool truncated = false;
};

// Returning fewer bytes than were offered makes curl end the transfer. With keep 100, 90 bytes
// held and 20 arriving, 10 are added and the transfer stops with truncated set.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t n = size * count;
  if (sink->keep > 0 && sink->body->size() + n >= sink->keep) {
    sink->body->append(data, sink->keep - sink->body->size());
    sink->truncated = true;
    return 0;  // enough: makes curl stop with a write error
  }
  if (sink->body->size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // makes curl stop with a write error
  }
  sink->body->append(data, n);
  return n;
}

// Nonzero makes curl abort, so the destructor does not have to wait for a long transfer to run
// out.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

bool HasControlOrSpace(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

CurlWebClient::CurlWebClient(CurlWebClientOptions options) : options_(std::move(options)) {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlWebClient::~CurlWebClient() {
  {
    // Set under the lock so that the worker cannot test stop_, miss the change and then sleep
    // through the notification.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  // Hand over what did finish; whoever still waits gets an answer too.
  Poll();
  for (auto& job : inFlight_)
    if (auto req = job->request.lock()) req->Complete(WebResult{false, 0, {}, "cancelled"});
}

std::string CurlWebClient::CheckUrl(const std::string& url) const {
  if (url.empty()) return "empty address";
  if (HasControlOrSpace(url)) return "the address holds spaces or control characters";
  CURLU* u = curl_url();
  if (!u) return "out of memory";
  std::string why;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    why = "not a valid address";
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    std::string s = scheme ? Lower(scheme) : "";
    std::string h = host ? Lower(host) : "";
    if (h.empty()) {
      why = "the address has no host";
    } else if (s == "https") {
      // fine
    } else if (s == "http" && options_.allowLoopbackHttp && h == "127.0.0.1") {
      // fine: a local test server
    } else {
      why = "only https addresses are fetched";
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return why;
}

void CurlWebClient::Start(const std::shared_ptr<WebRequest>& request) {
  auto job = std::make_shared<Job>();
  // The worker uses these copies and never touches the request itself. The job holds the request
  // weakly, so one that was dropped is simply not answered.
  job->url = request->url();
  job->timeoutSeconds = request->timeoutSeconds();
  job->readAtMost = request->readAtMost();
  job->request = request;
  if (std::string why = CheckUrl(job->url); !why.empty()) {
    LogWarn("Web fetch refused: {}", why);
    job->result.error = "refused: " + why;
    // Kept for the next Poll, so that a refusal, like a result, is never completed inside Start.
    refused_.push_back(std::move(job));
    return;
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  inFlight_.push_back(job);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void CurlWebClient::Poll() {
  std::vector<std::shared_ptr<Job>> done;
  done.swap(refused_);
  {
    std::lock_guard lock(mutex_);
    for (auto& job : finished_) done.push_back(std::move(job));
    finished_.clear();
  }
  // Runs after the lock is released and on a local list, so code called by Complete may call Start
  // again.
  for (auto& job : done) {
    std::erase(inFlight_, job);
    if (auto req = job->request.lock()) req->Complete(std::move(job->result));
  }
}

void CurlWebClient::Work() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_.load() || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Done without the lock, so Start and Poll need not wait for the transfer.
    WebResult r = Perform(*job);
    std::lock_guard lock(mutex_);
    job->result = std::move(r);
    finished_.push_back(std::move(job));
  }
}

WebResult CurlWebClient::Perform(const Job& job) const {
  WebResult r;
  CURL* h = curl_easy_init();
  if (!h) {
    r.error = "could not start a transfer";
    return r;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  Sink sink{&r.body, options_.maxBodyBytes};
  // A bound at or above the cap changes nothing: the cap fails the fetch first.
  if (job.readAtMost > 0 && job.readAtMost < options_.maxBodyBytes) sink.keep = job.readAtMost;
  // NaN, infinite, zero and negative timeouts become 10 seconds, and long ones are cut to an hour:
  // 2.5 gives 2500 ms.
  double timeout = std::isfinite(job.timeoutSeconds) && job.timeoutSeconds > 0 ? job.timeoutSeconds : 10.0;
  auto timeoutMs = static_cast<long>(std::min(timeout, 3600.0) * 1000.0);

  curl_easy_setopt(h, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, options_.allowLoopbackHttp ? "http,https" : "https");
  // Redirects have to lead to https even when the first address may be loopback http.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, options_.maxRedirects);
  // Keeps curl from using signals for its timeouts, which do not go well with a worker thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_USERAGENT, options_.userAgent.c_str());
  // A stated length over the cap fails at once; with a bound of its own the request reads up to it.
  if (sink.keep == 0) curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &stop_);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  if (options_.allowLoopbackHttp) curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1");

  CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);

  r.status = status;
  // A write error caused by keep is the wanted end, so a 2xx status still counts as success.
  if (sink.truncated && rc == CURLE_WRITE_ERROR) {
    r.ok = status >= 200 && status < 300;
    r.truncated = r.ok;
    if (!r.ok) r.error = "HTTP " + std::to_string(status);
    return r;
  }
  // An HTTP error such as 404 still ends with CURLE_OK here, so the status decides; the body
  // received is kept.
  if (rc == CURLE_OK) {
    r.ok = status >= 200 && status < 300;
    if (!r.ok) r.error = "HTTP " + std::to_string(status);
    return r;
  }
  r.body.clear();
  // The cap is hit in two ways: WriteBody sets overflow while counting, or curl stops on a stated
  // length.
  if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED)
    r.error = "the answer is larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
  else if (rc == CURLE_ABORTED_BY_CALLBACK)
    r.error = "cancelled";
  else
    r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
  return r;
}

}  // namespace engine
