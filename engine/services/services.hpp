#pragma once
// The outside services of one world: settings, the web client, the advert provider, the game
// services and the application stand-ins (reachability, the link opener). They live in a subsystem
// of the world, made on first use, so each test's world starts with fresh services.
//
// At the start of every frame the services hand over finished web fetches, run the callbacks that
// are due and deliver the advert events.
//
// In tests (QUIVER_TEST=1, as the test runner sets it) nothing reaches outside by default: the web
// client is a FakeWebClient with no scripts and links are only logged, never opened. QUIVER_OFFLINE=1
// keeps the web client a FakeWebClient in any run (the tests' own game processes).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/services/ads_provider.hpp"
#include "engine/services/game_services.hpp"
#include "engine/services/service_settings.hpp"
#include "engine/services/web_client.hpp"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Opens an address in the browser; returns whether it was handed over.
using UrlOpener = std::function<bool(const std::string& url)>;

class Services : public Subsystem {
 public:
  explicit Services(World& world);
  ~Services() override;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The current world's services, made on first use (not from inside another subsystem's hook).
  static Services& Current();
  // The current world's services, or null when there is no world or it has none yet.
  static Services* Find();
  static void SetWebClient(std::shared_ptr<WebClient> client) { Current().setWebClient(std::move(client)); }

  ServiceSettings& settings() { return settings_; }
  // Reads a settings file over the defaults; on failure logs and keeps the settings as they were.
  bool LoadSettings(const std::filesystem::path& file);

  AdsProvider& ads() { return ads_; }
  GameServices& gameServices() { return games_; }

  // The web client in use (made on first use: libcurl, or an empty fake in tests).
  WebClient& web();
  void setWebClient(std::shared_ptr<WebClient> client);
  // Starts a fetch; without network it fails at the next frame boundary without reaching the client.
  std::shared_ptr<WebRequest> Fetch(const std::string& url, double timeoutSeconds, size_t readAtMost = 0);

  NetworkReachability reachability() const { return reachability_; }
  void setReachability(NetworkReachability r);

  // Null: the system browser (only logged in tests).
  void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
  const UrlOpener& urlOpener() const { return urlOpener_; }

  // The device identifier once read or made for a folder.
  std::map<std::filesystem::path, std::string>& deviceIds() { return deviceIds_; }

  World& world() { return world_; }
  long long frame() const { return world_.frameCount(); }
  // Runs `fn` at the start of the frame `frames` frames from now (at least the next one).
  void Post(int frames, std::function<void()> fn);

  void BeginFrame() override;
  // A full-screen advert holds the game while it shows (World::held).
  bool HoldsGame() const override { return ads_.showing(); }

 private:
  struct Posted {
    long long due;
    std::function<void()> fn;
  };
  World& world_;
  ServiceSettings settings_;
  AdsProvider ads_;
  GameServices games_;
  std::shared_ptr<WebClient> web_;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  UrlOpener urlOpener_;
  std::map<std::filesystem::path, std::string> deviceIds_;
  std::vector<Posted> posted_;
};

// True when the process runs under the test runner (QUIVER_TEST=1).
bool RunningUnderTests();

}  // namespace engine
