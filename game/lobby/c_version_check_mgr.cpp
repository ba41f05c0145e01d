#include "game/lobby/c_version_check_mgr.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "engine/services/application.hpp"
#include "engine/services/services.hpp"
#include "engine/services/web_client.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/lobby/ad_manager.hpp"

CVersionCheckMgr* CVersionCheckMgr::instance = nullptr;

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Offline() { return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable; }
}  // namespace

CVersionCheckMgr::~CVersionCheckMgr() {
  if (instance == this) instance = nullptr;
}

void CVersionCheckMgr::OnDestroy() {
  if (instance == this) {
    instance = nullptr;
    AdManager::WhenInternetUnConnect = nullptr;
  }
}

CVersionCheckMgr* CVersionCheckMgr::GetInstance() {
  if (instance) return instance;
  instance = engine::FindObjectOfType<CVersionCheckMgr>();
  if (!instance)
    engine::LogWarn("There needs to be one active CVersionCheckMgr script on a VersionCheckManager in your scene.");
  return instance;
}

// Read up to the next "<" or blank rather than as many characters as the running version has plus
// one: that fixed cut takes the "<" of a version written straight into its tag ("1.2.3<"), which
// never equals the running version, so an up-to-date player would be shown the update pop-up.
std::optional<std::string> CVersionCheckMgr::PublishedVersion(std::string_view page) {
  const size_t at = page.find(kMarker);
  if (at == std::string_view::npos) return std::nullopt;
  if (page.size() - at < kMarkerWindow) return std::nullopt;
  const size_t close = page.substr(at, kMarkerWindow).find('>');
  if (close == std::string_view::npos) return std::nullopt;
  size_t i = at + close + 1;
  while (i < page.size() && Blank(page[i])) ++i;
  size_t end = i;
  while (end < page.size() && end - i <= kLongestVersion && page[end] != '<' && !Blank(page[end])) ++end;
  return std::string(page.substr(i, end - i));
}

void CVersionCheckMgr::Start() {
  if (!instance) instance = this;
  // The advert manager tells an offline player through this manager's notice.
  AdManager::WhenInternetUnConnect = [] {
    CVersionCheckMgr* m = CVersionCheckMgr::GetInstance();
    engine::GameObject* notice = m ? m->_WhenInternetUnConnect.get() : nullptr;
    if (!notice) return false;
    notice->SetActive(true);
    return true;
  };
  if (isTestMode)
    isSamePlayStoreVersion = true;
  else
    StartCoroutine(PlayStoreVersionCheck());
  if (engine::Text* t = _textVersion.get()) t->text = "ver." + engine::Application::version();
  StartCoroutine(NetworkWatch());
}

void CVersionCheckMgr::Call_PlayStoreVersionCheck() { StartCoroutine(PlayStoreVersionCheck()); }

void CVersionCheckMgr::SetOffline(bool on) {
  if (engine::GameObject* notice = _WhenInternetUnConnect.get()) notice->SetActive(on);
}

engine::Routine CVersionCheckMgr::PlayStoreVersionCheck() {
  const double timeout = engine::Services::Current().settings().webTimeoutSeconds;
  std::shared_ptr<engine::WebRequest> req = engine::WebRequest::Get(url, timeout, kStorePageReadBytes);
  auto done = [req] { return req->isDone(); };
  co_await engine::WaitUntil(done);
  if (!req->error().empty()) {
    engine::LogWarn("The store page could not be fetched: {}", req->error());
    SetOffline(true);
  } else {
    const std::string running = engine::Application::version();
    std::optional<std::string> published;
    if (req->truncated())
      engine::LogWarn("The store page is larger than {} bytes; its version is not looked for", kStorePageReadBytes);
    else
      published = PublishedVersion(req->text());
    if (!published) {
      if (!req->truncated()) engine::LogWarn("The store page holds no version after \"{}\"", kMarker);
      co_return;
    }
    if (*published == running) {
      engine::LogWarn("true : {} : {}", *published, running);
      isSamePlayStoreVersion = true;
      if (engine::GameObject* p = _transformPopup.get()) p->SetActive(false);
    } else {
      engine::LogWarn("false : {} : {}", *published, running);
      if (engine::GameObject* p = _transformPopup.get()) p->SetActive(true);
    }
    engine::LogInfo("CONNECTED");
  }
  SetOffline(Offline());
}

// The watch goes on after the first loss: ended there, it would leave the offline notice telling a
// player who is back online that they are offline, and would miss every later loss.
engine::Routine CVersionCheckMgr::NetworkWatch() {
  for (;;) {
    co_await engine::WaitUntil([] { return Offline(); });
    SetOffline(true);
    co_await engine::WaitUntil([] { return !Offline(); });
    SetOffline(false);
  }
}

void CVersionCheckMgr::LinkToDownloadPage() {
  if (UsefulManager::instance) UsefulManager::instance->LinkUrl(url);
}

std::string CVersionCheckMgr::_bundleIdentifier() const {
  const size_t at = url.find("details");
  return at == std::string::npos ? std::string() : url.substr(at);
}
