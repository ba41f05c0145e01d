/*
 * Ties the services of a world to its frames: Post queues work and BeginFrame runs it, in the
 * order web results, due callbacks, adverts. Fetch goes through the web client, or through Post
 * when the network is set as unreachable, so that this failure too arrives after the caller holds
 * the request.
 */
#include "engine/services/services.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/services/curl_web_client.hpp"

namespace engine {

bool RunningUnderTests() {
  const char* v = std::getenv("QUIVER_TEST");
  return v && std::strcmp(v, "1") == 0;
}

namespace {
// QUIVER_OFFLINE=1: no web fetch leaves the machine (the game's own processes started by the tests
// run as a player runs them, but must not reach outside).
bool OfflineByEnvironment() {
  const char* v = std::getenv("QUIVER_OFFLINE");
  return v && std::strcmp(v, "1") == 0;
}
}  // namespace

Services::Services(World& world) : world_(world), ads_(world), games_(*this) {
  AdPolicy p;
  p.playSeconds = settings_.advertSeconds;
  ads_.SetPolicy(p);
}

Services::~Services() = default;

Services* Services::Find() {
  World* w = World::current();
  return w ? w->GetSubsystem<Services>() : nullptr;
}

Services& Services::Current() {
  World& w = World::Current();
  if (auto* s = w.GetSubsystem<Services>()) return *s;
  return *w.EmplaceSubsystem<Services>(w);
}

bool Services::LoadSettings(const std::filesystem::path& file) {
  auto loaded = ServiceSettings::LoadFile(file);
  if (!loaded) {
    LogWarn("Services settings not read, defaults kept: {}", loaded.error());
    return false;
  }
  // Parsing started from the defaults, so a key missing in this file goes back to its default even
  // if an earlier file had set it.
  settings_ = std::move(*loaded);
  // The advert policies hold their own copy of the play time; the rest of each format's policy is
  // read back and kept.
  for (AdFormat f : {AdFormat::RewardedVideo, AdFormat::Interstitial, AdFormat::Banner}) {
    AdPolicy p = ads_.policy(f);
    p.playSeconds = settings_.advertSeconds;
    ads_.SetPolicy(f, p);
  }
  return true;
}

WebClient& Services::web() {
  if (!web_) {
    if (RunningUnderTests() || OfflineByEnvironment())
      web_ = std::make_shared<FakeWebClient>();
    else
      web_ = std::make_shared<CurlWebClient>();
  }
  return *web_;
}

void Services::setWebClient(std::shared_ptr<WebClient> client) { web_ = std::move(client); }

std::shared_ptr<WebRequest> Services::Fetch(const std::string& url, double timeoutSeconds, size_t readAtMost) {
  auto req = std::make_shared<WebRequest>(url, timeoutSeconds, readAtMost);
  if (reachability_ == NetworkReachability::NotReachable) {
    Post(1, [req] { req->Complete(WebResult{false, 0, {}, "network not reachable"}); });
    return req;
  }
  web().Start(req);
  return req;
}

void Services::setReachability(NetworkReachability r) {
  reachability_ = r;
  ads_.SetNetworkReachable(r != NetworkReachability::NotReachable);
}

void Services::Post(int frames, std::function<void()> fn) {
  // At least one frame ahead: Post(0, ...) on frame 10 is due on 11 and cannot run inside the
  // current call.
  posted_.push_back(Posted{frame() + std::max(1, frames), std::move(fn)});
}

void Services::BeginFrame() {
  if (web_) web_->Poll();
  long long now = frame();
  // Due callbacks are moved out before the first one runs: a callback that calls Post appends to
  // posted_, which could invalidate the iterators of the loop.
  std::vector<Posted> due;
  for (auto it = posted_.begin(); it != posted_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = posted_.erase(it);
    } else {
      ++it;
    }
  }
  for (Posted& p : due) p.fn();
  ads_.Tick();
}

}  // namespace engine
