/*
 * Hands a fetch to the current services, records its outcome once, and plays back scripted answers
 * in place of a network. Start picks the answer and queues it; Poll counts frames down and passes
 * due answers to Complete. A script must therefore be set before the request starts.
 */
#include "engine/services/web_client.hpp"

#include <algorithm>

#include "engine/services/services.hpp"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds, size_t readAtMost) {
  return Services::Current().Fetch(url, timeoutSeconds, readAtMost);
}

void WebRequest::Complete(WebResult result) {
  if (done_) return;
  // A 404 without a text becomes "HTTP 404"; status 0 gives "fetch failed".
  if (!result.ok && result.error.empty())
    result.error = result.status != 0 ? "HTTP " + std::to_string(result.status) : "fetch failed";
  if (result.ok) result.error.clear();
  result_ = std::move(result);
  done_ = true;
}

void FakeWebClient::Respond(const std::string& url, std::string body, long status, int delayFrames) {
  WebResult r;
  r.status = status;
  r.ok = status >= 200 && status < 300;
  r.body = std::move(body);
  Script(url, std::move(r), delayFrames);
}

void FakeWebClient::Fail(const std::string& url, std::string error, int delayFrames) {
  WebResult r;
  r.error = std::move(error);
  Script(url, std::move(r), delayFrames);
}

void FakeWebClient::Script(const std::string& url, WebResult result, int delayFrames) {
  scripts_[url] = Scripted{std::move(result), std::max(1, delayFrames)};
}

void FakeWebClient::Start(const std::shared_ptr<WebRequest>& request) {
  requested_.push_back(request->url());
  Pending p{request, {}, 1};
  if (auto it = scripts_.find(request->url()); it != scripts_.end()) {
    // Copied, not moved, so one script answers repeated requests for its URL.
    p.result = it->second.result;
    p.framesLeft = it->second.delayFrames;
    size_t cap = request->readAtMost();
    // Only a successful body is cut: a 404 body keeps its full length.
    if (p.result.ok && cap > 0 && p.result.body.size() > cap) {
      p.result.body.resize(cap);
      p.result.truncated = true;
    }
  } else {
    p.result.error = "no scripted answer for " + request->url();
  }
  pending_.push_back(std::move(p));
}

void FakeWebClient::Poll() {
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // A delay of 3 counts 2, 1, 0, so the request completes at the third Poll.
    if (--it->framesLeft <= 0) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) p.request->Complete(std::move(p.result));
}

}  // namespace engine
